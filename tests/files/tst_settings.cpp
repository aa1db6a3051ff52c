/*
 * Checks the settings layer end to end: defaults for absent keys, a full store and load round
 * trip, fallback when a stored value has the wrong kind, and the start-up decisions
 * VantorCore::loadSettings makes from stored values. Most tests write raw values with
 * userSettings() into the per-user store. They then load through a QSettingsBackend and
 * MemorySecretStore, or through a CoreFixture, and compare what Settings or the core reports. init
 * clears the user settings before every test function and data row, so rows never see each other's
 * values. Smaller tests cover tone list positions, colour packing, remote panel colours and
 * ProfileFile's parser.
 */
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/nativefile.h"
#include "files/profilefile.h"
#include "files/secretstore.h"
#include "files/settings.h"
#include "files/settingsbackend.h"
#include "model/codes.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"
#include "settingsfixture.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <cstring>

using Access = Settings::Access;
using Kind = Settings::Kind;

class TestSettings : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase();
  void init();

  void missingValuesGiveTheirDefaults_data();
  void missingValuesGiveTheirDefaults();
  void everyValueRoundTrips();
  void wrongKindsFallBackToTheDefault_data();
  void wrongKindsFallBackToTheDefault();
  void startCountRunsTheUpdateCheckEverySixteenthStart_data();
  void startCountRunsTheUpdateCheckEverySixteenthStart();
  void firstRunUntilTheSettingsAreStored_data();
  void firstRunUntilTheSettingsAreStored();
  void demoRunAsksNoFirstRunQuestions();
  void fileOpensInItsOwnCommandSetUntilAScannerIsKnown_data();
  void fileOpensInItsOwnCommandSetUntilAScannerIsKnown();

  void loadPicksTheConnection_data();
  void loadPicksTheConnection();
  void lastProgrammingIsReopenedOnlyWhenItCanBe_data();
  void lastProgrammingIsReopenedOnlyWhenItCanBe();

  void defaultsReachTheCreators();
  void tonePositions_data();
  void tonePositions();
  void coloursKeepTheirLowThreeBytes_data();
  void coloursKeepTheirLowThreeBytes();
  void remotePanelDisplayFollowsTheBacklight_data();
  void remotePanelDisplayFollowsTheBacklight();
  void profileFileKeepsOrderAndReplacesInPlace();

private:
  // Holds the .vtr files that the reopening and command set tests write; it lives as long as the
  // test object, so its paths stay valid across every row.
  QTemporaryDir dir_;
};

void TestSettings::initTestCase() {
  keepSettingsIn(dir_);
}

// Qt calls init before each test function and before each data row, so the rows that expect a
// missing value really find nothing stored.
void TestSettings::init() {
  clearUserSettings();
}

// Each row names a key that has no stored value and the value Settings gives back; an invalid
// QVariant means the entry exists but has no default at all.
void TestSettings::missingValuesGiveTheirDefaults_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QVariant>("expected");
  QTest::newRow("SysListWidth") << "SysListWidth" << QVariant(140);
  QTest::newRow("LastScanner") << "LastScanner" << QVariant("BCD396T");
  QTest::newRow("LastCommandSet") << "LastCommandSet" << QVariant(1);
  QTest::newRow("PollRate") << "PollRate" << QVariant(1);
  QTest::newRow("RCFont") << "RCFont" << QVariant("Courier");
  QTest::newRow("AutoCC") << "AutoCC" << QVariant(true);
  QTest::newRow("RemoteTransV") << "RemoteTransV" << QVariant(255);
  QTest::newRow("RRRecord") << "RRRecord" << QVariant(true);
  QTest::newRow("BalloonTimeout") << "BalloonTimeout" << QVariant(4);
  QTest::newRow("ColourLogsKnown") << "ColourLogsKnown" << QVariant(126239424);
  QTest::newRow("ColourRadioSig5") << "ColourRadioSig5" << QVariant(55040);
  QTest::newRow("ColourRadioSigSql") << "ColourRadioSigSql" << QVariant(true);
  QTest::newRow("RecBitrate") << "RecBitrate" << QVariant(7);
  QTest::newRow("RecFlagCRC") << "RecFlagCRC" << QVariant(true);
  QTest::newRow("LogRecMaxDurationT") << "LogRecMaxDurationT" << QVariant(QTime(0, 0, 10));
  QTest::newRow("LogRecMaxDurationAction") << "LogRecMaxDurationAction" << QVariant(2);
  QTest::newRow("VFO_4_Name") << "VFO_4_Name" << QVariant("Tune VFO");
  QTest::newRow("VFO_0_Freq") << "VFO_0_Freq" << QVariant("00250000");
  QTest::newRow("VFO_2_Mod") << "VFO_2_Mod" << QVariant("AUTO");
  QTest::newRow("DefSysName") << "DefSysName" << QVariant("NewSystem");
  QTest::newRow("DefSysDelayTime") << "DefSysDelayTime" << QVariant(5);
  QTest::newRow("DefChnRec") << "DefChnRec" << QVariant(true);
  QTest::newRow("DefSiteName") << "DefSiteName" << QVariant("New Site");
  QTest::newRow("DefTGIDName") << "DefTGIDName" << QVariant("New TGID");
  // ServerIP defaults to an empty but valid QString, which is not the same as the invalid QVariant
  // the rows below expect.
  QTest::newRow("ServerIP empty") << "ServerIP" << QVariant(QString());
  // No default: the control keeps its own state.
  QTest::newRow("WindowWidth") << "WindowWidth" << QVariant();
  QTest::newRow("RecPlaylists") << "RecPlaylists" << QVariant();
  QTest::newRow("LogCol3") << "LogCol3" << QVariant();
  QTest::newRow("SerialPort") << "SerialPort" << QVariant();
}

void TestSettings::missingValuesGiveTheirDefaults() {
  QFETCH(QString, key);
  QFETCH(QVariant, expected);
  QSettingsBackend backend;
  MemorySecretStore secrets;
  Settings settings;
  settings.load(backend, secrets);
  // The key must be a declared entry; for the rows that expect an invalid QVariant, this check is
  // what shows the key exists.
  QVERIFY(Settings::entry(key));
  QCOMPARE(settings.value(key), expected);
}

void TestSettings::everyValueRoundTrips() {
  // Give every value something other than its default, store, and load into a new object.
  Settings out;
  QHash<QString, QVariant> expected;
  int n = 0;
  // Store-only and export-only entries do not come back through a load, and load-only entries are
  // not written, so none of them can round-trip and all are skipped.
  for (const Settings::Entry& e : Settings::entries()) {
    if (e.access == Access::StoreOnly || e.access == Access::ExportOnly ||
        e.access == Access::LoadOnly)
      continue;
    QVariant v;
    switch (e.kind) {
    case Kind::Text:
      v = QString::fromLatin1("v\xe9-") + e.key; // Latin-1 letters survive too
      break;
    case Kind::Integer:
      // n counts only the entries that are kept, so each integer is distinct (-1000, -1001, ...).
      // A value read back under the wrong key would then not match by chance.
      v = -1000 - n;
      break;
    case Kind::Flag:
      // Inverting the fallback makes every flag differ from its default, so a value that was never
      // stored would show up as a mismatch.
      v = !e.fallback.toBool();
      break;
    case Kind::Time:
      v = QTime(1, 2, 3);
      break;
    }
    ++n;
    out.setValue(e.key, v);
    expected.insert(e.key, v);
  }
  out.setSecret("ServerPass", "pw");
  MemorySecretStore secrets;
  {
    QSettingsBackend backend;
    // The backend is destroyed when this block ends, before the raw QSettings below reads what was
    // written.
    QVERIFY(out.store(backend, secrets, "9.8.7"));
  }
  QSettings raw = userSettings();
  QCOMPARE(raw.value("Version").toString(), QString("9.8.7"));
  QCOMPARE(raw.value("VTFirstRun").toInt(), 0);
  QVERIFY(!raw.contains("StartCount"));   // only loading counts starts
  QVERIFY(!raw.contains("VFO_0_Step"));   // read only
  QVERIFY(!raw.contains("ProxyEnabled")); // read only
  QVERIFY(!raw.contains("RemoteLayout")); // the remote panel's own
  // The password goes only to the secret store, never into the settings file.
  QVERIFY(!raw.contains("ServerPass"));

  QSettingsBackend backend;
  Settings in;
  // The same secret store instance is reused, so the password read back below is the one that
  // store put there.
  in.load(backend, secrets);
  for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
    QVERIFY2(in.value(it.key()) == it.value(), qPrintable(it.key()));
  QCOMPARE(in.secret("ServerPass"), QString("pw"));
}

void TestSettings::wrongKindsFallBackToTheDefault_data() {
  QTest::addColumn<QString>("key");
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<QVariant>("expected");
  // Text that is not a number gives the default of 140, while a number with spaces around it is
  // read, as the next row shows.
  QTest::newRow("text in an integer") << "SysListWidth" << QVariant("wide") << QVariant(140);
  QTest::newRow("number text in an integer")
      << "SysListWidth" << QVariant(" 200 ") << QVariant(200);
  // Eleven digits do not fit in a qint32, so the value is refused and the default of 255 stays.
  QTest::newRow("too large for 32 bits")
      << "RemoteTransV" << QVariant("99999999999") << QVariant(255);
  // A flag must be numeric: "yes" keeps the default, any nonzero number such as 7 reads as true,
  // and 0 reads as false.
  QTest::newRow("text in a flag") << "AutoCC" << QVariant("yes") << QVariant(true);
  QTest::newRow("flag not 0 is true") << "UseChrono" << QVariant("7") << QVariant(true);
  QTest::newRow("flag 0") << "AutoCC" << QVariant(0) << QVariant(false);
  // Times are not parsed from text, so "00:00:20" gives the default of 10 seconds; a three-byte
  // array is too short and does the same.
  QTest::newRow("text in a time") << "LogRecMaxDurationT" << QVariant("00:00:20")
                                  << QVariant(QTime(0, 0, 10));
  QTest::newRow("short time bytes")
      << "LogRecMaxDurationT" << QVariant(QByteArray("abc")) << QVariant(QTime(0, 0, 10));
  // storedTime takes a count of days, so 30/86400 of a day is 30 seconds.
  QTest::newRow("time") << "LogRecMaxDurationT" << QVariant(storedTime(30.0 / 86400))
                        << QVariant(QTime(0, 0, 30));
  // Whole days are dropped: 2.5 days keeps only the half day, which is 12:00.
  QTest::newRow("time with a date part")
      << "LogRecMaxDurationT" << QVariant(storedTime(2 + 0.5)) << QVariant(QTime(12, 0));
  // NaN gives no time of day, so the default stays.
  QTest::newRow("not a number as time")
      << "LogRecMaxDurationT" << QVariant(storedTime(std::nan(""))) << QVariant(QTime(0, 0, 10));
  // Bytes that are not text leave the font at its default.
  QTest::newRow("bytes in a text")
      << "RCFont" << QVariant(QByteArray("\x01\x02", 2)) << QVariant("Courier");
}

void TestSettings::wrongKindsFallBackToTheDefault() {
  QFETCH(QString, key);
  QFETCH(QVariant, stored);
  QFETCH(QVariant, expected);
  {
    // The value is written in its own block, so this QSettings is destroyed and its value saved
    // before the load below.
    QSettings raw = userSettings();
    raw.setValue(key, stored);
  }
  QSettingsBackend backend;
  MemorySecretStore secrets;
  Settings settings;
  settings.load(backend, secrets);
  QCOMPARE(settings.value(key), expected);
}

void TestSettings::startCountRunsTheUpdateCheckEverySixteenthStart_data() {
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<int>("after");
  QTest::addColumn<bool>("due");
  // Loading adds one to the stored count. When the sum reaches 16 or more, updateCheckDue fires
  // and 1 is stored instead. Traces: missing counts as 0 and becomes 1; 14 becomes 15; 15 becomes
  // 16, which fires and stores 1; 40 becomes 41, which fires and stores 1. Damaged text counts as
  // 0, like a missing value.
  QTest::newRow("missing") << QVariant() << 1 << false;
  QTest::newRow("1") << QVariant(1) << 2 << false;
  QTest::newRow("14") << QVariant(14) << 15 << false;
  QTest::newRow("15") << QVariant(15) << 1 << true;
  QTest::newRow("40") << QVariant(40) << 1 << true;
  QTest::newRow("damaged") << QVariant("x") << 1 << false;
}

void TestSettings::startCountRunsTheUpdateCheckEverySixteenthStart() {
  QFETCH(QVariant, stored);
  QFETCH(int, after);
  QFETCH(bool, due);
  if (stored.isValid()) {
    QSettings raw = userSettings();
    raw.setValue("StartCount", stored);
  }
  CoreFixture f;
  QSignalSpy check(&f.core, &VantorCore::updateCheckDue);
  f.core.loadSettings();
  // The new count is written to the file during the load and is also held in the loaded settings.
  QCOMPARE(userSettings().value("StartCount").toInt(), after);
  QCOMPARE(f.core.settings().integer("StartCount"), after);
  QCOMPARE(check.count(), due ? 1 : 0);
}

void TestSettings::firstRunUntilTheSettingsAreStored_data() {
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<bool>("firstRun");
  QTest::newRow("missing") << QVariant() << true;
  QTest::newRow("false") << QVariant(0) << false;
  // A stored 1 is treated like a missing key: the options are requested and loading removes the
  // key.
  QTest::newRow("true is taken away") << QVariant(1) << true;
}

void TestSettings::firstRunUntilTheSettingsAreStored() {
  QFETCH(QVariant, stored);
  QFETCH(bool, firstRun);
  if (stored.isValid()) {
    QSettings raw = userSettings();
    raw.setValue("VTFirstRun", stored);
  }
  {
    CoreFixture f;
    QSignalSpy options(&f.core, &VantorCore::firstRunOptionsRequested);
    f.core.loadSettings();
    QCOMPARE(options.count(), firstRun ? 1 : 0);
    // After the load the key remains only when it was stored as 0; a detected first run leaves it
    // absent until the settings are stored.
    QCOMPARE(userSettings().contains("VTFirstRun"), !firstRun);
    // Storing writes VTFirstRun as 0, so a fresh fixture loading afterwards requests no first-run
    // options.
    QVERIFY(f.core.storeSettings());
  }
  QCOMPARE(userSettings().value("VTFirstRun").toInt(), 0);
  CoreFixture again;
  QSignalSpy options(&again.core, &VantorCore::firstRunOptionsRequested);
  again.core.loadSettings();
  QCOMPARE(options.count(), 0);
}

void TestSettings::demoRunAsksNoFirstRunQuestions() {
  CoreFixture f(QStringList{}); // not even the "no serial ports" message
  // Demo mode is set before loading, which is when both the first-run signal and the no-ports
  // message would come.
  f.core.setDemoRun(true);
  QSignalSpy options(&f.core, &VantorCore::firstRunOptionsRequested);
  f.core.loadSettings();
  QCOMPARE(options.count(), 0);
  QVERIFY(f.prompter.shown().isEmpty());
}

void TestSettings::loadPicksTheConnection_data() {
  QTest::addColumn<QVariantMap>("stored");
  QTest::addColumn<QStringList>("ports");
  QTest::addColumn<QString>("port");
  QTest::addColumn<QStringList>("messages");
  QTest::addColumn<QString>("logged");
  const QString gone =
      "The serial port you specified no longer exists. Please choose another port.";
  const QString noPorts = "Your system does not appear to have any serial ports. If you use a "
                          "USB/serial adaptor, make sure it is connected and then restart Vantor.";
  const QVariantMap notFirst{{"VTFirstRun", 0}};
  // With no VTFirstRun stored the load counts as a first run; it takes the first listed port and
  // shows no message.
  QTest::newRow("first run takes the first port")
      << QVariantMap{} << QStringList{"ttyS0", "ttyUSB0"} << "ttyS0" << QStringList{}
      << "cmMethod(): cmSerial, target port ttyS0";
  // With no ports listed, the port stays empty and the no-ports error is shown.
  QTest::newRow("first run without ports")
      << QVariantMap{} << QStringList{} << "" << QStringList{noPorts}
      << "cmMethod(): cmSerial, target port ";
  QTest::newRow("stored port found")
      << QVariantMap{{"VTFirstRun", 0}, {"SerialPort", "ttyUSB0"}}
      << QStringList{"ttyS0", "ttyUSB0"} << "ttyUSB0" << QStringList{}
      << "cmMethod(): cmSerial, target port ttyUSB0";
  // An empty stored port is treated like no choice, so the first listed port is taken without a
  // message.
  QTest::newRow("empty stored port takes the first")
      << QVariantMap{{"VTFirstRun", 0}, {"SerialPort", ""}} << QStringList{"ttyS0"} << "ttyS0"
      << QStringList{} << "cmMethod(): cmSerial, target port ttyS0";
  // A stored port that is not in the list is cleared, and the "no longer exists" error is shown.
  QTest::newRow("stored port gone")
      << QVariantMap{{"VTFirstRun", 0}, {"SerialPort", "ttyUSB3"}} << QStringList{"ttyS0"} << ""
      << QStringList{gone} << "cmMethod(): cmSerial, target port ";
  // ConnectMethod 1 connects over IP, so the serial port is never checked. ttyUSB3 is kept with no
  // message, and the log names the host and port instead.
  QTest::newRow("relay ignores a gone port") << QVariantMap{{"VTFirstRun", 0},
                                                            {"ConnectMethod", 1},
                                                            {"SerialPort", "ttyUSB3"},
                                                            {"ServerIP", "10.0.0.2"},
                                                            {"ServerPort", "9000"}}
                                             << QStringList{"ttyS0"} << "ttyUSB3" << QStringList{}
                                             << "cmMethod(): cmIP, target host 10.0.0.2:9000";
}

void TestSettings::loadPicksTheConnection() {
  QFETCH(QVariantMap, stored);
  QFETCH(QStringList, ports);
  QFETCH(QString, port);
  QFETCH(QStringList, messages);
  QFETCH(QString, logged);
  {
    QSettings raw = userSettings();
    for (auto it = stored.constBegin(); it != stored.constEnd(); ++it)
      raw.setValue(it.key(), it.value());
  }
  // The fixture reports exactly these ports, in this order, as the system's serial ports.
  CoreFixture f(ports);
  f.core.loadSettings();
  QCOMPARE(f.core.settings().text("SerialPort"), port);
  QCOMPARE(f.prompter.texts(), messages);
  for (const ScriptedPrompter::Shown& shown : f.prompter.shown())
    QCOMPARE(shown.kind, Prompter::Kind::Error);
  QVERIFY2(f.core.debugLog().lines().join('\n').contains(logged), qPrintable(logged));
  // No row stores PollRate, so every load logs it as damaged or absent.
  QVERIFY(f.core.debugLog().lines().join('\n').contains(
      "loadSettings(): Poll rate damaged or not present."));
  // The model comes back from the settings: the empty default is a trunking BCD396T.
  QCOMPARE(f.core.model().name, QString("BCD396T"));
  QCOMPARE(f.core.model().commandSet, 1);
  QVERIFY(f.core.model().trunking);
}

void TestSettings::lastProgrammingIsReopenedOnlyWhenItCanBe_data() {
  QTest::addColumn<bool>("ticked");
  QTest::addColumn<bool>("fileExists");
  QTest::addColumn<bool>("fileOnCommandLine");
  QTest::addColumn<bool>("reopened");
  // Reopening needs all three conditions: the box ticked, the file present, and no file named on
  // the command line.
  QTest::newRow("reopened") << true << true << false << true;
  QTest::newRow("not ticked") << false << true << false << false;
  QTest::newRow("file deleted") << true << false << false << false;
  QTest::newRow("file on the command line") << true << true << true << false;
}

void TestSettings::lastProgrammingIsReopenedOnlyWhenItCanBe() {
  QFETCH(bool, ticked);
  QFETCH(bool, fileExists);
  QFETCH(bool, fileOnCommandLine);
  QFETCH(bool, reopened);
  const QString path = dir_.filePath("last.vtr");
  // Removes the file left by an earlier row, so the "file deleted" row really finds none.
  QFile::remove(path);
  if (fileExists) {
    CoreFixture writer;
    writer.core.store().addSystem("CNV", "Reopened");
    // A separate core writes one system named Reopened, so a reopened store holds exactly one
    // system.
    QVERIFY(writer.core.nativeFile().writeVtr(path, 1));
  }
  {
    QSettings raw = userSettings();
    raw.setValue("VTFirstRun", 0);
    raw.setValue("ReloadProgramming", ticked ? 1 : 0);
    raw.setValue("ReloadProgrammingName", path);
  }
  CoreFixture f;
  f.core.loadSettings(fileOnCommandLine);
  QCOMPARE(f.core.store().systems.size(), reopened ? 1 : 0);
  if (reopened)
    QCOMPARE(f.core.store().systems[0].Name, QString("Reopened"));
  // Neither reopening nor skipping it shows any prompt.
  QCOMPARE(f.prompter.texts(), QStringList());

  // Reading or writing a file makes it the one to reopen.
  const QString other = dir_.filePath("other.vtr");
  QVERIFY(f.core.nativeFile().writeVtr(other, 1));
  QCOMPARE(f.core.settings().text("ReloadProgrammingName"), other);
}

void TestSettings::defaultsReachTheCreators() {
  {
    QSettings raw = userSettings();
    // These stored values differ from the defaults, for example DefSysDelayTime 3 here against its
    // default of 5.
    raw.setValue("DefSysHoldTime", 9);
    raw.setValue("DefSysDelayTime", 3);
    raw.setValue("DefSysLockout", 1);
    raw.setValue("DefSysDataSkip", 1);
    raw.setValue("DefGrpLockout", 1);
    raw.setValue("DefGrpName", "Fire");
  }
  CoreFixture f;
  f.core.loadSettings();
  ProgrammingStore& store = f.core.store();
  QCOMPARE(store.defaults.groupName, QString("Fire"));
  // addSystem returns the new record's position in systems, which is used here as an index.
  const TVTSystem& sys = store.systems[store.addSystem("CNV", "S")];
  QCOMPARE(sys.Hold, 9);
  QCOMPARE(sys.Delay, 3);
  QCOMPARE(sys.Lockout, 1);
  QCOMPARE(sys.Skip, 1);
  QCOMPARE(sys.QuickKey, -1);
  const qint32 sysIndex = sys.Index;
  const TVTGroup& grp = store.groups[store.addGroup(sysIndex, "C", "G")];
  QCOMPARE(grp.Lockout, 1);
  const qint32 grpIndex = grp.Index;

  // Changing a default reaches the next record at once.
  Settings& s = f.core.settings();
  s.setValue("DefChnName", "Tac");
  s.setValue("DefChnModulation", "NFM");
  // The tone setting is a list position; 52 is the first DCS code, as tonePositions checks.
  s.setValue("DefChnTone", 52);
  s.setValue("DefChnToneLockout", true);
  s.setValue("DefChnPriority", true);
  s.setValue("DefChnLockout", true);
  s.setValue("DefChnAttenuation", true);
  s.setValue("DefChnAlert", 3);
  s.setValue("DefChnAlertLevel", 4);
  s.setValue("DefChnRec", false);
  const TVTChannel& chn = store.channels[store.addChannel(sysIndex, grpIndex)];
  QCOMPARE(chn.Name, QString("Tac"));
  QCOMPARE(chn.Frequency, QString("00250000"));
  QCOMPARE(chn.Modulation, QString("NFM"));
  QCOMPARE(chn.CTCSSDCS, kFirstDcs);
  QCOMPARE(chn.ToneLockout, 1);
  QCOMPARE(chn.Priority, 1);
  QCOMPARE(chn.Lockout, 1);
  QCOMPARE(chn.Attenuation, 1);
  QCOMPARE(chn.AlertTone, 3);
  QCOMPARE(chn.AlertToneLevel, 4);
  QCOMPARE(chn.Record, 0);
  QCOMPARE(chn.GroupIndex, grpIndex);

  s.setValue("DefTGIDName", "Dispatch");
  s.setValue("DefTGIDLockout", true);
  s.setValue("DefTGIDRecord", true);
  s.setValue("DefTGIDAlert", 2);
  s.setValue("DefTGIDAlertLevel", 5);
  const TVTTalkgroupID& tg = store.talkgroups[store.addTalkgroup(sysIndex, grpIndex)];
  QCOMPARE(tg.Name, QString("Dispatch"));
  QCOMPARE(tg.TGID, QString("0"));
  QCOMPARE(tg.Lockout, 1);
  QCOMPARE(tg.Record, 1);
  QCOMPARE(tg.AlertTone, 2);
  QCOMPARE(tg.AlertToneLevel, 5);

  s.setValue("DefSiteName", "North");
  s.setValue("DefSiteModulation", "FM");
  s.setValue("DefSiteLockout", true);
  s.setValue("DefSiteAttenuation", true);
  s.setValue("DefSiteControlCh", true);
  const TVTSite& site = store.sites[store.addDefaultSite(sysIndex)];
  QCOMPARE(site.Name, QString("North"));
  QCOMPARE(site.Modulation, QString("FM"));
  QCOMPARE(site.Lockout, 1);
  QCOMPARE(site.Attenuation, 1);
  QCOMPARE(site.CCh, 1);
}

// Position is the index in the defaults window tone list: 0 is None, 1 is Srch, 2 to 51 are the 50
// CTCSS tones, and 52 to 155 are the 104 DCS codes.
void TestSettings::tonePositions_data() {
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("code");
  QTest::newRow("None") << 0 << kToneNone;
  QTest::newRow("Srch") << 1 << kToneSearch;
  QTest::newRow("first CTCSS") << 2 << kFirstCtcss;
  QTest::newRow("last CTCSS") << 51 << kLastCtcss;
  QTest::newRow("first DCS") << 52 << kFirstDcs;
  QTest::newRow("last DCS") << 155 << kLastDcs;
}

void TestSettings::tonePositions() {
  QFETCH(int, position);
  QFETCH(int, code);
  QCOMPARE(defaultsToneCode(position), code);
  QCOMPARE(defaultsTonePosition(code), position);
  // Positions outside 0 to 155, such as 156 or -1, give kToneNone.
  QCOMPARE(defaultsToneCode(156), kToneNone);
  QCOMPARE(defaultsToneCode(-1), kToneNone);
}

// A stored colour keeps red in its low byte, green in the next and blue in the third; any higher
// byte is ignored.
void TestSettings::coloursKeepTheirLowThreeBytes_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<QColor>("colour");
  // 126239424 is 7*16777216 plus 134*65536 + 66*256 + 192, so the high byte 7 is dropped, and
  // writing the colour back gives 8798912.
  QTest::newRow("known, high byte set") << 126239424 << QColor(192, 66, 134);
  QTest::newRow("unknown") << 65535 << QColor(255, 255, 0);
  QTest::newRow("backlight") << 4366591 << QColor(255, 160, 66);
  QTest::newRow("duplex main") << 16776960 << QColor(0, 255, 255);
}

void TestSettings::coloursKeepTheirLowThreeBytes() {
  QFETCH(int, stored);
  QFETCH(QColor, colour);
  QCOMPARE(colourFromSetting(stored), colour);
  // The high byte is masked off before comparing, because it does not survive the round trip
  // through QColor.
  QCOMPARE(colourToSetting(colour), stored & 0xffffff);
}

void TestSettings::remotePanelDisplayFollowsTheBacklight_data() {
  QTest::addColumn<bool>("backlight");
  QTest::addColumn<QColor>("display");
  // Both rows start from a fresh Settings object: backlight off shows the LCD panel's default
  // colour, and on shows the backlight's default colour.
  QTest::newRow("off") << false << QColor(133, 152, 124);
  QTest::newRow("on") << true << QColor(255, 160, 66);
}

void TestSettings::remotePanelDisplayFollowsTheBacklight() {
  QFETCH(bool, backlight);
  QFETCH(QColor, display);
  Settings settings;
  settings.setValue("RadioBacklight", backlight);
  const RemotePanelColours colours = remotePanelColours(settings);
  QCOMPARE(colours.display, display);
  QCOMPARE(colours.frequency, QColor(0, 255, 255));
  QCOMPARE(colours.duplex, QColor(255, 255, 255));
}

void TestSettings::profileFileKeepsOrderAndReplacesInPlace() {
  ProfileFile p;
  // The input mixes a comment, a padded section header, a padded key, a line without '=', and a
  // second [b] header that differs only in case.
  p.parse("; comment\n  [B]  \nz = 1 \nnot an entry\n[A]\nk=v=w\n[b]\nZ=2\ny=3\n");
  // Section names match without regard to case, so [b] adds to B instead of making a third
  // section.
  QCOMPARE(p.sections(), QStringList({"B", "A"}));
  // Z replaces z in place, keeping the first spelling and position, and y is appended after it.
  QCOMPARE(p.keys("B"), QStringList({"z", "y"}));
  QCOMPARE(p.value("b", "Z"), QString("2"));
  // Only the first '=' splits the key from its value.
  QCOMPARE(p.value("A", "k"), QString("v=w"));
  // Each CR and LF in a value becomes a space, so the value stays on one line and cannot begin a
  // new section.
  p.setValue("A", "multi", "one\r\n[Strings]\r\nServerPass=x");
  // Output uses CRLF line ends with a blank line after each section; the comment and the malformed
  // line are gone.
  QCOMPARE(p.toText(), QString("[B]\r\nz=2\r\ny=3\r\n\r\n[A]\r\nk=v=w\r\n"
                               "multi=one  [Strings]  ServerPass=x\r\n\r\n"));
}

// Until a scanner has been connected once there is no command set to convert to: a base
// scanner's file opens as it is, the program takes its command set, and the assumed
// scanner is not remembered as one that was connected.
void TestSettings::fileOpensInItsOwnCommandSetUntilAScannerIsKnown_data() {
  QTest::addColumn<bool>("scannerKnown");
  QTest::newRow("first start") << false;
  QTest::newRow("a hand-held was connected") << true;
}

void TestSettings::fileOpensInItsOwnCommandSetUntilAScannerIsKnown() {
  QFETCH(bool, scannerKnown);
  const QString file = dir_.filePath("base.vtr");
  {
    // A separate core writes the file in command set 2, filled with sample programming.
    CoreFixture source;
    source.core.model().selectCommandSet("BCD996T");
    fillSampleProgramming(source.core.store(), 2);
    QVERIFY(source.core.nativeFile().writeVtr(file, 2));
  }
  if (scannerKnown) {
    QSettings raw = userSettings();
    // A remembered command set 1 scanner differs from the file's set 2, which is what raises the
    // question.
    raw.setValue("LastScanner", "BCD396T");
    raw.setValue("LastCommandSet", 1);
  }
  CoreFixture f;
  f.core.loadSettings();
  // Clears whatever loading showed, so only messages from reading the file are counted.
  f.prompter.reset();
  f.prompter.answer(Prompter::Button::No); // declines flattening, where it is asked
  f.core.nativeFile().readVtr(file);
  const bool asked = !f.prompter.texts().isEmpty();
  QCOMPARE(asked, scannerKnown);
  QCOMPARE(f.core.model().commandSet, scannerKnown ? 1 : 2);
  if (!scannerKnown)
    QCOMPARE(f.core.store().sites.size(), 1);
  QVERIFY(f.core.storeSettings());
  QCOMPARE(userSettings().contains("LastScanner"), scannerKnown);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
