// Programming > Write to Scanner from the main window against the virtual scanner: the
// selection window is offered with the store's systems, OK writes them, and a programming
// that does not fit opens the error list instead.

#include "app/ui/tfrmmain.h"
#include "linkfixture.h"
#include "model/errorlistmodel.h"
#include "model/ui/tfrmerrors.h"
#include "transfer/ui/tfrmselectsystems.h"
#include "transferrig.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

using namespace transfertest;
using namespace std::chrono_literals;

namespace {

// Presses OK on the selection window once it is open, noting what it listed.
void answerSelection(QTimer& poll, QStringList* listed) {
  QObject::connect(&poll, &QTimer::timeout, [&poll, listed] {
    auto* w = qobject_cast<TfrmSelectSystems*>(QApplication::activeModalWidget());
    if (!w)
      return;
    for (int i = 0; i < w->lstSystems->topLevelItemCount(); ++i)
      listed->append(w->lstSystems->topLevelItem(i)->text(0));
    w->cmdOK->click();
    poll.stop();
  });
  poll.start(20);
}

} // namespace

class TestUploadWindow : public QObject {
  Q_OBJECT
private slots:
  void writesTheChosenSystems();
  void programmingThatDoesNotFitOpensTheErrorList();
};

// The window's core is its own: the rig's scanner is wired to it.
bool connectWindow(TfrmMain& w, Rig& rig) {
  return transfertest::connectWindow(w, rig, [&] { return w.mnuProgrammingWrite->isEnabled(); });
}

void TestUploadWindow::writesTheChosenSystems() {
  Rig rig("BCD396T");
  TfrmMain w(&rig.c.prompter);
  QVERIFY(!w.mnuProgrammingWrite->isEnabled());
  QVERIFY(connectWindow(w, rig));
  VantorCore& core = w.core();
  const int sp = core.store().addSystem("CNV", "Fire");
  const qint32 group =
      core.store()
          .groups[core.store().addGroup(core.store().systems[sp].Index, "C", "Engines")]
          .Index;
  core.store().addChannel(core.store().systems[sp].Index, group);
  QStringList listed;
  QTimer poll;
  answerSelection(poll, &listed);
  w.btnBarUpload->trigger();
  QCOMPARE(listed, QStringList{"Fire"});
  QCOMPARE(rig.memory().count(vsim::Kind::System), 1);
  QCOMPARE(rig.memory().count(vsim::Kind::Channel), 1);
  QCOMPARE(rig.c.prompter.texts(), QStringList());
}

void TestUploadWindow::programmingThatDoesNotFitOpensTheErrorList() {
  Rig rig("BC246T");
  TfrmMain w(&rig.c.prompter);
  QVERIFY(connectWindow(w, rig));
  // The small hand-helds have no P25.
  w.core().store().addSystem("MP25", "Digital");
  QStringList listed;
  QTimer poll;
  answerSelection(poll, &listed);
  w.mnuProgrammingWrite->trigger();
  QVERIFY(listed.isEmpty());
  QVERIFY(w.frmErrors->isVisible());
  QVERIFY(w.core().errorList().rowCount() > 0);
  QCOMPARE(rig.memory().used(), 0);
  QApplication::closeAllWindows();
}

QTEST_MAIN(TestUploadWindow)
#include "tst_uploadwindow.moc"
