// vantor-cli download against the virtual scanner: the saved file holds the scanner's
// systems (all, or the named ones), and a wrong name or an empty scanner fails with its
// reason.

#include "clirun.h"
#include "files/nativefile.h"
#include "linkfixture.h"
#include "simfill.h"
#include "simmemory.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace linktest;

namespace {

// Every run goes through runCli with the same second argument, so both tests start the tool the
// same way.
CliRun cli(const QStringList& args) {
  return runCli(args, QStringLiteral("VANTOR_RELAY_PASSWORD"));
}

// The system names of a saved file.
QStringList systemsIn(const QString& path) {
  Core c;
  std::optional<VtrDocument> doc = c.core.nativeFile().loadDocument(path);
  if (!doc)
    return {"(unreadable)"};
  c.core.model().commandSet = NativeFile::documentCommandSet(*doc, c.core.model().commandSet);
  if (!c.core.nativeFile().readDocument(std::move(*doc)))
    return {"(unreadable)"};
  QStringList names;
  for (const TVTSystem& s : c.core.store().systems)
    names << s.Name;
  return names;
}

// Walks memory slots 1 to capacity inclusive, in slot order, and keeps only System records. A
// non-empty filter is matched against each record's "name" value. An empty filter keeps every
// system.
QStringList systemsIn(const vsim::Memory& memory, const QStringList& indexes = {}) {
  QStringList names;
  for (int i = 1; i <= memory.capacity(); ++i) {
    const vsim::Record* r = memory.find(i);
    if (r && r->kind == vsim::Kind::System &&
        (indexes.isEmpty() || indexes.contains(r->value("name"))))
      names << r->value("name");
  }
  return names;
}

} // namespace

class TestDownloadCli : public QObject {
  Q_OBJECT
private slots:
  void downloads_data();
  void downloads();
  void failures_data();
  void failures();
};

void TestDownloadCli::downloads_data() {
  QTest::addColumn<bool>("some");
  QTest::newRow("all systems") << false;
  QTest::newRow("named system") << true;
}

void TestDownloadCli::downloads() {
  QFETCH(bool, some);
  PtyScanner sim({}, "BCD996T");
  // The fill must store at least one record, or every later check would be against an empty
  // scanner.
  QVERIFY(vsim::fill(sim.scanner, {}) > 0);
  QTemporaryDir dir;
  const QString out = dir.filePath("scanner.vtr");
  QStringList all = systemsIn(sim.scanner.memory());
  // At least two systems are needed so that the named case picks a strict subset and really tests
  // the filtering.
  QVERIFY(all.size() > 1);
  QStringList args{"download", out, "--serial", sim.device()};
  QStringList wanted = all;
  if (some) {
    // The last system in slot order is the one requested, and the only one the saved file may
    // hold.
    wanted = QStringList{all.last()};
    args << "--systems" << all.last();
  }
  const CliRun r = cli(args);
  QVERIFY2(r.exitCode == 0, qPrintable(r.err));
  QVERIFY(r.err.contains("Fetching programming from scanner..."));
  QCOMPARE(systemsIn(out), wanted);
  // Progress counts the fetched systems, each once.
  QStringList expected;
  // With three wanted systems this gives "system 1 of 3", "system 2 of 3" and "system 3 of 3". The
  // anchored filter ignores every other stderr line, and any repeated or missing progress line
  // breaks the comparison.
  for (int n = 1; n <= wanted.size(); ++n)
    expected << QString("system %1 of %2").arg(n).arg(wanted.size());
  QCOMPARE(r.err.split('\n').filter(QRegularExpression("^system \\d+ of \\d+$")), expected);
  // After the download, the scanner must be out of programming mode.
  QVERIFY(!sim.scanner.programming());
}

void TestDownloadCli::failures_data() {
  QTest::addColumn<bool>("empty");
  QTest::addColumn<QString>("systems");
  QTest::addColumn<QString>("message");
  QTest::newRow("empty scanner") << true << QString()
                                 << "Your scanner contains no programming information!";
  QTest::newRow("unknown system") << false << "Nowhere"
                                  << "the scanner has no system named Nowhere";
}

void TestDownloadCli::failures() {
  QFETCH(bool, empty);
  QFETCH(QString, systems);
  QFETCH(QString, message);
  PtyScanner sim({}, "BCD996T");
  // In the empty case the scanner is not filled, so it holds no records at all.
  if (!empty)
    QVERIFY(vsim::fill(sim.scanner, {}) > 0);
  QTemporaryDir dir;
  const QString out = dir.filePath("scanner.vtr");
  QStringList args{"download", out, "--serial", sim.device()};
  if (!systems.isEmpty())
    args << "--systems" << systems;
  const CliRun r = cli(args);
  // A failure exits with 1, the message carries the "vantor-cli: " prefix, no file is left at the
  // output path, and the scanner has left programming mode.
  QCOMPARE(r.exitCode, 1);
  QVERIFY2(r.err.contains("vantor-cli: " + message), qPrintable(r.err));
  QVERIFY(!QFile::exists(out));
  QVERIFY(!sim.scanner.programming());
}

QTEST_GUILESS_MAIN(TestDownloadCli)
#include "tst_downloadcli.moc"
