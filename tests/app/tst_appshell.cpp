// The application shell: the start-up order against the virtual scanner, the close with its
// save question and its waits, and the update check against a stub server.

#include "app/ui/helpcontrols.h"
#include "app/ui/tfrmmain.h"
#include "files/nativefile.h"
#include "files/settingsbackend.h"
#include "link/linklease.h"
#include "linkfixture.h"
#include "recording/recorder.h"
#include "sampleprogramming.h"
#include "simfill.h"
#include "whenready.h"

#include <QAction>
#include <QLabel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

// Serves one version file over plain http on this computer and counts the requests.
class VersionServer : public QObject {
public:
  // Port 0 lets the system choose a free port; url() reads back the one it got. A request is
  // counted and answered only when a read contains the blank line that ends the headers. The reply
  // carries a Content-Length and closes the connection.
  explicit VersionServer(QByteArray body) : body_(std::move(body)) {
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
      QTcpSocket* s = server_.nextPendingConnection();
      // Using the socket as the context ties the connection to that socket's life.
      connect(s, &QTcpSocket::readyRead, s, [this, s] {
        if (!s->readAll().contains("\r\n\r\n"))
          return;
        ++requests;
        s->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                 QByteArray::number(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_);
        s->disconnectFromHost();
      });
    });
  }
  QString url() const {
    return QStringLiteral("http://127.0.0.1:%1/version.txt").arg(server_.serverPort());
  }
  // Public, so that tests can check how many requests the server answered.
  int requests = 0;

private:
  QTcpServer server_;
  QByteArray body_;
};

// Keeps a setting where the next start finds it.
void keep(VantorCore& core, const QString& key, const QVariant& value) {
  // storeSetting writes the value through to the stored settings. A QVERIFY failure here returns
  // only from keep: the test is marked failed, but the caller goes on running.
  core.settings().setValue(key, value);
  QVERIFY(core.storeSetting(key));
}

} // namespace

class TestAppShell : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  // Qt Test calls init before each test function. Every key is removed and synced, so no test sees
  // settings written by another.
  void init() {
    // Every test starts from settings of its own.
    QSettingsBackend backend;
    for (const QString& k : backend.keys())
      backend.remove(k);
    backend.sync();
  }
  void startUpReadsTheFileBeforeTheScannerHearsAnything();
  void declinedOverwriteKeepsTheWindowOpen();
  void closingDuringADownloadStopsItFirst();
  void updateCheckFromTheMenu_data();
  void updateCheckFromTheMenu();
  void updateCheckEverySixteenthStart_data();
  void updateCheckEverySixteenthStart();
  void noAudioSaysSo();
};

// One core writes a two-system file and is destroyed in its own scope before the window exists.
// Automatic serial connect to the pseudo-terminal is kept before startUp, so the start finds it.
// The test then checks that the log already showed the file being opened before the first line
// went out, and that the open did not fail.
void TestAppShell::startUpReadsTheFileBeforeTheScannerHearsAnything() {
  QTemporaryDir dir;
  const QString file = dir.filePath(QStringLiteral("mine.vtr"));
  {
    ScriptedPrompter prompter;
    VantorCore writer(&prompter);
    writer.model().selectCommandSet(QStringLiteral("BCD996T"));
    fillSampleProgramming(writer.store(), 2);
    QVERIFY(writer.nativeFile().writeVtr(file, 2));
  }
  PtyScanner scanner;
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().debugLog().setEnabled(true);
  // The pseudo-terminal is this computer's serial port for the run.
  w.core().setSerialPortLister([&] { return QStringList{scanner.device()}; });
  keep(w.core(), QStringLiteral("ConnectMethod"), 0);
  keep(w.core(), QStringLiteral("SerialPort"), scanner.device());
  keep(w.core(), QStringLiteral("SerialBaud"), QStringLiteral("115200"));
  keep(w.core(), QStringLiteral("AutoSerialConnect"), true);
  // What the log held when the scanner heard its first command.
  int logged = -1;
  scanner.session.setTracer([&](const QByteArray& direction, const QByteArray&) {
    if (direction == ">>" && logged < 0)
      logged = int(w.core().debugLog().lines().size());
  });
  w.show();
  w.startUp(file);
  QVERIFY(waitUntil([&] { return w.core().link().radioConnected(); }, 20s));
  // Start-up must ask no questions.
  QCOMPARE(prompter.texts(), QStringList());
  QVERIFY(logged > 0);
  // before holds only the log lines written before the scanner heard anything.
  const QStringList before = w.core().debugLog().lines().mid(0, logged);
  QVERIFY(!before.filter(QStringLiteral("paramOpen(): Requested open for ") + file).isEmpty());
  QCOMPARE(w.core().store().systems.size(), 2);
  QVERIFY(before.filter(QStringLiteral("paramOpen(): Failed")).isEmpty());
}

// Closing with unsaved programming asks whether to save and then for a file name. Answering No to
// overwriting keeps the window open and leaves the old file and the store untouched. The scripted
// answers are used up in the order the prompts appear.
void TestAppShell::declinedOverwriteKeepsTheWindowOpen() {
  QTemporaryDir dir;
  const QString existing = dir.filePath(QStringLiteral("old.vtr"));
  QFile old(existing);
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("the old file");
  old.close();
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  fillSampleProgramming(w.core().store(), 1);
  w.show();
  // Save? Yes; the file: the existing one; overwrite? No.
  prompter.answer(Prompter::Button::Yes);
  prompter.answerText(existing);
  prompter.answer(Prompter::Button::No);
  QVERIFY(!w.close());
  QVERIFY(w.isVisible());
  QCOMPARE(prompter.texts(),
           (QStringList{"Do you want to save programming information before quitting?",
                        "Save programming", "File already exists. Overwrite?"}));
  QVERIFY(old.open(QIODevice::ReadOnly));
  QCOMPARE(old.readAll(), QByteArray("the old file"));
  QCOMPARE(w.core().store().systems.size(), 2);
  // Cancel keeps it open too; No closes without saving.
  prompter.answer(Prompter::Button::Cancel);
  QVERIFY(!w.close());
  prompter.answer(Prompter::Button::No);
  QVERIFY(w.close());
}

// The virtual scanner is filled and slowed to 9600 baud, so the close lands while channels are
// still arriving. The first whenReady accepts whatever modal dialog the download opens. The second
// answers Yes to stopping and No to saving, then calls close, which is refused while the download
// runs.
void TestAppShell::closingDuringADownloadStopsItFirst() {
  PtyScanner scanner;
  vsim::FillCounts counts;
  QVERIFY(vsim::parseFillCounts(QStringLiteral("conventional=4,groups=6,channels=60"), &counts));
  QVERIFY(vsim::fill(scanner.scanner, counts) > 0);
  scanner.session.setPacing(9600, 2);
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  useSerialPort(w.core(), scanner.device(), 9600);
  w.show();
  ScannerLink& link = w.core().link();
  QVERIFY(link.connectScanner());
  QVERIFY(waitUntil([&] { return link.radioConnected() && !link.lease().isHeld(); }, 60s));
  bool closedWhileRunning = false;
  // Take every system, then close while the records come in: Yes to stop, No to saving.
  whenReady([] { return QApplication::activeModalWidget() != nullptr; },
            [] { QMetaObject::invokeMethod(QApplication::activeModalWidget(), "accept"); });
  whenReady([&] { return link.transferActive() && w.core().store().channels.size() > 10; },
            [&] {
              prompter.answer(Prompter::Button::Yes);
              prompter.answer(Prompter::Button::No);
              closedWhileRunning = !w.close();
            });
  w.btnBarDownload->trigger();
  // This is already true when trigger returns, so the close ran during the download that trigger
  // started.
  QVERIFY(closedWhileRunning);
  QVERIFY(waitUntil([&] { return !w.isVisible(); }, 30s));
  QVERIFY(prompter.texts().value(0).endsWith(
      QStringLiteral("is still running. Stop it and close Vantor?")));
  // The scanner link ends up closed as the window goes.
  QVERIFY(!link.isOpen());
}

// A newer version with an https page asks a question, and Yes opens that page. A page that is not
// https is not offered. An older version reports up to date, and a body with no version reports
// the failure.
void TestAppShell::updateCheckFromTheMenu_data() {
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("told");
  QTest::addColumn<QString>("opened");
  QTest::newRow("newer, with its page")
      << QByteArray("99.1.0\nhttps://vantor.orvane.org/download\n")
      << "A new version of Vantor is available! The new version is 99.1.0. Would you like to "
         "open the download page?"
      << "https://vantor.orvane.org/download";
  QTest::newRow("newer, a page that is not https")
      << QByteArray("99.1.0\nfile:///usr/bin/sh\n")
      << "A new version of Vantor is available! The new version is 99.1.0."
      << "";
  QTest::newRow("up to date") << QByteArray("0.0.1\n") << "Vantor is currently up to date."
                              << "";
  QTest::newRow("no version") << QByteArray("<html>oops</html>")
                              << "The update check failed: The version file names no version."
                              << "";
}

void TestAppShell::updateCheckFromTheMenu() {
  QFETCH(QByteArray, file);
  QFETCH(QString, told);
  QFETCH(QString, opened);
  VersionServer server(file);
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().settings().setValue(QStringLiteral("UpdateUrl"), server.url());
  QStringList browser;
  // Replaced so that no real browser opens; each requested address is collected instead.
  w.helpControls->openUrl = [&](const QUrl& url) {
    browser << url.toString();
    return true;
  };
  // A Yes is queued for every row. Rows whose message asks nothing leave it unused.
  prompter.answer(Prompter::Button::Yes);
  w.helpControls->mnuHelpUpdate->trigger();
  // The check runs in the background, so the test waits for its first message.
  QVERIFY(waitUntil([&] { return !prompter.texts().isEmpty(); }, 10s));
  QCOMPARE(prompter.texts(), QStringList{told});
  QCOMPARE(browser, opened.isEmpty() ? QStringList() : QStringList{opened});
  QCOMPARE(server.requests, 1);
}

void TestAppShell::updateCheckEverySixteenthStart_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<int>("requests");
  QTest::addColumn<int>("after");
  // A stored count of 15 leads to a check and leaves 1 stored. A stored count of 3 leads to no
  // check and leaves 4.
  QTest::newRow("fifteenth start: the check") << 15 << 1 << 1;
  QTest::newRow("third start: none") << 3 << 0 << 4;
}

void TestAppShell::updateCheckEverySixteenthStart() {
  QFETCH(int, count);
  QFETCH(int, requests);
  QFETCH(int, after);
  // 99.0.0 is newer, so when a check runs it has one message to show.
  VersionServer server("99.0.0\n");
  {
    QSettingsBackend backend;
    backend.setValue(QStringLiteral("StartCount"), count);
    backend.setValue(QStringLiteral("UpdateUrl"), server.url());
    backend.sync();
  }
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.startUp(QString());
  // The result is ignored. In the row with no check, this waits the full three seconds before the
  // counts are compared.
  waitUntil([&] { return server.requests > 0 && !prompter.texts().isEmpty(); }, 3s);
  QCOMPARE(server.requests, requests);
  QCOMPARE(QSettingsBackend().value(QStringLiteral("StartCount")).toInt(), after);
  // The automatic check tells only of a newer version.
  QCOMPARE(prompter.texts().size(), requests);
}

void TestAppShell::noAudioSaysSo() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  w.core().recorder().setAudioAvailable(false);
  QStringList shown;
  for (QLabel* l : w.findChildren<QLabel*>())
    shown << l->text();
  // The label is looked for without showing the window, so the text is set when the window is
  // built.
  QVERIFY(shown.contains(QStringLiteral("Record Status: Audio functionality disabled")));
}

// Widgets are used here, so this needs the full application object rather than the GUI-less one.
QTEST_MAIN(TestAppShell)
#include "tst_appshell.moc"
