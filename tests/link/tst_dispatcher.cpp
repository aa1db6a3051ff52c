// The reply dispatcher fed raw reply lines: how lines are taken apart, the special payloads,
// the status normalised, the display conversion of the small hand-helds, the replies handed
// on to the later readers, the system tail probe, the conversion at connect and the menu
// escape count. The record replies of a transfer have a file of their own.

#include "features/radiosettings.h"
#include "link/systemtailprobe.h"
#include "files/commandsetconversion.h"
#include "files/storedump.h"
#include "link/responsedispatcher.h"
#include "linkfixture.h"

#include <QtTest>

using namespace linktest;

namespace {

// A fixed-width display of the small hand-helds: two 16-character lines with their
// attributes, the icon rows, signal, squelch, mute and the five-character tail.
QByteArray display(const QString& line1, const QString& line2,
                   const QString& icons1 = "000000000000000",
                   const QString& icons2 = "00000000000000000", const QString& squelch = "1",
                   const QString& mute = "0") {
  // Drives ResponseDispatcher with raw reply lines through the Core fixture from linkfixture.h,
  // feeding processRequest() and checking its return value, the signals it emits, the programming
  // store, the link counters and the log. parseReplyLine() is tested on its own for how it splits
  // a line into code, payload and fields. For the BC246T command set, display() builds fixed-width
  // STS screens that the dispatcher turns into normalised status and synthesised receptions, with
  // a group lock held across calls. The command set, store contents, tail probe, prompter answer
  // and writing mode are set on the core before lines are fed, so each test's order of calls
  // matters.
  const QString blank(16, ' ');
  // leftJustified pads to 16 characters but does not truncate, and a comma in the text goes out
  // unescaped, so "Metro,North" adds a field to the reply.
  return ("STS," + line1.leftJustified(16) + "," + blank + "," + line2.leftJustified(16) + "," +
          blank + "," + icons1 + "," + icons2 + ",3," + squelch + "," + mute + ",0,00\r")
      .toLatin1();
}

} // namespace

class TestDispatcher : public QObject {
  Q_OBJECT
private slots:
  void replyLines_data();
  void replyLines();
  void specialPayloads_data();
  void specialPayloads();
  void statusIsNormalised_data();
  void statusIsNormalised();
  void malformedReceptionsAreCounted_data();
  void malformedReceptionsAreCounted();
  void handedOnReplies_data();
  void handedOnReplies();
  void globalLockouts();
  void systemTail_data();
  void systemTail();
  void displayConversionIcons();
  void displayConversionReceptions();
  void conversionDeclinedKeepsProgramming();
  void escapesCountPerConnection();
};

// Code, payload and field list are compared separately for each raw line.
void TestDispatcher::replyLines_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QString>("payload");
  QTest::addColumn<QStringList>("fields");

  QTest::newRow("serial") << QByteArray("MDL,BCD996T\r") << "MDL"
                          << "BCD996T" << QStringList{"BCD996T"};
  QTest::newRow("relay, no terminator") << QByteArray("MDL,BC246T") << "MDL"
                                        << "BC246T" << QStringList{"BC246T"};
  QTest::newRow("relay, CR LF") << QByteArray("VOL,5\r\n") << "VOL"
                                << "5" << QStringList{"5"};
  // The payload ",,," splits into four empty fields; none are dropped.
  QTest::newRow("empty fields kept") << QByteArray("GLG,,,,\r") << "GLG"
                                     << ",,," << QStringList{"", "", "", ""};
  QTest::newRow("trailing comma") << QByteArray("TON,1,\r") << "TON"
                                  << "1," << QStringList{"1", ""};
  // A line without a comma gives an empty payload and a single empty field, never an empty list.
  QTest::newRow("ERR") << QByteArray("ERR\r") << "ERR"
                       << "" << QStringList{""};
  // The bytes before the code are not kept as part of the code.
  QTest::newRow("noise before code") << QByteArray("\x01 S,1") << "S"
                                     << "1" << QStringList{"1"};
  QTest::newRow("short") << QByteArray("AB") << "AB"
                         << "" << QStringList{""};
  // A bare CR gives an empty code with one empty field.
  QTest::newRow("empty") << QByteArray("\r") << ""
                         << "" << QStringList{""};
  // Latin-1 bytes map one-to-one onto QString characters.
  QTest::newRow("latin-1 bytes survive")
      << QByteArray("STS,\xb0\xff") << "STS" << QString::fromLatin1("\xb0\xff")
      << QStringList{QString::fromLatin1("\xb0\xff")};
}

void TestDispatcher::replyLines() {
  QFETCH(QByteArray, line);
  const ReplyLine r = parseReplyLine(line);
  QTEST(r.replyCode, "code");
  QTEST(r.replyPayload, "payload");
  QTEST(r.replyFields, "fields");
}

void TestDispatcher::specialPayloads_data() {
  QTest::addColumn<QByteArray>("line");
  // result is the return of processRequest(): 1 in every row except the relay refusal, which gives
  // 0 and logs.
  QTest::addColumn<int>("result");
  QTest::addColumn<QString>("logged");

  QTest::newRow("OK only ends the wait") << QByteArray("SIN,OK\r") << 1 << QString();
  QTest::newRow("ERR is consumed") << QByteArray("ERR\r") << 1 << QString();
  QTest::newRow("framing error") << QByteArray("FER\r") << 1 << QString();
  QTest::newRow("unknown code") << QByteArray("ZZZ,1,2\r") << 1 << QString();
  QTest::newRow("relay refusal") << QByteArray("VTR,NOPERM") << 0
                                 << "Command rejected by server - no permission.";
  QTest::newRow("relay refusal, padded")
      << QByteArray(" VTR,NOPERM \r\n") << 0 << "Command rejected by server - no permission.";
}

void TestDispatcher::specialPayloads() {
  QFETCH(QByteArray, line);
  Core c;
  // No special payload may store a system.
  QTEST(c.core.dispatcher().processRequest(line), "result");
  QCOMPARE(c.core.store().systems.size(), 0);
  QFETCH(QString, logged);
  // Only the refusal rows have a log line to look for.
  if (!logged.isEmpty())
    QVERIFY(c.logged().contains(logged));
}

void TestDispatcher::statusIsNormalised_data() {
  QTest::addColumn<QByteArray>("line");
  // Whatever its length, a status reply ends up as 21 fields; its last four values land at indices
  // 17 to 20.
  QTest::addColumn<QStringList>("tail"); // fields 17 to 20
  QTest::addColumn<QString>("line1");
  // Twelve fields: Metro becomes index 1 and the last four values 1, 0, 8, 9 become the tail.
  QTest::newRow("twelve fields") << QByteArray("STS,11,Metro,,Police,*,a,b,c,1,0,8,9\r")
                                 << QStringList{"1", "0", "8", "9"} << "Metro";
  QTest::newRow("four fields") << QByteArray("STS,1,0,0,0\r") << QStringList{"1", "0", "0", "0"}
                               << "";
  // Already 21 fields: 11111111 then a at index 1, fifteen more up to index 16, then the four tail
  // values.
  QTest::newRow("full reply untouched")
      << QByteArray("STS,11111111,a,,b,,c,,d,,e,,f,,g,,h,,1,0,0,0\r")
      << QStringList{"1", "0", "0", "0"} << "a";
}

void TestDispatcher::statusIsNormalised() {
  QFETCH(QByteArray, line);
  Core c;
  QSignalSpy status(&c.core.dispatcher(), &ResponseDispatcher::statusReceived);
  c.core.dispatcher().processRequest(line);
  QCOMPARE(status.size(), 1);
  const QStringList fields = status.first().first().toStringList();
  QCOMPARE(fields.size(), 21);
  QTEST(fields.mid(17), "tail");
  QTEST(fields.at(1), "line1");
  // Padding a short status is not counted as a discard.
  QCOMPARE(c.core.link().counters().discardCount, 0);
}

void TestDispatcher::malformedReceptionsAreCounted_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<int>("discarded");
  QTest::addColumn<int>("handedOn"); // GLG lines reaching the monitoring
  // Status replies too short to normalise are discarded and never emitted.
  QTest::newRow("status too short") << QByteArray("STS,1,2\r") << 1 << 0;
  QTest::newRow("status empty") << QByteArray("STS\r") << 1 << 0;
  // Eight fields and eleven fields are both counted as discards yet still reach the monitoring;
  // only the nine-field rows, idle ones included, count no discard.
  QTest::newRow("reception runt") << QByteArray("GLG,01552350,FM,0,0,A,B,C,1\r") << 1 << 1;
  QTest::newRow("reception overlong") << QByteArray("GLG,1,2,3,4,5,6,7,8,9,10,11\r") << 1 << 1;
  QTest::newRow("reception idle") << QByteArray("GLG,,,,,,,,,\r") << 0 << 1;
  QTest::newRow("reception") << QByteArray("GLG,01552350,FM,0,0,A,B,C,1,0\r") << 0 << 1;
}

void TestDispatcher::malformedReceptionsAreCounted() {
  QFETCH(QByteArray, line);
  Core c;
  QSignalSpy receptions(&c.core.dispatcher(), &ResponseDispatcher::receptionReceived);
  // Every row is consumed, malformed or not.
  QCOMPARE(c.core.dispatcher().processRequest(line), 1);
  QTEST(c.core.link().counters().discardCount, "discarded");
  QTEST(int(receptions.size()), "handedOn");
}

void TestDispatcher::handedOnReplies_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<QString>("code");
  QTest::addColumn<QStringList>("fields");
  // An empty second field becomes "0", while a single field stays a one-element list.
  QTest::newRow("automatic gain, empty second")
      << QByteArray("AGV,3,\r") << "AGV" << QStringList{"3", "0"};
  QTest::newRow("automatic gain, one field") << QByteArray("AGV,3\r") << "AGV" << QStringList{"3"};
  QTest::newRow("backlight") << QByteArray("BLT,KY\r") << "BLT" << QStringList{"3"};
  // Backlight letters are mapped; ones the dispatcher does not know become "-1".
  QTest::newRow("backlight unknown") << QByteArray("BLT,ZZ\r") << "BLT" << QStringList{"-1"};
  QTest::newRow("opening message")
      << QByteArray("OMS,Hello,,World,\r") << "OMS" << QStringList{"Hello", "", "World", ""};
  QTest::newRow("memory") << QByteArray("MEM,42,1,2,3,0\r") << "MEM"
                          << QStringList{"42", "1", "2", "3", "0"};
  QTest::newRow("weather") << QByteArray("WXS,2,0,1,0\r") << "WXS"
                           << QStringList{"2", "0", "1", "0"};
}

void TestDispatcher::handedOnReplies() {
  QFETCH(QByteArray, line);
  QFETCH(QString, code);
  Core c;
  ResponseDispatcher& d = c.core.dispatcher();
  QSignalSpy settings(&d, &ResponseDispatcher::settingReceived);
  d.processRequest(line);
  QCOMPARE(settings.size(), 1);
  QCOMPARE(settings.first().at(0).toString(), code);
  QTEST(settings.first().at(1).toStringList(), "fields");
  // The cache keeps exactly the fields the signal carried.
  QTEST(d.cache().setting(code), "fields");
}

void TestDispatcher::globalLockouts() {
  Core c;
  ResponseDispatcher& d = c.core.dispatcher();
  QSignalSpy done(&d, &ResponseDispatcher::globalLockoutsReceived);
  d.processRequest("GLF,01552350\r");
  d.processRequest("GLF,04620000\r");
  // GLF lines are collected until the list ends; nothing is emitted before that.
  QCOMPARE(done.size(), 0);
  d.processRequest("GLF,-1\r");
  QCOMPARE(done.size(), 1);
  QCOMPARE(done.first().first().toStringList(), (QStringList{"01552350", "04620000"}));
  QVERIFY(c.logged().contains("lockOut(): -1"));
  // The next read starts with an empty list.
  d.processRequest("GLF,-1\r");
  // The list is emptied after each emit, so a read with no entries emits an empty list.
  QCOMPARE(done.last().first().toStringList(), QStringList{});
  // A refused read ends with what arrived before the refusal.
  d.processRequest("GLF,01552350\r");
  d.processRequest("GLF,ERR\r");
  // GLF,ERR also ends the read, emitting the entries collected before it.
  QCOMPARE(done.size(), 3);
  QCOMPARE(done.last().first().toStringList(), QStringList{"01552350"});
}

void TestDispatcher::systemTail_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<qint32>("baseBefore");
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<qint32>("baseAfter");
  QTest::addColumn<QString>("logged");
  // For each model the tail reply sets the channel base and logs where it was read; the BC246T
  // reply is shorter and gives 50 instead of 100.
  QTest::newRow("base, raised") << "BCD996T" << 0
                                << QByteArray("SIN,CNV,A,.,0,0,0,0,AUTO,0,AUTO,0,-1,-1,5,90,1\r")
                                << 100 << "sysTail(): Channel base is 100 at 14";
  QTest::newRow("246, raised") << "BC246T" << 0
                               << QByteArray("SIN,CNV,A,.,0,0,,0,0,r,-1,-1,5,40,1\r") << 50
                               << "sysTail(): Channel base is 50 at 12";
  // The same reply as the first row, but a base of 500 already held is kept.
  QTest::newRow("local copy higher")
      << "BCD996T" << 500 << QByteArray("SIN,CNV,A,.,0,0,0,0,AUTO,0,AUTO,0,-1,-1,5,90,1\r") << 500
      << "sysTail(): Channel base unchanged - local copy has precedence";
}

void TestDispatcher::systemTail() {
  QFETCH(QString, model);
  QFETCH(qint32, baseBefore);
  QFETCH(QByteArray, line);
  Core c;
  // The command set is selected before the probe starts so the tail reply is read in that model's
  // layout.
  c.core.model().selectCommandSet(model);
  c.core.store().baseIndex = baseBefore;
  ResponseDispatcher& d = c.core.dispatcher();
  SystemTailProbe& probe = c.core.radioSettings().tailProbe();
  probe.start();
  d.processRequest("SIT,7\r");
  // SIT,7 reports the system tail; the SIN line that follows is the one the probe reads and then
  // stops.
  d.processRequest(line);
  QTEST(c.core.store().baseIndex, "baseAfter");
  QFETCH(QString, logged);
  // On failure the whole log is printed to show what was logged instead.
  QVERIFY2(c.logged().contains(logged), qPrintable(c.logged().join('\n')));
  QVERIFY(!probe.isActive());
  // The probe reads; it stores no system.
  QCOMPARE(c.core.store().systems.size(), 0);

  // An empty scanner: the next free index is taken instead.
  probe.start();
  const qint32 before = c.core.store().baseIndex;
  // With SIT,-1 the probe ends on this line alone and takes the next index, one above the base
  // left by the rows above.
  d.processRequest("SIT,-1\r");
  QCOMPARE(c.core.store().baseIndex, before + 1);
  QVERIFY(c.logged().contains("sysTail: System tail is -1, scanner is empty. Using next index."));
  QVERIFY(!probe.isActive());
}

void TestDispatcher::displayConversionIcons() {
  Core c;
  c.core.model().selectCommandSet("BC246T");
  QSignalSpy status(&c.core.dispatcher(), &ResponseDispatcher::statusReceived);
  c.core.dispatcher().processRequest(
      display("Metro,North", "Dispatch", "111111111111111", "21111111111111111", "1", ""));
  QCOMPARE(status.size(), 1);
  const QStringList f = status.first().first().toStringList();
  QCOMPARE(f.size(), 21);
  // Index 0 comes out as seven spaces.
  QCOMPARE(f.at(0), QString("       "));
  // The comma in the text is shown as a space and the line stays padded to 16 characters.
  QCOMPARE(f.at(1), QString("Metro North     "));
  QCOMPARE(f.at(3), QString("Dispatch        "));
  QCOMPARE(f.at(5), QString("SYS1234567890ATT PRI KLK "));
  // The first character is looked at twice: a "2" there marks both the first two steps.
  QCOMPARE(f.at(7), QString("* * 1234567890AM NFM LO F "));
  QCOMPARE(f.at(17), QString("1"));
  QCOMPARE(f.at(18), QString(""));
  QCOMPARE(f.mid(19), (QStringList{"0", "0"}));
  // Exactly one raw-display line is logged per converted screen.
  QVERIFY(c.logged().filter("ppDisp(246): rw: [").size() == 1);

  status.clear();
  c.core.dispatcher().processRequest(display("A", "B", "000000000000000", "00000000000000000"));
  const QStringList blank = status.first().first().toStringList();
  // Zero icons give blanks of the same widths as the icon strings: 3 + 10 + 12 = 25 characters for
  // field 5.
  QCOMPARE(blank.at(5), QString("   " + QString(10, ' ') + QString(12, ' ')));
  // Field 7 blanks add up to 4 + 10 + 3 + 1 + 3 + 3 + 2 = 26 characters, the length of its icon
  // string above.
  QCOMPARE(blank.at(7), QString("    " + QString(10, ' ') + "   " + " " + "   " + "   " + "  "));
}

void TestDispatcher::displayConversionReceptions() {
  Core c;
  c.core.model().selectCommandSet("BC246T");
  ProgrammingStore& s = c.core.store();
  // The store holds the system, group and channel whose names the displays show, so the dispatcher
  // can find the frequency.
  const qint32 sys = s.systems[s.addSystem("CNV", "Metro")].Index;
  const qint32 grp = s.groups[s.addGroup(sys, "C", "Police")].Index;
  TVTChannel ch;
  ch.Index = 900;
  ch.SystemIndex = sys;
  ch.GroupIndex = grp;
  ch.Name = "Dispatch";
  ch.Frequency = "01552350";
  s.channels.append(ch);
  ResponseDispatcher& d = c.core.dispatcher();
  QSignalSpy receptions(&d, &ResponseDispatcher::receptionReceived);

  // The group shows first and locks; then the system and channel make a reception.
  d.processRequest(display("Police", "Dispatch"));
  QVERIFY(d.groupLocked());
  QCOMPARE(receptions.size(), 0);
  // With the group locked, the system name on line one and the channel on line two match the
  // stored channel and give one reception carrying its frequency and names.
  d.processRequest(display("Metro", "Dispatch", "000000000000000", "00000000000000000", "", "1"));
  QCOMPARE(receptions.size(), 1);
  QCOMPARE(receptions.last().first().toStringList(),
           (QStringList{"01552350", "FM", "0", "0", "Metro", "Police", "Dispatch", "0", "1"}));
  // Three displays without a match release the lock, each reporting no reception.
  for (int i = 0; i < 3; ++i)
    d.processRequest(display("Scanning", "Other"));
  QVERIFY(!d.groupLocked());
  QVERIFY(c.logged().contains("log246Unlock(): continuing..."));
  // The three unmatched displays add one all-empty nine-field reception each, taking the count
  // from 1 to 4.
  QCOMPARE(receptions.size(), 4);
  QCOMPARE(receptions.last().first().toStringList(), QStringList(9, QString()));
  // A synthesised reception is no reply: the counters stay as they were.
  QCOMPARE(c.core.link().counters().discardCount, 0);
}

void TestDispatcher::conversionDeclinedKeepsProgramming() {
  Core c;
  c.core.model().selectCommandSet("BCD996T");
  ProgrammingStore& s = c.core.store();
  const qint32 sys = s.systems[s.addSystem("MOT", "Trunk")].Index;
  s.addSite(sys, "North");
  // The user declines flattening the sites for a handheld.
  c.prompter.answer(Prompter::Button::No);
  QCOMPARE(c.core.dispatcher().processRequest("MDL,BCD396T\r"), 1);
  // The command set still switches to the handheld one, while the system and site stay as they
  // were.
  QCOMPARE(c.core.model().commandSet, int(BasicHandheld));
  QCOMPARE(s.systems.size(), 1);
  QCOMPARE(s.systems[0].Name, QString("Trunk"));
  QCOMPARE(s.sites.size(), 1);
  QVERIFY(
      c.logged().contains("serialConnect(): Conversion not done; programming kept unconverted."));
  QVERIFY(!c.logged().contains("serialConnect(): Reloaded..."));
  QCOMPARE(c.core.status().text(3), QString("Ready"));
  // Declining writes no conversion file.
  QVERIFY(!QFile::exists(CommandSetConversion::conversionFile()));
}

void TestDispatcher::escapesCountPerConnection() {
  Core c;
  ResponseDispatcher& d = c.core.dispatcher();
  for (int i = 1; i <= 3; ++i)
    QCOMPARE(d.processRequest("GLG,NG\r"), 1);
  QCOMPARE(d.escapeCount(), 3);
  // After the third escape the log reads hit 3 of 5.
  QVERIFY(c.logged().contains("hitMenu: menu open, hit 3 of 5, last GLG"));
  QCOMPARE(c.logged().filter("serialProb(): Scanner in wrong mode (NG)").size(), 3);
  // An upload never escapes: it logs and carries on.
  c.core.link().setWritingMode(true);
  d.processRequest("CIN,NG\r");
  // While writing, an NG reply leaves the escape count at 3 and only logs the warning.
  QCOMPARE(d.escapeCount(), 3);
  QVERIFY(c.logged().contains(
      "debugWARNING: Skipped disconnect for invalid mode by request. CORRECT BEFORE RELEASE."));
  c.core.link().setWritingMode(false);
  // The disconnecting signal resets the escape count, so each connection starts again from 0.
  Q_EMIT c.core.link().disconnecting();
  QCOMPARE(d.escapeCount(), 0);
}

QTEST_GUILESS_MAIN(TestDispatcher)
#include "tst_dispatcher.moc"
