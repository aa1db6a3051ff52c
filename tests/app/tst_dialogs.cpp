// Every dialog, shown offscreen on a small screen: it has the platform's button box, fits
// on an 800 by 600 screen, and no label's text is cut off.
#include "app/ui/helplink.h"
#include "app/ui/startscreen.h"
#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "features/ui/mapview.h"
#include "features/ui/tfrmgpsloc.h"
#include "interchange/cheatsheet.h"
#include "interchange/ui/tfrmimport.h"
#include "interchange/ui/tfrmimporttext.h"
#include "interchange/ui/tfrmprintgrid.h"
#include "interchange/ui/tfrmrrimport.h"
#include "model/ui/tfrmaddmultiple.h"
#include "model/ui/tfrmduplicates.h"
#include "model/ui/tfrmfleetmap.h"
#include "model/ui/tfrmgenerateblock.h"
#include "monitor/ui/tfrmlogoptions.h"
#include "monitor/ui/tfrmvfo.h"
#include "radioreference/ui/tfrmrrimportxml.h"
#include "radioreference/ui/tfrmrrimportxmlsites.h"
#include "radioreference/ui/tfrmrrsub.h"
#include "recording/ui/tfrmrecording.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"
#include "transfer/lockoutchanges.h"
#include "transfer/ui/tfrmmanagelockouts.h"
#include "transfer/ui/tfrmoverride.h"
#include "transfer/ui/tfrmselectsystems.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QUrl>

// QtTest runs the private slots in order, starting with initTestCase, which switches standard
// paths to test mode before any window is built.
class TestDialogs : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void everyDialogHasButtonsAndUncutLabels();
  void mainWindowFitsASmallScreen();
  void helpButtonsOpenSectionsThatExist();
};

namespace {

// A map that draws nothing and fetches nothing.
class QuietMap : public MapView {
public:
  // The widget is a member, so it lives exactly as long as the map that returns it.
  QWidget* widget() override { return &widget_; }
  void createMapMarker(double, double, const QString&) override {}
  void findAddress(const QString&) override {}
  void clearMap() override {}
  void setRange(double) override {}

private:
  QWidget widget_;
};

// The smallest screen every dialog and the main window must fit on.
const QSize kSmallScreen(800, 600);

// What is wrong with dialog as shown: no button box, too big, or labels cut off.
QStringList problems(QDialog* dialog) {
  // Collects one message per problem, prefixed with the dialog's class name and quoted title, so a
  // single run can report every faulty dialog at once.
  QStringList found;
  const QString name = dialog->metaObject()->className() + QStringLiteral(" \"") +
                       dialog->windowTitle() + QLatin1Char('"');
  // findChild searches all descendants, so a button box nested in a layout or page still counts.
  if (!dialog->findChild<QDialogButtonBox*>())
    found << name + QStringLiteral(": no button box");
  // Windows that would like more room take what the screen has; none needs more than a small
  // screen has.
  const QSize needed = dialog->minimumSizeHint();
  // The height limit leaves 40 pixels spare; for example, a needed height of 570 fails, because
  // 570 is more than 600 minus 40.
  if (needed.width() > kSmallScreen.width() || needed.height() > kSmallScreen.height() - 40)
    found << name + QStringLiteral(": needs %1x%2").arg(needed.width()).arg(needed.height());
  // Unlike the hint above, this checks the size the dialog actually took, against the room its own
  // screen offers.
  const QSize room = dialog->screen()->availableSize();
  if (dialog->width() > room.width() || dialog->height() > room.height())
    found << name + QStringLiteral(": larger than the screen");
  for (const QLabel* label : dialog->findChildren<QLabel*>()) {
    // Hidden labels, empty ones and labels showing a pixmap are skipped, since their text cannot
    // be cut.
    if (!label->isVisibleTo(dialog) || label->text().isEmpty() || label->pixmap().isNull() == false)
      continue;
    const QSize hint = label->sizeHint();
    // A wrapping label is cut only if, at its current width, it needs more height than it has; any
    // other label needs both dimensions of its size hint.
    const bool cut = label->wordWrap()
                         ? label->heightForWidth(label->width()) > label->height()
                         : hint.width() > label->width() || hint.height() > label->height();
    if (cut)
      found << name + QStringLiteral(": label \"%1\" needs %2x%3, has %4x%5")
                          .arg(label->text().left(40))
                          .arg(hint.width())
                          .arg(hint.height())
                          .arg(label->width())
                          .arg(label->height());
  }
  return found;
}

} // namespace

void TestDialogs::everyDialogHasButtonsAndUncutLabels() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  VantorCore& core = w.core();
  fillSampleProgramming(core.store(), 0);
  CheatSheet sheet(core.store());
  LockoutChanges changes(core.store(), core.debugLog());
  // The dialogs the window keeps, then those made when asked for.
  QList<QDialog*> dialogs = w.findChildren<QDialog*>();
  // Each of these is parented to the window, which deletes it when the test ends, even if it is
  // never checked.
  const QList<QDialog*> onDemand{
      new TfrmAddMultiple(&w),
      new TfrmDuplicates(&w),
      new TfrmFleetmap(&w),
      new TfrmGenerateBlock(&w),
      new TfrmGPSLoc(prompter, std::make_unique<QuietMap>(), &w),
      new TfrmImport(&w),
      new TfrmImportText(prompter, &w),
      new TfrmLogOptions(prompter, &w),
      new TfrmManageLockouts(changes, false, &w),
      new TfrmOverride(&w),
      new TfrmPrintGrid(sheet, prompter, &w),
      new TfrmRecording(&w),
      new TfrmRRImport(&w),
      new TfrmRRImportXML(core, &w),
      new TfrmRRImportXMLSites(prompter, &w),
      new TfrmRRSub(core, &w),
      new TfrmSelectSystems(&w),
      new TfrmVFO(&w),
  };
  // One of each kind: those the window keeps first.
  QSet<QByteArray> kinds;
  // The kinds the window already keeps are recorded first, so an on-demand dialog is checked only
  // when its class is not among them.
  for (QDialog* d : std::as_const(dialogs))
    kinds << d->metaObject()->className();
  for (QDialog* d : onDemand)
    if (!kinds.contains(d->metaObject()->className()))
      dialogs << d;
  // At least 30 distinct dialogs must be found, so a lookup that misses many of them cannot pass
  // unnoticed.
  QVERIFY(dialogs.size() >= 30);

  QStringList found;
  for (QDialog* d : std::as_const(dialogs)) {
    d->setModal(false);
    // Each dialog is shown and waited on until exposed, so its layout has real sizes, then checked
    // and hidden before the next.
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d));
    found << problems(d);
    d->hide();
  }
  // All problems are gathered first and reported together in the failure message.
  QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TestDialogs::mainWindowFitsASmallScreen() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  fillSampleProgramming(w.core().store(), 0);
  // Unlike the dialogs, the window may use the full 600-pixel height.
  const QSize needed = w.minimumSizeHint();
  QVERIFY2(needed.width() <= kSmallScreen.width() && needed.height() <= kSmallScreen.height(),
           qPrintable(QStringLiteral("%1x%2").arg(needed.width()).arg(needed.height())));
}

// Each Help button and help link leads to a section the shipped help has.
void TestDialogs::helpButtonsOpenSectionsThatExist() {
  // In test mode this location is a test directory, so the copied page never touches the user's
  // data.
  const QString shared = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/vantor/help");
  QVERIFY(QDir().mkpath(shared));
  // QFile::copy does not overwrite an existing file, so a page left by an earlier run is removed
  // first.
  QFile::remove(shared + QStringLiteral("/index.html"));
  QVERIFY(QFile::copy(QStringLiteral(VANTOR_HELP_PAGE), shared + QStringLiteral("/index.html")));
  QFile page(QStringLiteral(VANTOR_HELP_PAGE));
  QVERIFY(page.open(QIODevice::ReadOnly));
  QSet<QString> sections;
  const QString html = QString::fromUtf8(page.readAll());
  // The sections are every id attribute value found on the page.
  for (const auto& m : QRegularExpression(QStringLiteral("id=\"([^\"]+)\"")).globalMatch(html))
    sections << m.captured(1);

  QList<QUrl> opened;
  // The opener is replaced so help only records each URL and reports success instead of opening
  // anything.
  helpUrlOpener() = [&opened](const QUrl& url) {
    opened << url;
    return true;
  };
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  int buttons = 0;
  // Every Help button in any of the window's button boxes is clicked once.
  for (QDialogButtonBox* box : w.findChildren<QDialogButtonBox*>())
    if (QPushButton* help = box->button(QDialogButtonBox::Help)) {
      help->click();
      ++buttons;
    }
  // The start screen's intro link opens help too, which accounts for the one extra URL counted
  // below.
  Q_EMIT w.startScreen->lblIntro->linkActivated(QStringLiteral("help:start"));
  QVERIFY(buttons >= 3);
  // Each click and the link must open exactly one URL.
  QCOMPARE(opened.size(), buttons + 1);
  for (const QUrl& url : std::as_const(opened)) {
    QVERIFY(url.isLocalFile());
    // The URL's fragment must name an id that exists on the shipped page.
    QVERIFY2(sections.contains(url.fragment()), qPrintable(url.toString()));
  }
  // No prompt may appear, for example an error about help failing to open.
  QCOMPARE(prompter.shown().size(), 0);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
