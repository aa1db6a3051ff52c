// The record replies fed raw to the dispatcher while a transfer runs: the record layouts
// of each command set and model family as they reach the store, the results of writes,
// the indexes the scanner hands out, and the quick-group lockout lines.

#include "features/radiosettings.h"
#include "link/systemtailprobe.h"
#include "files/commandsetconversion.h"
#include "files/storedump.h"
#include "link/responsedispatcher.h"
#include "linkfixture.h"
#include "transfer/transferchain.h"

#include <QtTest>

using namespace linktest;

namespace {

// The dump line of the record at pos in the table named type ("system", "channel", ...).
QString recordLine(const ProgrammingStore& store, const QString& type, int pos) {
  // The trailing space in the match keeps, for pos 1, the prefix "system[1]" from also matching a
  // line that starts "system[10] ...".
  const QString prefix = type + "[" + QString::number(pos) + "]";
  for (const QString& line : dumpStore(store))
    if (line.startsWith(prefix + " "))
      return line;
  // An empty result when no line matches makes every later contains() check fail, and the failure
  // message then shows an empty record.
  return QString();
}

// Maps the dump's table names to the matching store vector, including the short names "tfreq" and
// "tgid". An unknown name gives -1, so a misspelt table column can never equal an expected count
// of 0 or 1.
int tableSize(const ProgrammingStore& s, const QString& type) {
  if (type == "system")
    return s.systems.size();
  if (type == "group")
    return s.groups.size();
  if (type == "channel")
    return s.channels.size();
  if (type == "trunk")
    return s.trunks.size();
  if (type == "site")
    return s.sites.size();
  if (type == "tfreq")
    return s.trunkFrequencies.size();
  if (type == "tgid")
    return s.talkgroups.size();
  if (type == "bandplan")
    return s.bandplans.size();
  if (type == "location")
    return s.locations.size();
  return -1;
}

// What a transfer keeps while it runs: it stores the records the replies bring.
struct Transfer : TransferChain {
  // Built on the core's link, dispatcher, store and debug log. Each test constructs it after the
  // Core and before any reply is processed, and it lives until the end of the test.
  explicit Transfer(VantorCore& core)
      : TransferChain(core.link(), core.dispatcher(), core.store(), core.debugLog()) {}
};

} // namespace

// Every slot builds its own Core, so no store, dispatcher or log state passes between rows or
// tests.
class TestRecordReplies : public QObject {
  Q_OBJECT
private slots:
  void recordLayouts_data();
  void recordLayouts();
  void writeResults_data();
  void writeResults();
  void createdIndexes_data();
  void createdIndexes();
  void quickGroupLockouts();
};

// Each row feeds one raw reply, ending in \r, under one model's command set. It then checks how
// many records the named table holds and which name=value pieces appear in the first record's dump
// line.
void TestRecordReplies::recordLayouts_data() {
  QTest::addColumn<QString>("model");
  QTest::addColumn<qint32>("requested"); // the index of the last request of that kind
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<QString>("table");
  QTest::addColumn<int>("count");
  QTest::addColumn<QStringList>("expected"); // parts of the record's dump line

  // One line is shared by the base row and the handheld row. The pair shows which fields the
  // handheld layout reads alike, such as FwdIndex=8, and which it leaves at defaults.
  const QByteArray sin996 =
      "SIN,MOT,Metro PD,5,0,1,2,1,AUTO,1,MAN,9,3,8,10,11,2,1,1,45.5,-73.5,20,1,QC\r";
  // Index=7 is not on the line. It comes from the requested column, the index passed to
  // setLastRequest.
  QTest::newRow("system, base")
      << "BCD996T" << 7 << sin996 << "system" << 1
      << QStringList{" Index=7",      " Type=\"MOT\"",        " Name=\"Metro PD\"",
                     " QuickKey=5",   " Lockout=1",           " Delay=2",
                     " Skip=1",       " Modulation=\"AUTO\"", " APCO=\"MAN\"",
                     " Threshold=9",  " RevIndex=3",          " FwdIndex=8",
                     " GroupHead=10", " GroupTail=11",        " SeqNo=2",
                     " Record=1",     " Latitude=\"45.5\"",   " GPS=1",
                     " State=\"QC\""};
  // The same 23-field line under BCD396T still gives Index and FwdIndex, but Record, GPS, Latitude
  // and State come out as 0 or empty.
  QTest::newRow("system, handheld drops base fields")
      << "BCD396T" << 7 << sin996 << "system" << 1
      << QStringList{" Index=7",       " FwdIndex=8", " Record=0",
                     " Latitude=\"\"", " GPS=0",      " State=\"\""};
  // In this layout the "." in the quick-key slot reads as -1. Modulation and APCO both show
  // "AUTO", although no such text is on the line.
  QTest::newRow("system, 246 family")
      << "BC246T" << 4 << QByteArray("SIN,CNV,Fire,.,1,0,1,2,0,r,-1,6,12,14,3\r") << "system" << 1
      << QStringList{" Index=4",
                     " QuickKey=-1",
                     " Hold=1",
                     " Attenuation=1",
                     " Delay=2",
                     " Skip=0",
                     " Modulation=\"AUTO\"",
                     " APCO=\"AUTO\"",
                     " RevIndex=-1",
                     " FwdIndex=6",
                     " GroupHead=12",
                     " GroupTail=14",
                     " SeqNo=3"};
  // Only the type and name are given. The absent forward link reads as -1, and the type RACE is
  // kept as "CNV".
  QTest::newRow("system, race stored as CNV")
      << "BCD996T" << 2 << QByteArray("SIN,RACE,Track\r") << "system" << 1
      << QStringList{" Type=\"CNV\"", " Name=\"Track\"", " FwdIndex=-1"};
  // Fields missing from a short line come out as -1 for numbers and as empty for text.
  QTest::newRow("system, short line: missing flags -1")
      << "BCD996T" << 2 << QByteArray("SIN,CNV\r") << "system" << 1
      << QStringList{" Name=\"\"", " QuickKey=-1", " SeqNo=-1"};
  // chopped(1) removes the \r before the extra fields are added, so the reply still ends in \r.
  // The extra ",x,y,z" is ignored, and State stays "QC".
  QTest::newRow("system, over-long line") << "BCD996T" << 2 << sin996.chopped(1) + ",x,y,z\r"
                                          << "system" << 1 << QStringList{" State=\"QC\""};
  // An ERR reply is still counted as one processed line, as recordLayouts checks, but it adds no
  // record. The test returns before looking for a dump line.
  QTest::newRow("system, ERR stores nothing")
      << "BCD996T" << 2 << QByteArray("SIN,ERR\r") << "system" << 0 << QStringList{};

  // The group's own Index=12 comes from the requested column, while SystemIndex=7 is the seventh
  // field after the type.
  QTest::newRow("group") << "BCD996T" << 12 << QByteArray("GIN,C,Dispatch,3,0,-1,13,7,20,21,1\r")
                         << "group" << 1 << QStringList{" Index=12",       " SystemIndex=7",
                                                        " Type=\"C\"",     " Name=\"Dispatch\"",
                                                        " QuickKey=3",     " RevIndex=-1",
                                                        " FwdIndex=13",    " ChannelHead=20",
                                                        " ChannelTail=21", " SeqNo=1"};
  // A race group type "R" is stored as the conventional type "C".
  QTest::newRow("group, race") << "BCD396T" << 12 << QByteArray("GIN,R,Laps\r") << "group" << 1
                               << QStringList{" Type=\"C\""};
  // An empty type field also defaults to "C", while the name after it is read normally.
  QTest::newRow("group, no type") << "BC246T" << 12 << QByteArray("GIN,,X\r") << "group" << 1
                                  << QStringList{" Type=\"C\"", " Name=\"X\""};

  // The frequency is kept as text, leading zero included, rather than parsed as a number.
  QTest::newRow("channel, base") << "BCD996T" << 20
                                 << QByteArray(
                                        "CIN,Disp,01552350,NFM,67,1,0,1,1,2,5,-1,21,7,12,1,2\r")
                                 << "channel" << 1
                                 << QStringList{" Index=20",
                                                " GroupIndex=12",
                                                " SystemIndex=7",
                                                " Name=\"Disp\"",
                                                " Frequency=\"01552350\"",
                                                " Modulation=\"NFM\"",
                                                " CTCSSDCS=67",
                                                " ToneLockout=1",
                                                " Lockout=0",
                                                " Priority=1",
                                                " Attenuation=1",
                                                " AlertTone=2",
                                                " AlertToneLevel=5",
                                                " RevIndex=-1",
                                                " FwdIndex=21",
                                                " Record=1",
                                                " AudioType=2"};
  // The handheld line has 15 fields. Record and AudioType, which the base layout reads from its
  // last two fields, are 0 here.
  QTest::newRow("channel, handheld has no record fields")
      << "BCD396T" << 20 << QByteArray("CIN,Disp,01552350,FM,0,0,0,0,0,1,3,-1,21,7,12\r")
      << "channel" << 1
      << QStringList{" AlertToneLevel=3", " FwdIndex=21", " Record=0", " AudioType=0"};
  // The 246 layout has an extra field ("x") between frequency and modulation. Modulation is
  // therefore read from the fourth field, and every later field shifts by one compared with the
  // base row.
  QTest::newRow("channel, 246 family")
      << "BC246T" << 20 << QByteArray("CIN,Disp,01552350,x,FM,64,1,0,1,0,1,-1,21,7,12\r")
      << "channel" << 1
      << QStringList{" Modulation=\"FM\"", " CTCSSDCS=64",   " ToneLockout=1",    " Priority=1",
                     " Attenuation=0",     " AlertTone=1",   " AlertToneLevel=0", " RevIndex=-1",
                     " FwdIndex=21",       " SystemIndex=7", " GroupIndex=12",    " Record=0"};
  // Sixteen empty fields give empty text and -1 for numbers.
  QTest::newRow("channel, empty fields")
      << "BCD996T" << 20 << QByteArray("CIN,,,,,,,,,,,,,,,,\r") << "channel" << 1
      << QStringList{" Name=\"\"", " CTCSSDCS=-1", " FwdIndex=-1"};
  QTest::newRow("channel, ERR") << "BCD996T" << 20 << QByteArray("CIN,ERR\r") << "channel" << 0
                                << QStringList{};

  // The fifth field ("x") is not among the checked values. The talkgroup id is kept as text
  // "1234".
  QTest::newRow("tgid, base") << "BCD996T" << 30
                              << QByteArray("TIN,Ops,1234,1,x,3,9,29,31,7,12,1\r") << "tgid" << 1
                              << QStringList{" Index=30",      " Name=\"Ops\"", " TGID=\"1234\"",
                                             " Lockout=1",     " AlertTone=3",  " AlertToneLevel=9",
                                             " RevIndex=29",   " FwdIndex=31",  " SystemIndex=7",
                                             " GroupIndex=12", " Record=1"};
  // The same line under the handheld set gives Record=0, even though the line's last field is 1.
  QTest::newRow("tgid, handheld") << "BCD396T" << 30
                                  << QByteArray("TIN,Ops,1234,1,x,3,9,29,31,7,12,1\r") << "tgid"
                                  << 1 << QStringList{" Record=0", " FwdIndex=31"};
  // The 246 line has no field between Lockout and the alert tone, so the tone fields come one
  // place earlier.
  QTest::newRow("tgid, 246 family")
      << "BC246T" << 30 << QByteArray("TIN,Ops,1234,0,1,29,31,7,12\r") << "tgid" << 1
      << QStringList{" AlertTone=1", " AlertToneLevel=0", " RevIndex=29",
                     " FwdIndex=31", " SystemIndex=7",    " GroupIndex=12"};

  // LCN is kept as text "3", not as a number.
  QTest::newRow("trunk frequency, base")
      << "BCD996T" << 40 << QByteArray("TFQ,08510125,3,1,39,41,7,50,1\r") << "tfreq" << 1
      << QStringList{" Index=40",      " Frequency=\"08510125\"",
                     " LCN=\"3\"",     " Lockout=1",
                     " RevIndex=39",   " FwdIndex=41",
                     " SystemIndex=7", " GroupIndex=50",
                     " Record=1"};
  // The non-numeric "x" in the reverse-link slot and the empty last field read as -1. The empty
  // lockout slot shows Lockout=0.
  QTest::newRow("trunk frequency, 246 junk is -1")
      << "BC246T" << 40 << QByteArray("TFQ,08510125,,x,41,7,\r") << "tfreq" << 1
      << QStringList{" Lockout=0",     " RevIndex=-1",   " FwdIndex=41",
                     " SystemIndex=7", " GroupIndex=-1", " Record=0"};

  // The dump holds StartKey as text "3", and Index=50 comes from the requested column.
  QTest::newRow("site") << "BCD996T" << 50
                        << QByteArray("SIF,MOTO,North,2,5,0,AUTO,1,1,DEFAULT,x,-1,51,7,40,44,1,3,"
                                      "45.1,-73.2,10,1,ON\r")
                        << "site" << 1
                        << QStringList{" Index=50",         " Type=\"MOTO\"",  " Name=\"North\"",
                                       " QuickKey=2",       " HoldTime=5",     " CCh=1",
                                       " APCO=\"DEFAULT\"", " Threshold=8",    " RevIndex=-1",
                                       " FwdIndex=51",      " SystemIndex=7",  " ChannelHead=40",
                                       " ChannelTail=44",   " StartKey=\"3\"", " GPS=1"};

  // The same line is parsed under three command sets. Under BCD996T the field "6" does not show as
  // CCh (CCh=0, AlertTone=7), while under BCD396T it becomes CCh=6.
  const QByteArray trn =
      "TRN,1,2,3,4,5,6,7,8,9,ABCDEFGH,851.0,0.025,380,0,0,0,0,0,0,0,60,61,62,63\r";
  QTest::newRow("trunk, 15/996 style")
      << "BCD996T" << 7 << trn << "trunk" << 1
      << QStringList{" Index=7",     " IDSearchScan=1", " ICall=5",      " CCh=0",
                     " AlertTone=7", " FleetMap=9",     " GroupHead=60", " LOGroupTail=63"};
  QTest::newRow("trunk, 396 style") << "BCD396T" << 7 << trn << "trunk" << 1
                                    << QStringList{" CCh=6", " AlertToneLevel=8",
                                                   " CustomFleetMap=\"ABCDEFGH\"", " GroupTail=61"};
  // Under BCD396T the same TRN reply also creates a bandplan record with Index=7 and CommandSet=1.
  QTest::newRow("trunk, 396 style bandplan")
      << "BCD396T" << 7 << trn << "bandplan" << 1 << QStringList{" Index=7", " CommandSet=1"};
  // The 246 line is shorter, with a two-letter fleet map, and its trailing four indexes still land
  // in GroupHead through LOGroupTail.
  QTest::newRow("trunk, 246 style")
      << "BC246T" << 7
      << QByteArray("TRN,1,2,3,4,5,6,9,XY,851,0.0125,380,0,0,0,0,0,0,60,61,62,63\r") << "trunk" << 1
      << QStringList{" CCh=6",        " AlertTone=0",   " FleetMap=9", " CustomFleetMap=\"XY\"",
                     " GroupHead=60", " LOGroupTail=63"};
  // A separate MBP reply under BCD996T gives a bandplan with CommandSet=2, and its Index comes
  // from the requested column.
  QTest::newRow("bandplan") << "BCD996T" << 50 << QByteArray("MBP,851.0,0.025,380,x,,0,0,0,0\r")
                            << "bandplan" << 1 << QStringList{" Index=50", " CommandSet=2"};
  QTest::newRow("location") << "BCD996T" << 3
                            << QByteArray("LIN,POI,Bridge,0,1,5,-1,4,1,45.5,-73.5,2,30,90\r")
                            << "location" << 1
                            << QStringList{" Index=3", " Name=\"Bridge\"", " AlertVol=5",
                                           " Latitude=\"45.5\""};
}

// The order matters. The command set is chosen before the Transfer exists, and the last request is
// registered before the reply arrives, so the parser knows both the layout and the record's index.
void TestRecordReplies::recordLayouts() {
  QFETCH(QString, model);
  QFETCH(qint32, requested);
  QFETCH(QByteArray, line);
  QFETCH(QString, table);
  QFETCH(int, count);
  QFETCH(QStringList, expected);
  Core c;
  c.core.model().selectCommandSet(model);
  Transfer transfer(c.core);
  ResponseDispatcher& d = c.core.dispatcher();
  // line.left(3) is the reply's command name, for example "SIN", so the dispatcher pairs the reply
  // with the last request of that command.
  d.setLastRequest(line.left(3), requested);
  QCOMPARE(d.processRequest(line), 1);
  QCOMPARE(tableSize(c.core.store(), table), count);
  if (count == 0)
    return;
  // Only the record at position 0 is read, since every row expects at most one record.
  const QString record = recordLine(c.core.store(), table, 0);
  for (const QString& part : expected)
    QVERIFY2(record.contains(part), qPrintable(part + " not in " + record));
}

// The result column is 2 for an accepted write and 1 for an ERR reply. The logged column is one
// exact line expected in the debug log.
void TestRecordReplies::writeResults_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<int>("result");
  QTest::addColumn<QString>("logged");
  QTest::newRow("group written") << QByteArray("GIN,C,X,0,0,1,2,3,4,5,1\r") << 2
                                 << "gotSer(): Group updated.";
  QTest::newRow("group failed") << QByteArray("GIN,ERR\r") << 1 << "gotSer(): Group updated.";
  QTest::newRow("channel written")
      << QByteArray("CIN,X,01552350\r") << 2 << "gotSer(): Channel updated.";
  QTest::newRow("channel failed") << QByteArray("CIN,ERR\r") << 1
                                  << "gotSer(): Channel - last request FAILED";
}

void TestRecordReplies::writeResults() {
  QFETCH(QByteArray, line);
  Core c;
  Transfer transfer(c.core);
  ResponseDispatcher& d = c.core.dispatcher();
  // Writing mode is set before the reply arrives, so GIN and CIN replies are taken as write
  // confirmations and not as records to store.
  c.core.link().setWritingMode(true);
  d.processRequest(line);
  QTEST(transfer.chain.lastWriteResult, "result");
  QFETCH(QString, logged);
  QVERIFY(c.logged().contains(logged));
  // Writing stores nothing: the records are already in the store.
  QCOMPARE(c.core.store().groups.size() + c.core.store().channels.size(), 0);
}

// The variable column names a key of the hash built in createdIndexes, which says which chain
// field the reply should set.
void TestRecordReplies::createdIndexes_data() {
  QTest::addColumn<QByteArray>("line");
  QTest::addColumn<QString>("variable");
  QTest::addColumn<int>("value");
  QTest::addColumn<QString>("logged");
  QTest::newRow("system") << QByteArray("CSY,17\r") << "system" << 17
                          << "serialGotSystem(): Created system, index now: 17";
  QTest::newRow("no room") << QByteArray("CSY,-1\r") << "system" << -1
                           << "serialGotSystem(): Created system, index now: -1";
  QTest::newRow("site") << QByteArray("AST,18\r") << "site" << 18
                        << "serialGotSite(): Create site, index now: 18";
  // An empty logged value means no log line is checked for that row.
  QTest::newRow("group") << QByteArray("AGC,19\r") << "group" << 19 << QString();
  QTest::newRow("trunk group") << QByteArray("AGT,20\r") << "group" << 20 << QString();
  QTest::newRow("group error") << QByteArray("AGC,ERR\r") << "group" << -1
                               << "gotSer(): Error creating group? Possibly wrong index?";
  QTest::newRow("trunk group error")
      << QByteArray("AGT,ERR\r") << "group" << -1
      << "gotSer(): Error creating trunk group? Possibly wrong index?";
  QTest::newRow("tgid") << QByteArray("ACT,21\r") << "tgid" << 21 << QString();
  QTest::newRow("tgid error") << QByteArray("ACT,ERR\r") << "tgid" << -1
                              << "gotSer(): Error creating tgid? Possibly wrong index?";
  QTest::newRow("channel") << QByteArray("ACC,22\r") << "channel" << 22 << QString();
  QTest::newRow("channel error") << QByteArray("ACC,ERR\r") << "channel" << -1
                                 << "gotSer(): Error creating channel? Possibly wrong index?";
  QTest::newRow("system count") << QByteArray("SCT,3\r") << "count" << 3 << "Got reply for SCT";
  QTest::newRow("first system") << QByteArray("SIH,9\r") << "head" << 9 << QString();
  QTest::newRow("first location") << QByteArray("LIH,4\r") << "head" << 4 << QString();
  // A DSY reply on a fresh chain leaves systemCount at 0 and logs the deletion.
  QTest::newRow("deleted") << QByteArray("DSY,1\r") << "count" << 0
                           << "deleteSystem(): System deleted OK";
}

// No last request is registered here, because each of these replies carries the number the chain
// keeps.
void TestRecordReplies::createdIndexes() {
  QFETCH(QByteArray, line);
  QFETCH(QString, variable);
  Core c;
  Transfer transfer(c.core);
  ResponseDispatcher& d = c.core.dispatcher();
  d.processRequest(line);
  const auto& ch = transfer.chain;
  // The snapshot is taken after processRequest, so it holds what the reply left in the chain's
  // fields.
  const QHash<QString, int> values = {{"system", ch.nextSystemIndex},
                                      {"site", ch.createdSiteIndex},
                                      {"group", ch.nextGroupIndex},
                                      {"tgid", ch.createdTgidIndex},
                                      {"channel", ch.nextChannelIndex},
                                      {"count", ch.systemCount},
                                      {"head", ch.indexHead}};
  // QHash::value gives 0 for a key that is not present, so a misspelt variable compares against 0.
  QTEST(values.value(variable), "value");
  QFETCH(QString, logged);
  if (!logged.isEmpty())
    QVERIFY(c.logged().contains(logged));
}

// A QGL reply is stored unchanged as the QK text of the system whose Index matches the last QGL
// request.
void TestRecordReplies::quickGroupLockouts() {
  Core c;
  ProgrammingStore& s = c.core.store();
  // addSystem returns a position in the vector, and the system's Index is read from the record at
  // that position.
  const int pos = s.addSystem("CNV", "A");
  const qint32 index = s.systems[pos].Index;
  Transfer transfer(c.core);
  ResponseDispatcher& d = c.core.dispatcher();
  // The reply below is paired with this index, which is how it finds the system.
  d.setLastRequest("QGL", index);
  d.processRequest("QGL,1121111111\r");
  QCOMPARE(s.systems[pos].QK, QString("1121111111"));
  // A request for a system the store does not hold changes nothing.
  d.setLastRequest("QGL", index + 100);
  d.processRequest("QGL,0000000000\r");
  QCOMPARE(s.systems[pos].QK, QString("1121111111"));
}

QTEST_GUILESS_MAIN(TestRecordReplies)
#include "tst_recordreplies.moc"
