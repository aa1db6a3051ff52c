// Loading a native programming file into the simulator and saving its memory back: a known
// programming comes back record by record on every family, a file of the other command set
// is converted on the way in, and a file too big for memory, a file that cannot be read and
// a file that cannot be written stop with a message.

#include "app/vantorcore.h"
#include "files/nativefile.h"
#include "scriptedprompter.h"
#include "simfileio.h"
#include "simfill.h"
#include "simhelpers.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using simtest::ask;
using simtest::profile;
using vsim::Scanner;

namespace {

// A small programming with values away from the scanner's defaults, so that a value that
// does not travel shows. Values a family cannot hold (alert levels and recording on the
// hand-helds, trunk-frequency lockouts on the small ones) stay at what the scanner reads
// back for them.
void fillProgramming(ProgrammingStore& s, const vsim::Profile& p) {
  // The family flags choose values the family keeps: recording only on advanced models, and alert
  // level 0 with tone 1 on small ones instead of 5 and 3.
  const bool advanced = p.advanced();
  const bool small = p.small();
  const qint32 rec = advanced ? 1 : 0;
  const qint32 level = small ? 0 : 5;
  const qint32 alert = small ? 1 : 3;

  // nextIndex hands out each record's index. Parents are created first, so their children can
  // refer to them by index.
  const qint32 county = s.nextIndex();
  s.systems.append({.Index = county,
                    .Type = "CNV",
                    .Name = "Riverton County",
                    .QuickKey = 3,
                    .Hold = 5,
                    .Delay = 5,
                    .Skip = 1,
                    .Modulation = "AUTO",
                    .APCO = "AUTO",
                    .QK = "0120120120"});
  const qint32 fire = s.nextIndex();
  s.groups.append(
      {.Index = fire, .SystemIndex = county, .Type = "C", .Name = "Fire Dispatch", .QuickKey = 1});
  // Sets tone, priority, alert, recording and audio type away from the defaults, so that a field
  // which is lost shows in the comparison.
  s.channels.append({.Index = s.nextIndex(),
                     .GroupIndex = fire,
                     .SystemIndex = county,
                     .Name = "Fire Main",
                     .Frequency = "01545500",
                     .Modulation = "NFM",
                     .CTCSSDCS = 76,
                     .Priority = 1,
                     .AlertTone = alert,
                     .AlertToneLevel = level,
                     .Record = rec,
                     .AudioType = advanced ? 2 : 0});
  // Attenuation and lockout are set on this channel only.
  s.channels.append({.Index = s.nextIndex(),
                     .GroupIndex = fire,
                     .SystemIndex = county,
                     .Name = "Fire Tac 2",
                     .Frequency = "01546250",
                     .Modulation = "FM",
                     .Attenuation = 1,
                     .Lockout = 1});
  // Carries a tone code together with ToneLockout.
  s.channels.append({.Index = s.nextIndex(),
                     .GroupIndex = fire,
                     .SystemIndex = county,
                     .Name = "DCS Link",
                     .Frequency = "04605250",
                     .Modulation = "NFM",
                     .CTCSSDCS = 130,
                     .ToneLockout = 1});
  // A locked-out group whose QuickKey is -1, which checks that "no quick key" travels.
  const qint32 works = s.nextIndex();
  s.groups.append({.Index = works,
                   .SystemIndex = county,
                   .Type = "C",
                   .Name = "Public Works",
                   .QuickKey = -1,
                   .Lockout = 1});
  s.channels.append({.Index = s.nextIndex(),
                     .GroupIndex = works,
                     .SystemIndex = county,
                     .Name = "Roads",
                     .Frequency = "04534500",
                     .Modulation = "AM"});

  // A second conventional system, locked out, with a different QK string.
  const qint32 harbor = s.nextIndex();
  s.systems.append({.Index = harbor,
                    .Type = "CNV",
                    .Name = "Harbor Air",
                    .QuickKey = -1,
                    .Lockout = 1,
                    .Modulation = "AUTO",
                    .APCO = "AUTO",
                    .QK = "1111111111"});
  const qint32 tower = s.nextIndex();
  s.groups.append({.Index = tower, .SystemIndex = harbor, .Type = "C", .Name = "Tower"});
  s.channels.append({.Index = s.nextIndex(),
                     .GroupIndex = tower,
                     .SystemIndex = harbor,
                     .Name = "Harbor Tower",
                     .Frequency = "01187000",
                     .Modulation = "AM"});

  // Conventional-only models stop here; the others also get a trunked system.
  if (!p.trunking)
    return;
  const qint32 metro = s.nextIndex();
  s.systems.append({.Index = metro,
                    .Type = advanced ? "MOT2" : "M82S",
                    .Name = "Metro Regional",
                    .QuickKey = 7,
                    .Hold = 2,
                    .Modulation = "AUTO",
                    .APCO = "AUTO",
                    .QK = "1111111110"});
  // The trunk record shares the system's index, and describe looks it up through
  // systemName(r.Index).
  s.trunks.append({.Index = metro,
                   .IDSearchScan = 1,
                   .MotorolaStatus = 1,
                   .MotorolaEnd = 2,
                   .FleetMap = 3,
                   .CustomFleetMap = "0123ABCD"});
  // Lockout is forced to 0 on small models because they cannot hold it. Recording follows the
  // family flag.
  const auto frequency = [&](qint32 owner, const char* f, const char* lcn, qint32 lockout) {
    s.trunkFrequencies.append({.Index = s.nextIndex(),
                               .Frequency = f,
                               .LCN = lcn,
                               .Lockout = small ? 0 : lockout,
                               .SystemIndex = metro,
                               .GroupIndex = owner,
                               .Record = rec});
  };
  // Advanced models hang trunk frequencies off sites, each site with a command set 2 bandplan
  // keyed by the site's index. The others put them in a group of type C under the system, with a
  // command set 1 bandplan keyed by the system's index.
  if (advanced) {
    const qint32 north = s.nextIndex();
    s.sites.append({.Index = north,
                    .Type = "M82S",
                    .Name = "North Site",
                    .QuickKey = 4,
                    .HoldTime = 2,
                    .Attenuation = 1,
                    .SystemIndex = metro});
    s.bandplans.append(
        {.Index = north, .CommandSet = 2, .Base1 = 851.0125, .Step1 = 12.5, .Offset1 = 380});
    frequency(north, "08510125", "1", 0);
    frequency(north, "08512625", "2", 1);
    const qint32 south = s.nextIndex();
    s.sites.append({.Index = south,
                    .Type = "M82P",
                    .Name = "South Site",
                    .Lockout = 1,
                    .CCh = 1,
                    .SystemIndex = metro});
    frequency(south, "08515125", "3", 0);
  } else {
    const qint32 freqs = s.nextIndex();
    s.groups.append({.Index = freqs, .SystemIndex = metro, .Type = "C", .Name = "Trunk Freqs"});
    s.bandplans.append(
        {.Index = metro, .CommandSet = 1, .Base1 = 851.0125, .Step1 = 12.5, .Offset1 = 380});
    frequency(freqs, "08510125", "1", 0);
    frequency(freqs, "08512625", "2", 1);
  }
  // Talkgroup groups have type T; the second one is locked out.
  const qint32 police = s.nextIndex();
  s.groups.append(
      {.Index = police, .SystemIndex = metro, .Type = "T", .Name = "Metro Police", .QuickKey = 2});
  s.talkgroups.append({.Index = s.nextIndex(),
                       .Name = "PD Dispatch",
                       .TGID = "2001",
                       .AlertTone = alert,
                       .AlertToneLevel = level,
                       .SystemIndex = metro,
                       .GroupIndex = police,
                       .Record = rec});
  s.talkgroups.append({.Index = s.nextIndex(),
                       .Name = "PD Tac 1",
                       .TGID = "2003",
                       .Lockout = 1,
                       .SystemIndex = metro,
                       .GroupIndex = police});
  const qint32 fd = s.nextIndex();
  s.groups.append(
      {.Index = fd, .SystemIndex = metro, .Type = "T", .Name = "Metro Fire", .Lockout = 1});
  s.talkgroups.append({.Index = s.nextIndex(),
                       .Name = "FD Dispatch",
                       .TGID = "3001",
                       .SystemIndex = metro,
                       .GroupIndex = fd});
}

// A core for reading and writing files, answering Yes to a conversion.
struct Core {
  // Declared before core, so core receives the address of a prompter that is already built.
  ScriptedPrompter prompter;
  VantorCore core{&prompter};
  // The command set is chosen for the model before any read or write uses it.
  explicit Core(const QString& model) { core.model().selectCommandSet(model); }
  ProgrammingStore& store() { return core.store(); }
  bool write(const QString& path) {
    return core.nativeFile().writeVtr(path, core.model().commandSet);
  }
  bool read(const QString& path) {
    // Yes is scripted before each read so that a conversion question, if one is asked, is
    // accepted. Tests count the prompts shown to tell whether one was.
    prompter.answer(Prompter::Button::Yes);
    return core.nativeFile().readVtr(path);
  }
};

// Writes the programming for that model into dir and returns the file's path.
QString programmingFile(const QTemporaryDir& dir, const QString& model, int capacity = 0) {
  Core c(model);
  vsim::Profile p = profile(model);
  // A nonzero capacity overrides the profile's memory size; fillProgramming reads only the
  // advanced, small and trunking flags from it.
  if (capacity)
    p.capacity = capacity;
  fillProgramming(c.store(), p);
  // The file is named after the model, so files for two models can share one folder.
  const QString path = dir.filePath(model + ".vtr");
  if (!c.write(path))
    qFatal("cannot write the programming file");
  return path;
}

// The store as lines in store order, every record with the values the scanner keeps and
// its parents by name instead of by index.
QStringList describe(const ProgrammingStore& s) {
  // Indexes are left out and parents are named instead, so two stores with the same programming
  // under different indexes give the same lines.
  QStringList out;
  // An index with no matching system yields "(none)".
  const auto systemName = [&](qint32 i) {
    const TVTSystem* r = s.systems.value(s.findSystem(i));
    return r ? r->Name : QString("(none)");
  };
  // The index is looked up first as a group, then as a site, giving "system/owner"; if neither
  // matches, the result is "(none)".
  const auto ownerName = [&](qint32 i) {
    if (const TVTGroup* g = s.groups.value(s.findGroup(i)))
      return systemName(g->SystemIndex) + "/" + g->Name;
    const TVTSite* site = s.sites.value(s.findSite(i));
    return site ? systemName(site->SystemIndex) + "/" + site->Name : QString("(none)");
  };
  // Each value becomes text through QVariant::toString, and the values are joined with commas.
  const auto list = [](std::initializer_list<QVariant> values) {
    QStringList l;
    for (const QVariant& v : values)
      l << v.toString();
    return l.join(',');
  };
  for (const TVTSystem& r : s.systems)
    out << "system " + list({r.Name, r.Type, r.QuickKey, r.Hold, r.Lockout, r.Delay, r.Skip, r.QK});
  for (const TVTTrunk& r : s.trunks)
    out << "trunk " + systemName(r.Index) + " " +
               list({r.IDSearchScan, r.MotorolaStatus, r.MotorolaEnd, r.ICall, r.FleetMap,
                     r.CustomFleetMap});
  for (const TVTSite& r : s.sites)
    out << "site " + systemName(r.SystemIndex) + "/" +
               list({r.Name, r.Type, r.QuickKey, r.HoldTime, r.Lockout, r.Attenuation, r.CCh});
  for (const TVTGroup& r : s.groups)
    out << "group " + systemName(r.SystemIndex) + "/" +
               list({r.Name, r.Type, r.QuickKey, r.Lockout});
  for (const TVTChannel& r : s.channels)
    out << "channel " + ownerName(r.GroupIndex) + "/" +
               list({r.Name, r.Frequency, r.Modulation, r.CTCSSDCS, r.ToneLockout, r.Lockout,
                     r.Priority, r.Attenuation, r.AlertTone, r.AlertToneLevel, r.Record,
                     r.AudioType});
  for (const TVTTrunkFrequency& r : s.trunkFrequencies)
    out << "tfreq " + ownerName(r.GroupIndex) + "/" +
               list({r.Frequency, r.LCN, r.Lockout, r.Record});
  for (const TVTTalkgroupID& r : s.talkgroups)
    out << "tgid " + ownerName(r.GroupIndex) + "/" +
               list({r.Name, r.TGID, r.Lockout, r.AlertTone, r.AlertToneLevel, r.Record});
  // Command set 1 bandplans are keyed by a system and the others by a site, matching how
  // fillProgramming creates them.
  for (const TVTBandplan& r : s.bandplans)
    out << "bandplan " + (r.CommandSet == 1 ? systemName(r.Index) : ownerName(r.Index)) + " " +
               list({r.CommandSet, r.Base1, r.Step1, r.Offset1, r.Base2, r.Step2, r.Offset2});
  return out;
}

} // namespace

class TestSimFileIo : public QObject {
  Q_OBJECT
private slots:
  void loadAndSaveKeepTheProgramming_data();
  void loadAndSaveKeepTheProgramming();
  void convertsAFileOfTheOtherCommandSet_data();
  void convertsAFileOfTheOtherCommandSet();
  void namesTheScannerCannotHold();
  void memoryFull();
  void failsWithAMessage_data();
  void failsWithAMessage();
};

// One row for each family: base, basic hand-held, small hand-held and conventional only.
void TestSimFileIo::loadAndSaveKeepTheProgramming_data() {
  QTest::addColumn<QString>("model");
  QTest::newRow("base") << "BCD996T";
  QTest::newRow("basic hand-held") << "BCD396T";
  QTest::newRow("small hand-held") << "BC246T";
  QTest::newRow("conventional only") << "BC3500XLT";
}

// The file is read into a core store, and also loaded into the simulator and saved again; the
// saved file is then read into a second store. The two descriptions must match line for line.
void TestSimFileIo::loadAndSaveKeepTheProgramming() {
  QFETCH(QString, model);
  QTemporaryDir dir;
  const QString in = programmingFile(dir, model);
  Core original(model);
  QVERIFY(original.read(in));
  // At least the two conventional systems must be present.
  QVERIFY(original.store().systems.size() >= 2);

  Scanner s(profile(model));
  const auto io = vsim::nativeFileIo();
  QVERIFY(io);
  QString error;
  QVERIFY2(io->load(in, s, &error), qPrintable(error));
  // Loading must leave the scanner out of programming mode.
  QVERIFY(!s.programming());
  const int used = s.memory().used();
  QString chainError;
  // dump walks every chain and writes the first reverse-index mismatch it meets into chainError.
  simtest::dump(s, &chainError);
  QVERIFY2(chainError.isEmpty(), qPrintable(chainError));

  // Saving reads through the command interpreter, which a menu left open would block.
  s.setMenuOpen(true);
  const QString out = dir.filePath("saved.vtr");
  QVERIFY2(io->save(out, s, &error), qPrintable(error));
  // The save leaves the menu as it was, leaves programming mode off and leaves memory use
  // unchanged.
  QVERIFY(s.menuOpen());
  QVERIFY(!s.programming());
  QCOMPARE(s.memory().used(), used);

  Core saved(model);
  QVERIFY(saved.read(out));
  QCOMPARE(saved.prompter.shown().size(), 0); // same command set: nothing to convert
  const QStringList before = describe(original.store());
  const QStringList after = describe(saved.store());
  // Lines are compared one by one first, so a failure names the first differing record; the counts
  // are compared after.
  for (qsizetype i = 0; i < std::min(before.size(), after.size()); ++i)
    QCOMPARE(after[i], before[i]);
  QCOMPARE(after.size(), before.size());

  // Loading again replaces what is there instead of adding to it.
  QVERIFY2(io->load(out, s, &error), qPrintable(error));
  // Loading again gives the same memory use, not double.
  QCOMPARE(s.memory().used(), used);
}

void TestSimFileIo::convertsAFileOfTheOtherCommandSet_data() {
  QTest::addColumn<QString>("fileModel");
  QTest::addColumn<QString>("model");
  QTest::newRow("base file into a hand-held") << "BCD996T"
                                              << "BCD396T";
  QTest::newRow("hand-held file into a base model") << "BCD396T"
                                                    << "BCD996T";
}

// A file of one command set is loaded into a model of the other and saved from there. System names
// and record counts must survive, and each trunk frequency in the result must be owned by a group
// or a site that is present.
void TestSimFileIo::convertsAFileOfTheOtherCommandSet() {
  QFETCH(QString, fileModel);
  QFETCH(QString, model);
  QTemporaryDir dir;
  const QString in = programmingFile(dir, fileModel);
  Scanner s(profile(model));
  const auto io = vsim::nativeFileIo();
  QString error;
  QVERIFY2(io->load(in, s, &error), qPrintable(error));
  const QString out = dir.filePath("saved.vtr");
  QVERIFY2(io->save(out, s, &error), qPrintable(error));

  Core original(fileModel);
  QVERIFY(original.read(in));
  Core saved(model);
  QVERIFY(saved.read(out));
  const ProgrammingStore& a = original.store();
  const ProgrammingStore& b = saved.store();
  QCOMPARE(b.systems.size(), a.systems.size());
  for (int i = 0; i < a.systems.size(); ++i)
    QCOMPARE(b.systems[i].Name, a.systems[i].Name);
  QCOMPARE(b.channels.size(), a.channels.size());
  QCOMPARE(b.trunkFrequencies.size(), a.trunkFrequencies.size());
  QCOMPARE(b.talkgroups.size(), a.talkgroups.size());
  for (const TVTTrunkFrequency& tf : b.trunkFrequencies)
    QVERIFY(b.findGroup(tf.GroupIndex) >= 0 || b.findSite(tf.GroupIndex) >= 0);
}

// The system name holds a comma, and neither a quick key nor a threshold is set.
void TestSimFileIo::namesTheScannerCannotHold() {
  QTemporaryDir dir;
  const QString path = dir.filePath("names.vtr");
  {
    Core c("BCD996T");
    c.store().systems.append({.Index = c.store().nextIndex(),
                              .Type = "CNV",
                              .Name = "Fire, Police and Rescue",
                              .QuickKey = -1,
                              .Threshold = -1});
    QVERIFY(c.write(path));
  }
  Scanner s(profile("BCD996T"));
  QString error;
  QVERIFY2(vsim::nativeFileIo()->load(path, s, &error), qPrintable(error));
  // PRG enters programming mode for the read. The single system is expected at index 1.
  ask(s, "PRG");
  const auto sys = simtest::named(s, "SIN", ask(s, "SIN,1"));
  // The comma is dropped and the name is cut to 16 characters: "Fire Police and Rescue" becomes
  // "Fire Police and ".
  QCOMPARE(sys.value("name"), QString("Fire Police and "));
  // A QuickKey of -1 reads back as ".".
  QCOMPARE(sys.value("qk"), QString("."));
  QCOMPARE(sys.value("thr"), QString("8")); // "none" in the file, the scanner's default
}

// Memory use is measured in a roomy scanner. The same file then loads into a scanner of exactly
// that capacity and fails in one with a single unit less.
void TestSimFileIo::memoryFull() {
  QTemporaryDir dir;
  const QString in = programmingFile(dir, "BCD396T");
  const auto io = vsim::nativeFileIo();
  QString error;
  Scanner roomy(profile("BCD396T"));
  QVERIFY2(io->load(in, roomy, &error), qPrintable(error));
  const int needed = roomy.memory().used();

  vsim::Profile p = profile("BCD396T");
  p.capacity = needed;
  Scanner exact(p);
  QVERIFY2(io->load(in, exact, &error), qPrintable(error));
  QCOMPARE(exact.memory().used(), needed);

  p.capacity = needed - 1;
  Scanner tight(p);
  // The memory is filled before the failed load. Afterwards used is 0, so nothing stays behind,
  // either from the fill or from the partial load.
  vsim::fill(tight, {});
  QVERIFY(!io->load(in, tight, &error));
  QVERIFY2(error.contains("memory full") && error.contains(in), qPrintable(error));
  // Nothing half loaded is left behind, and the scanner still answers.
  QCOMPARE(tight.memory().used(), 0);
  QVERIFY(!tight.programming());
  // MDL still answers with the model, so the command interpreter remains usable after the failure.
  QCOMPARE(ask(tight, "MDL"), QString("MDL,BCD396T"));
}

// Three inputs that cannot be read and one output that cannot be written; each must fail with its
// own text and the file's path.
void TestSimFileIo::failsWithAMessage_data() {
  QTest::addColumn<bool>("saving");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("message");
  QTest::newRow("missing file") << false << "missing.vtr"
                                << "cannot read";
  QTest::newRow("not a programming file") << false << "notes.vtr"
                                          << "could not be opened";
  QTest::newRow("encrypted file") << false << "locked.vtr"
                                  << "encrypted";
  QTest::newRow("folder that does not exist") << true << "no/such/folder/out.vtr"
                                              << "cannot write";
}

void TestSimFileIo::failsWithAMessage() {
  QFETCH(bool, saving);
  QFETCH(QString, file);
  QFETCH(QString, message);
  QTemporaryDir dir;
  {
    // notes.vtr holds plain text, not a programming file.
    QFile notes(dir.filePath("notes.vtr"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("Things to program next week\n");
  }
  {
    Core locked("BCD996T");
    fillProgramming(locked.store(), profile("BCD996T"));
    // locked.vtr is written as ZippedAes with a password supplied through the prompter, and the
    // loader is expected to report it as encrypted.
    locked.core.nativeFile().setFileType(NativeFile::ZippedAes);
    locked.prompter.answerText(QString("secret"));
    QVERIFY(locked.write(dir.filePath("locked.vtr")));
  }
  Scanner s(profile("BCD996T"));
  // A demo memory is loaded so the check below can tell an untouched memory from a cleared one.
  vsim::loadDemo(s);
  const int used = s.memory().used();
  const auto io = vsim::nativeFileIo();
  const QString path = dir.filePath(file);
  QString error;
  // The row decides whether a save or a load is attempted.
  QVERIFY(!(saving ? io->save(path, s, &error) : io->load(path, s, &error)));
  QVERIFY2(error.contains(message) && error.contains(path), qPrintable(error));
  QCOMPARE(s.memory().used(), used); // a file that cannot be read leaves memory alone
  // A failed save leaves no file at the path.
  if (saving)
    QVERIFY(!QFile::exists(path));
}

// The simulator and file code need no GUI, so the test runs without one.
QTEST_GUILESS_MAIN(TestSimFileIo)
#include "tst_simfileio.moc"
