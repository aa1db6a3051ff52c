/*
 * Qt Test cases for the application core's small parts. They cover the debug log's time stamps,
 * on/off switch and saving, and waitUntil returning either on success or at its limit. They also
 * cover command-line parsing of files and switches, and the clear-programming confirmation through
 * a scripted prompter. The rest check progress clamping, number and time text that does not depend
 * on the locale, and the suffix added to saved file names. Data-driven cases pair a _data slot
 * that adds rows with a slot that fetches them by column name. The locale test changes the
 * process's default locale, and the change stays for whatever runs after it.
 */
#include "app/commandline.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/filesuffix.h"
#include "base/formats.h"
#include "base/waituntil.h"
#include "scriptedprompter.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

class TestAppCore : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Declared before initTestCase, but Qt Test still runs initTestCase first.
  void savedNamesGetTheirFilterSuffix_data();
  void savedNamesGetTheirFilterSuffix();
  void initTestCase();
  void logLinesCarryTimeAndOnlyWhileEnabled();
  void logSavesEveryLine();
  void logSaveReportsFailure();
  void waitUntilReturnsWhenDoneOrAtTheLimit();
  void commandLine_data();
  void commandLine();
  void commandLineVersionAndHelp_data();
  void commandLineVersionAndHelp();
  void commandLineConfigFile_data();
  void commandLineConfigFile();
  void clearProgrammingAsksFirst_data();
  void clearProgrammingAsksFirst();
  void scriptedPrompterRecordsAndFallsBackToTheCautiousButton();
  void progressStaysWithinItsMaximum();
  void numbersIgnoreTheUsersLocale();
};

void TestAppCore::initTestCase() {
  // Test mode sends standard paths to test locations, not the user's real folders.
  QStandardPaths::setTestModeEnabled(true);
}

// log() is dropped while the log is disabled, and when enabled it prefixes the time as "hh:mm:ss -
// ". write() records its text as given, whatever the switch says. So three lines out of the four
// calls are kept, and the dropped line emits no lineAdded.
void TestAppCore::logLinesCarryTimeAndOnlyWhileEnabled() {
  DebugLog log;
  QSignalSpy added(&log, &DebugLog::lineAdded);
  log.log(QStringLiteral("silent(): not written"));
  QVERIFY(log.lines().isEmpty());

  log.setEnabled(true);
  log.log(QStringLiteral("sendPrg(): Programming completed, updating local copy."));
  log.write(QStringLiteral("logPath(summary): autosave.csv"));
  log.setEnabled(false);
  log.write(QStringLiteral("written whatever the switch says"));

  QCOMPARE(log.lines().size(), 3);
  // Static, so the pattern is compiled only once.
  static const QRegularExpression timed(
      QStringLiteral("^\\d\\d:\\d\\d:\\d\\d - sendPrg\\(\\): Programming completed, updating "
                     "local copy\\.$"));
  QVERIFY2(timed.match(log.lines()[0]).hasMatch(), qPrintable(log.lines()[0]));
  QCOMPARE(log.lines()[1], QStringLiteral("logPath(summary): autosave.csv"));
  QCOMPARE(added.count(), 3);
}

// Every line is saved with a newline after it, including the last. Text that is not ASCII comes
// back intact when the file is read as UTF-8.
void TestAppCore::logSavesEveryLine() {
  QTemporaryDir dir;
  DebugLog log;
  log.write(QStringLiteral("one"));
  log.write(QString::fromLatin1("two \xe9"));
  const QString path = dir.filePath(QStringLiteral("vantor.log"));
  QVERIFY(log.saveTo(path));
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(f.readAll()), QString::fromLatin1("one\ntwo \xe9\n"));
}

void TestAppCore::logSaveReportsFailure() {
  QTemporaryDir dir;
  DebugLog log;
  log.write(QStringLiteral("line"));
  // A folder in the way: the save fails and reports it.
  QVERIFY(!log.saveTo(dir.path()));
  // Folders that are missing are not created, so the save fails.
  QVERIFY(!log.saveTo(dir.filePath(QStringLiteral("missing/folder/vantor.log"))));
}

// The single-shot timer fires only through the event loop. That passing shows waitUntil keeps
// processing events while it waits.
void TestAppCore::waitUntilReturnsWhenDoneOrAtTheLimit() {
  bool flag = false;
  QTimer::singleShot(20ms, [&] { flag = true; });
  QVERIFY(waitUntil([&] { return flag; }, 5s));

  QElapsedTimer clock;
  clock.start();
  QVERIFY(!waitUntil([] { return false; }, 50ms));
  // The check uses 45 rather than 50 so that coarse timer granularity does not fail the test.
  QVERIFY(clock.elapsed() >= 45);

  int calls = 0;
  // Even a zero limit tests the condition once.
  QVERIFY(waitUntil([&] { return ++calls > 0; }, 0ms)); // already done: no waiting at all
}

// Switches may start with a slash or a dash, in any case, and may come before or after the file.
// An unknown switch or a bare word is taken as the file to open.
void TestAppCore::commandLine_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("noAudio");
  QTest::addColumn<bool>("debug");
  QTest::newRow("nothing") << QStringList{} << "" << false << false;
  QTest::newRow("file") << QStringList{"city.vtr"} << "city.vtr" << false << false;
  QTest::newRow("slash switches any case")
      << QStringList{"/NoAudio", "/DEBUG"} << "" << true << true;
  QTest::newRow("dash switches after file")
      << QStringList{"a.mem", "-noaudio", "-Debug"} << "a.mem" << true << true;
  // The path begins with a slash but names no known switch, so it is the file.
  QTest::newRow("switch before file")
      << QStringList{"-debug", "/home/me/a.vtr"} << "/home/me/a.vtr" << false << true;
  QTest::newRow("unknown switch is not a switch") << QStringList{"-x"} << "-x" << false << false;
  QTest::newRow("bare word is a file") << QStringList{"debug"} << "debug" << false << false;
}

void TestAppCore::commandLine() {
  QFETCH(QStringList, args);
  QFETCH(QString, file);
  QFETCH(bool, noAudio);
  QFETCH(bool, debug);
  const CommandLine cl = parseCommandLine(args);
  QCOMPARE(cl.fileToOpen, file);
  QCOMPARE(cl.noAudio, noAudio);
  QCOMPARE(cl.debug, debug);
}

// -v and -h work in any case, and /? also asks for help. A file given beside -v is still kept.
void TestAppCore::commandLineVersionAndHelp_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<bool>("version");
  QTest::addColumn<bool>("help");
  QTest::addColumn<QString>("file");
  QTest::newRow("--version") << QStringList{"--version"} << true << false << "";
  QTest::newRow("-v after a file") << QStringList{"a.vtr", "-v"} << true << false << "a.vtr";
  QTest::newRow("--help") << QStringList{"--help"} << false << true << "";
  QTest::newRow("-h") << QStringList{"-H"} << false << true << "";
  QTest::newRow("/?") << QStringList{"/?"} << false << true << "";
  QTest::newRow("a file named version") << QStringList{"version"} << false << false << "version";
}

void TestAppCore::commandLineVersionAndHelp() {
  QFETCH(QStringList, args);
  QFETCH(bool, version);
  QFETCH(bool, help);
  QFETCH(QString, file);
  const CommandLine parsed = parseCommandLine(args);
  QCOMPARE(parsed.showVersion, version);
  QCOMPARE(parsed.showHelp, help);
  QCOMPARE(parsed.fileToOpen, file);
}

// /config takes the next argument as its value even when that argument looks like a switch. Given
// last with nothing after it, /config becomes the file to open.
void TestAppCore::commandLineConfigFile_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("config");
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("debug");
  QTest::newRow("none") << QStringList{"a.vtr"} << ""
                        << "a.vtr" << false;
  QTest::newRow("slash") << QStringList{"/config", "home.ini"} << "home.ini"
                         << "" << false;
  QTest::newRow("dash any case, then file")
      << QStringList{"-CONFIG", "/tmp/x.ini", "a.vtr"} << "/tmp/x.ini"
      << "a.vtr" << false;
  QTest::newRow("file first, switches after")
      << QStringList{"a.vtr", "/debug", "/Config", "c.ini"} << "c.ini"
      << "a.vtr" << true;
  QTest::newRow("name that looks like a switch") << QStringList{"/config", "-debug"} << "-debug"
                                                 << "" << false;
  QTest::newRow("alone at the end is a file") << QStringList{"/config"} << ""
                                              << "/config" << false;
}

void TestAppCore::commandLineConfigFile() {
  QFETCH(QStringList, args);
  QFETCH(QString, config);
  QFETCH(QString, file);
  QFETCH(bool, debug);
  const CommandLine parsed = parseCommandLine(args);
  QCOMPARE(parsed.configFile, config);
  QCOMPARE(parsed.fileToOpen, file);
  QCOMPARE(parsed.debug, debug);
}

// Each button is stored as an int in its row and cast back in the test.
void TestAppCore::clearProgrammingAsksFirst_data() {
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("cleared");
  QTest::newRow("yes") << int(Prompter::Button::Yes) << true;
  QTest::newRow("no") << int(Prompter::Button::No) << false;
}

// Exactly one Yes/No confirmation is shown. The store is emptied, and propertyPanelsHidden emitted
// once, only when the answer is Yes.
void TestAppCore::clearProgrammingAsksFirst() {
  QFETCH(int, answer);
  QFETCH(bool, cleared);
  ScriptedPrompter prompter;
  prompter.answer(Prompter::Button(answer));
  VantorCore core(&prompter);
  core.store().addSystem(QStringLiteral("CNV"), QStringLiteral("County"));
  QSignalSpy hidden(&core, &VantorCore::propertyPanelsHidden);

  QCOMPARE(core.clearProgramming(), cleared);
  QCOMPARE(prompter.shown().size(), 1);
  QCOMPARE(prompter.shown()[0].kind, Prompter::Kind::Confirmation);
  QCOMPARE(prompter.shown()[0].text, QStringLiteral("Really clear programming?"));
  QCOMPARE(prompter.shown()[0].buttons,
           Prompter::Buttons(Prompter::Button::Yes) | Prompter::Button::No);
  QCOMPARE(core.store().isEmpty(), cleared);
  QCOMPARE(hidden.count(), cleared ? 1 : 0);
}

// With no answer queued, ask returns Cancel and input returns nullopt. unanswered() counts those
// two prompts. The prompt given a scripted text is not counted, and the input flagged as secret is
// recorded as such.
void TestAppCore::scriptedPrompterRecordsAndFallsBackToTheCautiousButton() {
  ScriptedPrompter p;
  QCOMPARE(p.ask(Prompter::Kind::Confirmation, QStringLiteral("Save?"),
                 Prompter::Buttons(Prompter::Button::Yes) | Prompter::Button::No |
                     Prompter::Button::Cancel),
           Prompter::Button::Cancel);
  QCOMPARE(p.input(QStringLiteral("Password"), QStringLiteral("Enter password"), {}, true),
           std::nullopt);
  p.answerText(QStringLiteral("secret"));
  QCOMPARE(p.input(QStringLiteral("Password"), QStringLiteral("Again"), {}, true),
           std::optional<QString>(QStringLiteral("secret")));
  QCOMPARE(p.unanswered(), 2);
  QCOMPARE(p.texts(), (QStringList{"Save?", "Enter password", "Again"}));
  QVERIFY(p.shown()[1].secret);
}

// With a maximum of 2, the third step leaves the value at 2. Even so, progressMax, the three steps
// and progressSet each emit once, five in all. The second argument of the last emission is still 2
// after the reset to 0.
void TestAppCore::progressStaysWithinItsMaximum() {
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  QSignalSpy progress(&core.status(), &StatusBoard::progressChanged);
  core.status().progressMax(2);
  core.status().progressStep();
  core.status().progressStep();
  core.status().progressStep();
  QCOMPARE(core.status().progressValue(), 2);
  core.status().progressSet(0);
  QCOMPARE(core.status().progressValue(), 0);
  QCOMPARE(progress.count(), 5);
  QCOMPARE(progress.last()[1].toInt(), 2);
}

void TestAppCore::numbersIgnoreTheUsersLocale() {
  // Under this locale's defaults, 155.5 would use a decimal comma and 12345 would get a grouping
  // dot. After fixNumberAndTimeFormats, both come out plain.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  fixNumberAndTimeFormats();
  QCOMPARE(QLocale().toString(155.5, 'f', 1), QStringLiteral("155.5"));
  QCOMPARE(QLocale().toString(12345), QStringLiteral("12345"));
  QCOMPARE(longTimeText(QTime(7, 5, 3)), QStringLiteral("07:05:03"));
  QCOMPARE(fileDateTimeText(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
           QStringLiteral("2026-01-02 03:04:05"));
}

// A path with no suffix gets the first pattern's suffix from the chosen filter. A path's own
// suffix is kept, and a dot in a folder name does not count as a suffix. A filter of "(*)" adds
// nothing, and an empty path, as from a cancelled dialog, stays empty.
void TestAppCore::savedNamesGetTheirFilterSuffix_data() {
  QTest::addColumn<QString>("path");
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("saved");
  const QString vtr = "Vantor files (*.vtr);;Zipped Vantor files (*.vtr)";
  QTest::newRow("no suffix") << "/home/me/mine" << vtr << "/home/me/mine.vtr";
  QTest::newRow("own suffix kept") << "/home/me/mine.txt" << vtr << "/home/me/mine.txt";
  QTest::newRow("chosen filter") << "/home/me/list"
                                 << "Text files (*.txt)"
                                 << "/home/me/list.txt";
  QTest::newRow("dotted folder") << "/home/me.d/mine" << vtr << "/home/me.d/mine.vtr";
  QTest::newRow("filter without suffix") << "/home/me/mine"
                                         << "All files (*)"
                                         << "/home/me/mine";
  QTest::newRow("cancelled") << "" << vtr << "";
}

void TestAppCore::savedNamesGetTheirFilterSuffix() {
  QFETCH(QString, path);
  QFETCH(QString, filter);
  // QTEST compares the result against this row's "saved" column.
  QTEST(withFilterSuffix(path, filter), "saved");
}

// This needs no GUI, so a core application is enough.
QTEST_GUILESS_MAIN(TestAppCore)
#include "tst_appcore.moc"
