// Tuning the scanner (QSH) against the virtual scanner: a good frequency and modulation
// tune it, on both command sets; a modulation or frequency from elsewhere is refused with
// the reason and nothing is sent; without a scanner nothing happens.

#include "app/vantorcore.h"
#include "linkfixture.h"
#include "monitor/tuner.h"

#include <QtTest>

using namespace linktest;
using namespace std::chrono_literals;

class TestTuner : public QObject {
  Q_OBJECT
private slots:
  void tune_data();
  void tune();
  void notConnected();
};

// Rows cover both command sets. The allowed modulations differ by model: the hand-held rows list
// six, the small hand-held only four, so WFM is refused there.
void TestTuner::tune_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("frequency");
  QTest::addColumn<QString>("modulation");
  QTest::addColumn<int>("step");
  QTest::addColumn<QString>("error"); // empty: tuned
  QTest::newRow("base, AUTO step") << "BCD996T"
                                   << "01545000"
                                   << "FM" << 0 << "";
  QTest::newRow("hand-held, 12.5 kHz") << "BCD396T"
                                       << "04600250"
                                       << "NFM" << 1250 << "";
  // A modulation holding a comma is refused, and the message quotes it in full.
  QTest::newRow("modulation from a foreign log")
      << "BCD396T"
      << "01545000"
      << "FM,EPG" << 0
      << "The scanner cannot be tuned to this: modulation is not one of AUTO, AM, FM, NFM, WFM, "
         "FMB: \"FM,EPG\".";
  QTest::newRow("wide FM on a small hand-held")
      << "BC246T"
      << "01545000"
      << "WFM" << 0
      << "The scanner cannot be tuned to this: modulation is not one of AUTO, AM, FM, NFM: "
         "\"WFM\".";
  // A four-digit talkgroup number is not accepted as a frequency.
  QTest::newRow("a talkgroup") << "BCD996T"
                               << "1234"
                               << "FM" << 0
                               << "The scanner cannot be tuned to this: frequency is not a "
                                  "frequency: \"1234\".";
}

void TestTuner::tune() {
  QFETCH(QString, model);
  QFETCH(QString, frequency);
  QFETCH(QString, modulation);
  QFETCH(int, step);
  QFETCH(QString, error);
  // Each row starts a simulator of its model and waits for the connection and an idle queue. It
  // then records messagesOut so that a refused tune can be shown to have sent nothing.
  PtyScanner sim({}, model);
  Core c;
  c.useSerial(sim.device());
  QVERIFY(c.core.link().connectScanner());
  QVERIFY(waitUntil([&] { return c.core.link().radioConnected(); }, 20s) && c.waitIdle());
  const int sent = c.core.link().counters().messagesOut;
  Tuner tuner(c.core.link(), c.core.model(), c.core.debugLog());
  QString why;
  const bool tuned = tuner.tune(frequency, modulation, step, 0, &why);
  QCOMPARE(why, error);
  QCOMPARE(tuned, error.isEmpty());
  QVERIFY(c.waitIdle());
  if (!tuned) {
    QCOMPARE(c.core.link().counters().messagesOut, sent);
    return;
  }
  // The scanner answered OK and now receives that frequency.
  QCOMPARE(c.lines.last(), QByteArray("QSH,OK"));
  // The GLG read-back is skipped for models whose simulator profile is small.
  if (!sim.scanner.profile().small())
    QVERIFY(sim.scanner.handle("GLG").startsWith("GLG," + frequency.toLatin1()));
}

void TestTuner::notConnected() {
  // Without useSerial and connectScanner there is no link, so tune refuses and gives the reason.
  Core c;
  Tuner tuner(c.core.link(), c.core.model(), c.core.debugLog());
  QString why;
  QVERIFY(!tuner.tune("01545000", "FM", 0, 0, &why));
  QCOMPARE(why, QString("No scanner is connected."));
}

QTEST_MAIN(TestTuner)
#include "tst_tuner.moc"
