/*
 * Tests the programming CSV round trip: a store's records go through exportBytes, come back into
 * other stores through importBytes, and the stores are compared with their indexes left out. Each
 * Fixture is a core driven by a ScriptedPrompter, and it gathers every debug log line so tests can
 * check what was logged. fillEveryCode gives the exporter every tone, every modulation and names
 * that need quoting. The menu tests queue the prompter's answers before calling the core's csv()
 * handlers. The last test drives the same export and import through the command line on real
 * files.
 */
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "clirun.h"
#include "files/nativefile.h"
#include "files/storedump.h"
#include "filesizelimit.h"
#include "interchange/csvcommands.h"
#include "interchange/programmingcsv.h"
#include "model/codes.h"
#include "model/edithistory.h"
#include "scriptedprompter.h"

#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <algorithm>

namespace {

// A core with its prompter and its log lines, one per store under test, so several stores can be
// compared side by side.
struct Fixture {
  // Declared before core, so it is built first and destroyed last, outliving the core that holds
  // its address.
  ScriptedPrompter prompter;
  VantorCore core{&prompter};
  QStringList logged;
  Fixture() {
    // The log is switched on here so lineAdded fires and wasLogged has lines to search.
    core.debugLog().setEnabled(true);
    QObject::connect(&core.debugLog(), &DebugLog::lineAdded,
                     [this](const QString& line) { logged << line; });
  }
  ProgrammingStore& store() { return core.store(); }
  // Passes the model's capabilities, the debug log and the status board, so the import can check
  // values and report on them; the report gives counts and skipped lines.
  programmingcsv::ImportReport import(const QByteArray& bytes) {
    return programmingcsv::importBytes(store(), bytes, core.model().capabilities(), core.debugLog(),
                                       &core.status());
  }
  // Log lines carry the time in front.
  bool wasLogged(const QString& message) const {
    return std::any_of(logged.cbegin(), logged.cend(), [&](const QString& l) {
      // The whole message must follow a " - " separator, so a message that only ends the same way
      // as a longer one does not match.
      return l.endsWith(QStringLiteral(" - ") + message);
    });
  }
  // The records without their indexes, so two imports of one file compare equal.
  QStringList records() { return dumpStore(store(), DumpIndexes::Relational); }
};

// Builds a file as the importer expects it: the header, then each line converted to Latin-1, every
// one followed by end. For example, fileOf({"a"}, "\n") gives the header, "\n", "a", "\n".
QByteArray fileOf(const QStringList& lines, const char* end = "\r\n") {
  QByteArray out = programmingcsv::header().toLatin1() + end;
  for (const QString& l : lines)
    out += l.toLatin1() + end;
  return out;
}

// Every tone the code tables name and every modulation, over two systems whose names need
// quoting.
void fillEveryCode(ProgrammingStore& s) {
  // The two special tones come first, then every CTCSS and every DCS code from first to last,
  // inclusive.
  QList<int> tones{kToneNone, kToneSearch};
  for (int c = kFirstCtcss; c <= kLastCtcss; ++c)
    tones << c;
  for (int c = kFirstDcs; c <= kLastDcs; ++c)
    tones << c;
  const QStringList modulations = modulationCodes(false);
  // The first name holds a comma; the second holds double quotes and a Latin-1 character outside
  // ASCII, so both must be quoted and the second must keep its byte.
  const QStringList systems{QStringLiteral("Fire, Rescue"), QString::fromLatin1("\"Caf\xe9\" Ops")};
  for (int n = 0; n < systems.size(); ++n) {
    // Each record takes its own index from nextIndex, so systems, groups and channels never share
    // one.
    const qint32 sys = s.nextIndex();
    // QuickKey -1 on system 0 and 7 on system 1, Lockout 0 and 1, and a negative Delay, so both
    // signs and the empty quick key go through the file.
    s.systems.append({.Index = sys,
                      .Type = QStringLiteral("CNV"),
                      .Name = systems[n],
                      .QuickKey = n == 0 ? -1 : 7,
                      .Hold = 2,
                      .Lockout = n,
                      .Delay = -5,
                      .Skip = 1,
                      .Record = 1});
    const qint32 grp = s.nextIndex();
    s.groups.append({.Index = grp,
                     .SystemIndex = sys,
                     .Type = QStringLiteral("C"),
                     .Name = QStringLiteral("Dispatch \"A\", B"),
                     .QuickKey = 3,
                     .Lockout = 1});
    // One channel per tone in each system, so channels.size() is twice tones.size(). Channel i's
    // frequency is "0" followed by 1550000 + i * 125: i = 0 gives "01550000" and i = 2 gives
    // "01550250". The flags use different periods, so they vary from one channel to the next.
    for (int i = 0; i < tones.size(); ++i)
      s.channels.append({.Index = s.nextIndex(),
                         .GroupIndex = grp,
                         .SystemIndex = sys,
                         .Name = QStringLiteral("Ch, %1 \"x\"").arg(i),
                         .Frequency = QStringLiteral("0%1").arg(1550000 + i * 125),
                         .Modulation = modulations[i % modulations.size()],
                         .Attenuation = i % 2,
                         .CTCSSDCS = tones[i],
                         .ToneLockout = i % 3 == 0,
                         .Lockout = i % 5 == 0,
                         .Priority = i % 7 == 0,
                         .AlertTone = i % 8,
                         .AlertToneLevel = i % 16,
                         .Record = i % 2});
  }
}

} // namespace

class TestProgrammingCsv : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Makes QStandardPaths return test locations, so settings and files from these tests stay out of
  // the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void roundTripKeepsEveryRecord();
  void fieldsAreQuotedOnlyWhenNeeded();
  void badLinesAreSkippedAndReported();
  void olderUnquotedFilesReadAsBefore();
  void deletedRecordsAndTrunkedSystemsAreNotExported();
  void importIsOneUndoStep();
  void failedExportLeavesTheOldFile();
  void unreadableFileAddsNothing();
  void commandLine();
};

void TestProgrammingCsv::roundTripKeepsEveryRecord() {
  Fixture original;
  fillEveryCode(original.store());
  const QByteArray first = programmingcsv::exportBytes(original.store());
  // a imports the first export and b imports a's export. Each import hands out new indexes, which
  // is why records() leaves them out.
  Fixture a, b;
  const auto reportA = a.import(first);
  QVERIFY(reportA.skipped.isEmpty());
  // Every channel in the file came back, and no line was skipped.
  QCOMPARE(reportA.imported, original.store().channels.size());
  const QByteArray second = programmingcsv::exportBytes(a.store());
  b.import(second);
  QCOMPARE(b.records(), a.records());
  // The names, the tones and the modulations came through as they were.
  for (int i = 0; i < original.store().channels.size(); ++i) {
    const TVTChannel& was = original.store().channels[i];
    const TVTChannel& now = a.store().channels[i];
    QCOMPARE(now.Name, was.Name);
    QCOMPARE(now.Frequency, was.Frequency);
    QCOMPARE(now.Modulation, was.Modulation);
    QCOMPARE(now.CTCSSDCS, was.CTCSSDCS);
    QCOMPARE(now.AlertToneLevel, was.AlertToneLevel);
  }
  QCOMPARE(a.store().systems[1].Name, original.store().systems[1].Name);
  QCOMPARE(a.store().systems[1].QuickKey, 7);
  QCOMPARE(a.store().systems[0].Delay, -5);
  QCOMPARE(a.store().groups[0].Name, QStringLiteral("Dispatch \"A\", B"));
  // Exported again, the file is the same but for the indexes it names.
  QCOMPARE(second.size(), first.size());
}

void TestProgrammingCsv::fieldsAreQuotedOnlyWhenNeeded() {
  Fixture f;
  fillEveryCode(f.store());
  // Splitting on '\n' leaves each line ending in '\r', the first half of the CRLF line end.
  const QList<QByteArray> lines = programmingcsv::exportBytes(f.store()).split('\n');
  QCOMPARE(lines[0], programmingcsv::header().toLatin1() + "\r");
  // System 1, its group and its first channel: Latin-1 bytes, quotes doubled, plain numbers.
  const QByteArray line = lines[int(f.store().channels.size()) / 2 + 1];
  // System 1's index, its name quoted with inner quotes doubled and the 0xE9 byte written raw,
  // then QuickKey 7, Hold 2, Lockout 1, Delay -5, Skip 1 and Record 1, none of them quoted.
  QVERIFY2(line.startsWith(QByteArray::number(f.store().systems[1].Index) +
                           ",\"\"\"Caf\xe9\"\" Ops\",CNV,7,2,1,-5,1,1,"),
           line.constData());
  QVERIFY(line.contains(",\"Dispatch \"\"A\"\", B\",C,3,1,"));
  // Channel 0 has i = 0, so each flag built from i % n == 0 is 1, and Attenuation, AlertTone,
  // AlertToneLevel and Record are 0; 1550000 is written in display form as 155.0000.
  QVERIFY(line.contains(",\"Ch, 0 \"\"x\"\"\",155.0000,AUTO,0,None,1,1,1,0,0,0\r"));
  // A plain record has no quote at all.
  Fixture plain;
  // No field here holds a comma or a quote, so the export must contain no quote character at all.
  plain.import(fileOf({"1,Fire,CNV,1,0,0,0,0,0,2,Tac,C,1,0,3,Tac 1,154.0000,FM,0,67.0 Hz,0,0,0,0,"
                       "0,0"}));
  QVERIFY(!programmingcsv::exportBytes(plain.store()).contains('"'));
}

void TestProgrammingCsv::badLinesAreSkippedAndReported() {
  Fixture f;
  const QStringList lines{
      // A good line with a quick key that is no number.
      "1,Fire,CNV,x,0,0,0,0,0,2,Tac,C,?,0,3,Tac 1,154.0000,FM,0,DCS 023,0,1,0,0,0,1",
      // A frequency that is no number.
      "1,Fire,CNV,1,0,0,0,0,0,2,Tac,C,1,0,4,Tac 2,abc,FM,0,None,0,0,0,0,0,0",
      // Too few fields.
      "1,Fire,CNV,1,0,0,0,0,0,2,Tac",
      // Out of the scanner's range, more than four decimals, a whole number, scanner form.
      "1,Fire,CNV,1,0,0,0,0,0,2,Tac,C,1,0,5,High,1400.0,AM,0,No such tone,0,0,0,0,0,0",
      "1,Fire,CNV,1,0,0,0,0,0,2,Tac,C,1,0,6,Long,155.123456,AM,0,None,0,0,0,0,0,0",
      "1,Fire,CNV,1,0,0,0,0,0,2,Tac,C,1,0,7,Whole,27,AM,0,None,0,0,0,0,0,0",
      "1,Fire,CNV,1,0,0,0,0,0,2,Tac,C,1,0,8,Raw,04601250,AM,0,None,0,0,0,0,0,0",
      "",
  };
  // LF line ends, and a last line end after the blank line.
  const auto report = f.import(fileOf(lines, "\n"));
  QCOMPARE(report.imported, 5);
  QCOMPARE(report.skipped.size(), 2);
  QCOMPARE(report.skipped[0].line, 3);
  QCOMPARE(report.skipped[1].line, 4);
  QCOMPARE(report.summary(), QStringLiteral("imported 5, skipped 2\n"
                                            "line 3: the frequency \"abc\" is no number\n"
                                            "line 4: 11 fields where 26 are needed"));
  QVERIFY(f.wasLogged(
      QStringLiteral("importCSV(): skipped line 3: the frequency \"abc\" is no number")));
  // The import logs its count together with the store's base index after the import.
  QVERIFY(f.wasLogged(QStringLiteral("imported 5 channels, base now %1").arg(f.store().baseIndex)));
  const ProgrammingStore& s = f.store();
  QCOMPARE(s.systems.size(), 1);
  // "x" for the system's quick key and "?" for the group's both read as -1 instead of failing the
  // line.
  QCOMPARE(s.systems[0].QuickKey, -1);
  QCOMPARE(s.groups[0].QuickKey, -1);
  QStringList frequencies;
  for (const TVTChannel& c : s.channels)
    frequencies << c.Frequency;
  // Frequencies are stored in the scanner's eight-digit form: 155.123456 keeps four decimals, "27"
  // becomes 00270000, and "04601250", already in that form, is kept as it stands.
  QCOMPARE(frequencies, (QStringList{"01540000", "00250000", "01551234", "00270000", "04601250"}));
  // "DCS 023" is read as the first DCS code, and the unknown tone text on the second imported line
  // is read as no tone.
  QCOMPARE(s.channels[0].CTCSSDCS, kFirstDcs);
  QCOMPARE(s.channels[1].CTCSSDCS, kToneNone);
  QCOMPARE(s.channels[0].Record, 1);
  // The message panel still reads Ready after an import that skipped lines.
  QCOMPARE(f.core.status().text(StatusBoard::MessagePanel), QStringLiteral("Ready"));
}

void TestProgrammingCsv::olderUnquotedFilesReadAsBefore() {
  Fixture f;
  // Written by an older version: nothing quoted, a quote inside a name left as it stands.
  const auto report = f.import(fileOf(
      {"1,Bob's \"Fire\",CNV,1,0,0,0,0,0,2,Tac,C,1,0,3,Tac \"1\",154.0000,FM,0,None,0,0,0,0,0,0",
       "1,Bob's \"Fire\",CNV,1,0,0,0,0,0,2,Tac,C,1,0,4,Tac 2,154.5000,FM,0,None,0,0,0,0,0,0",
       "1,Other,CNV,1,0,0,0,0,0,2,Tac,C,1,0,5,Tac 3,155.5000,FM,0,None,0,0,0,0,0,0",
       "1,Bob's \"Fire\",CNV,1,0,0,0,0,0,2,Tac,C,1,0,6,Tac 4,156.5000,FM,0,None,0,0,0,0,0,0"}));
  QCOMPARE(report.imported, 4);
  // Without quoting, a quote inside a field is kept as a literal character.
  QCOMPARE(f.store().channels[0].Name, QStringLiteral("Tac \"1\""));
  // A system name that comes back after another makes a system of its own, with a new group.
  QCOMPARE(f.store().systems.size(), 3);
  QCOMPARE(f.store().systems[2].Name, QStringLiteral("Bob's \"Fire\""));
  QCOMPARE(f.store().groups.size(), 3);
}

void TestProgrammingCsv::deletedRecordsAndTrunkedSystemsAreNotExported() {
  Fixture f;
  fillEveryCode(f.store());
  ProgrammingStore& s = f.store();
  const int before = s.channels.size();
  // The first channel is deleted, and so is group 1, which is system 1's group, so none of system
  // 1's channels should be written.
  s.channels.modify(0, [](TVTChannel& c) { c.Delete = true; });
  s.groups.modify(1, [](TVTGroup& g) { g.Delete = true; });
  const qint32 trunked = s.nextIndex();
  // A trunked system, its group and a talkgroup, none of which may appear in the file.
  s.systems.append({.Index = trunked, .Type = QStringLiteral("MOT2"), .Name = QStringLiteral("T")});
  s.groups.append({.Index = s.nextIndex(), .SystemIndex = trunked, .Type = QStringLiteral("T")});
  s.talkgroups.append({.Index = s.nextIndex(), .TGID = QStringLiteral("100")});
  const QByteArray bytes = programmingcsv::exportBytes(s);
  // Header, plus system 0's channels, minus its deleted first channel.
  QCOMPARE(bytes.count('\n'), 1 + before / 2 - 1);
}

void TestProgrammingCsv::importIsOneUndoStep() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("in.csv"));
  Fixture source;
  fillEveryCode(source.store());
  QFile out(path);
  QVERIFY(out.open(QIODevice::WriteOnly));
  out.write(programmingcsv::exportBytes(source.store()));
  out.close();

  Fixture f;
  // The empty store's records, taken before the import, so the undo can be checked against them.
  const QStringList empty = f.records();
  // Queued before the click: the menu handler asks for the path through the prompter.
  f.prompter.answerText(path);
  QVERIFY(f.core.csv().mnuProgrammingImportVantorCSVClick());
  // With nothing skipped, the summary shown is only the counts.
  QCOMPARE(f.prompter.texts().last(),
           QStringLiteral("imported %1, skipped 0").arg(source.store().channels.size()));
  // The whole import is one command on the undo stack, so a single undo takes back every record.
  QCOMPARE(f.core.editHistory().stack().count(), 1);
  f.core.editHistory().undo();
  QCOMPARE(f.records(), empty);
}

void TestProgrammingCsv::failedExportLeavesTheOldFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("out.csv"));
  QFile old(path);
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("the old file\r\n");
  old.close();
  Fixture f;
  fillEveryCode(f.store());
  {
    // The limit lasts only for this block. Under it, the export fails after the overwrite has been
    // confirmed.
    const FileSizeLimit limit(1000);
    f.prompter.answerText(path);
    f.prompter.answer(Prompter::Button::Yes);
    QVERIFY(!f.core.csv().mnuProgrammingExportCSVClick());
  }
  // The prompter's texts in order: the file prompt, the overwrite question, then the failure
  // message.
  QCOMPARE(f.prompter.texts(),
           (QStringList{"Export CSV", "File already exists. Overwrite?",
                        "The file could not be saved. Please ensure the file is not already in "
                        "use."}));
  QVERIFY(f.wasLogged(QStringLiteral("saveFile(csv): Could not save, file in use?")));
  QVERIFY(old.open(QIODevice::ReadOnly));
  // The failed save left the earlier contents in place.
  QCOMPARE(old.readAll(), QByteArray("the old file\r\n"));
  old.close();
  // Answering No writes nothing either.
  f.prompter.reset();
  f.prompter.answerText(path);
  f.prompter.answer(Prompter::Button::No);
  // Declining the overwrite makes the handler return false without writing.
  QVERIFY(!f.core.csv().mnuProgrammingExportCSVClick());
  QVERIFY(old.open(QIODevice::ReadOnly));
  QCOMPARE(old.readAll(), QByteArray("the old file\r\n"));
}

void TestProgrammingCsv::unreadableFileAddsNothing() {
  Fixture f;
  // A path in a directory that does not exist, so the file cannot be opened.
  f.prompter.answerText(QStringLiteral("/nonexistent/in.csv"));
  QVERIFY(!f.core.csv().mnuProgrammingImportVantorCSVClick());
  QCOMPARE(f.prompter.texts().last(),
           QStringLiteral("The file you selected cannot be opened. Check you have permission and "
                          "it is not currently open in another application."));
  // Nothing was added and nothing was pushed for undo.
  QVERIFY(f.store().isEmpty());
  QVERIFY(!f.core.editHistory().canUndo());
}

void TestProgrammingCsv::commandLine() {
  QTemporaryDir dir;
  const auto at = [&](const char* name) { return dir.filePath(QLatin1String(name)); };
  Fixture f;
  fillEveryCode(f.store());
  QVERIFY(f.core.nativeFile().writeVtr(at("a.vtr"), 1));
  const QString unused = QStringLiteral("VANTOR_UNUSED");

  CliRun run = runCli({QStringLiteral("export-csv"), at("a.vtr"), at("a.csv")}, unused);
  QCOMPARE(run.exitCode, 0);
  QFile csv(at("a.csv"));
  QVERIFY(csv.open(QIODevice::ReadOnly));
  // The file is compared with an export of the store read back from a.vtr, so both sides start
  // from what the command line itself read.
  Fixture saved;
  QVERIFY(saved.core.nativeFile().readVtr(at("a.vtr")));
  QCOMPARE(csv.readAll(), programmingcsv::exportBytes(saved.store()));

  run = runCli({QStringLiteral("import-csv"), at("a.csv"), at("b.vtr")}, unused);
  QCOMPARE(run.exitCode, 0);
  // The command prints the same summary the menu import shows.
  QCOMPARE(run.out.trimmed(),
           QStringLiteral("imported %1, skipped 0").arg(f.store().channels.size()));
  // Into an existing file: its programming, then the file's again.
  run = runCli({QStringLiteral("import-csv"), at("a.csv"), at("c.vtr"), QStringLiteral("--into"),
                at("b.vtr")},
               unused);
  QCOMPARE(run.exitCode, 0);
  Fixture c;
  QVERIFY(c.core.nativeFile().readVtr(at("c.vtr")));
  QCOMPARE(c.store().systems.size(), 4);
  QCOMPARE(c.store().channels.size(), 2 * f.store().channels.size());

  // A skipped line is written around and reported with a failing exit status.
  QFile bad(at("bad.csv"));
  QVERIFY(bad.open(QIODevice::WriteOnly));
  bad.write(fileOf(
      {"1,Fire,CNV,1,0,0,0,0,0,2,Tac,C,1,0,3,Tac 1,154.0000,FM,0,None,0,0,0,0,0,0", "1,Fire,CNV"}));
  bad.close();
  run = runCli({QStringLiteral("import-csv"), at("bad.csv"), at("d.vtr")}, unused);
  // A skipped line makes the exit status 1, yet the output file is still written with the good
  // line.
  QCOMPARE(run.exitCode, 1);
  QCOMPARE(run.out.trimmed(),
           QStringLiteral("imported 1, skipped 1\nline 3: 3 fields where 26 are needed"));
  QVERIFY(QFile::exists(at("d.vtr")));
}

QTEST_MAIN(TestProgrammingCsv)
#include "tst_programmingcsv.moc"
