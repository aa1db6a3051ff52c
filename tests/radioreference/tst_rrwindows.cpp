/*
 * Drives the main window's RadioReference import through its dialogs against a local feed server
 * that replies with fixed XML for each query. Each test builds a Window, queues dialog actions
 * with whenReady, then triggers the Tools import action. The queued callbacks fill in and close
 * the dialogs once their conditions hold. After the trigger returns, the test checks what the
 * callbacks recorded and what reached the programming store. One test runs from account entry to a
 * trunked import and its undo; the other checks how a refused login is reported.
 */
#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "feedserver.h"
#include "files/settings.h"
#include "model/edithistory.h"
#include "radioreference/rrfeedclient.h"
#include "radioreference/ui/radioreferencecontrols.h"
#include "radioreference/ui/tfrmrrimportxml.h"
#include "radioreference/ui/tfrmrrimportxmlsites.h"
#include "radioreference/ui/tfrmrrsub.h"
#include "scriptedprompter.h"
#include "whenready.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>

namespace {

// The server is built with these credentials; the second test stores a different password so the
// login is refused.
const QString kUser = QStringLiteral("owner");
const QString kPassword = QStringLiteral("pw");

// prompter is declared before w because w takes its address, and members are initialised in
// declaration order.
struct Window {
  ScriptedPrompter prompter;
  TfrmMain w{&prompter};
  FeedServer server{kUser, kPassword};
  Window() {
    w.core().model().selectCommandSet(QStringLiteral("BCD996T"));
    // Each put pairs a query key with the XML reply the server gives for it, forming the chain
    // country, state, county, then system detail.
    server.put(
        QStringLiteral("ol=1"),
        R"(<r><country name="United States" coid="1"/><country name="Canada" coid="2"/></r>)");
    server.put(QStringLiteral("sl=1"), R"(<r><state name="Ohio" stid="10"/></r>)");
    server.put(QStringLiteral("cl=10"), R"(<r><county name="Franklin" ctid="100"/></r>)");
    server.put(QStringLiteral("stid=10"), R"(<r><agency aid="5"/></r>)");
    server.put(QStringLiteral("aid=5"), R"(<r><subcat name="State Patrol" scid="55"/></r>)");
    server.put(QStringLiteral("ctid=100"),
               R"(<r><trs name="COMMS" sid="200" type="1" flavor="2"/>
                  <trs name="Odd" sid="201" type="4" flavor="0"/>
                  <subcat name="Fire" scid="100"/></r>)");
    server.put(QStringLiteral("sid=200"),
               R"(<r><trs name="COMMS" type="1" flavor="2"><sites><site desc="North">
                  <channel freq="851.0125" lcn="1"/></site></sites><talkgroups>
                  <tg dec="100" group="Fire" disp="FD"/></talkgroups></trs></r>)");
    // Points the feed client at the local server; this must happen before the import action is
    // triggered.
    RadioReferenceSettings rr = w.core().settings().radioReference();
    rr.feedUrl = server.url().toString();
    w.core().settings().setRadioReference(rr);
  }
  RadioReferenceControls& controls() { return *w.radioReferenceControls; }
  TfrmRRImportXML& browse() { return *controls().frmRRImportXML; }
};

} // namespace

class TestRrWindows : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Redirects QStandardPaths to test locations so settings written here stay out of the user's
  // real ones.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void browseAndImportATrunkedSystem();
  void refusedLogInIsTold();
};

void TestRrWindows::browseAndImportATrunkedSystem() {
  Window t;
  TfrmRRImportXML& b = t.browse();
  // No account yet: the account window comes first.
  whenReady([&] { return t.controls().frmRRSub->isVisible(); },
            [&] {
              t.controls().frmRRSub->txtUsername->setText(kUser);
              t.controls().frmRRSub->txtPassword->setText(kPassword);
              t.controls().frmRRSub->accept();
            });
  QStringList rowsSeen;
  whenReady([&] { return b.isVisible() && b.cmbCountry->count() == 2; },
            [&] {
              b.cmbCountry->setCurrentIndex(0);
              // setCurrentIndex does not emit activated, so the signal is sent by hand to make the
              // window load the next level.
              Q_EMIT b.cmbCountry->activated(0);
              b.cmbState->setCurrentIndex(0);
              Q_EMIT b.cmbState->activated(0);
              b.cmbCounty->setCurrentIndex(0);
              Q_EMIT b.cmbCounty->activated(0);
              // Each row is recorded as column 0 and column 2 joined by a slash, for the
              // comparison after the dialogs close.
              QAbstractItemModel* rows = b.lstSystems->model();
              for (int r = 0; r < rows->rowCount(); ++r)
                rowsSeen << rows->index(r, 0).data().toString() + QLatin1Char('/') +
                                rows->index(r, 2).data().toString();
              // The unsupported system cannot be imported.
              b.lstSystems->setCurrentIndex(rows->index(2, 0));
              // The enabled state is read before the selection moves to row 1, so both the refused
              // and the accepted case get checked.
              const bool oddImportable = b.cmdImport->isEnabled();
              b.lstSystems->setCurrentIndex(rows->index(1, 0));
              QVERIFY(!oddImportable);
              QVERIFY(b.cmdImport->isEnabled());
              // Queued before the click, so the sites dialog is accepted as soon as it appears.
              whenReady([&] { return b.frmSites->isVisible(); },
                        [&] {
                          QCOMPARE(b.frmSites->lblSites->text(),
                                   QStringLiteral("1 sites selected, 255 available"));
                          b.frmSites->accept();
                        });
              b.cmdImport->click();
            });
  // Opens the flow; the queued callbacks do the dialog work, and the checks below run afterwards.
  t.controls().mnuToolsImportRR->trigger();
  // The county reply's subcat gives the Conventional row, and its two trs entries give trunked
  // rows. The type 4 entry is Not Supported, which is why row 2 could not be imported.
  QCOMPARE(rowsSeen, (QStringList{"Conv/Conventional", "Trunk/MOT2/M82S", "Trunk/Not Supported"}));
  const ProgrammingStore& s = t.w.core().store();
  QCOMPARE(s.systems.size(), 1);
  QCOMPARE(s.systems[0].Name, QStringLiteral("COMMS"));
  QCOMPARE(s.talkgroups.size(), 1);
  // The username typed into the account window was saved to settings.
  QCOMPARE(t.w.core().settings().radioReference().user, kUser);
  // The import is one undo step.
  QVERIFY(t.w.core().editHistory().canUndo());
  t.w.core().editHistory().undo();
  QVERIFY(s.systems.isEmpty());
}

void TestRrWindows::refusedLogInIsTold() {
  Window t;
  RadioReferenceSettings rr = t.w.core().settings().radioReference();
  rr.user = kUser;
  rr.password = QStringLiteral("wrong");
  t.w.core().settings().setRadioReference(rr);
  TfrmRRImportXML& b = t.browse();
  // Closes the browse window once the prompter has shown a message, so the trigger below can
  // return.
  whenReady([&] { return b.isVisible() && !t.prompter.texts().isEmpty(); }, [&] { b.reject(); });
  t.controls().mnuToolsImportRR->trigger();
  QCOMPARE(t.prompter.texts(), QStringList{RrFeedClient::loginRefusedMessage()});
  QCOMPARE(b.lblStatus->text(), QStringLiteral("RadioReference login refused!"));
  // A refused login leaves nothing imported.
  QVERIFY(t.w.core().store().isEmpty());
}

QTEST_MAIN(TestRrWindows)
#include "tst_rrwindows.moc"
