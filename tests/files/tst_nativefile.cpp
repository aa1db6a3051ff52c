/*
 * Exercises the native programming file end to end: the VtrDocument text layer, NativeFile reading
 * and writing through a Fixture that bundles a store, a core and a scripted prompter, and the
 * plain, zipped and AES-zipped forms. Most tests fill a store with sample programming, write it
 * with writeVtr, read it back with readVtr into a fresh or already populated store, and compare
 * dumpStore output. Prompts are answered ahead of time by queueing answers on the fixture's
 * prompter, so a password or button must be queued before the read or write that asks for it.
 * Every file lives in one temporary folder created once for the whole class.
 */
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/nativefile.h"
#include "files/storedump.h"
#include "files/vtrdocument.h"
#include "files/zipcontainer.h"
#include "nativefilefixture.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using Button = Prompter::Button;

namespace {

// Drops every dump line that begins with "location[" so that a writer's dump can be compared with
// the dump of a store read back from its file. The list is taken by value, so the caller's copy is
// left untouched.
QStringList withoutLocations(QStringList lines) {
  lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("location[")); });
  return lines;
}

} // namespace

// Qt Test runs each private slot as a test in declaration order, and every row added by a matching
// _data slot runs that test once more.
class TestNativeFile : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void documentReadingRules();
  void documentWritesSectionsInOrderWithCrLf();
  void namesKeepTheirSpacesAndQuotes_data();
  void namesKeepTheirSpacesAndQuotes();
  void roundTrip_data();
  void roundTrip();
  void headerCounts();
  void readingIntoPopulatedStoreDoublesWithFreshIndexes();
  void channelFrequencyAndToneRepairs();
  void referencesToNothingNeverJoinAnotherRecord();
  void handheldFileIntoAdvancedScannerMakesSites();
  void advancedFileIntoHandheldFlattens_data();
  void advancedFileIntoHandheldFlattens();
  void renamedArchiveNoLongerOpens();
  void emptyPasswordGivesPlainArchive();
  void oneSystemFile();
  void badInputLeavesStoreUnchanged_data();
  void badInputLeavesStoreUnchanged();
  void failedSaveKeepsTheOldFile();
  void standardZipToolReadsOurArchive();
  void ourReaderOpensStandardToolArchive();

private:
  // Created once for the whole class, so files written by one test stay on disk for later ones;
  // tests therefore either pick distinct names or write the file afresh first.
  QTemporaryDir dir_;
  QString path(const QString& name) const { return dir_.filePath(name); }
};

void TestNativeFile::initTestCase() {
  // Test mode points QStandardPaths at test-only locations, so the run never touches the user's
  // real files.
  QStandardPaths::setTestModeEnabled(true);
  QVERIFY(dir_.isValid());
}

// Lines before any section, comment lines, blank lines and lines without '=' are all dropped,
// which leaves exactly two sections. Section and key names match case-insensitively, and the
// spaces around them are trimmed. A value keeps everything after the first '=', so "Key=a=b" gives
// "a=b". A lone CR, a lone LF and CRLF each end a line.
void TestNativeFile::documentReadingRules() {
  const VtrDocument doc = VtrDocument::parse("orphan=ignored\n"
                                             "  [Header]  \r\n"
                                             "; a comment\n"
                                             "\n"
                                             "  Count = 3  \r"
                                             "count=4\n"
                                             "Name=\"  two spaces  \"\n"
                                             "line without equals\n"
                                             "[system0]\n"
                                             "Key=a=b\n");
  QCOMPARE(doc.sectionCount(), 2);
  QVERIFY(!doc.value("header", "orphan"));
  QCOMPARE(doc.valueText("HEADER", "COUNT"), QByteArray("3")); // the first value wins
  // At the document layer the quotes and inner spaces stay in the raw value; removing them is left
  // to whoever reads the name.
  QCOMPARE(doc.valueText("header", "name"), QByteArray("\"  two spaces  \""));
  QCOMPARE(doc.valueText("system0", "key"), QByteArray("a=b"));
  QVERIFY(!doc.value("system1", "key"));
}

void TestNativeFile::documentWritesSectionsInOrderWithCrLf() {
  // The first set() of a section or key appends it at the end, and later calls update it in place,
  // so output follows first-use order. Every line ends in CRLF, and each section is followed by
  // one blank line.
  VtrDocument doc;
  doc.set("header", "B", "1");
  doc.set("system0", "Index", "5");
  doc.set("header", "A", "2");
  doc.set("HEADER", "b", "3"); // replaces, keeps position and the first spelling
  QCOMPARE(doc.serialize(),
           QByteArray("[header]\r\nB=3\r\nA=2\r\n\r\n[system0]\r\nIndex=5\r\n\r\n"));
}

// The rows pin down how a stored name is unquoted: when the value contains a quote, its first and
// last characters are removed. That is why the hand-edited unquoted row loses its "S" and its "w",
// and why a lone quote leaves an empty name.
void TestNativeFile::namesKeepTheirSpacesAndQuotes_data() {
  QTest::addColumn<QByteArray>("stored");
  QTest::addColumn<QString>("name");
  QTest::newRow("spaces survive") << QByteArray("\"  Fire  \"") << "  Fire  ";
  QTest::newRow("quote inside") << QByteArray("\"A \"B\" C\"") << "A \"B\" C";
  QTest::newRow("empty") << QByteArray("\"\"") << "";
  QTest::newRow("unquoted plain") << QByteArray("Plain") << "Plain";
  QTest::newRow("hand-edited unquoted with a quote")
      << QByteArray("Say \"hi\" now") << "ay \"hi\" no";
  QTest::newRow("lone quote") << QByteArray("\"") << "";
}

void TestNativeFile::namesKeepTheirSpacesAndQuotes() {
  QFETCH(QByteArray, stored);
  QFETCH(QString, name);
  Fixture f;
  // A minimal file holding one system. SystemCount=0 already means one system, because header
  // counts hold the number of the last section of each kind rather than a total.
  const QByteArray text =
      "[header]\r\nSystemCount=0\r\nCommandSet=2\r\nDateTime=2026-01-01 00:00:00\r\n"
      "[system0]\r\nIndex=7\r\nName=" +
      stored + "\r\n";
  writeAll(path("name.vtr"), text);
  QVERIFY(f.file().readVtr(path("name.vtr")));
  QCOMPARE(f.store().systems.size(), 1);
  QCOMPARE(f.store().systems[0].Name, name);
}

// Gives six rows: each of the three file types for both command sets, with a password only on the
// AES rows.
void TestNativeFile::roundTrip_data() {
  QTest::addColumn<int>("commandSet");
  QTest::addColumn<int>("fileType");
  QTest::addColumn<QString>("password");
  for (int cs : {1, 2}) {
    QTest::addRow("plain, command set %d", cs) << cs << int(NativeFile::PlainText) << QString();
    QTest::addRow("zipped, command set %d", cs) << cs << int(NativeFile::Zipped) << QString();
    QTest::addRow("AES, command set %d", cs)
        << cs << int(NativeFile::ZippedAes) << QStringLiteral("s3cret pass");
  }
}

void TestNativeFile::roundTrip() {
  QFETCH(int, commandSet);
  QFETCH(int, fileType);
  QFETCH(QString, password);
  Fixture writer(commandSet);
  fillSampleProgramming(writer.store(), commandSet);
  // Relational dumps show the links between records rather than raw index numbers, so they still
  // match after the reader renumbers everything.
  const QStringList before = dumpStore(writer.store(), DumpIndexes::Relational);
  writer.file().setFileType(fileType);
  if (fileType == NativeFile::ZippedAes)
    writer.prompter.answerText(password);
  const QString file = path(QStringLiteral("round-%1-%2.vtr").arg(commandSet).arg(fileType));
  QVERIFY(writer.file().writeVtr(file, commandSet));
  // Zip archives begin with the "PK" signature, so only the plain-text file may start with
  // anything else.
  QCOMPARE(readAll(file).startsWith("PK"), fileType != NativeFile::PlainText);

  Fixture reader(commandSet);
  // Starting the reader at base index 1000 shows that imported records get new indexes above it
  // instead of the numbers stored in the file.
  reader.store().baseIndex = 1000;
  if (fileType == NativeFile::ZippedAes)
    reader.prompter.answerText(password);
  QVERIFY(reader.file().readVtr(file));
  // No queued password was left unused, so the reader did ask for one whenever the file was
  // encrypted.
  QCOMPARE(reader.prompter.unanswered(), 0);
  QCOMPARE(dumpStore(reader.store(), DumpIndexes::Relational), withoutLocations(before));
  for (const TVTSystem& sys : reader.store().systems)
    QVERIFY(sys.Index > 1000); // fresh indexes above everything
  // A successful read records this file as the one to reload.
  QCOMPARE(reader.file().reloadProgrammingName(), file);
  // For AES the wording of both prompts is checked, and so is the fact that the reader's prompt
  // hides what is typed.
  if (fileType == NativeFile::ZippedAes) {
    QCOMPARE(reader.prompter.shown().last().text,
             QStringLiteral("This file is encrypted. Please enter the password to open it."));
    QVERIFY(reader.prompter.shown().last().secret);
    QCOMPARE(writer.prompter.shown().last().text,
             QStringLiteral("Enter password to encrypt file using AES-256 encryption"));
  }
}

// Header counts are the last section number of each kind, so an empty store writes -1 everywhere.
// Below, 2 systems give 1, 3 groups give 2 and 1 channel gives 0.
void TestNativeFile::headerCounts() {
  Fixture empty;
  const VtrDocument none = empty.file().buildDocument(2, QDateTime::currentDateTime());
  for (const char* key : {"SystemCount", "GroupCount", "ChannelCount", "TrunkCount", "SiteCount",
                          "TFreqCount", "TGIDCount", "BandplanCount", "LocationCount"})
    QCOMPARE(none.valueText("header", key), QByteArray("-1"));
  // A header of all -1 counts reads back as an empty store.
  QVERIFY(empty.file().writeVtr(path("empty.vtr"), 2));
  Fixture reader;
  QVERIFY(reader.file().readVtr(path("empty.vtr")));
  QVERIFY(reader.store().isEmpty());

  Fixture f;
  f.store().addSystem(QStringLiteral("CNV"), QStringLiteral("A"));
  f.store().addSystem(QStringLiteral("CNV"), QStringLiteral("B"));
  for (int i = 0; i < 3; ++i)
    f.store().addGroup(f.store().systems[0].Index, QStringLiteral("C"), QStringLiteral("G"));
  // The channel takes a fresh index from the store and is linked to the first group and the first
  // system.
  f.store().channels.append({.Index = f.store().nextIndex(),
                             .GroupIndex = f.store().groups[0].Index,
                             .SystemIndex = f.store().systems[0].Index});
  f.store().baseIndex = 77;
  // The fixed date and time show the yyyy-MM-dd HH:mm:ss form that goes into the header.
  const VtrDocument doc = f.file().buildDocument(1, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)));
  QCOMPARE(doc.valueText("header", "SystemCount"), QByteArray("1"));
  QCOMPARE(doc.valueText("header", "GroupCount"), QByteArray("2"));
  QCOMPARE(doc.valueText("header", "ChannelCount"), QByteArray("0"));
  QCOMPARE(doc.valueText("header", "CommandSet"), QByteArray("1"));
  QCOMPARE(doc.valueText("header", "DateTime"), QByteArray("2026-03-04 05:06:07"));
  QCOMPARE(doc.valueText("header", "BaseIndex"), QByteArray("77"));
  // The header section is always written first, followed by system0.
  QCOMPARE(doc.sectionAt(0).name, QByteArray("header"));
  QCOMPARE(doc.sectionAt(1).name, QByteArray("system0"));
}

// Reading a file into the store that wrote it appends a second copy. Every copied record gets an
// index above the base the store had before the read, and the links inside the copy are rewritten
// to point at the copy's own parents.
void TestNativeFile::readingIntoPopulatedStoreDoublesWithFreshIndexes() {
  Fixture f;
  fillSampleProgramming(f.store(), 2);
  QVERIFY(f.file().writeVtr(path("double.vtr"), 2));
  const qint32 base = f.store().baseIndex;
  QVERIFY(f.file().readVtr(path("double.vtr")));

  QCOMPARE(f.store().systems.size(), 4);
  for (int i = 2; i < 4; ++i)
    QVERIFY(f.store().systems[i].Index > base);
  // The second copy's records point at the second copy's parents.
  const TVTSite& site = f.store().sites[1];
  // The sample has two systems and one site, so systems[3] and sites[1] are the copies. The copy's
  // three trunk frequencies sit at positions 3 to 5 and point at the copied site.
  QCOMPARE(site.SystemIndex, f.store().systems[3].Index);
  for (int i = 3; i < 6; ++i)
    QCOMPARE(f.store().trunkFrequencies[i].GroupIndex, site.Index);
  // Bandplans and trunks share the index of the record they belong to: the site for the bandplan,
  // the system for the trunk.
  QCOMPARE(f.store().bandplans[1].Index, site.Index);
  QCOMPARE(f.store().trunks[1].Index, f.store().systems[3].Index);
  // The copied channels, at positions 3 to 5, belong to the copy of the first system.
  for (int i = 3; i < 6; ++i)
    QCOMPARE(f.store().channels[i].SystemIndex, f.store().systems[2].Index);
  // No channel index may appear twice across both copies.
  QSet<qint32> seen;
  for (const TVTChannel& c : f.store().channels) {
    QVERIFY(!seen.contains(c.Index));
    seen.insert(c.Index);
  }
}

// A frequency written with a decimal point, such as "155.0000", becomes the 8-digit "01550000". A
// tone code of 300 is reset to 0 and logged, while 255 is kept. Counts of 0, 0 and 2 make the
// reader expect one system, one group and channels 0 to 2. channel2 carries only its links, so
// every other field takes its default.
void TestNativeFile::channelFrequencyAndToneRepairs() {
  Fixture f;
  // Logging must be switched on for the repair warning to be recorded at all.
  f.core.debugLog().setEnabled(true);
  writeAll(path("tones.vtr"),
           "[header]\r\nSystemCount=0\r\nGroupCount=0\r\nChannelCount=2\r\nCommandSet=2\r\n"
           "DateTime=2026-01-01 00:00:00\r\n"
           "[system0]\r\nIndex=1\r\n[group0]\r\nIndex=2\r\nSystemIndex=1\r\n"
           "[channel0]\r\nIndex=3\r\nGroupIndex=2\r\nSystemIndex=1\r\nFrequency=155."
           "0000\r\nCTCSSDCS=300\r\n"
           "[channel1]\r\nIndex=4\r\nGroupIndex=2\r\nSystemIndex=1\r\nFrequency="
           "01550000\r\nCTCSSDCS=255\r\n"
           "[channel2]\r\nIndex=5\r\nGroupIndex=2\r\nSystemIndex=1\r\n");
  QVERIFY(f.file().readVtr(path("tones.vtr")));
  QCOMPARE(f.store().channels[0].Frequency, QStringLiteral("01550000"));
  QCOMPARE(f.store().channels[0].CTCSSDCS, 0);
  QCOMPARE(f.store().channels[1].Frequency, QStringLiteral("01550000"));
  QCOMPARE(f.store().channels[1].CTCSSDCS, 255);
  // Missing keys take the defaults.
  QCOMPARE(f.store().channels[2].Name, QStringLiteral("New Channel 2"));
  QCOMPARE(f.store().channels[2].Frequency, QStringLiteral("0"));
  QCOMPARE(f.store().channels[2].Modulation, QStringLiteral("AUTO"));
  QCOMPARE(f.store().systems[0].Name, QStringLiteral("New Group 0"));
  QCOMPARE(f.store().systems[0].Hold, 2);
  QCOMPARE(f.store().systems[0].QK, QStringLiteral("1111111111"));
  // Only channel0 has a bad tone, so the warning appears exactly once.
  QCOMPARE(f.core.debugLog()
               .lines()
               .filter(QStringLiteral("loadVtr(): Found bad CTCSS/DCS tone, setting to None"))
               .size(),
           1);
}

void TestNativeFile::referencesToNothingNeverJoinAnotherRecord() {
  // The channel names group 2 and system 1, which the file does not hold; the store
  // already has records with exactly those indexes.
  Fixture f;
  f.store().systems.append(
      {.Index = 1, .Type = QStringLiteral("CNV"), .Name = QStringLiteral("Mine")});
  f.store().groups.append(
      {.Index = 2, .SystemIndex = 1, .Type = QStringLiteral("C"), .Name = QStringLiteral("Mine")});
  // Keeps the fresh indexes above the two records made by hand.
  f.store().baseIndex = 2;
  writeAll(path("dangling.vtr"),
           "[header]\r\nChannelCount=0\r\nCommandSet=2\r\nDateTime=2026-01-01 00:00:00\r\n"
           "[channel0]\r\nIndex=9\r\nGroupIndex=2\r\nSystemIndex=1\r\nName=\"Stray\"\r\n");
  QVERIFY(f.file().readVtr(path("dangling.vtr")));
  QCOMPARE(f.store().channels.size(), 1);
  // Links to a group and a system that the file does not hold become -1 instead of joining the
  // store's records with those numbers, and the store's group 2 gains no channel.
  QCOMPARE(f.store().channels[0].GroupIndex, -1);
  QCOMPARE(f.store().channels[0].SystemIndex, -1);
  QCOMPARE(f.store().channelsOfGroup(2), 0);
}

// A command-set-1 file read by a command-set-2 store converts its trunked system. The second
// sample system becomes MOT2 and gets one site named "Trunk Site" of type M82S. Its trunk
// frequencies move to that site, its bandplan takes the system's index, and the "Trunk freqs"
// group is removed.
void TestNativeFile::handheldFileIntoAdvancedScannerMakesSites() {
  Fixture handheld(1);
  fillSampleProgramming(handheld.store(), 1);
  QVERIFY(handheld.file().writeVtr(path("handheld.vtr"), 1));

  Fixture base(2);
  base.core.debugLog().setEnabled(true);
  QVERIFY(base.file().readVtr(path("handheld.vtr")));
  const ProgrammingStore& s = base.store();
  const TVTSystem& metro = s.systems[1];
  QCOMPARE(metro.Type, QStringLiteral("MOT2"));
  QCOMPARE(s.bandplans.size(), 1);
  QCOMPARE(s.bandplans[0].Index, metro.Index);
  QCOMPARE(s.sites.size(), 1);
  QCOMPARE(s.sites[0].Name, QStringLiteral("Trunk Site"));
  QCOMPARE(s.sites[0].Type, QStringLiteral("M82S"));
  QCOMPARE(s.sites[0].SystemIndex, metro.Index);
  for (const TVTTrunkFrequency& t : s.trunkFrequencies)
    QCOMPARE(t.GroupIndex, s.sites[0].Index);
  QCOMPARE(s.groupsOfSystem(metro.Index), 1); // the "C" group is gone after the purge
  QCOMPARE(
      s.groups.findFirst([](const TVTGroup& g) { return g.Name == QLatin1String("Trunk freqs"); }),
      -1);
  // The log records both the standard-to-advanced reading and the target type exactly once.
  const QStringList lines = base.core.debugLog().lines();
  QVERIFY(lines
              .filter(QStringLiteral(
                  "readVtr(): This is a standard file reading in to a advanced scanner."))
              .size() == 1);
  QVERIFY(lines.filter(QStringLiteral("readVtr(): convert to: MOT2")).size() == 1);
}

void TestNativeFile::advancedFileIntoHandheldFlattens_data() {
  QTest::addColumn<bool>("proceed");
  QTest::newRow("confirmed") << true;
  QTest::newRow("declined") << false;
}

// Reading a command-set-2 file into a handheld asks once for confirmation. Declining makes readVtr
// return false and leaves the store as it was. Confirming flattens the sites away: the trunked
// system, third after the one already there, becomes M82P, and its three trunk frequencies are
// gathered in a conventional "Trunk Frequencies" group.
void TestNativeFile::advancedFileIntoHandheldFlattens() {
  QFETCH(bool, proceed);
  Fixture base(2);
  fillSampleProgramming(base.store(), 2);
  QVERIFY(base.file().writeVtr(path("advanced.vtr"), 2));

  Fixture handheld(1);
  // The system already in the store makes it visible whether a declined read changed anything.
  handheld.store().addSystem(QStringLiteral("CNV"), QStringLiteral("Already here"));
  const QStringList before = dumpStore(handheld.store());
  handheld.prompter.answer(proceed ? Button::Yes : Button::No);
  QCOMPARE(handheld.file().readVtr(path("advanced.vtr")), proceed);
  QCOMPARE(handheld.prompter.shown().size(), 1);
  QVERIFY(handheld.prompter.shown()[0].text.startsWith(
      QStringLiteral("This programming file was created for a base station scanner")));
  // The busy flag is clear again whichever answer was given.
  QVERIFY(!handheld.core.isProgrammingBusy());
  if (!proceed) {
    QCOMPARE(dumpStore(handheld.store()), before);
    return;
  }
  const ProgrammingStore& s = handheld.store();
  QCOMPARE(s.sites.size(), 0);
  const TVTSystem& metro = s.systems[2];
  QCOMPARE(metro.Type, QStringLiteral("M82P"));
  const int group = s.groups.findFirst(
      [](const TVTGroup& g) { return g.Name == QLatin1String("Trunk Frequencies"); });
  QVERIFY(group >= 0);
  QCOMPARE(s.groups[group].Type, QStringLiteral("C"));
  QCOMPARE(s.groups[group].SystemIndex, metro.Index);
  QCOMPARE(s.trunkFrequenciesOf(s.groups[group].Index), 3);
}

// The archive's member is named after the file it was written to, so the renamed file fails to
// load. The reader adds nothing to the store, shows a single error and logs that it could not
// decompress.
void TestNativeFile::renamedArchiveNoLongerOpens() {
  Fixture writer;
  fillSampleProgramming(writer.store(), 2);
  writer.file().setFileType(NativeFile::Zipped);
  QVERIFY(writer.file().writeVtr(path("original.vtr"), 2));
  QVERIFY(QFile::rename(path("original.vtr"), path("renamed.vtr")));

  Fixture reader;
  reader.core.debugLog().setEnabled(true);
  QVERIFY(!reader.file().readVtr(path("renamed.vtr")));
  QVERIFY(reader.store().isEmpty());
  QCOMPARE(reader.prompter.texts(), QStringList{QStringLiteral("The file could not be opened")});
  QCOMPARE(reader.core.debugLog()
               .lines()
               .filter(QStringLiteral("fileLoadMem(): Unable to decompress."))
               .size(),
           1);
}

// An empty answer to the AES password prompt produces an unencrypted archive, so reading it back
// asks nothing.
void TestNativeFile::emptyPasswordGivesPlainArchive() {
  Fixture writer;
  fillSampleProgramming(writer.store(), 2);
  writer.file().setFileType(NativeFile::ZippedAes);
  writer.prompter.answerText(QString());
  QVERIFY(writer.file().writeVtr(path("nopass.vtr"), 2));
  Fixture reader;
  QVERIFY(reader.file().readVtr(path("nopass.vtr")));
  QVERIFY(reader.prompter.shown().isEmpty());
  QCOMPARE(reader.store().systems.size(), 2);
}

// buildSystemDocument exports one system with its groups and channels, numbers each kind from 0
// and puts the header last. Its counts cover only the export, so SystemCount is 0, the unused
// SiteCount is -1 and LocationCount is left out.
void TestNativeFile::oneSystemFile() {
  Fixture f;
  fillSampleProgramming(f.store(), 2);
  const VtrDocument doc = f.file().buildSystemDocument(0, QDateTime::currentDateTime());
  QStringList names;
  for (int i = 0; i < doc.sectionCount(); ++i)
    names << QString::fromLatin1(doc.sectionAt(i).name);
  QCOMPARE(names, (QStringList{"system0", "group0", "group1", "channel0", "channel1", "channel2",
                               "header"}));
  QCOMPARE(doc.valueText("header", "SystemCount"), QByteArray("0"));
  QCOMPARE(doc.valueText("header", "SiteCount"), QByteArray("-1"));
  QVERIFY(!doc.value("header", "LocationCount"));

  // A system's own bandplan (command set 1) travels with it; a site's does not.
  Fixture handheld(1);
  fillSampleProgramming(handheld.store(), 1);
  const VtrDocument trunked = handheld.file().buildSystemDocument(1, QDateTime::currentDateTime());
  QVERIFY(trunked.hasSection("bandplan0"));
  // The exported bandplan carries no CommandSet key.
  QVERIFY(!trunked.value("bandplan0", "CommandSet"));
  QVERIFY(trunked.hasSection("trunk0"));
  // In the command-set-2 sample, system 1's bandplan belongs to its site, so it is not exported
  // with the system.
  QVERIFY(!f.file().buildSystemDocument(1, QDateTime::currentDateTime()).hasSection("bandplan0"));

  QVERIFY(f.file().writeSystemVtr(path("one.vtr"), 0));
  Fixture reader;
  QVERIFY(reader.file().readVtr(path("one.vtr")));
  // Reading the export gives back just that system, including its GPS and State fields.
  QCOMPARE(reader.store().systems.size(), 1);
  QCOMPARE(reader.store().groups.size(), 2);
  QCOMPARE(reader.store().channels.size(), 3);
  QCOMPARE(reader.store().systems[0].GPS, 1);
  QCOMPARE(reader.store().systems[0].State, QStringLiteral("NY"));
}

// Each row is a file that must fail to load, paired with the error the user should then see. The
// archive rows are all built from one valid document.
void TestNativeFile::badInputLeavesStoreUnchanged_data() {
  QTest::addColumn<QByteArray>("content");
  QTest::addColumn<QString>("answer"); // a password to give, if asked
  QTest::addColumn<QString>("message");

  Fixture f;
  fillSampleProgramming(f.store(), 2);
  const QByteArray plain = f.file().buildDocument(2, QDateTime::currentDateTime()).serialize();
  const QByteArray zipped = *zipcontainer::build(QStringLiteral("bad.vtr"), plain, QString());
  const QByteArray locked =
      *zipcontainer::build(QStringLiteral("bad.vtr"), plain, QStringLiteral("right"));
  const QByteArray otherName = *zipcontainer::build(QStringLiteral("other.vtr"), plain, QString());
  // Seed 7 makes the random bytes the same on every run.
  QByteArray noise(4096, Qt::Uninitialized);
  QRandomGenerator rng(7);
  for (char& c : noise)
    c = char(rng.bounded(256));
  QByteArray missingSection = plain;
  // Renaming channel1 leaves a gap where the header's ChannelCount still expects a section.
  missingSection.replace("[channel1]", "[channelX]");
  QByteArray hugeCount = plain;
  // The header now claims far more channel sections than the file holds.
  hugeCount.replace("ChannelCount=2", "ChannelCount=2000000000");

  const QString couldNot = QStringLiteral("The file could not be opened");
  QTest::newRow("empty file") << QByteArray() << QString() << couldNot;
  QTest::newRow("random bytes") << noise << QString() << couldNot;
  QTest::newRow("truncated archive") << zipped.left(zipped.size() / 2) << QString() << couldNot;
  QTest::newRow("archive with another member") << otherName << QString() << couldNot;
  // The archive is locked with "right", and this row answers "wrong".
  QTest::newRow("wrong password") << locked << QStringLiteral("wrong")
                                  << QStringLiteral(
                                         "Incorrect password! The file cannot be opened.");
  QTest::newRow("text without header")
      << QByteArray("[system0]\r\nIndex=1\r\n") << QString() << couldNot;
  QTest::newRow("missing section") << missingSection << QString() << couldNot;
  QTest::newRow("count beyond the file") << hugeCount << QString() << couldNot;
  QTest::newRow("broken lines") << QByteArray("[header\r\nDateTime\r\n=\r\n]]\r\n") << QString()
                                << couldNot;
}

// Whatever the failure, the store keeps its one system, the last prompt is an error with the
// expected text, no reload name is recorded and the busy flag is clear.
void TestNativeFile::badInputLeavesStoreUnchanged() {
  QFETCH(QByteArray, content);
  QFETCH(QString, answer);
  QFETCH(QString, message);
  writeAll(path("bad.vtr"), content);
  Fixture f;
  f.store().addSystem(QStringLiteral("CNV"), QStringLiteral("Keep me"));
  const QStringList before = dumpStore(f.store());
  // Only the wrong-password row queues an answer; the other rows must fail without asking for one.
  if (!answer.isEmpty())
    f.prompter.answerText(answer);
  QVERIFY(!f.file().readVtr(path("bad.vtr")));
  QCOMPARE(dumpStore(f.store()), before);
  QCOMPARE(f.prompter.shown().last().text, message);
  QCOMPARE(f.prompter.shown().last().kind, Prompter::Kind::Error);
  QVERIFY(f.file().reloadProgrammingName().isEmpty());
  QVERIFY(!f.core.isProgrammingBusy());
}

void TestNativeFile::failedSaveKeepsTheOldFile() {
  // A folder where the file should go cannot be replaced: the save fails and says so.
  QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("occupied.vtr")));
  Fixture f;
  fillSampleProgramming(f.store(), 2);
  QVERIFY(!f.file().writeVtr(path("occupied.vtr"), 2));
  QVERIFY(f.prompter.texts().last().startsWith(QStringLiteral("The file could not be saved")));

  // An unwritable folder leaves the previous file exactly as it was.
  const QString locked = path("locked");
  QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("locked")));
  writeAll(locked + QStringLiteral("/prog.vtr"), "previous");
  // Read and execute only: the folder can be listed, but no new file can be created in it.
  QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
  // Where the permission is not enforced, the probe file opens and the failing-write check is
  // skipped.
  const bool enforced = !QFile(locked + QStringLiteral("/probe")).open(QIODevice::WriteOnly);
  if (enforced)
    QVERIFY(!f.file().writeVtr(locked + QStringLiteral("/prog.vtr"), 2));
  // Write access is restored before the read-back so that the temporary folder can later be
  // removed.
  QFile::setPermissions(locked,
                        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  // The earlier content must survive whether or not the write was attempted.
  QCOMPARE(readAll(locked + QStringLiteral("/prog.vtr")), QByteArray("previous"));
}

// Skipped when 7z is missing. An AES archive written here must open in 7z: "x -so" extracts the
// member named ours.vtr to standard output using the same password, and the technical listing from
// "l -slt" must show AES-256 with Deflate.
void TestNativeFile::standardZipToolReadsOurArchive() {
  const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7z"));
  if (sevenZip.isEmpty())
    QSKIP("7z is not installed");
  Fixture f;
  fillSampleProgramming(f.store(), 2);
  f.file().setFileType(NativeFile::ZippedAes);
  f.prompter.answerText(QStringLiteral("open sesame"));
  QVERIFY(f.file().writeVtr(path("ours.vtr"), 2));

  QProcess tool;
  tool.start(sevenZip, {QStringLiteral("x"), QStringLiteral("-so"), QStringLiteral("-popen sesame"),
                        path("ours.vtr"), QStringLiteral("ours.vtr")});
  QVERIFY(tool.waitForFinished(30000));
  QCOMPARE(tool.exitCode(), 0);
  const QByteArray text = tool.readAllStandardOutput();
  QVERIFY(text.startsWith("[header]\r\n"));
  QVERIFY(text.contains("Name=\"Metro\""));

  QProcess list;
  list.start(sevenZip, {QStringLiteral("l"), QStringLiteral("-slt"),
                        QStringLiteral("-popen sesame"), path("ours.vtr")});
  QVERIFY(list.waitForFinished(30000));
  const QByteArray listing = list.readAllStandardOutput();
  QVERIFY2(listing.contains("Method = AES-256 Deflate"), listing.constData());
}

// 7z builds an AES-256 zip from a plain file written by this program, and readVtr must open it
// with the same password and read back the same programming.
void TestNativeFile::ourReaderOpensStandardToolArchive() {
  const QString sevenZip = QStandardPaths::findExecutable(QStringLiteral("7z"));
  if (sevenZip.isEmpty())
    QSKIP("7z is not installed");
  Fixture source;
  fillSampleProgramming(source.store(), 2);
  QTemporaryDir work;
  const QString plain = work.filePath(QStringLiteral("theirs.vtr"));
  QVERIFY(source.file().writeVtr(plain, 2));
  const QString archive = path("theirs.vtr");
  // "7z a" adds to an archive that already exists, so any earlier one is removed first.
  QFile::remove(archive);
  QProcess tool;
  // Running in the work folder stores the member under the bare name theirs.vtr, which matches the
  // archive's own name.
  tool.setWorkingDirectory(work.path());
  tool.start(sevenZip, {QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-mem=AES256"),
                        QStringLiteral("-pzip tool"), archive, QStringLiteral("theirs.vtr")});
  QVERIFY(tool.waitForFinished(30000));
  QCOMPARE(tool.exitCode(), 0);

  Fixture f;
  f.prompter.answerText(QStringLiteral("zip tool"));
  // If the read fails, the prompter's texts are printed to show why.
  QVERIFY2(f.file().readVtr(archive), qPrintable(f.prompter.texts().join(QLatin1Char('|'))));
  QCOMPARE(dumpStore(f.store(), DumpIndexes::Relational),
           withoutLocations(dumpStore(source.store(), DumpIndexes::Relational)));
}

QTEST_GUILESS_MAIN(TestNativeFile)
#include "tst_nativefile.moc"
