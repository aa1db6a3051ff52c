// vantor-cli's link options: probing the virtual scanner over a pseudo-terminal and a relay,
// and the options it refuses.

#include "clirun.h"
#include "linkfixture.h"

#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

namespace {

using Run = CliRun;
// Every run names VANTOR_RELAY_PASSWORD as the variable that carries the password, the same
// variable the tool's own error message tells the user to set, so the relay cases hand it over the
// way a user would.
Run cli(const QStringList& args, const QString& password = {}) {
  return runCli(args, QStringLiteral("VANTOR_RELAY_PASSWORD"), password);
}

} // namespace

class TestLinkCli : public QObject {
  Q_OBJECT
private slots:
  void probeOverSerial();
  void probeOverRelay_data();
  void probeOverRelay();
  void badOptions_data();
  void badOptions();
};

// The probe's output is compared whole, three lines with the firmware taken from the simulated
// profile, so any extra or missing line fails the test.
void TestLinkCli::probeOverSerial() {
  PtyScanner sim({}, "BCD396T");
  const Run r = cli({"probe", "--serial", sim.device(), "--baud", "57600"});
  QCOMPARE(r.exitCode, 0);
  QCOMPARE(r.out, QString("model: BCD396T\nfirmware: %1\ncommand set: Basic (Handheld)\n")
                      .arg(sim.scanner.profile().firmware));
  // The connect sequence ran to its end: the scanner is not left in programming mode.
  QVERIFY(!sim.scanner.programming());
}

void TestLinkCli::probeOverRelay_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<int>("exitCode");
  QTest::addColumn<QString>("err");
  // The relay only accepts "pw-1". A refused log-in is expected to print the server's own "bad
  // auth" line on stderr before the tool's message, while an empty password is expected to stop
  // before any server text appears.
  QTest::newRow("accepted") << "pw-1" << 0 << "";
  QTest::newRow("refused") << "wrong" << 1
                           << "bad auth\nvantor-cli: the relay server refused the log-in\n";
  QTest::newRow("no password") << "" << 1
                               << "vantor-cli: the relay server needs a password (set "
                                  "VANTOR_RELAY_PASSWORD)\n";
}

void TestLinkCli::probeOverRelay() {
  QFETCH(QString, password);
  QFETCH(int, exitCode);
  QFETCH(QString, err);
  vsim::RelayOptions options;
  options.user = "bob";
  options.password = "pw-1";
  RelayScanner sim(options);
  const Run r =
      cli({"probe", "--relay", QString("127.0.0.1:%1").arg(sim.server.port()), "--user", "bob"},
          password);
  QCOMPARE(r.exitCode, exitCode);
  // Only a successful probe has its output checked. The firmware in the middle is not compared,
  // and the relay scanner, built without a model, is expected to report a BCD996T with the
  // Advanced (Base) command set.
  if (exitCode == 0)
    QVERIFY2(r.out.startsWith("model: BCD996T\nfirmware: ") &&
                 r.out.endsWith("\ncommand set: Advanced (Base)\n"),
             qPrintable(r.out));
  else
    QCOMPARE(r.err, err);
}

void TestLinkCli::badOptions_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QString>("err");
  QTest::newRow("no link") << QStringList{"probe"}
                           << "name the scanner's link: --serial DEVICE or --relay HOST:PORT";
  QTest::newRow("both") << QStringList{"probe", "--serial", "/dev/x", "--relay", "h:1"}
                        << "choose --serial or --relay, not both";
  QTest::newRow("odd baud") << QStringList{"probe", "--serial", "/dev/x", "--baud", "300"}
                            << "--baud takes one of 4800, 9600, 19200, 57600, 115200";
  QTest::newRow("relay without port")
      << QStringList{"probe", "--relay", "host", "--user", "u"} << "--relay takes HOST:PORT";
  QTest::newRow("relay without user")
      << QStringList{"probe", "--relay", "host:1"} << "--relay needs --user NAME";
  QTest::newRow("port that does not open")
      << QStringList{"probe", "--serial", "/nonexistent/ttyVantor"}
      << "Unable to initialise serial port! Make sure no other applications are using the port "
         "and retry.";
}

void TestLinkCli::badOptions() {
  QFETCH(QStringList, args);
  QFETCH(QString, err);
  // A password is always supplied, so no row fails for lack of one. Each error must be exactly one
  // stderr line prefixed "vantor-cli: ", with exit code 1. The last row gets as far as opening the
  // device, so its text is the serial open failure.
  const Run r = cli(args, "pw");
  QCOMPARE(r.exitCode, 1);
  QCOMPARE(r.err, "vantor-cli: " + err + "\n");
}

QTEST_GUILESS_MAIN(TestLinkCli)
#include "tst_linkcli.moc"
