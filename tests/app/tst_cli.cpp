/*
 * Exercises the command-line tool end to end. initTestCase selects a command set on a core, fills
 * its store with sample programming and writes the result to a shared temporary file. Each test
 * then runs commands through cli() and checks the exit code, the standard output or the last line
 * of standard error. Every test reads sample_, so initTestCase must run first. A file password
 * reaches the tool only through the environment variable named in cli().
 */
#include "app/vantorcore.h"
#include "clirun.h"
#include "files/nativefile.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Run = CliRun;
// The password always goes to runCli under the VANTOR_FILE_PASSWORD name; the failure rows pass
// the empty default, which is how "--aes" comes to find no password.
Run cli(const QStringList& args, const QString& password = {}) {
  return runCli(args, QStringLiteral("VANTOR_FILE_PASSWORD"), password);
}

} // namespace

class TestCli : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void infoCountsRecords();
  void convertChangesCommandSetAndContainer();
  void failuresExitNonZeroWithOneLine_data();
  void failuresExitNonZeroWithOneLine();
  void everyCommandHasItsOwnHelp();

private:
  QTemporaryDir dir_;
  QString sample_;
};

void TestCli::initTestCase() {
  // Test mode points the standard locations at test directories, so settings the core writes stay
  // out of the user's own.
  QStandardPaths::setTestModeEnabled(true);
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  core.model().selectCommandSet(QStringLiteral("BCD996T"));
  fillSampleProgramming(core.store(), 2);
  sample_ = dir_.filePath(QStringLiteral("sample.vtr"));
  QVERIFY(core.nativeFile().writeVtr(sample_, 2));
}

void TestCli::infoCountsRecords() {
  // The counts come one per line in a fixed order and are compared exactly, so a new line or a
  // changed order fails here.
  const Run r = cli({QStringLiteral("info"), sample_});
  QCOMPARE(r.exitCode, 0);
  QCOMPARE(r.out, QStringLiteral("command set: 2 (Advanced (Base))\nsystems: 2\ngroups: 3\n"
                                 "channels: 3\ntrunks: 1\nsites: 1\ntrunk frequencies: 3\n"
                                 "talkgroups: 2\nbandplans: 1\n"));
  // The dump lists records by kind and index with their fields; only two records are spot-checked.
  const Run dump = cli(
      {QStringLiteral("info"), sample_, QStringLiteral("--dump"), QStringLiteral("--relational")});
  QVERIFY(dump.out.contains(QStringLiteral("site[0] Type=\"M82P\" Name=\"North Site\"")));
  QVERIFY(dump.out.contains(QStringLiteral("tfreq[2] Frequency=\"08516125\"")));
}

void TestCli::convertChangesCommandSetAndContainer() {
  const QString out = dir_.filePath(QStringLiteral("handheld.vtr"));
  // Converting to command set 1 would flatten the sites, which "--yes" accepts; "--aes" uses the
  // password "pw" passed through the environment.
  Run r = cli({QStringLiteral("convert"), sample_, out, QStringLiteral("--command-set"),
               QStringLiteral("1"), QStringLiteral("--aes"), QStringLiteral("--yes")},
              QStringLiteral("pw"));
  QCOMPARE(r.exitCode, 0);
  QFile f(out);
  QVERIFY(f.open(QIODevice::ReadOnly));
  // The encrypted container is a zip archive, so it starts with the "PK" signature.
  QVERIFY(f.read(2) == "PK");
  // Reading the converted file back needs the same password.
  r = cli({QStringLiteral("info"), out}, QStringLiteral("pw"));
  QCOMPARE(r.exitCode, 0);
  QVERIFY(r.out.startsWith(QStringLiteral("command set: 1 (Basic (Handheld))\n")));
  // The sites were flattened, so none remain, while the group count goes from 3 to 4.
  QVERIFY(r.out.contains(QStringLiteral("sites: 0\n")));
  QVERIFY(r.out.contains(QStringLiteral("groups: 4\n"))); // plus "Trunk Frequencies"
}

void TestCli::failuresExitNonZeroWithOneLine_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("message");
  // The path's directory does not exist, so opening fails before anything is read.
  const QString missing = QStringLiteral("/nonexistent/file.vtr");
  QTest::newRow("unknown command") << QStringList{"frobnicate"} << QString()
                                   << "vantor-cli: unknown command \"frobnicate\" (try --help)";
  QTest::newRow("missing file") << QStringList{"info", missing} << QString()
                                << "vantor-cli: The file could not be opened";
  QTest::newRow("declined flattening")
      << QStringList{"convert", "SAMPLE", "OUT", "--command-set", "1"} << QString()
      << "vantor-cli: conversion declined (--yes flattens the sites)";
  QTest::newRow("aes without password")
      << QStringList{"convert", "SAMPLE", "OUT", "--aes"} << QString()
      << "vantor-cli: --aes needs a password (set VANTOR_FILE_PASSWORD)";
  QTest::newRow("bad command set") << QStringList{"convert", "SAMPLE", "OUT", "--command-set", "3"}
                                   << QString() << "vantor-cli: --command-set takes 1 or 2";
  QTest::newRow("unknown option")
      << QStringList{"info", "SAMPLE", "--frob"} << QString()
      << "vantor-cli: Unknown option 'frob'. (try vantor-cli info --help)";
  QTest::newRow("option without its value")
      << QStringList{"convert", "SAMPLE", "OUT", "--command-set"} << QString()
      << "vantor-cli: Missing value after '--command-set'. (try vantor-cli convert --help)";
  // The message is only a prefix, so whatever follows "saved: " is not checked.
  QTest::newRow("unwritable output") << QStringList{"convert", "SAMPLE", "/nonexistent/out.vtr"}
                                     << QString() << "vantor-cli: The file could not be saved: ";
}

void TestCli::failuresExitNonZeroWithOneLine() {
  QFETCH(QStringList, args);
  QFETCH(QString, password);
  QFETCH(QString, message);
  // SAMPLE and OUT are placeholders; OUT is always the same never.vtr, so the last check can prove
  // that no failed run left an output file.
  args.replaceInStrings(QStringLiteral("SAMPLE"), sample_);
  args.replaceInStrings(QStringLiteral("OUT"), dir_.filePath(QStringLiteral("never.vtr")));
  const Run r = cli(args, password);
  QVERIFY(r.exitCode != 0);
  // SkipEmptyParts drops the empty piece after a trailing newline, and only the last line has to
  // carry the message; earlier lines may say anything.
  const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  QVERIFY2(!lines.isEmpty() && lines.last().startsWith(message), qPrintable(r.err));
  QVERIFY(!QFile::exists(dir_.filePath(QStringLiteral("never.vtr"))));
}

// The list of commands names each one; each one's --help shows its usage and its options.
void TestCli::everyCommandHasItsOwnHelp() {
  const Run all = cli({QStringLiteral("--help")});
  QCOMPARE(all.exitCode, 0);
  const QList<QPair<QString, QString>> commands{{"info", "--dump"},
                                                {"convert", "--command-set <1|2>"},
                                                {"probe", "--serial <DEVICE>"},
                                                {"settings", "--relay <HOST:PORT>"},
                                                {"download", "--systems <NAME,...>"}};
  // A command counts as listed only at the start of a line indented by two spaces and followed by
  // a space or a newline, so a name inside other text does not match.
  for (const auto& [command, option] : commands) {
    QVERIFY2(all.out.contains(QStringLiteral("\n  ") + command + QLatin1Char(' ')) ||
                 all.out.contains(QStringLiteral("\n  ") + command + QLatin1Char('\n')),
             qPrintable(command));
    const Run own = cli({command, QStringLiteral("--help")});
    QCOMPARE(own.exitCode, 0);
    // Each command's own help begins with its usage line, names that command's typical option and
    // also offers "--yes".
    QVERIFY2(own.out.startsWith(QStringLiteral("Usage: vantor-cli ") + command + " [options]"),
             qPrintable(own.out));
    QVERIFY2(own.out.contains(option), qPrintable(own.out));
    QVERIFY(own.out.contains(QStringLiteral("--yes")));
  }
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
