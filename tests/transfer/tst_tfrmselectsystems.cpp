// The selection window: what it lists, All and None, the clear-local option shown only
// with local programming, the upload's options and override window, and that Cancel leaves
// the selection as it was.

#include "transfer/ui/tfrmoverride.h"
#include "transfer/ui/tfrmselectsystems.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

namespace {

// Two entries; the second's -1 is listed as "None" (see lists), and local decides whether the
// clear-local option is offered.
SystemSelection sample(bool local) {
  SystemSelection s;
  s.entries = {{"Police", 1, "CNV", 12, true}, {"County", -1, "MOT", 40, true}};
  s.offerClearLocal = local;
  return s;
}

} // namespace

class TestTfrmSelectSystems : public QObject {
  Q_OBJECT
private slots:
  void lists();
  void choose_data();
  void choose();
  void uploadOptions();
  void overrideWindow();
};

void TestTfrmSelectSystems::lists() {
  TfrmSelectSystems w;
  w.setSelection(sample(false));
  QCOMPARE(w.lstSystems->topLevelItemCount(), 2);
  const QTreeWidgetItem* second = w.lstSystems->topLevelItem(1);
  QCOMPARE(second->text(0), QString("County"));
  QCOMPARE(second->text(1), QString("None"));
  QCOMPARE(second->text(2), QString("MOT"));
  // The scanner's index numbers are not shown.
  QCOMPARE(w.lstSystems->columnCount(), 3);
  // The options group shows only when clear-local is offered.
  QVERIFY(w.grpOptions->isHidden());
  w.setSelection(sample(true));
  QVERIFY(!w.grpOptions->isHidden());
}

// The cancel row presses None and unticks clear-local first, yet expects every tick and clearLocal
// as they were in the selection passed in.
void TestTfrmSelectSystems::choose_data() {
  QTest::addColumn<QString>("press");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QList<bool>>("ticks");
  QTest::addColumn<bool>("clearLocal");
  QTest::newRow("none then OK") << "none" << true << QList<bool>{false, false} << false;
  QTest::newRow("all then OK") << "all" << true << QList<bool>{true, true} << false;
  QTest::newRow("cancel") << "cancel" << false << QList<bool>{true, true} << true;
}

void TestTfrmSelectSystems::choose() {
  QFETCH(QString, press);
  QFETCH(bool, accepted);
  QFETCH(QList<bool>, ticks);
  QFETCH(bool, clearLocal);
  TfrmSelectSystems w;
  SystemSelection s = sample(true);
  // Runs once choose's event loop is under way, since choose does not return until a button closes
  // the window.
  QTimer::singleShot(0, &w, [&] {
    // Unticked in every row, so an OK row reports false and the cancel row shows the change was
    // dropped.
    w.chkClearLocal->setChecked(false);
    if (press == "none") {
      w.cmdNone->click();
    } else if (press == "all") {
      // None first, so the ticks come from All and not from the sample's starting state.
      w.cmdNone->click();
      w.cmdAll->click();
    } else {
      w.cmdNone->click();
      w.cmdCancel->click();
      return;
    }
    w.cmdOK->click();
  });
  QCOMPARE(w.choose(&s), accepted);
  QCOMPARE(s.entries[0].ticked, ticks[0]);
  QCOMPARE(s.entries[1].ticked, ticks[1]);
  QCOMPARE(s.clearLocal, clearLocal);
}

// An upload hides clear-local but shows reset, retain-lockout and the override button inside the
// same options group.
void TestTfrmSelectSystems::uploadOptions() {
  TfrmSelectSystems w;
  SystemSelection s = sample(true);
  s.purpose = SystemSelection::Purpose::Upload;
  s.entries[1].willDelete = true;
  w.setSelection(s);
  QVERIFY(!w.grpOptions->isHidden());
  QVERIFY(w.chkClearLocal->isHidden());
  QVERIFY(!w.chkResetScanner->isHidden() && !w.chkRetainLockout->isHidden());
  QVERIFY(!w.cmdOverride->isHidden());
  QCOMPARE(w.lstSystems->topLevelItem(1)->text(1), QString("will delete"));
  QCOMPARE(w.chkRetainLockout->isChecked(), s.retainLockout);
  // The override window's choice travels with the selection; the window itself is answered
  // here.
  w.overrideWindow = [](SystemSelection& chosen) {
    chosen.overrideEnabled = true;
    chosen.overrideAttenuation = true;
    return true;
  };
  QTimer::singleShot(0, &w, [&] {
    w.chkResetScanner->setChecked(true);
    w.chkRetainLockout->setChecked(false);
    w.cmdOverride->click();
    w.cmdOK->click();
  });
  QVERIFY(w.choose(&s));
  QVERIFY(s.resetScanner);
  QVERIFY(!s.retainLockout);
  QVERIFY(s.forcesAttenuation());
}

void TestTfrmSelectSystems::overrideWindow() {
  TfrmOverride w;
  // Attenuation can be ticked only once the override is enabled.
  QVERIFY(!w.chkAttenuation->isEnabled());
  w.chkEnable->setChecked(true);
  QVERIFY(w.chkAttenuation->isEnabled());
}

QTEST_MAIN(TestTfrmSelectSystems)
#include "tst_tfrmselectsystems.moc"
