/*
 * Checks how feed data gets into the programming store. A local FeedServer serves the two canned
 * documents below to the fixture's user and password; RrFeedClient fetches them and RrDocument
 * parses them. RrImport then writes systems, groups, channels, sites, trunk frequencies, band
 * plans and talkgroups into the VantorCore store for the chosen command set. RrSelection decides
 * which sites and groups go in and checks them against limits. Other cases cover fetch failures,
 * which feed addresses may be used, refused document type declarations, the type and tone
 * conversions and the rr-import command line.
 */
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "clirun.h"
#include "feedserver.h"
#include "files/nativefile.h"
#include "files/storedump.h"
#include "model/codes.h"
#include "radioreference/rrconvert.h"
#include "radioreference/rrdocument.h"
#include "radioreference/rrfeedclient.h"
#include "radioreference/rrimport.h"
#include "scriptedprompter.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The fixture's server accepts only this user and password. The fixture gives them to the client
// unless another password is passed, as the failure rows do.
const QString kUser = QStringLiteral("scanner.owner");
const QString kPassword = QStringLiteral("s3cret, really");

// One subcategory with three frequencies: one with an input frequency and a PL tone, one whose
// display name is NOALPHATAG and whose tone is DPL, and one with CSQ. conventionalCategory expects
// four channels, because the input frequency becomes a channel of its own.
const QByteArray kConventional = R"(<?xml version="1.0" encoding="UTF-8"?>
<response><subcat name="Fire &amp; EMS" scid="100">
 <freq desc="Fire Dispatch" disp="FD Disp &amp; Ops" freq_out="154.4300" freq_in="159.1200" tone="123.0 PL" mode="4"/>
 <freq desc="Fire Tac, 2" disp="NOALPHATAG" freq_out="154.2800" tone="023 DPL" mode="1"/>
 <freq desc="Airband" freq_out="121.5000" tone="CSQ" mode="3"/>
</subcat></response>)";

// A trunked system of type 1, flavour 2. Its two sites share 851.5125 and one LCN is written "1a".
// Of its four talkgroups, one is encrypted with no display name, one is known only by subfleet
// "1-02" and one has no group.
const QByteArray kTrunked = R"(<?xml version="1.0" encoding="UTF-8"?>
<response><trs name="Metro Trunk &amp; Co" sid="200" type="1" flavor="2">
 <bandplan base="851.0125" spacing="25" offset="380"/>
 <sites>
  <site desc="North"><channel freq="851.0125" lcn="1a"/><channel freq="851.5125" lcn="2"/></site>
  <site desc="South"><channel freq="851.5125" lcn="3"/><channel freq="852.0125" lcn="4"/></site>
 </sites>
 <talkgroups>
  <tg dec="100" group="Fire" disp="FD Main" desc="Fire Main" mode="D"/>
  <tg dec="200" group="Police" disp="" desc="PD, Encrypted" mode="E"/>
  <tg dec="0" subfleet="1-02" group="Police" disp="PD Tac" mode="A"/>
  <tg dec="300" desc="No group"/>
 </talkgroups>
</trs></response>)";

// Members are built in declaration order, so the prompter exists before the core that takes its
// address. The server answers the "scid=100" and "sid=200" queries with the two documents.
struct Fixture {
  ScriptedPrompter prompter;
  VantorCore core{&prompter};
  FeedServer server{kUser, kPassword};
  RrFeedClient client;
  explicit Fixture(const QString& model = QStringLiteral("BCD996T"),
                   const QString& password = kPassword) {
    core.model().selectCommandSet(model);
    server.put(QStringLiteral("scid=100"), kConventional);
    server.put(QStringLiteral("sid=200"), kTrunked);
    RrFeedSettings s;
    s.feedUrl = server.url();
    s.user = kUser;
    s.password = password;
    s.timeoutSeconds = 20;
    client.setSettings(s);
  }
  ProgrammingStore& store() { return core.store(); }
  // Each call makes a new importer over the fixture's store, model and debug log, with the given
  // options.
  RrImport importer(RrImportOptions options = {}) {
    return RrImport(store(), core.model(), core.debugLog(), options);
  }
};

} // namespace

class TestRrImport : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void conventionalCategory();
  void trunkedSystem_data();
  void trunkedSystem();
  void selectionDecidesWhatIsImported_data();
  void selectionDecidesWhatIsImported();
  void encryptedTalkgroupsFollowTheOption_data();
  void encryptedTalkgroupsFollowTheOption();
  void failuresLeaveTheStoreAlone_data();
  void failuresLeaveTheStoreAlone();
  void onlySafeAddressesAreUsed_data();
  void onlySafeAddressesAreUsed();
  void unreadableConventionalAddsNothing();
  void documentTypeDeclarationsAreRefused();
  void selectionLines_data();
  void selectionLines();
  void conversions();
  void commandLine();
};

// Imports the conventional document under a category name; importConventional returns no error on
// success.
void TestRrImport::conventionalCategory() {
  Fixture f;
  const RrFeedClient::Reply reply = f.client.fetch(QStringLiteral("scid"), 100);
  QVERIFY2(reply.ok(), qPrintable(reply.message));
  QVERIFY(!f.importer().importConventional(*reply.document, QStringLiteral("Fire & EMS, County")));
  const ProgrammingStore& s = f.store();
  QCOMPARE(s.systems.size(), 1);
  QCOMPARE(s.systems[0].Type, QStringLiteral("CNV"));
  // Name rule by example: "Fire & EMS, County" loses its comma and is cut to 16 characters, giving
  // "Fire & EMS Count"; the decoded &amp; counts as one character.
  QCOMPARE(s.systems[0].Name, QStringLiteral("Fire & EMS Count"));
  QCOMPARE(s.groups[0].Name, QStringLiteral("Imported"));
  QCOMPARE(s.channels.size(), 4);
  const TVTChannel& main = s.channels[0];
  // A display name is used when present; 154.4300 becomes "01544300", and mode 4 gives NFM.
  QCOMPARE(main.Name, QStringLiteral("FD Disp & Ops"));
  QCOMPARE(main.Frequency, QStringLiteral("01544300"));
  QCOMPARE(main.Modulation, QStringLiteral("NFM"));
  QCOMPARE(toneName(main.CTCSSDCS), QStringLiteral("123.0 Hz"));
  QCOMPARE(main.Record, 1);
  const TVTChannel& input = s.channels[1];
  // The input frequency 159.1200 gets its own channel. It is named after the main one with "I"
  // appended, has audio type 1 and a note, and keeps the same tone.
  QCOMPARE(input.Name, QStringLiteral("FD Disp & OpsI"));
  QCOMPARE(input.Frequency, QStringLiteral("01591200"));
  QCOMPARE(input.AudioType, 1);
  QCOMPARE(input.Notes, QStringLiteral("(Input frequency)"));
  QCOMPARE(input.CTCSSDCS, main.CTCSSDCS);
  // NOALPHATAG makes the description the name, without its comma; mode 1 gives FM and "023 DPL"
  // gives DCS 023.
  QCOMPARE(s.channels[2].Name, QStringLiteral("Fire Tac 2"));
  QCOMPARE(toneName(s.channels[2].CTCSSDCS), QStringLiteral("DCS 023"));
  QCOMPARE(s.channels[2].Modulation, QStringLiteral("FM"));
  // CSQ becomes tone search and mode 3 gives AM.
  QCOMPARE(s.channels[3].CTCSSDCS, kToneSearch);
  QCOMPARE(s.channels[3].Modulation, QStringLiteral("AM"));
  // Exactly one request reached the server.
  QCOMPARE(f.server.asked(), QStringList{QStringLiteral("scid=100")});
}

void TestRrImport::trunkedSystem_data() {
  QTest::addColumn<QString>("model");
  QTest::newRow("command set 2") << "BCD996T";
  QTest::newRow("command set 1") << "BCD396T";
}

// Runs for both command sets. Set 2 keeps the sites, each with its own band plan. Set 1 has no
// sites, files the trunk frequencies under a "Trunk Frequencies" group and has one band plan for
// the system.
void TestRrImport::trunkedSystem() {
  QFETCH(QString, model);
  Fixture f(model);
  const bool base = f.core.model().commandSet == 2;
  const RrFeedClient::Reply reply = f.client.fetch(QStringLiteral("sid"), 200);
  QVERIFY2(reply.ok(), qPrintable(reply.message));
  const RrSelection selection = RrImport::selectionFor(*reply.document);
  QCOMPARE(selection.sites.size(), size_t(2));
  QCOMPARE(selection.groups.size(), size_t(3)); // Fire, Police and "All"
  QCOMPARE(selection.groups[1].count, 2);
  // Type 1 and flavour 2 come from the trs element; the resulting system type depends on the
  // command set.
  const RrSystemType type = convertRRtoUniden(1, 2, f.core.model().commandSet, nullptr);
  f.importer().importTrunked(*reply.document, type.type, selection);
  const ProgrammingStore& s = f.store();
  QCOMPARE(s.systems.size(), 1);
  QCOMPARE(s.systems[0].Name, QStringLiteral("Metro Trunk & Co"));
  QCOMPARE(s.systems[0].Type, base ? QStringLiteral("MOT2") : QStringLiteral("M82S"));
  QCOMPARE(s.trunks.size(), 1);
  // Four trunk frequencies, the repeated one marked so the scanner gets it once.
  QCOMPARE(s.trunkFrequencies.size(), 4);
  // Index 2 is South's 851.5125, a repeat of North's second channel, so it is stored but marked
  // Delete.
  QVERIFY(s.trunkFrequencies[2].Delete);
  // The LCN "1a" is kept as "1".
  QCOMPARE(s.trunkFrequencies[0].LCN, QStringLiteral("1"));
  QCOMPARE(s.trunkFrequencies[3].Frequency, QStringLiteral("08520125"));
  if (base) {
    QCOMPARE(s.sites.size(), 2);
    QCOMPARE(s.sites[1].Name, QStringLiteral("South"));
    QCOMPARE(s.sites[0].Type, QStringLiteral("M82S"));
    QCOMPARE(s.trunkFrequencies[3].GroupIndex, s.sites[1].Index);
    QCOMPARE(s.bandplans.size(), 2);
    QCOMPARE(s.bandplans[1].Index, s.sites[1].Index);
  } else {
    QCOMPARE(s.sites.size(), 0);
    QCOMPARE(s.groups[0].Name, QStringLiteral("Trunk Frequencies"));
    QCOMPARE(s.trunkFrequencies[3].GroupIndex, s.groups[0].Index);
    QCOMPARE(s.bandplans.size(), 1);
    QCOMPARE(s.bandplans[0].Index, s.systems[0].Index);
  }
  const TVTBandplan& plan = s.bandplans[0];
  // Band plan values are in 100 Hz units: base 851.0125 MHz becomes 8510125 and spacing 25 kHz
  // becomes 250, while the offset 380 is kept as given.
  QCOMPARE(plan.Base1, 8510125.0);
  QCOMPARE(plan.Step1, 250.0);
  QCOMPARE(plan.Offset1, 380.0);
  // The talkgroups of the named groups; the one without a group stays out.
  QCOMPARE(s.talkgroups.size(), 3);
  QCOMPARE(s.talkgroups[0].Name, QStringLiteral("FD Main"));
  // An empty display name falls back to the description without its comma, and the full
  // description goes to Notes.
  QCOMPARE(s.talkgroups[1].Name, QStringLiteral("PD Encrypted"));
  QCOMPARE(s.talkgroups[1].Notes, QStringLiteral("PD, Encrypted"));
  // With dec 0, the subfleet "1-02" becomes the TGID.
  QCOMPARE(s.talkgroups[2].TGID, QStringLiteral("1-02"));
  QCOMPARE(s.talkgroups[1].GroupIndex, s.talkgroups[2].GroupIndex);
}

void TestRrImport::selectionDecidesWhatIsImported_data() {
  QTest::addColumn<QString>("untick"); // a site or group caption, or empty
  QTest::addColumn<int>("talkgroupsInGroup");
  QTest::addColumn<bool>("ignoreLimits");
  QTest::addColumn<int>("sites");
  QTest::addColumn<int>("talkgroups");
  QTest::newRow("a site left out") << "North" << 0 << false << 1 << 3;
  QTest::newRow("a group left out") << "Police" << 0 << false << 2 << 1;
  QTest::newRow("a group over the limit") << "" << 300 << false << 2 << 3 + 200;
  QTest::newRow("limits ignored") << "" << 300 << true << 2 << 3 + 300;
}

// Adds talkgroupsInGroup extra talkgroups in a group "Big" and unticks the site or group whose
// caption matches. Leaving out North keeps 1 site, and leaving out Police keeps only Fire's
// talkgroup. 300 talkgroups in one group are expected to be cut to 200 unless ignoreLimits is set.
void TestRrImport::selectionDecidesWhatIsImported() {
  QFETCH(QString, untick);
  QFETCH(int, talkgroupsInGroup);
  QFETCH(bool, ignoreLimits);
  QFETCH(int, sites);
  QFETCH(int, talkgroups);
  QByteArray xml = kTrunked;
  QByteArray many;
  // Each extra talkgroup gets its own number, from 5000 upward.
  for (int i = 0; i < talkgroupsInGroup; ++i)
    many += "<tg dec=\"" + QByteArray::number(5000 + i) + "\" group=\"Big\" disp=\"B\"/>";
  xml.replace("</talkgroups>", many + "</talkgroups>");
  Fixture f;
  const auto doc = RrDocument::parse(xml);
  QVERIFY(doc);
  RrSelection selection = RrImport::selectionFor(*doc);
  for (auto* list : {&selection.sites, &selection.groups})
    for (RrSelection::Entry& e : *list)
      if (e.caption == untick)
        e.ticked = false;
  selection.ignoreLimits = ignoreLimits;
  // The combined type string is passed directly instead of going through convertRRtoUniden.
  f.importer().importTrunked(*doc, QStringLiteral("MOT2/M82S"), selection);
  QCOMPARE(f.store().sites.size(), sites);
  QCOMPARE(f.store().talkgroups.size(), talkgroups);
  if (untick == QLatin1String("North")) {
    // Only the south site's frequencies, none of them a repeat any more.
    QCOMPARE(f.store().trunkFrequencies.size(), 2);
    QVERIFY(!f.store().trunkFrequencies[0].Delete);
  }
}

void TestRrImport::encryptedTalkgroupsFollowTheOption_data() {
  QTest::addColumn<bool>("lockout");
  QTest::newRow("locked out") << true;
  QTest::newRow("left open") << false;
}

// Only the encrypted talkgroup (mode E, index 1) follows lockoutEncrypted; the mode D Fire
// talkgroup at index 0 stays unlocked.
void TestRrImport::encryptedTalkgroupsFollowTheOption() {
  QFETCH(bool, lockout);
  Fixture f;
  const RrFeedClient::Reply reply = f.client.fetch(QStringLiteral("sid"), 200);
  QVERIFY(reply.ok());
  RrImportOptions options;
  options.lockoutEncrypted = lockout;
  f.importer(options).importTrunked(*reply.document, QStringLiteral("MOT2/M82S"),
                                    RrImport::selectionFor(*reply.document));
  QCOMPARE(f.store().talkgroups[1].Lockout, lockout ? 1 : 0);
  QCOMPARE(f.store().talkgroups[0].Lockout, 0);
}

// Each row sets the password and the server's behaviour, and gives the expected failure kind and
// the start of its message. The enums are kept in int columns and cast back in the test. Messages
// are compared as prefixes, so the dropped row gives only the fixed opening.
void TestRrImport::failuresLeaveTheStoreAlone_data() {
  QTest::addColumn<QString>("password");
  QTest::addColumn<int>("mode");
  QTest::addColumn<int>("failure");
  QTest::addColumn<QString>("message");
  using M = FeedServer::Mode;
  using F = RrFeedClient::Failure;
  QTest::newRow("wrong log-in") << "wrong" << int(M::Serve) << int(F::LoginRefused)
                                << RrFeedClient::loginRefusedMessage();
  QTest::newRow("server error")
      << kPassword << int(M::Error500) << int(F::Server)
      << "RadioReference answered with an error: 500 Internal Server Error.";
  QTest::newRow("dropped") << kPassword << int(M::Drop) << int(F::Network)
                           << "RadioReference could not be reached: ";
  QTest::newRow("too large") << kPassword << int(M::Oversize) << int(F::TooLarge)
                             << "The reply from RadioReference was larger than 64 MB and was not "
                                "read.";
}

// Whatever the failure, the reply carries no document, the store stays empty and the client is no
// longer busy.
void TestRrImport::failuresLeaveTheStoreAlone() {
  QFETCH(QString, password);
  QFETCH(int, mode);
  QFETCH(int, failure);
  QFETCH(QString, message);
  Fixture f(QStringLiteral("BCD996T"), password);
  f.server.setMode(FeedServer::Mode(mode));
  const RrFeedClient::Reply reply = f.client.fetch(QStringLiteral("sid"), 200);
  QCOMPARE(int(reply.failure), failure);
  QVERIFY2(reply.message.startsWith(message), qPrintable(reply.message));
  QVERIFY(!reply.document);
  QVERIFY(f.store().isEmpty());
  QVERIFY(!f.client.isBusy());
}

void TestRrImport::onlySafeAddressesAreUsed_data() {
  QTest::addColumn<QString>("url");
  QTest::addColumn<bool>("allowed");
  QTest::newRow("https") << "https://www.radioreference.com/apps/xml1.1/" << true;
  QTest::newRow("http to this computer") << "http://127.0.0.1:8080/apps/xml1.1/" << true;
  QTest::newRow("http to localhost") << "http://localhost/apps/xml1.1/" << true;
  QTest::newRow("http elsewhere") << "http://www.radioreference.com/apps/xml1.1/" << false;
  QTest::newRow("ftp") << "ftp://127.0.0.1/apps/xml1.1/" << false;
  QTest::newRow("nothing") << "" << false;
}

void TestRrImport::onlySafeAddressesAreUsed() {
  QFETCH(QString, url);
  QFETCH(bool, allowed);
  QCOMPARE(RrFeedClient::isAllowed(QUrl(url)), allowed);
  if (allowed)
    return;
  // For a refused address, a fetch with those settings is expected to fail as Unsafe.
  RrFeedClient client;
  RrFeedSettings s;
  s.feedUrl = QUrl(url);
  client.setSettings(s);
  const RrFeedClient::Reply reply = client.fetch(QStringLiteral("ol"), 1);
  QCOMPARE(reply.failure, RrFeedClient::Failure::Unsafe);
}

// The second frequency "abc" cannot be read, so the import returns an error naming the value and
// the entry's description. The first, readable frequency is not added either.
void TestRrImport::unreadableConventionalAddsNothing() {
  Fixture f;
  const auto doc = RrDocument::parse(R"(<response><freq desc="A" freq_out="154.4300"/>
      <freq desc="B" freq_out="abc"/></response>)");
  QVERIFY(doc);
  const auto error = f.importer().importConventional(*doc, QStringLiteral("X"));
  QCOMPARE(error.value_or(QString()),
           QStringLiteral("The frequency \"abc\" of \"B\" could not be read."));
  QVERIFY(f.store().isEmpty());
}

// A document type declaration with an internal entity is refused with a non-empty error.
void TestRrImport::documentTypeDeclarationsAreRefused() {
  QString error;
  QVERIFY(!RrDocument::parse(
      R"(<?xml version="1.0"?><!DOCTYPE r [<!ENTITY a "aaaa">]><r n="&a;"/>)", &error));
  QVERIFY(!error.isEmpty());
  // Of the two elements only the one carrying coid is returned, with its name trimmed and &amp;
  // decoded.
  const auto doc =
      RrDocument::parse(R"(<r><country name=" Canada &amp; Co " coid="2"/><x name=" "/></r>)");
  QVERIFY(doc);
  const auto entries = doc->namedEntries(QStringLiteral("coid"));
  QCOMPARE(entries.size(), size_t(1));
  QCOMPARE(entries[0].name, QStringLiteral("Canada & Co"));
  QCOMPARE(entries[0].id, 2);
}

// The texts point to limits of 256 sites and 20 groups: 3 selected leaves 253 and 2 leaves 18,
// while 258 and 21 ask for 2 and 1 to be deselected. largest is the talkgroup count of the first
// group.
void TestRrImport::selectionLines_data() {
  QTest::addColumn<int>("sites");
  QTest::addColumn<int>("groups");
  QTest::addColumn<int>("largest");
  QTest::addColumn<QString>("siteLine");
  QTest::addColumn<QString>("groupLine");
  QTest::addColumn<bool>("tooMany");
  QTest::addColumn<bool>("acceptable");
  QTest::newRow("fits") << 3 << 2 << 200 << "3 sites selected, 253 available"
                        << "2 groups selected, 18 available" << false << true;
  QTest::newRow("none") << 0 << 0 << 1 << "You must select at least 1 site to import."
                        << "You must select at least 1 group to import." << false << false;
  QTest::newRow("too many") << 258 << 21 << 201 << "258 sites selected. Please deselect 2 sites."
                            << "21 groups selected. Please deselect 1 groups." << true << false;
}

void TestRrImport::selectionLines() {
  QFETCH(int, sites);
  QFETCH(int, groups);
  QFETCH(int, largest);
  QFETCH(QString, siteLine);
  QFETCH(QString, groupLine);
  QFETCH(bool, tooMany);
  QFETCH(bool, acceptable);
  // Sites get a count of 0; the first group gets the largest count and the others 1, all of them
  // ticked.
  RrSelection s;
  for (int i = 0; i < sites; ++i)
    s.sites.push_back({QStringLiteral("Site %1").arg(i), 0, true});
  for (int i = 0; i < groups; ++i)
    s.groups.push_back({QStringLiteral("Group %1").arg(i), i == 0 ? largest : 1, true});
  QCOMPARE(s.siteLine(), siteLine);
  QCOMPARE(s.groupLine(), groupLine);
  // In these rows tooManyLine is non-empty only for the over-limit row, and acceptable also needs
  // at least one site and one group.
  QCOMPARE(!s.tooManyLine().isEmpty(), tooMany);
  QCOMPARE(s.acceptable(), acceptable);
}

// Feed type and flavour map to a system type per command set, and an unknown flavour gives an
// empty type. PL tones become Hz, DPL tones become DCS, CSQ becomes tone search, and "12" with
// neither suffix becomes no tone. motorolaBandType gives a band for 155 and 935.5 but none for
// 700.
void TestRrImport::conversions() {
  QCOMPARE(convertRRtoUniden(1, 1, 2, nullptr).type, QStringLiteral("MOT1/M81S"));
  QCOMPARE(convertRRtoUniden(2, 9, 1, nullptr).type, QStringLiteral("EDN"));
  QCOMPARE(convertRRtoUniden(8, 0, 1, nullptr).type, QStringLiteral("MP25"));
  QCOMPARE(convertRRtoUniden(4, 0, 2, nullptr).type, QStringLiteral("NSP"));
  QVERIFY(convertRRtoUniden(1, 99, 2, nullptr).type.isEmpty());
  QCOMPARE(converRRTonetoUniden(QStringLiteral("CSQ"), nullptr), kToneSearch);
  QCOMPARE(toneName(converRRTonetoUniden(QStringLiteral("67.0 PL"), nullptr)),
           QStringLiteral("67.0 Hz"));
  QCOMPARE(toneName(converRRTonetoUniden(QStringLiteral("754 DPL"), nullptr)),
           QStringLiteral("DCS 754"));
  QCOMPARE(converRRTonetoUniden(QStringLiteral("12"), nullptr), kToneNone);
  QCOMPARE(motorolaBandType(155), QStringLiteral("MV2"));
  QCOMPARE(motorolaBandType(935.5), QStringLiteral("M92"));
  QVERIFY(motorolaBandType(700).isEmpty());
}

// Runs the command-line rr-import against the local server. The password goes to runCli as the
// value of VANTOR_RR_PASSWORD rather than in the argument list, and the written file is read back
// with a fresh fixture.
void TestRrImport::commandLine() {
  Fixture f;
  QTemporaryDir dir;
  const QString out = dir.filePath(QStringLiteral("metro.vtr"));
  const QString variable = QStringLiteral("VANTOR_RR_PASSWORD");
  CliRun run =
      runCli({QStringLiteral("rr-import"), QStringLiteral("--sid"), QStringLiteral("200"), out,
              QStringLiteral("--user"), kUser, QStringLiteral("--feed-url"),
              f.server.url().toString(), QStringLiteral("--command-set"), QStringLiteral("2")},
             variable, kPassword);
  QVERIFY2(run.exitCode == 0, qPrintable(run.err));
  QCOMPARE(run.out.trimmed(), QStringLiteral("imported 1 systems, 2 sites, 2 groups, 0 channels, "
                                             "3 trunk frequencies, 3 talkgroups"));
  Fixture reader;
  QVERIFY(reader.core.nativeFile().readVtr(out));
  QCOMPARE(reader.store().systems[0].Type, QStringLiteral("MOT2"));
  // A wrong password says so and writes nothing.
  const QString refused = dir.filePath(QStringLiteral("refused.vtr"));
  run = runCli({QStringLiteral("rr-import"), QStringLiteral("--scid"), QStringLiteral("100"),
                refused, QStringLiteral("--user"), kUser, QStringLiteral("--feed-url"),
                f.server.url().toString()},
               variable, QStringLiteral("wrong"));
  QCOMPARE(run.exitCode, 1);
  QVERIFY2(run.err.contains(RrFeedClient::loginRefusedMessage()), qPrintable(run.err));
  QVERIFY(!QFile::exists(refused));
  // Plain http to another computer is refused before anything is sent.
  run = runCli({QStringLiteral("rr-import"), QStringLiteral("--scid"), QStringLiteral("100"),
                refused, QStringLiteral("--user"), kUser, QStringLiteral("--feed-url"),
                QStringLiteral("http://radioreference.invalid/apps/xml1.1/")},
               variable, kPassword);
  QCOMPARE(run.exitCode, 1);
  QVERIFY(run.err.contains(QLatin1String("must start with https://")));
}

QTEST_MAIN(TestRrImport)
#include "tst_rrimport.moc"
