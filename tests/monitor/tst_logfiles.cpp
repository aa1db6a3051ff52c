// The log files and what runs around the logs: save and open with their questions, the
// programming marked busy for exactly the length of a load, auto-save on its ticks with the
// run's pair or a new pair each time, the daily clear that waits for a good save, new hits
// kept as channels, the row commands, and a global lockout sent to the virtual scanner.

#include "base/waituntil.h"
#include "link/linklease.h"
#include "linkfixture.h"
#include "loghits.h"
#include "model/codes.h"
#include "monitor/hitlog.h"
#include "monitor/livemonitor.h"
#include "monitor/logautosave.h"
#include "monitor/logautostore.h"
#include "monitor/logcommands.h"
#include "monitor/logfiles.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using logtest::hit;
using namespace linktest;
using namespace std::chrono_literals;

namespace {

// Returns "<missing>" when the file cannot be opened, so a comparison against expected content
// fails and shows why, instead of matching an empty string.
QString readFile(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString("<missing>");
}

// Succeeds only if the file opens and every byte is written; a short write counts as a failure.
bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Shared setup for each test: a core that asks its questions through the scripted prompter, the
// debug log switched on so logged() has lines to search, auto-save pointed at a temporary folder,
// a log clock that steps a minute per read, and a record of every busy change of the programming.
struct Fixture {
  Fixture() {
    core.debugLog().setEnabled(true);
    LogSettings s;
    s.autoSaveFolder = dir.path();
    apply(s);
    // The counter is bumped before use, so the first read gives kDay plus 60 s, the second kDay
    // plus 120 s, and hit times are distinct and rising.
    logs().now = [this] { return logtest::kDay.addSecs(60 * ++minute); };
    QObject::connect(&core.store(), &ProgrammingStore::busyChanged,
                     [this](bool busy) { busyChanges << busy; });
  }
  // The same settings go to the log, auto-save and auto-store, so a test changes all three with
  // one call.
  void apply(const LogSettings& s) {
    logs().applySettings(s);
    core.logAutoSave().applySettings(s);
    core.logAutoStore().applySettings(s);
  }
  HitLog& logs() { return core.logs(); }
  LogAutoSave& autoSave() { return core.logAutoSave(); }
  // A fresh LogFiles is built on each call, over the same log, store, prompter and debug log, so
  // answers queued on the prompter carry across calls.
  LogFiles files() { return LogFiles(logs(), core.store(), prompter, core.debugLog()); }
  // Each line is cut after its first " - " and keeps the rest, so tests can match the message text
  // alone.
  QStringList logged() {
    QStringList out;
    for (const QString& line : core.debugLog().lines())
      out << line.section(" - ", 1);
    return out;
  }
  // The fields are built in this order: the prompter exists before core, which is given its
  // address.
  QTemporaryDir dir;
  ScriptedPrompter prompter;
  VantorCore core{&prompter};
  int minute = 0;
  QList<bool> busyChanges;
};

// Writes fail beyond this many bytes while it lives.
struct FileSizeLimit {
  // The current limit is saved first. SIGXFSZ is ignored so that going past the limit makes the
  // write fail instead of ending the test process. Only the soft limit is lowered; the hard limit
  // stays as saved.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
  rlimit saved{};
};

} // namespace

class TestLogFiles : public QObject {
  Q_OBJECT
private slots:
  // The C locale keeps number and date text the same on every machine; registering TVTLogHit lets
  // it travel through QSignalSpy and queued signals.
  void initTestCase() {
    QLocale::setDefault(QLocale::c());
    qRegisterMetaType<TVTLogHit>();
  }
  void saveAsksBeforeOverwriting();
  void openAsksAndReportsBadLines();
  void busyOnlyWhileLoading_data();
  void busyOnlyWhileLoading();
  void autoSaveTicks();
  void autoSaveNewPairEachTime();
  void failedSaveKeepsThePreviousFile();
  void dailyClear_data();
  void dailyClear();
  void autoStore_data();
  void autoStore();
  void rowCommands();
  void globalLockoutReachesTheScanner();
};

// First round: the path is chosen, then No to the overwrite question, so saveSummary returns false
// and the file still reads "old". Second round: Yes, so the summary CSV replaces it. The prompter
// records the title and the question for each round.
void TestLogFiles::saveAsksBeforeOverwriting() {
  Fixture f;
  f.logs().logHit(hit("01545000", "County", "Fire", "Dispatch, North"));
  const QString path = f.dir.filePath("summary.csv");
  QVERIFY(writeFile(path, "old"));
  f.prompter.answerText(path);
  f.prompter.answer(Prompter::Button::No);
  QVERIFY(!f.files().saveSummary());
  QCOMPARE(readFile(path), "old");
  f.prompter.answerText(path);
  f.prompter.answer(Prompter::Button::Yes);
  QVERIFY(f.files().saveSummary());
  QCOMPARE(f.prompter.texts(),
           QStringList({"Save Summary Log", "File already exists. Overwrite?", "Save Summary Log",
                        "File already exists. Overwrite?"}));
  QCOMPARE(readFile(path), f.logs().summaryCsv());
  // A field holding a comma is quoted, and rows end in CRLF.
  QVERIFY(readFile(path).contains(",\"Dispatch, North\",No\r\n"));
}

// The file has a header, one good 11-field row and a row of only 3 fields. Answers in order: Yes
// to clearing the current log, the path, then Ok on the bad-lines message.
void TestLogFiles::openAsksAndReportsBadLines() {
  Fixture f;
  const QString path = f.dir.filePath("old.csv");
  QVERIFY(writeFile(path, "Number,First Hit,Last Hit,Hits,Frequency,Modulation,Tone,System,Group,"
                          "Channel,Audio\n"
                          "1,2026-12-13 09:00:00,2026-12-13 09:00:00,1,154.5000,NFM,None,A,B,C,No\n"
                          "2,too,short\n"));
  f.logs().logHit(hit("04600250"));
  f.prompter.answer(Prompter::Button::Yes);
  f.prompter.answerText(path);
  f.prompter.answer(Prompter::Button::Ok);
  QVERIFY(f.files().logLoad());
  QCOMPARE(f.prompter.texts(),
           QStringList({"Opening a new log will clear your current log. Continue?", "Open Log",
                        "One or more log lines are badly formatted. Remember that only summary "
                        "logs can be reloaded currently."}));
  // One row means the earlier 04600250 hit was cleared and only the good line was loaded.
  QCOMPARE(f.logs().summary().size(), 1);
  QVERIFY(f.logged().contains("logLoad(): Skipping line 2 as it contains 3 fields."));
}

// The four ways logLoad can end: the clear is declined, no file is picked, the file cannot be
// read, or it loads.
void TestLogFiles::busyOnlyWhileLoading_data() {
  QTest::addColumn<QString>("ending");
  QTest::newRow("declined") << "declined";
  QTest::newRow("no file chosen") << "cancelled";
  QTest::newRow("unreadable file") << "unreadable";
  QTest::newRow("loaded") << "loaded";
}

// Whatever the ending, busy must go true once and false once, with exactly two changes, and no
// ending is left busy. The log keeps two rows in every case: the first three endings leave it
// alone, and "good.csv" holds the same two rows. value(0) gives false on an empty list, so an
// ending that never went busy fails here.
void TestLogFiles::busyOnlyWhileLoading() {
  QFETCH(QString, ending);
  Fixture f;
  f.logs().logHit(hit("04600250"));
  f.logs().logHit(hit("01545000"));
  const QString good = f.dir.filePath("good.csv");
  QVERIFY(writeFile(good, f.logs().summaryCsv().toUtf8()));
  f.busyChanges.clear();
  // An Ok is queued for any message box that the ending shows.
  f.prompter.answer(ending == "declined" ? Prompter::Button::No : Prompter::Button::Yes);
  if (ending == "cancelled")
    f.prompter.answerText(std::nullopt);
  else if (ending == "unreadable")
    f.prompter.answerText(f.dir.filePath("missing.csv"));
  else if (ending == "loaded")
    f.prompter.answerText(good);
  f.prompter.answer(Prompter::Button::Ok);
  QCOMPARE(f.files().logLoad(), ending == "loaded");
  QVERIFY(!f.core.store().isBusy());
  QCOMPARE(f.busyChanges.value(0), true);
  QCOMPARE(f.busyChanges.last(), false);
  QCOMPARE(f.busyChanges.size(), 2);
  QCOMPARE(f.logs().summary().size(), 2);
}

// With an interval of 5, the saved count is tick / 6. Ticks 1 to 5 give 0, ticks 6 to 11 give 1
// and tick 12 gives 2, so a save happens on each sixth call. The first argument of saved is the
// summary path and the second is the detail path.
void TestLogFiles::autoSaveTicks() {
  Fixture f;
  LogSettings s;
  s.autoSave = true;
  s.autoSaveInterval = 5;
  s.autoSaveFolder = f.dir.path();
  f.apply(s);
  f.logs().logHit(hit("01545000"));
  QSignalSpy saved(&f.autoSave(), &LogAutoSave::saved);
  for (int tick = 1; tick <= 12; ++tick) {
    f.autoSave().autoSave();
    QCOMPARE(saved.size(), tick / 6);
  }
  const QString stamp = f.autoSave().started.toString("yyyyMMdd-hhmmss");
  QCOMPARE(saved[0][0].toString(), f.dir.filePath("autosave_summary_" + stamp + ".csv"));
  QCOMPARE(saved[1][1].toString(), f.dir.filePath("autosave_detail_" + stamp + ".csv"));
  QCOMPARE(readFile(saved[1][0].toString()), f.logs().summaryCsv());
  QCOMPARE(readFile(saved[1][1].toString()), f.logs().detailCsv());
  // Both saves wrote the pair named by the run's start stamp, so the second overwrote the first
  // and only two files exist.
  QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).size(), 2);
  // A folder that is not there is skipped and said.
  s.autoSaveFolder = f.dir.filePath("gone");
  f.apply(s);
  QSignalSpy problem(&f.autoSave(), &LogAutoSave::problem);
  QVERIFY(!f.autoSave().saveNow());
  QVERIFY(f.logged().contains("autoSave(): Path does not exist, skipping"));
  QCOMPARE(problem.size(), 1);
}

// With overwrite off, each save is named by the auto-save clock: one at 10:00:00 and one 90 s
// later at 10:01:30, which makes four files. entryList sorts by name, so the detail files come
// before the summary files.
void TestLogFiles::autoSaveNewPairEachTime() {
  Fixture f;
  LogSettings s;
  s.autoSave = true;
  s.autoSaveOverwrite = false;
  s.autoSaveFolder = f.dir.path();
  f.apply(s);
  QDateTime clock(QDate(2026, 12, 13), QTime(10, 0));
  // The lambda reads clock by reference, so moving clock changes the next stamp.
  f.autoSave().now = [&clock] { return clock; };
  f.autoSave().autoSave();
  clock = clock.addSecs(90);
  f.autoSave().autoSave();
  QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files),
           QStringList(
               {"autosave_detail_20261213-100000.csv", "autosave_detail_20261213-100130.csv",
                "autosave_summary_20261213-100000.csv", "autosave_summary_20261213-100130.csv"}));
}

void TestLogFiles::failedSaveKeepsThePreviousFile() {
  Fixture f;
  LogSettings s;
  s.autoSaveFolder = f.dir.path();
  f.apply(s);
  // An empty log is saved first, to give a small file to compare against later.
  QVERIFY(f.autoSave().saveNow());
  const QString before = readFile(f.autoSave().summaryPath());
  // 200 distinct frequencies, from "01400000" (n = 0) to "01424875" (n = 199). They make the
  // summary larger than the 4096-byte limit.
  for (int n = 0; n < 200; ++n)
    f.logs().logHit(hit(QString("0%1").arg(1400000 + n * 125), "County", "Fire", "Ch"));
  QSignalSpy problem(&f.autoSave(), &LogAutoSave::problem);
  {
    FileSizeLimit limit(4096);
    QVERIFY(!f.autoSave().saveNow());
  }
  // The failed save must leave the earlier summary as it was, and must leave no extra file beside
  // the pair.
  QCOMPARE(readFile(f.autoSave().summaryPath()), before);
  QCOMPARE(problem.size(), 1);
  QVERIFY(f.logged().contains("autoSave(): Error, could not overwrite or save logs!"));
  QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files).size(), 2);
}

// Whether the clear happens depends on whether the save before it can succeed.
void TestLogFiles::dailyClear_data() {
  QTest::addColumn<bool>("folderThere");
  QTest::addColumn<bool>("cleared");
  QTest::newRow("saved, then cleared") << true << true;
  QTest::newRow("save failed, kept") << false << false;
}

// The clock starts at 23:58:50, before the clear time. Twenty seconds later it reads 23:59:10, so
// the clear runs, but only if the save succeeds. If the folder is missing, the save fails, problem
// fires and the hit is kept.
void TestLogFiles::dailyClear() {
  QFETCH(bool, folderThere);
  QFETCH(bool, cleared);
  Fixture f;
  LogSettings s;
  s.autoSave = true;
  s.clearDaily = true;
  s.autoSaveFolder = folderThere ? f.dir.path() : f.dir.filePath("gone");
  f.apply(s);
  f.logs().logHit(hit("01545000"));
  QDateTime clock(QDate(2026, 12, 13), QTime(23, 58, 50));
  f.autoSave().now = [&clock] { return clock; };
  QSignalSpy problem(&f.autoSave(), &LogAutoSave::problem);
  f.autoSave().appMaintenance(); // before 23:59: nothing
  QCOMPARE(f.logs().summary().size(), 1);
  clock = clock.addSecs(20);
  f.autoSave().appMaintenance();
  QCOMPARE(f.logs().summary().size(), cleared ? 0 : 1);
  QCOMPARE(problem.isEmpty(), cleared);
  if (cleared) {
    // The daily file is named by date alone; two CRLFs means the header plus the one hit.
    QCOMPARE(readFile(f.dir.filePath("autosave_summary_20261213.csv")).count("\r\n"), 2);
    QVERIFY(f.logged().contains("appMaintenance(): Logs cleared"));
  }
  // Once a day: the next tick that day does nothing, the first after midnight rearms.
  f.logs().logHit(hit("04600250"));
  // At 23:59:30 on the same day nothing is cleared, so the new hit is added to whatever was kept.
  // At 00:00:30 the next day the timer is rearmed.
  clock = clock.addSecs(20);
  f.autoSave().appMaintenance();
  QCOMPARE(f.logs().summary().size(), cleared ? 1 : 2);
  clock = clock.addSecs(60);
  f.autoSave().appMaintenance();
  QVERIFY(f.logged().contains("appMaintenance(): Rearming daily timer."));
}

// The basic row gives the hit's frequency as MHz text, to show that the stored channel still gets
// the scanner's digits.
void TestLogFiles::autoStore_data() {
  QTest::addColumn<QString>("model");
  QTest::newRow("advanced") << "BCD996T";
  QTest::newRow("basic: still the scanner's digits") << "BCD396T";
}

// A programmed channel on 460.0250 with tone 0 is set up first. Then come four hits: an unnamed
// 154.5 hit goes to the Unknown group, the 460.0250 hit marked known goes to the Known group, its
// repeat stores nothing and the trunked hit is skipped. busyChanges is cleared after the setup, so
// true, false, true, false means busy once per stored channel.
void TestLogFiles::autoStore() {
  QFETCH(QString, model);
  Fixture f;
  f.core.model().selectCommandSet(model);
  LogSettings s;
  s.autoStore = true;
  f.apply(s);
  ProgrammingStore& store = f.core.store();
  // A programmed channel on 460.0250 makes the second hit "Known".
  const int sys = store.addSystem("CNV", "County");
  const qint32 sysIndex = store.systems[sys].Index;
  const int grp = store.addGroup(sysIndex, "C", "Police");
  const int ch = store.addChannel(sysIndex, store.groups[grp].Index);
  store.channels.modify(ch, [](TVTChannel& c) {
    c.Frequency = "04600250";
    c.CTCSSDCS = 0;
  });
  f.busyChanges.clear();
  TVTLogHit unnamed = hit(model == "BCD996T" ? "01545000" : "154.5000", "County", "Fire", "");
  f.core.monitor().hitLogged(unnamed, 0);
  f.core.monitor().hitLogged(hit("04600250", "County", "Police", "Tac 1"), 1);
  f.core.monitor().hitLogged(hit("04600250", "County", "Police", "Tac 1"), 1); // not new
  f.core.monitor().hitLogged(hit("1234", "Metro", "Police", "Disp"), 0);       // trunked
  const int autoStore = store.findSystemByName("AutoStore");
  QVERIFY(autoStore >= 0);
  QCOMPARE(store.systems[autoStore].Type, "CNV");
  const qint32 asIndex = store.systems[autoStore].Index;
  const int unknown = store.findGroupByName(asIndex, "Unknown");
  const int known = store.findGroupByName(asIndex, "Known");
  QVERIFY(unknown >= 0 && known >= 0);
  QCOMPARE(store.channelsOfGroup(store.groups[unknown].Index), 1);
  QCOMPARE(store.channelsOfGroup(store.groups[known].Index), 1);
  // Channels are appended in order: the programmed one, then Unknown's, then Known's. So the
  // second to last is the unnamed hit, named by its frequency in MHz.
  const TVTChannel& stored = store.channels[store.channels.size() - 2];
  QCOMPARE(stored.Name, "154.5000");
  QCOMPARE(stored.Frequency, "01545000");
  QVERIFY(f.logged().contains("logAutoStore(): Trunked hit, skipping auto store"));
  QCOMPARE(f.busyChanges, QList<bool>({true, false, true, false}));
}

// One conventional system (County, with a Fire group) and one trunked system (Metro, with a Police
// group). Row 0 is a conventional hit with a 100 Hz tone and no channel name. Row 1 is talkgroup
// 1234.
void TestLogFiles::rowCommands() {
  Fixture f;
  ProgrammingStore& store = f.core.store();
  const int sys = store.addSystem("CNV", "County");
  const qint32 sysIndex = store.systems[sys].Index;
  const int grp = store.addGroup(sysIndex, "C", "Fire");
  const qint32 grpIndex = store.groups[grp].Index;
  const int trunk = store.addSystem("MOT", "Metro");
  const qint32 trunkIndex = store.systems[trunk].Index;
  const int tgGroup = store.addGroup(trunkIndex, "T", "Police");
  f.logs().logHit(hit("01545000", "County", "Fire", "", toneCode("100.0 Hz")));
  f.logs().logHit(hit("1234", "Metro", "Police", "Disp"));
  LogCommands commands(f.logs(), store, f.core.link(), f.core.model(), f.core.debugLog());
  QVERIFY(!commands.findInProgramming(0));
  // Offered where each kind belongs.
  QCOMPARE(commands.addTargets(0).size(), 1);
  QCOMPARE(commands.addTargets(0)[0].systemName, "County");
  QCOMPARE(commands.addTargets(1)[0].groups.size(), 1);
  // The new channel takes the hit's frequency and tone, with a fixed name and note. Afterwards,
  // find returns its system and group indexes.
  const int added = commands.addToProgramming(0, sysIndex, grpIndex);
  QCOMPARE(store.channels[added].Name, "Foundchannel");
  QCOMPARE(store.channels[added].Frequency, "01545000");
  QCOMPARE(store.channels[added].CTCSSDCS, toneCode("100.0 Hz"));
  QCOMPARE(store.channels[added].Notes, "Added from Summary Log");
  QCOMPARE(commands.findInProgramming(0), (QPair<qint32, qint32>(sysIndex, grpIndex)));
  const int tg = commands.addToProgramming(1, trunkIndex, store.groups[tgGroup].Index);
  QCOMPARE(store.talkgroups[tg].TGID, "1234");
  QCOMPARE(store.talkgroups[tg].Name, "Disp");
  QVERIFY(commands.findInProgramming(1));
  // Tuning and presets take frequencies only.
  QCOMPARE(commands.summaryTune(0, false)->frequency, "01545000");
  QCOMPARE(commands.summaryTune(0, true)->name, "County \\ Fire \\ ");
  QVERIFY(!commands.summaryTune(1, false));
  QVERIFY(f.logged().contains("logClick(): trunked hit, ignoring double click."));
  // In the detail log, entry -1 is the group line. It cannot be tuned, but it can become a preset
  // named "System / Group / Channel (MHz)". A trunked group gives neither.
  QCOMPARE(commands.detailTune(0, 0, false)->modulation, "NFM");
  QVERIFY(!commands.detailTune(0, -1, false));
  QCOMPARE(commands.detailTune(0, -1, true)->name, "County / Fire /  (154.5000 MHz)");
  QVERIFY(!commands.detailTune(1, 0, true));
  QVERIFY(f.logged().contains("dlogClick(): trunk hit, ignoring request to retune."));
}

// Waits until the link is connected, the lease is free and the fixture is idle, so the lockout is
// the only command traffic.
void TestLogFiles::globalLockoutReachesTheScanner() {
  PtyScanner scanner;
  Core c;
  c.useSerial(scanner.device());
  QVERIFY(c.core.link().connectScanner());
  QVERIFY(waitUntil([&] { return c.core.link().radioConnected(); }, 20s));
  QVERIFY(waitUntil([&] { return !c.core.link().lease().isHeld() && c.waitIdle(); }, 20s));
  c.core.logs().logHit(hit("01545000"));
  c.core.logs().logHit(hit("1234", "Metro", "Police", "Disp"));
  LogCommands commands(c.core.logs(), c.core.store(), c.core.link(), c.core.model(),
                       c.core.debugLog());
  // A trunked row returns true but only logs that it was ignored.
  QVERIFY(commands.logLockout(commands.summaryFrequency(1)));
  QVERIFY(c.logged().contains("logLockout(): trunked hit, ignoring lockout."));
  c.lines.clear();
  // The lockout is done once the lease is released. The scanner must then hold exactly that
  // frequency and must not be left in programming mode.
  QVERIFY(commands.logLockout(commands.summaryFrequency(0)));
  QVERIFY(waitUntil([&] { return !c.core.link().lease().isHeld(); }, 20s));
  QCOMPARE(scanner.scanner.globalLockouts(), QStringList({"01545000"}));
  QVERIFY(!scanner.scanner.programming());
  QVERIFY(c.logged().contains("logLockout(): adding global lockout for 01545000"));
  QString error;
  // Text the scanner cannot take as a frequency returns false and fills error.
  QVERIFY(!commands.logLockout("12345.6789", &error));
  QVERIFY(error.contains("not a frequency the scanner takes"));
}

QTEST_GUILESS_MAIN(TestLogFiles)
#include "tst_logfiles.moc"
