// Programming > Open and Save with their questions: overwrite or not, clear first, merge or
// cancel; and the busy flag and status texts while a file is read.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/nativefile.h"
#include "files/programmingfilecommands.h"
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

class TestProgrammingFileCommands : public QObject {
  Q_OBJECT
private slots:
  // Test mode keeps QStandardPaths away from the user's real folders.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(dir_.isValid());
  }
  void saveAsksBeforeOverwriting_data();
  void saveAsksBeforeOverwriting();
  void openAsksWhetherToClearFirst_data();
  void openAsksWhetherToClearFirst();
  void busyFlagAndStatusDuringRead();

private:
  QTemporaryDir dir_;
  QString path(const QString& name) const { return dir_.filePath(name); }
};

void TestProgrammingFileCommands::saveAsksBeforeOverwriting_data() {
  QTest::addColumn<bool>("exists");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("written");
  QTest::newRow("new file") << false << 0 << true;
  QTest::newRow("overwrite yes") << true << int(Button::Yes) << true;
  QTest::newRow("overwrite no") << true << int(Button::No) << false;
}

// The queued text answers the save dialog with the target path. A Yes or No is queued only when
// the file exists, because only then is the overwrite question asked. Each row gets its own file
// name, built from its columns.
void TestProgrammingFileCommands::saveAsksBeforeOverwriting() {
  QFETCH(bool, exists);
  QFETCH(int, answer);
  QFETCH(bool, written);
  const QString target = path(QStringLiteral("save-%1-%2.vtr").arg(exists).arg(answer));
  if (exists)
    writeAll(target, "old");
  Fixture f;
  fillSampleProgramming(f.store(), 2);
  f.prompter.answerText(target);
  if (exists)
    f.prompter.answer(Button(answer));
  QCOMPARE(f.commands().saveProgramming(), written);
  QCOMPARE(f.prompter.texts().contains(QStringLiteral("File already exists. Overwrite?")), exists);
  // The old content remains exactly when nothing was written.
  QCOMPARE(readAll(target) == "old", !written);
}

// The file is chosen first; the programming is cleared only once the file was read. A
// cancelled choice or an unreadable file leaves it as it was.
void TestProgrammingFileCommands::openAsksWhetherToClearFirst_data() {
  QTest::addColumn<QString>("file"); // empty: the choice is cancelled
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("systems");
  QTest::addColumn<bool>("asked");
  // The source file has two systems and the store has one. Yes clears first and leaves 2, No
  // merges to 3, and Cancel, a cancelled choice or a failed read all leave 1.
  QTest::newRow("clear first") << "open.vtr" << int(Button::Yes) << 2 << true;
  QTest::newRow("merge") << "open.vtr" << int(Button::No) << 3 << true;
  QTest::newRow("cancel") << "open.vtr" << int(Button::Cancel) << 1 << true;
  QTest::newRow("no file chosen") << "" << int(Button::Yes) << 1 << false;
  QTest::newRow("clear, but the file is unreadable")
      << "broken.vtr" << int(Button::Yes) << 1 << true;
  QTest::newRow("clear, but the file is missing") << "missing.vtr" << int(Button::Yes) << 1 << true;
}

void TestProgrammingFileCommands::openAsksWhetherToClearFirst() {
  QFETCH(QString, file);
  QFETCH(int, answer);
  QFETCH(int, systems);
  QFETCH(bool, asked);
  Fixture source;
  fillSampleProgramming(source.store(), 2);
  QVERIFY(source.file().writeVtr(path("open.vtr"), 2));
  writeAll(path("broken.vtr"), "not a programming file");

  Fixture f;
  f.store().addSystem(QStringLiteral("CNV"), QStringLiteral("Mine"));
  const QStringList before = dumpStore(f.store());
  // nullopt answers the file dialog as cancelled.
  f.prompter.answerText(file.isEmpty() ? std::nullopt : std::optional<QString>(path(file)));
  f.prompter.answer(Button(answer));
  f.commands().openProgramming();
  QCOMPARE(f.store().systems.size(), systems);
  QCOMPARE(f.prompter.texts().first(), QStringLiteral("Open programming"));
  // value(1) gives an empty string when no second prompt appeared, so a question that was never
  // asked reads as false.
  QCOMPARE(f.prompter.texts().value(1).startsWith(
               QStringLiteral("Do you want to clear existing programming first?")),
           asked);
  // Wherever one system remains, the store must match its earlier dump exactly.
  if (systems == 1)
    QCOMPARE(dumpStore(f.store()), before);
}

void TestProgrammingFileCommands::busyFlagAndStatusDuringRead() {
  Fixture source;
  fillSampleProgramming(source.store(), 2);
  QVERIFY(source.file().writeVtr(path("busy.vtr"), 2));
  Fixture f;
  f.core.status().setText(StatusBoard::MessagePanel, QStringLiteral("Ready"));
  // The spies record busyChanged and textChanged while the read runs.
  QSignalSpy busy(&f.core.store(), &ProgrammingStore::busyChanged);
  QSignalSpy status(&f.core.status(), &StatusBoard::textChanged);
  QVERIFY(f.file().readVtr(path("busy.vtr")));
  // Busy is switched on once and off once.
  QCOMPARE(busy.count(), 2);
  QCOMPARE(busy[0][0].toBool(), true);
  QCOMPARE(busy[1][0].toBool(), false);
  QStringList texts;
  // The second signal argument is the text; the first names the panel it belongs to.
  for (const auto& args : status)
    texts << args[1].toString();
  QVERIFY(texts.contains(QStringLiteral("Loading system 1 of 1")));
  QVERIFY(texts.contains(QStringLiteral("Loading group 0 of 2")));
  // After the read, the message panel shows its earlier text again and progress is back at 0.
  QCOMPARE(f.core.status().text(StatusBoard::MessagePanel), QStringLiteral("Ready"));
  QCOMPARE(f.core.status().progressValue(), 0);
}

QTEST_GUILESS_MAIN(TestProgrammingFileCommands)
#include "tst_programmingfilecommands.moc"
