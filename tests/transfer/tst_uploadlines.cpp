// The upload's write lines in each model layout, field for field: quick keys of none as
// ".", the 246 models' trunk record without alert tone, Motorola type 2 fleet maps, forced
// attenuation, bandplans in decimal form, and names that cannot break a line.

#include "model/scannermodel.h"
#include "transfer/uploadlines.h"

#include <QtTest>
#include <functional>

using Make = std::function<CommandLine(const WriteLayout&)>;
// Registering the std::function type lets a QTest column carry each row's builder call.
Q_DECLARE_METATYPE(Make)

namespace {

// Selecting a model's command set is what picks the write layout the line builders follow.
WriteLayout layoutOf(const QString& model) {
  ScannerModel m;
  m.selectCommandSet(model);
  return WriteLayout::of(m);
}

TVTSystem fire() {
  TVTSystem s;
  s.Name = "Fire";
  s.Type = "CNV";
  // QuickKey -1 stands for none and comes out as "." in the fourth field of the expected lines.
  s.QuickKey = -1;
  s.Hold = 2;
  s.Delay = 2;
  s.Modulation = "AUTO";
  s.APCO = "AUTO";
  s.Threshold = 8;
  s.Record = 1;
  return s;
}

TVTChannel dispatch() {
  TVTChannel c;
  c.Name = "Dispatch";
  // The frequency is given in eight-digit stored form; the display-form row shows 155.2350
  // producing the same text.
  c.Frequency = "01552350";
  c.Modulation = "FM";
  c.CTCSSDCS = 67;
  c.Priority = 1;
  c.AlertTone = 3;
  c.AlertToneLevel = 5;
  c.Record = 1;
  c.AudioType = 2;
  return c;
}

TVTTalkgroupID police() {
  TVTTalkgroupID t;
  t.Name = "PD 1";
  t.TGID = "1234";
  t.AlertTone = 2;
  t.AlertToneLevel = 4;
  t.Record = 1;
  return t;
}

TVTTrunk trunk() {
  TVTTrunk t;
  t.IDSearchScan = 1;
  t.MotorolaEnd = 2;
  t.ICall = 1;
  t.AlertTone = 3;
  t.AlertToneLevel = 4;
  // The fleet map 5 appears as written, except for the M82S type, which gets 16.
  t.FleetMap = 5;
  return t;
}

TVTBandplan plan() {
  TVTBandplan p;
  // These come out in decimal form, 851.0125, 0.00625 and 380, with the six unset bandplan fields
  // as 0.
  p.Base1 = 851.0125;
  p.Step1 = 0.00625;
  p.Offset1 = 380;
  return p;
}

} // namespace

class TestUploadLines : public QObject {
  Q_OBJECT
private slots:
  void lines_data();
  void lines();
};

void TestUploadLines::lines_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<Make>("make");
  QTest::addColumn<QString>("line");  // empty when the line fails
  QTest::addColumn<QString>("error"); // what the failure names

  // Builds fire() at index 7. force makes the attenuation field 1 whatever the system holds, e.g.
  // the hand-held line goes from ...,AUTO,0,AUTO,8 to ...,AUTO,1,AUTO,8.
  const auto system = [](bool force) {
    return Make([force](const WriteLayout& l) { return systemLine(fire(), 7, l, force); });
  };
  QTest::newRow("system, base") << "BCD996T" << system(false)
                                << "SIN,7,Fire,.,2,0,2,0,AUTO,8,,,.,1,,,,0,"
                                << "";
  QTest::newRow("system, hand-held")
      << "BCD396T" << system(false) << "SIN,7,Fire,.,2,0,2,0,AUTO,0,AUTO,8"
      << "";
  QTest::newRow("system, hand-held, attenuation forced")
      << "BCD396T" << system(true) << "SIN,7,Fire,.,2,0,2,0,AUTO,1,AUTO,8"
      << "";
  // The small layout orders the fields differently; there attenuation is the seventh field.
  QTest::newRow("system, small") << "BC246T" << system(false) << "SIN,7,Fire,.,2,0,0,2,0,0"
                                 << "";
  QTest::newRow("system, small, attenuation forced")
      << "BC246T" << system(true) << "SIN,7,Fire,.,2,0,1,2,0,0"
      << "";
  // The base layout's trailing fields keep quick key 12, latitude, longitude, range, the GPS flag
  // and the state.
  QTest::newRow("system, base, its position kept") << "BCD996T" << Make([](const WriteLayout& l) {
    TVTSystem s = fire();
    s.QuickKey = 12;
    s.Latitude = "402536N";
    s.Longitude = "0745959W";
    s.Range = "5";
    s.GPS = 1;
    s.State = "PA";
    return systemLine(s, 7, l, false);
  }) << "SIN,7,Fire,12,2,0,2,0,AUTO,8,,,.,1,402536N,0745959W,5,1,PA"
                                                   << "";
  // Commas, CR, LF and the é are dropped and the rest is cut to 16 characters: "FireDSY1 and mor".
  QTest::newRow("name with separators and a line end")
      << "BCD396T" << Make([](const WriteLayout& l) {
           TVTSystem s = fire();
           s.Name = "Fire,\r\nDSY,1\u00e9 and more text";
           return systemLine(s, 7, l, false);
         })
      << "SIN,7,FireDSY1 and mor,.,2,0,2,0,AUTO,0,AUTO,8"
      << "";
  // A lockout of -1 is neither 0 nor 1, so no line is built and the error starts with "lockout".
  QTest::newRow("system lockout that is no flag") << "BCD396T" << Make([](const WriteLayout& l) {
    TVTSystem s = fire();
    s.Lockout = -1;
    return systemLine(s, 7, l, false);
  }) << ""
                                                  << "lockout";

  const auto channel = [](bool force) {
    return Make([force](const WriteLayout& l) { return channelLine(dispatch(), 9, l, force); });
  };
  // The base layout ends with the audio type 2; BCT15 leaves that field empty; the hand-held drops
  // the last two fields.
  QTest::newRow("channel, base with audio type")
      << "BCD996T" << channel(false) << "CIN,9,Dispatch,01552350,FM,67,0,0,1,0,3,5,1,2"
      << "";
  QTest::newRow("channel, base without audio type")
      << "BCT15" << channel(false) << "CIN,9,Dispatch,01552350,FM,67,0,0,1,0,3,5,1,"
      << "";
  QTest::newRow("channel, hand-held")
      << "BCD396T" << channel(false) << "CIN,9,Dispatch,01552350,FM,67,0,0,1,0,3,5"
      << "";
  // The small layout puts a 0 after the frequency and writes the alert tone 3 as a plain 1.
  QTest::newRow("channel, small, alert on")
      << "BC246T" << channel(false) << "CIN,9,Dispatch,01552350,0,FM,67,0,0,1,0,1"
      << "";
  QTest::newRow("channel, attenuation forced")
      << "BCD396T" << channel(true) << "CIN,9,Dispatch,01552350,FM,67,0,0,1,1,3,5"
      << "";
  QTest::newRow("channel in display form") << "BCD396T" << Make([](const WriteLayout& l) {
    TVTChannel c = dispatch();
    c.Frequency = "155.2350";
    return channelLine(c, 9, l, false);
  }) << "CIN,9,Dispatch,01552350,FM,67,0,0,1,0,3,5"
                                           << "";
  // "abc,EPG" is no frequency, so building fails with an error naming the frequency.
  QTest::newRow("channel without a frequency") << "BCD396T" << Make([](const WriteLayout& l) {
    TVTChannel c = dispatch();
    c.Frequency = "abc,EPG";
    return channelLine(c, 9, l, false);
  }) << ""
                                               << "frequency";
  // WFM is refused in the small layout, so the error names the modulation.
  QTest::newRow("channel with a modulation the small ones lack")
      << "BC246T" << Make([](const WriteLayout& l) {
           TVTChannel c = dispatch();
           c.Modulation = "WFM";
           return channelLine(c, 9, l, false);
         })
      << ""
      << "modulation";

  const auto talkgroup = Make([](const WriteLayout& l) { return talkgroupLine(police(), 11, l); });
  QTest::newRow("TGID, base") << "BCD996T" << talkgroup << "TIN,11,PD 1,1234,0,,2,4,1,"
                              << "";
  QTest::newRow("TGID, hand-held") << "BCD396T" << talkgroup << "TIN,11,PD 1,1234,0,,2,4"
                                   << "";
  QTest::newRow("TGID, small") << "BC246T" << talkgroup << "TIN,11,PD 1,1234,0,1"
                               << "";
  // A comma in the TGID fails the line rather than shift its fields.
  QTest::newRow("TGID with a separator") << "BCD396T" << Make([](const WriteLayout& l) {
    TVTTalkgroupID t = police();
    t.TGID = "12,34";
    return talkgroupLine(t, 11, l);
  }) << ""
                                         << "TGID";

  TVTTrunkFrequency tf;
  tf.Frequency = "08510125";
  tf.LCN = "3";
  tf.Record = 1;
  const auto frequency = Make([tf](const WriteLayout& l) { return trunkFrequencyLine(tf, 12, l); });
  QTest::newRow("trunk frequency, base") << "BCD996T" << frequency << "TFQ,12,08510125,3,0,1"
                                         << "";
  QTest::newRow("trunk frequency, hand-held") << "BCD396T" << frequency << "TFQ,12,08510125,3,0"
                                              << "";
  QTest::newRow("trunk frequency, small") << "BC246T" << frequency << "TFQ,12,08510125,3"
                                          << "";

  // Builds the trunk record at index 7 of the given type. Without a bandplan, the ten bandplan
  // fields are left empty.
  const auto trunkOf = [](const QString& type, bool withPlan) {
    return Make([type, withPlan](const WriteLayout& l) {
      const TVTBandplan p = plan();
      return trunkLine(trunk(), 7, type, withPlan ? &p : nullptr, l);
    });
  };
  QTest::newRow("trunk, base") << "BCD996T" << trunkOf("EDC", false)
                               << "TRN,7,1,0,2,0,1,0,3,4,5,00000000,,,,,,,,,,"
                               << "";
  QTest::newRow("trunk, hand-held")
      << "BCD396T" << trunkOf("EDC", false) << "TRN,7,1,0,2,0,1,0,3,4,5,00000000,,,,,,,,,,"
      << "";
  QTest::newRow("trunk, hand-held with bandplan")
      << "BCD396T" << trunkOf("EDC", true)
      << "TRN,7,1,0,2,0,1,0,3,4,5,00000000,851.0125,0.00625,380,0,0,0,0,0,0,"
      << "";
  // The 246 layout omits the alert tone and level (3,4), so the fleet map 5 follows the 0.
  QTest::newRow("trunk, 246 with bandplan")
      << "BC246T" << trunkOf("EDC", true)
      << "TRN,7,1,0,2,0,1,0,5,00000000,851.0125,0.00625,380,0,0,0,0,0,0,"
      << "";
  QTest::newRow("trunk, 246 without bandplan")
      << "UBC246T" << trunkOf("EDC", false) << "TRN,7,1,0,2,0,1,0,5,00000000,,,,,,,,,,"
      << "";
  QTest::newRow("trunk, Motorola type 2 takes fleet map 16")
      << "BCD396T" << trunkOf("M82S", false) << "TRN,7,1,0,2,0,1,0,3,4,16,00000000,,,,,,,,,,"
      << "";

  TVTSite site;
  site.Name = "North";
  site.QuickKey = 3;
  site.HoldTime = 2;
  site.Modulation = "AUTO";
  site.CCh = 1;
  site.APCO = "AUTO";
  site.Threshold = 8;
  // The site is built at index 20, and attenuation is the eighth field, as the forced row shows.
  QTest::newRow("site") << "BCD996T" << Make([site](const WriteLayout& l) {
    return siteLine(site, 20, l, false);
  }) << "SIF,20,North,3,2,0,AUTO,0,1,AUTO,8,,,,,0,"
                        << "";
  QTest::newRow("site, attenuation forced")
      << "BCD996T" << Make([site](const WriteLayout& l) { return siteLine(site, 20, l, true); })
      << "SIF,20,North,3,2,0,AUTO,1,1,AUTO,8,,,,,0,"
      << "";
  // bandplanLine takes no layout, so every model gets the same MBP line.
  QTest::newRow("bandplan") << "BCD996T"
                            << Make([](const WriteLayout&) { return bandplanLine(plan(), 20); })
                            << "MBP,20,851.0125,0.00625,380,0,0,0,0,0,0"
                            << "";

  TVTGroup group;
  group.Name = "Engines";
  group.QuickKey = -1;
  group.Lockout = 1;
  // The group's quick key -1 is written as "." and its lockout 1 as is.
  QTest::newRow("group") << "BCD396T"
                         << Make([group](const WriteLayout&) { return groupLine(group, 8); })
                         << "GIN,8,Engines,.,1"
                         << "";
  // The type name is uppercased: "mot2" becomes MOT2.
  QTest::newRow("create system") << "BCD996T" << Make([](const WriteLayout& l) {
    return createSystemLine("mot2", l.commandSet);
  }) << "CSY,MOT2"
                                 << "";
  // A type holding a CR is not a known type, so the error names the system type.
  QTest::newRow("create system of an unknown type")
      << "BCD996T"
      << Make([](const WriteLayout& l) { return createSystemLine("CNV\rDSY", l.commandSet); }) << ""
      << "system type";
  // A conventional site, type "C", leaves the type field empty: "AST,7,".
  QTest::newRow("create conventional site")
      << "BCD996T" << Make([](const WriteLayout&) { return createSiteLine(7, "C"); }) << "AST,7,"
      << "";
  QTest::newRow("create Motorola site")
      << "BCD996T" << Make([](const WriteLayout&) { return createSiteLine(7, "M82S"); })
      << "AST,7,M82S"
      << "";
}

void TestUploadLines::lines() {
  QFETCH(QString, model);
  QFETCH(Make, make);
  QFETCH(QString, line);
  QFETCH(QString, error);
  // Each row's builder runs against its own model's layout.
  const CommandLine built = make(layoutOf(model));
  // An empty expected line means the builder must fail, with no text and an error beginning with
  // the row's word.
  if (line.isEmpty()) {
    QVERIFY(!built.text());
    QVERIFY2(built.error().startsWith(error), qPrintable(built.error()));
  } else {
    QVERIFY2(built.ok(), qPrintable(built.error()));
    QCOMPARE(*built.text(), line);
  }
}

QTEST_GUILESS_MAIN(TestUploadLines)
#include "tst_uploadlines.moc"
