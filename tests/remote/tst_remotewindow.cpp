// The remote panel window: its buttons and keys against the virtual scanner, the layout
// files and presets, the layout editor, and macros recorded from the panel.

#include "files/settingsbackend.h"
#include "linkfixture.h"
#include "remote/keycommands.h"
#include "remote/macros.h"
#include "remote/remotepanel.h"
#include "remote/ui/layoutdesigner.h"
#include "remote/ui/tfrmremote.h"
#include "remote/ui/tfrmruntimeproperties.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

// Sets up a core on a pseudo-terminal scanner and builds the remote window over that core's panel,
// macro recorder, prompter and debug log. dir is declared first, so it exists before the window's
// settings factory can use it. Each call of the factory makes a new ConfigFileBackend on v.ini in
// that temporary folder.
struct Panel {
  explicit Panel(const QString& model = QStringLiteral("BCD396T")) : scanner(profile(model)) {
    c.useSerial(scanner.device());
    QObject::connect(&c.core.link(), &ScannerLink::commandQueued,
                     [this](const QString& line) { queued << line; });
    // The folder comes from the build's VANTOR_PRESETS definition. presetsLoad clears it to test a
    // missing preset folder.
    w.setPresetFolder(QStringLiteral(VANTOR_PRESETS));
  }
  bool connect() { return connectAndSettle(c.core); }

  // Returns what was queued since the last call and empties the list, so each check sees only its
  // own commands.
  QStringList take() { return std::exchange(queued, {}); }
  QTemporaryDir dir;
  PtyScanner scanner;
  Core c;
  TfrmRemote w{c.core.remotePanel(), c.core.macroRecorder(), c.prompter, c.core.debugLog(), [this] {
                 return std::make_unique<ConfigFileBackend>(dir.filePath(QStringLiteral("v.ini")));
               }};
  QStringList queued;
};

} // namespace

class TestRemoteWindow : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Keeps the settings the window writes out of the user's own locations.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void buttonsKeysAndWheelQueueKeys();
  void layoutSavedAndLoadedIsTheSame();
  void layoutFileCannotRewireToAnythingElse();
  void presetsLoad_data();
  void presetsLoad();
  void editorMovesOnTheGridAndEditsProperties();
  void macroRecordedFromThePanel();
};

// With reverse buttons on, the Up button, the Up key and the wheel all queue the '<' scroll key.
// The release with the right button also wraps the scroll in a Function hold and release.
void TestRemoteWindow::buttonsKeysAndWheelQueueKeys() {
  Panel p;
  p.c.core.keyCommands().setReverseButtons(true);
  QVERIFY(p.connect());
  p.w.show();
  p.take();
  // The expected seven commands are H, 7, then F hold, <, F release from the right-button release,
  // then one < from the key and one < from the wheel.
  QTest::mouseClick(p.w.cmdHold, Qt::LeftButton);
  QTest::mouseClick(p.w.cmdDigit[7], Qt::LeftButton);
  // A release with the right button frames the scroll with the Function key.
  QTest::mousePress(p.w.cmdUp, Qt::RightButton);
  QTest::mouseRelease(p.w.cmdUp, Qt::RightButton);
  QTest::keyClick(&p.w, Qt::Key_Up);
  // A vertical angle delta of 120 is one standard wheel notch, which gives one scroll step.
  QWheelEvent wheel(QPointF(5, 5), p.w.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(&p.w, &wheel);
  QCOMPARE(p.take(), (QStringList{"KEY,H,P", "KEY,7,P", "KEY,F,H", "KEY,<,P", "KEY,F,R", "KEY,<,P",
                                  "KEY,<,P"}));
  // The Function button shows green while the key is held.
  QTest::mouseClick(p.w.cmdFuncH, Qt::LeftButton);
  // A held Function key is shown as pure green on the button's palette.
  QCOMPARE(p.w.cmdFuncH->palette().color(QPalette::Button), QColor(0, 255, 0));
  // The next key releases the held Function key, so Scan queues three commands: F hold, S, F
  // release.
  QTest::mouseClick(p.w.cmdScan, Qt::LeftButton);
  QVERIFY(!p.c.core.remotePanel().functionHeld());
  QCOMPARE(p.take(), (QStringList{"KEY,F,H", "KEY,S,P", "KEY,F,R"}));
  // 8 is the volume read during connect.
  QCOMPARE(p.w.lblVol->text(), QStringLiteral("Vol: 8"));
}

// Two property edits succeed and two are refused: a width of zero, and a control name the panel
// does not have.
void TestRemoteWindow::layoutSavedAndLoadedIsTheSame() {
  Panel p;
  QVERIFY(p.w.setControlProperty(QStringLiteral("cmdHold"), QStringLiteral("Caption"),
                                 QStringLiteral("HOLD")));
  QVERIFY(p.w.setControlProperty(QStringLiteral("lblFreq"), QStringLiteral("Color"),
                                 QStringLiteral("#102030")));
  QVERIFY(!p.w.setControlProperty(QStringLiteral("cmdHold"), QStringLiteral("Width"), 0));
  QVERIFY(!p.w.setControlProperty(QStringLiteral("cmdNothing"), QStringLiteral("Width"), 10));
  const QString path = p.dir.filePath(QStringLiteral("mine.vtl"));
  QVERIFY(p.w.saveLayout(path));
  const PanelLayout saved = p.w.currentLayout();
  // Preset 2 differs from the saved layout and makes Hold bold. Loading the file afterwards must
  // replace the whole layout rather than merge into it.
  p.w.loadPreset(2);
  QVERIFY(!(p.w.currentLayout() == saved));
  QVERIFY(p.w.loadLayout(path));
  QVERIFY(p.w.currentLayout() == saved);
  QCOMPARE(p.w.cmdHold->text(), QStringLiteral("HOLD"));
  // Nothing of the preset shown before is left over (it made Hold bold).
  QVERIFY(!p.w.cmdHold->font().bold());
  // layoutPath follows the file most recently loaded.
  QCOMPARE(p.w.layoutPath(), path);
  // Saved again, byte for byte the same file.
  QFile first(path);
  QVERIFY(first.open(QIODevice::ReadOnly));
  const QByteArray bytes = first.readAll();
  const QString again = p.dir.filePath(QStringLiteral("again.vtl"));
  QVERIFY(p.w.saveLayout(again));
  QFile second(again);
  QVERIFY(second.open(QIODevice::ReadOnly));
  QCOMPARE(second.readAll(), bytes);
}

// cmdScan's OnClick names something outside the handler table, while cmdHold's names cmdScanClick,
// which is in it. The file loads without a prompt and the unknown name is logged as ignored.
// cmdScan keeps its own handler and Hold now scans, so both clicks queue KEY,S,P. The Go caption
// is still applied.
void TestRemoteWindow::layoutFileCannotRewireToAnythingElse() {
  Panel p;
  const QString path = p.dir.filePath(QStringLiteral("odd.vtl"));
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(R"json({"format": "vantor-panel-layout", "version": 1,
             "controls": {"cmdScan": {"OnClick": "system(\"rm -rf ~\")", "Caption": "Go"
}
, "cmdHold" : {
  "OnClick" : "cmdScanClick"
}
}
})json");
  f.close();
  QVERIFY(p.w.loadLayout(path));
  QVERIFY(p.c.prompter.shown().isEmpty());
  QVERIFY(p.connect());
  p.take();
  // The handler named outside the table is ignored; one from the table is taken.
  QTest::mouseClick(p.w.cmdScan, Qt::LeftButton);
  QTest::mouseClick(p.w.cmdHold, Qt::LeftButton);
  QCOMPARE(p.take(), (QStringList{"KEY,S,P", "KEY,S,P"}));
  QCOMPARE(p.w.cmdScan->text(), QStringLiteral("Go"));
  QVERIFY(!p.c.logged().filter(QStringLiteral("ignored handler")).isEmpty());
}

void TestRemoteWindow::presetsLoad_data() {
  QTest::addColumn<int>("preset");
  QTest::addColumn<bool>("folderFound");
  QTest::addColumn<QString>("error");
  // A missing preset number and a missing preset folder both show this one message.
  const QString failed = QStringLiteral("The preset could not be loaded.");
  QTest::newRow("1") << 1 << true << QString();
  QTest::newRow("2") << 2 << true << QString();
  QTest::newRow("3") << 3 << true << QString();
  QTest::newRow("missing") << 4 << true << failed;
  // The program's data was not found: a preset1.vtl in the current folder is not one.
  QTest::newRow("no preset folder") << 1 << false << failed;
}

void TestRemoteWindow::presetsLoad() {
  QFETCH(int, preset);
  QFETCH(bool, folderFound);
  QFETCH(QString, error);
  Panel p;
  const QString current = QDir::currentPath();
  // The scope guard restores the current folder even when a failed check returns early.
  const auto back = qScopeGuard([&] { QDir::setCurrent(current); });
  // preset1.vtl is copied into the current folder and the preset folder is cleared. Loading must
  // still fail, so the window does not look in the current folder instead.
  if (!folderFound) {
    QVERIFY(QFile::copy(QStringLiteral(VANTOR_PRESETS "/preset1.vtl"),
                        p.dir.filePath(QStringLiteral("preset1.vtl"))));
    QDir::setCurrent(p.dir.path());
    p.w.setPresetFolder(QString());
  }
  p.w.loadPreset(preset);
  QCOMPARE(p.c.prompter.texts(), error.isEmpty() ? QStringList() : QStringList{error});
  if (error.isEmpty()) {
    // The path must end in the requested preset's file name.
    QVERIFY(p.w.layoutPath().endsWith(QStringLiteral("preset%1.vtl").arg(preset)));
    // Every control a preset names is one of the panel's, with a size.
    for (const ControlLayout& c : p.w.currentLayout().controls)
      QVERIFY(c.properties.value(QStringLiteral("Width")).toInt() > 0);
  }
}

// Editing changes the title and fills the display lines with placeholder text, and endEditing puts
// both back.
void TestRemoteWindow::editorMovesOnTheGridAndEditsProperties() {
  Panel p;
  p.w.setModelName(QStringLiteral("BCD396T"));
  p.w.show();
  p.w.startEditing();
  QCOMPARE(p.w.windowTitle(), QStringLiteral("Editing Layout..."));
  QCOMPARE(p.w.lines[0]->text(), QStringLiteral("Display Line 1"));
  p.w.chkGridSnap->setChecked(true);
  // Dragging moves the control, on the grid; its own click is held back.
  QTest::mousePress(p.w.cmdHold, Qt::LeftButton, {}, QPoint(10, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(23, 15), p.w.cmdHold->mapToGlobal(QPointF(23, 15)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(p.w.cmdHold, &move);
  QTest::mouseRelease(p.w.cmdHold, Qt::LeftButton, {}, QPoint(23, 15));
  const QRect r = p.w.cmdHold->geometry();
  QCOMPARE(r.left() % LayoutDesigner::kGrid, 0);
  QCOMPARE(r.top() % LayoutDesigner::kGrid, 0);
  // The dragged control becomes the only selection, and the property form inspects it.
  QCOMPARE(p.w.designer().selection(), QStringList{"cmdHold"});
  QCOMPARE(p.w.frmRuntimeProperties->inspected(), QStringLiteral("cmdHold"));
  // The form offers the editable properties only; a label's alignment is not a button's.
  QVERIFY(p.w.frmRuntimeProperties->editor(QStringLiteral("Caption")));
  QVERIFY(!p.w.frmRuntimeProperties->editor(QStringLiteral("Alignment")));
  auto* caption =
      qobject_cast<QLineEdit*>(p.w.frmRuntimeProperties->editor(QStringLiteral("Caption")));
  caption->setText(QStringLiteral("Stop"));
  // QLineEdit::setText does not emit editingFinished, so the signal is emitted by hand, and the
  // caption is applied then.
  Q_EMIT caption->editingFinished();
  QCOMPARE(p.w.cmdHold->text(), QStringLiteral("Stop"));
  p.w.endEditing();
  QCOMPARE(p.w.windowTitle(), QStringLiteral("Remote Control BCD396T"));
  QCOMPARE(p.w.lines[0]->text(), QString());
  // The snapped Left value outlives the editing session and is what controlProperties reports.
  QCOMPARE(p.w.controlProperties(QStringLiteral("cmdHold")).value(QStringLiteral("Left")).toInt(),
           r.left());
}

void TestRemoteWindow::macroRecordedFromThePanel() {
  Panel p;
  QVERIFY(p.connect());
  // The name is scripted before recording starts; the last prompt shown, after stopping, is the
  // request for the macro's name.
  p.c.prompter.answerText(QStringLiteral("Patrol"));
  p.w.mnuMacroRecordClick();
  QCOMPARE(p.w.mnuMacroRecord->text(), QStringLiteral("Stop &Recording"));
  QTest::mouseClick(p.w.cmdHold, Qt::LeftButton);
  QTest::mouseClick(p.w.cmdDigit[2], Qt::LeftButton);
  p.w.mnuMacroRecordClick();
  QCOMPARE(p.w.mnuMacroRecord->text(), QStringLiteral("&Record Macro"));
  QCOMPARE(p.c.prompter.shown().last().text,
           QStringLiteral("Please enter a name for the recorded macro"));
  // The rebuilt Run menu holds exactly the one saved macro, and running it queues the two recorded
  // clicks again.
  p.w.rebuildRunMenu();
  QCOMPARE(p.w.mnuMacroRun->actions().size(), 1);
  QCOMPARE(p.w.mnuMacroRun->actions()[0]->text(), QStringLiteral("Patrol"));
  p.take();
  p.w.mnuMacroRun->actions()[0]->trigger();
  QCOMPARE(p.take(), (QStringList{"KEY,H,P", "KEY,2,P"}));
}

QTEST_MAIN(TestRemoteWindow)
#include "tst_remotewindow.moc"
