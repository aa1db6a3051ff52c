// A round trip inside the simulator: fill one scanner, read every chain with get commands
// as a download does, write the same programming into a fresh scanner with the create
// and set commands as an upload does, and compare the two memories record by record.

#include "simfill.h"
#include "simhelpers.h"
#include "simlayouts.h"

#include <QtTest>

using namespace simtest;
using vsim::Scanner;

namespace {

// The set command for a record from the values of its get reply.
QString setFrom(const Scanner& s, const QString& code, int index,
                const QHash<QString, QString>& values) {
  // Builds the set command from the target's profile, so field order and count follow the layout
  // of the scanner being written.
  return vsim::setCommand(s.profile(), code, index, values);
}

// The second reply field is the index the scanner gave the new record. A failed creation gives a
// value below 1, for example -1 from "CSY,-1"; it is still returned, so the following set fails
// and counts as a failure.
int created(const QString& reply) {
  const int n = reply.section(',', 1).toInt();
  if (n < 1)
    qWarning("creation failed: %s", qPrintable(reply));
  return n;
}

// Reads every record from `from` with get commands and rebuilds it in `to`; the test expects
// `failures` to stay 0.
struct Uploader {
  Scanner& from;
  Scanner& to;
  int writes = 0;
  int failures = 0;

  QHash<QString, QString> get(const QString& code, int index) {
    // named maps the reply onto field names, including link fields such as @fwd, @head and @ghead
    // that the walks follow.
    return named(from, code, ask(from, QString("%1,%2").arg(code).arg(index)));
  }
  void put(const QString& command) {
    ++writes;
    const QString reply = ask(to, command);
    // Any reply but one ending in ",OK" counts as a failed write.
    if (!reply.endsWith(",OK")) {
      ++failures;
      qWarning("%s -> %s", qPrintable(command), qPrintable(reply));
    }
  }
  // Walks a chain of the source by forward index.
  template <class F> void walk(const QString& code, int head, F each) {
    // A head of -1 marks an empty chain, so the loop never runs. The loop stops only at a negative
    // forward index.
    for (int i = head; i >= 0;) {
      const auto f = get(code, i);
      each(i, f);
      i = f.value("@fwd").toInt();
    }
  }
  void contents(const QString& sysType, const QHash<QString, QString>& group, int newGroup) {
    const bool talkgroups = group.value("type") != "C";
    // Talkgroup groups hold TIN records. Channel groups hold TFQ records in a trunked system and
    // CIN records in a conventional one.
    const QString code = talkgroups ? "TIN" : sysType != "CNV" ? "TFQ" : "CIN";
    walk(code, group.value("@head").toInt(), [&](int, const QHash<QString, QString>& f) {
      const int n =
          created(ask(to, QString("%1,%2").arg(talkgroups ? "ACT" : "ACC").arg(newGroup)));
      put(setFrom(to, code, n, f));
    });
  }
  void run() {
    ask(from, "PRG");
    ask(to, "PRG");
    const bool advanced = from.profile().advanced();
    // SIH gives the index of the first system, the head of the system chain.
    const int head = ask(from, "SIH").section(',', 1).toInt();
    walk("SIN", head, [&](int index, const QHash<QString, QString>& sys) {
      const QString type = sys.value("type");
      const bool trunked = type != "CNV";
      // The new system has the same type as the source's.
      const int n = created(ask(to, "CSY," + type));
      put(setFrom(to, "SIN", n, sys));
      // Copies the quick-group lockout string: everything after "QGL," in the source's reply.
      put(QString("QGL,%1,%2").arg(n).arg(ask(from, QString("QGL,%1").arg(index)).section(',', 1)));
      QHash<QString, QString> trunk;
      if (trunked) {
        trunk = get("TRN", index);
        put(setFrom(to, "TRN", n, trunk));
      }
      // The list the scanner made by itself with a trunked system is used for the first
      // record of that kind instead of creating another.
      int autoFirst = named(to, "SIN", ask(to, QString("SIN,%1").arg(n))).value("@head").toInt();
      // The first call hands out the automatic list and clears autoFirst; every later call creates
      // a new list.
      auto reuseOr = [&](const QString& create) {
        if (autoFirst >= 0) {
          const int reused = autoFirst;
          autoFirst = -1;
          return reused;
        }
        return created(ask(to, create));
      };
      // On advanced models a trunked system keeps sites, each with its bandplan and trunk
      // frequencies, and its groups hang off the trunk record's @ghead. Everything else keeps its
      // groups on the system's own chain.
      if (advanced && trunked) {
        walk("SIF", sys.value("@head").toInt(), [&](int site, const QHash<QString, QString>& f) {
          // LTR sites are created without a site type.
          const QString siteType = f.value("type") == "LTR" ? QString() : f.value("type");
          const int ns = reuseOr(QString("AST,%1,%2").arg(n).arg(siteType));
          put(setFrom(to, "SIF", ns, f));
          put(setFrom(to, "MBP", ns, get("MBP", site)));
          walk("TFQ", f.value("@head").toInt(), [&](int, const QHash<QString, QString>& tf) {
            put(setFrom(to, "TFQ", created(ask(to, QString("ACC,%1").arg(ns))), tf));
          });
        });
        walk("GIN", trunk.value("@ghead").toInt(), [&](int, const QHash<QString, QString>& g) {
          const int ng =
              created(ask(to, QString("%1,%2").arg(g.value("type") == "C" ? "AGC" : "AGT").arg(n)));
          put(setFrom(to, "GIN", ng, g));
          contents(type, g, ng);
        });
      } else {
        walk("GIN", sys.value("@head").toInt(), [&](int, const QHash<QString, QString>& g) {
          const bool channels = g.value("type") == "C";
          // Only a channel group in a trunked system can take the automatic list; every other
          // group is created.
          const int ng =
              channels && trunked
                  ? reuseOr(QString("AGC,%1").arg(n))
                  : created(ask(to, QString("%1,%2").arg(channels ? "AGC" : "AGT").arg(n)));
          put(setFrom(to, "GIN", ng, g));
          contents(type, g, ng);
        });
        // The hand-helds' talkgroup groups hang off the trunk record.
        if (trunked)
          walk("GIN", trunk.value("@ghead").toInt(), [&](int, const QHash<QString, QString>& g) {
            const int ng = created(ask(to, QString("AGT,%1").arg(n)));
            put(setFrom(to, "GIN", ng, g));
            contents(type, g, ng);
          });
      }
    });
    // Leaves programming mode on both scanners.
    ask(from, "EPG");
    ask(to, "EPG");
  }
};

} // namespace

class TestSimRoundTrip : public QObject {
  Q_OBJECT
private slots:
  void roundTrip_data();
  void roundTrip();
  void fillStopsWhenMemoryIsFull();
  void largeFillsStayInBand();
};

void TestSimRoundTrip::roundTrip_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<QString>("fill");
  for (const char* m :
       {"BCD996T", "UBC800XLT", "BCD396T", "BR330T", "BC246T", "SC230", "BC3500XLT"})
    QTest::newRow(m) << QString(m)
                     << "conventional=3,trunked=2,groups=3,channels=6,sites=2,frequencies=3";
  // An empty fill string means the demo memory is loaded instead.
  QTest::newRow("demo") << "BCD996T"
                        << "";
}

void TestSimRoundTrip::roundTrip() {
  QFETCH(QString, model);
  QFETCH(QString, fill);
  Scanner source(profile(model));
  if (fill.isEmpty()) {
    vsim::loadDemo(source);
  } else {
    vsim::FillCounts counts;
    QVERIFY(vsim::parseFillCounts(fill, &counts));
    QVERIFY(vsim::fill(source, counts) > 0);
  }
  // Values a fill leaves at their defaults should change too, so the writes carry them.
  ask(source, "PRG");
  const int first = ask(source, "SIH").section(',', 1).toInt();
  const auto sys = named(source, "SIN", ask(source, QString("SIN,%1").arg(first)));
  // Field values a fill leaves at their defaults are changed, so an upload that skipped them would
  // show up in the comparison.
  QHash<QString, QString> changed{{"lout", "1"}, {"hold", "7"}, {"dly", "5"}};
  QStringList set{"SIN", QString::number(first)};
  for (const QString& name : vsim::memoryLayout("SIN", source.profile()).set)
    set << changed.value(name);
  QCOMPARE(ask(source, set.join(',')), QString("SIN,OK"));
  QCOMPARE(ask(source, QString("QGL,%1,0120120120").arg(first)), QString("QGL,OK"));
  ask(source, "EPG");

  QString chainError;
  // dump walks the chains and reports a broken link through chainError.
  const QStringList before = dump(source, &chainError);
  QVERIFY2(chainError.isEmpty(), qPrintable(chainError));
  QVERIFY(before.size() > 10);

  Scanner target(profile(model));
  Uploader up{source, target};
  up.run();
  QCOMPARE(up.failures, 0);
  const QStringList after = dump(target, &chainError);
  QVERIFY2(chainError.isEmpty(), qPrintable(chainError));
  // Same number of lines and equal lines in the same order: the rebuilt memory matches record by
  // record.
  QCOMPARE(after.size(), before.size());
  for (qsizetype i = 0; i < before.size(); ++i)
    QCOMPARE(after[i], before[i]);
  // Equal memory use shows that the upload left no extra or orphaned records.
  QCOMPARE(target.memory().used(), source.memory().used());
}

void TestSimRoundTrip::fillStopsWhenMemoryIsFull() {
  vsim::Profile p = profile("BCD396T");
  // Capacity cut to 500 records so that the fill runs out of room.
  p.capacity = 500;
  Scanner s(p);
  vsim::FillCounts counts;
  QVERIFY(vsim::parseFillCounts("conventional=10,trunked=0,groups=10,channels=100", &counts));
  // fill returns the number of records it made, and that number stops at the capacity.
  QCOMPARE(vsim::fill(s, counts), 500);
  ask(s, "PRG");
  // With memory full, creating a system gives -1.
  QCOMPARE(ask(s, "CSY,CNV"), QString("CSY,-1"));
  // The MEM reply's first field reads 100 when memory is full.
  QCOMPARE(ask(s, "MEM").section(',', 1, 1), QString("100"));
  QString chainError;
  const QStringList lines = dump(s, &chainError);
  QVERIFY2(chainError.isEmpty(), qPrintable(chainError));
  // Every record shows up exactly once in the walk (quick-group lockout lines aside).
  QCOMPARE(lines.size() - lines.filter(QRegularExpression("^QGL,")).size(), 500);
  // "systems" is not a count parseFillCounts knows, and negative counts are refused.
  QVERIFY(!vsim::parseFillCounts("systems=3", &counts));
  QVERIFY(!vsim::parseFillCounts("groups=-1", &counts));
}

// However many systems a fill makes, every channel and trunk frequency holds a frequency the
// scanner takes (and so one an upload can write back).
void TestSimRoundTrip::largeFillsStayInBand() {
  vsim::Profile p = profile("BCD396T");
  p.capacity = 5000;
  Scanner s(p);
  vsim::FillCounts counts;
  // 450 conventional and 420 trunked systems, each with one channel or one trunk frequency: at
  // least 870 frequencies to check.
  QVERIFY(vsim::parseFillCounts("conventional=450,trunked=420,groups=1,channels=1,frequencies=1",
                                &counts));
  QVERIFY(vsim::fill(s, counts) > 0);
  int checked = 0;
  for (int i = 1; i <= p.capacity; ++i) {
    // find returns null for a free index; those indexes are skipped.
    const vsim::Record* r = s.memory().find(i);
    if (!r || (r->kind != vsim::Kind::Channel && r->kind != vsim::Kind::TrunkFrequency))
      continue;
    ++checked;
    // Each frequency is checked against the rules of the CIN frequency field.
    QVERIFY2(vsim::validValue("frq", r->value("frq"), p, "CIN"), qPrintable(r->value("frq")));
  }
  QVERIFY(checked >= 870);
}

QTEST_GUILESS_MAIN(TestSimRoundTrip)
#include "tst_simroundtrip.moc"
