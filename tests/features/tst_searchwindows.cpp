// The search settings windows in the main window against the virtual scanner: each opened
// from the Radio menu shows what the connect read, and one field changed in it reaches the
// scanner in its own place (range 10 is entry 0, the last service row is 15 or 13).

#include "app/ui/tfrmmain.h"
#include "features/searchsettings.h"
#include "features/ui/searchcontrols.h"
#include "features/ui/tfrmbroadcastscreenbands.h"
#include "features/ui/tfrmclosecall.h"
#include "features/ui/tfrmcustomsearch.h"
#include "features/ui/tfrmsearchclocallsettings.h"
#include "features/ui/tfrmservicesearch.h"
#include "featurewindow.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

// Main adds to the shared feature-window fixture a helper that edits one window through its menu
// item, plus access to the main window's search controls.
struct Main : featuretest::Main {
  using featuretest::Main::Main;
  // Opens a window from its menu item, changes it and presses OK.
  void edit(QAction* item, QDialog* window, std::function<void()> change) {
    // inWindow opens the window from the item and runs the lambda while it is showing. The lambda
    // applies the change and then presses OK on the first QDialogButtonBox found in the window.
    inWindow(item, window, [window, change] {
      change();
      window->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    });
  }
  SearchControls& controls() { return *w.searchControls; }
};

} // namespace

class TestSearchWindows : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Qt's test mode sends QStandardPaths lookups to test locations, so saved settings stay out of
  // the user's own.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void eachWindowWritesWhatChanged_data();
  void eachWindowWritesWhatChanged();
  void badValueIsToldAndNothingSent();
};

// lastService is the scanner index of the final service search row, which differs between the two
// models.
void TestSearchWindows::eachWindowWritesWhatChanged_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<int>("lastService");
  QTest::newRow("advanced BCD996T") << "BCD996T" << 15;
  QTest::newRow("basic BCD396T") << "BCD396T" << 13;
}

void TestSearchWindows::eachWindowWritesWhatChanged() {
  QFETCH(QString, model);
  QFETCH(int, lastService);
  Main m(model);
  QVERIFY(m.connect());
  SearchControls& c = m.controls();
  m.edit(c.mnuRadioSearchSettings, c.frmSearchCloCallSettings,
         [&] { c.frmSearchCloCallSettings->txtDelay->setText(QStringLiteral("5")); });
  // Each edit is settled before its field is read from the simulator, so the write has finished.
  QVERIFY(m.settle());
  QCOMPARE(m.sim().setting("SCO").section(',', 3, 3), QStringLiteral("5"));
  m.edit(c.mnuRadioCloseCallSettings, c.frmCloseCall,
         [&] { c.frmCloseCall->cmbPause->setCurrentIndex(7); });
  QVERIFY(m.settle());
  QCOMPARE(m.sim().setting("CLC").section(',', 5, 5), QStringLiteral("INF"));
  // Row 10 is range 0.
  m.edit(c.mnuRadioCustomSearch, c.frmCustomSearch, [&] {
    QCOMPARE(c.frmCustomSearch->findChild<QLineEdit*>("txtName10"),
             c.frmCustomSearch->rows[0].txtName);
    c.frmCustomSearch->rows[0].txtName->setText(QStringLiteral("Marine"));
    // The start "156.0" reaches the scanner as 01560000, and range 1 keeps its read name, Custom.
    c.frmCustomSearch->rows[0].txtStart->setText(QStringLiteral("156.0"));
  });
  QVERIFY(m.settle());
  QCOMPARE(m.sim().setting("CSP", 0).section(',', 0, 1), QStringLiteral("Marine,01560000"));
  QCOMPARE(m.sim().setting("CSP", 1).section(',', 0, 0), QStringLiteral("Custom"));
  m.edit(c.mnuRadioServiceSearch, c.frmServiceSearch, [&] {
    // Row 12 is the last row; its label ends in the model's last service index, so checking LO
    // sets field 3 of that SSP entry.
    const TfrmServiceSearch::Row& last = c.frmServiceSearch->rowOf(12);
    QVERIFY(last.label->text().endsWith(QString::number(lastService)));
    last.chkLO->setChecked(true);
  });
  QVERIFY(m.settle());
  QCOMPARE(m.sim().setting("SSP", lastService).section(',', 3, 3), QStringLiteral("1"));
  m.edit(c.mnuRadioBroadcastScreen, c.frmBroadcastScreenBands, [&] {
    // "88" and "108.0" are both converted to the scanner's eight-digit form, 00880000 and
    // 01080000.
    c.frmBroadcastScreenBands->txtStart[0]->setText(QStringLiteral("88"));
    c.frmBroadcastScreenBands->txtEnd[0]->setText(QStringLiteral("108.0"));
  });
  QVERIFY(m.settle());
  QCOMPARE(m.sim().setting("BBS", 0), QStringLiteral("00880000,01080000"));
  // No message was shown for any of the five edits.
  QCOMPARE(m.prompter.texts(), QStringList());
}

void TestSearchWindows::badValueIsToldAndNothingSent() {
  Main m(QStringLiteral("BCD996T"));
  QVERIFY(m.connect());
  SearchControls& c = m.controls();
  const QString before = m.sim().setting("BBS", 3);
  // The window stays open after the message; Cancel closes it.
  whenReady([&] { return c.frmBroadcastScreenBands->isVisible(); },
            [&] {
              c.frmBroadcastScreenBands->txtStart[3]->setText(QStringLiteral("abc"));
              c.frmBroadcastScreenBands->cmdOK->click();
              QVERIFY(c.frmBroadcastScreenBands->isVisible());
              c.frmBroadcastScreenBands->reject();
            });
  c.mnuRadioBroadcastScreen->trigger();
  // Exactly one message was shown, and the band's held value on the scanner is unchanged.
  QCOMPARE(m.prompter.texts().size(), 1);
  QVERIFY(m.prompter.texts()[0].startsWith(QStringLiteral("Band 3: \"abc\" is not a frequency")));
  QVERIFY(m.settle());
  QCOMPARE(m.sim().setting("BBS", 3), before);
}

QTEST_MAIN(TestSearchWindows)
#include "tst_searchwindows.moc"
