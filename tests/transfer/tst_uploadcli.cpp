// vantor-cli upload against the virtual scanner: the file's systems (all, or those named)
// reach the scanner once confirmed; an unconfirmed upload, a wrong name and a scanner
// whose memory runs out fail with their reason and a non-zero exit.

#include "clirun.h"
#include "files/nativefile.h"
#include "linkfixture.h"
#include "simmemory.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace linktest;

namespace {

// Every run goes through this helper, so each row hands runCli the same variable name
// VANTOR_RELAY_PASSWORD.
CliRun cli(const QStringList& args) {
  return runCli(args, QStringLiteral("VANTOR_RELAY_PASSWORD"));
}

// A file of two conventional systems with a group of three channels each.
QString writeProgramming(const QTemporaryDir& dir) {
  // The programming is built in a separate Core and written to a file, so the CLI process reads it
  // from disk and shares no state with the test. Two systems of three channels each make six
  // channels in all.
  Core c;
  ProgrammingStore& store = c.core.store();
  for (const char* name : {"Fire", "Police"}) {
    const int sp = store.addSystem("CNV", name);
    // addSystem returns a position in store.systems. addGroup and addChannel take the record's
    // Index, not that position.
    const qint32 system = store.systems[sp].Index;
    const qint32 group = store.groups[store.addGroup(system, "C", "Dispatch")].Index;
    for (int i = 0; i < 3; ++i)
      store.addChannel(system, group);
  }
  const QString path = dir.filePath("upload.vtr");
  // qFatal ends the whole run, since no row can proceed without the file.
  if (!c.core.nativeFile().writeVtr(path, BasicHandheld))
    qFatal("cannot write the programming file");
  return path;
}

// Names come in the order memory's walk visits the systems, so the comparison in uploads also
// checks that Fire precedes Police.
QStringList systemNames(const vsim::Memory& m) {
  QStringList names;
  for (int i : m.walk(m.systems()))
    names << m.find(i)->value("name");
  return names;
}

} // namespace

class TestUploadCli : public QObject {
  Q_OBJECT
private slots:
  void uploads_data();
  void uploads();
  void failures_data();
  void failures();
};

void TestUploadCli::uploads_data() {
  QTest::addColumn<QStringList>("extra");
  QTest::addColumn<QStringList>("systems");
  // Without --systems both systems are expected; with --systems Police only Police and its three
  // channels.
  QTest::newRow("all systems") << QStringList{} << QStringList{"Fire", "Police"};
  QTest::newRow("named system") << QStringList{"--systems", "Police"} << QStringList{"Police"};
}

void TestUploadCli::uploads() {
  QFETCH(QStringList, extra);
  QFETCH(QStringList, systems);
  // The simulated BCD396T is exposed on a device path that is passed to --serial.
  PtyScanner sim({}, "BCD396T");
  QTemporaryDir dir;
  // --yes confirms the upload, and the row's extra arguments follow it, so --systems is appended
  // last.
  const CliRun r =
      cli(QStringList{"upload", writeProgramming(dir), "--serial", sim.device(), "--yes"} + extra);
  QVERIFY2(r.exitCode == 0, qPrintable(r.err));
  QCOMPARE(systemNames(sim.scanner.memory()), systems);
  // Each system carries three channels, e.g. 3 × 2 = 6 for all systems and 3 for Police alone.
  QCOMPARE(sim.scanner.memory().count(vsim::Kind::Channel), 3 * systems.size());
  // After the upload the scanner must no longer be in programming mode.
  QVERIFY(!sim.scanner.programming());
  // Progress and the summary go to stderr, e.g. "wrote 2 systems to the scanner" for the
  // all-systems row.
  QVERIFY2(r.err.contains("Writing to scanner (Channel"), qPrintable(r.err));
  QVERIFY2(r.err.contains(QString("wrote %1 systems to the scanner").arg(systems.size())),
           qPrintable(r.err));
}

void TestUploadCli::failures_data() {
  QTest::addColumn<QStringList>("extra");
  QTest::addColumn<int>("capacity");
  QTest::addColumn<QString>("reason");
  // Capacity 0 means the row leaves the memory's capacity untouched; only the memory-full row
  // shrinks it.
  QTest::newRow("not confirmed") << QStringList{} << 0
                                 << "the upload was not confirmed (--yes confirms it)";
  QTest::newRow("unknown system") << QStringList{"--yes", "--systems", "Ambulance"} << 0
                                  << "the file has no system named Ambulance";
  // A capacity of 6 lets the upload start, then stop once a channel no longer fits.
  QTest::newRow("memory full") << QStringList{"--yes"} << 6
                               << "The upload stopped: the scanner has no room for channel";
}

void TestUploadCli::failures() {
  QFETCH(QStringList, extra);
  QFETCH(int, capacity);
  QFETCH(QString, reason);
  PtyScanner sim({}, "BCD396T");
  // Only a positive capacity is applied.
  if (capacity > 0)
    sim.scanner.memory().setCapacity(capacity);
  QTemporaryDir dir;
  const CliRun r =
      cli(QStringList{"upload", writeProgramming(dir), "--serial", sim.device()} + extra);
  QVERIFY(r.exitCode != 0);
  // Every failure reason is printed with the "vantor-cli: " prefix.
  QVERIFY2(r.err.contains("vantor-cli: " + reason), qPrintable(r.err));
  // Only rows that fail before writing check for empty memory; the memory-full row may have
  // written records before it stopped.
  if (capacity == 0)
    QCOMPARE(sim.scanner.memory().used(), 0);
  // A failed upload must still leave the scanner out of programming mode.
  QVERIFY(!sim.scanner.programming());
}

QTEST_MAIN(TestUploadCli)
#include "tst_uploadcli.moc"
