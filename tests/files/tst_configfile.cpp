// Configuration files: the export of the stored settings with its questions, a file
// named with /config that holds one run's settings, and a setting written at once.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/nativefile.h"
#include "files/profilefile.h"
#include "files/secretstore.h"
#include "files/settings.h"
#include "files/settingsbackend.h"
#include "model/codes.h"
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

// initTestCase() redirects the user's settings into dir_ for the whole run, and init() empties
// them before each case, so values seeded in one case never reach another.
class TestConfigFile : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { keepSettingsIn(dir_); }
  void init() { clearUserSettings(); }
  void exportWritesStringsAndIntegers();
  void exportAsksBeforeOverwriting_data();
  void exportAsksBeforeOverwriting();
  void exportCancelledOrFailedSaysSo();
  void configFileHoldsThisRunsSettings();
  void oneSettingIsWrittenAtOnce();
  void unreadableConfigFileFallsBackToTheUsersSettings();

private:
  // The temporary folder lives as long as the test object, so the redirected settings stay valid
  // through every case.
  QTemporaryDir dir_;
};

// Seeds raw user settings of several kinds and exports them. The export has an [Integers] section
// and a [Strings] section, each sorted by key, with CRLF line ends and a blank line after each
// section. LogRecMaxDurationT and ServerPass do not appear. ServerPass ends up in the secret store
// and is gone from the user's settings.
void TestConfigFile::exportWritesStringsAndIntegers() {
  {
    QSettings raw = userSettings();
    raw.setValue("RCFont", "Courier New");
    raw.setValue("AutoCC", 1);
    raw.setValue("SysListWidth", 200);
    raw.setValue("LogRecMaxDurationT", storedTime(10.0 / 86400));
    raw.setValue("ServerPass", "relay-secret");
    raw.setValue("RRHomeCountry", 1);
    raw.setValue("Custom", "hello");
    raw.setValue("ColourRadioSig", "junk");
  }
  CoreFixture f;
  const QString path = dir_.filePath("export.ini");
  QFile::remove(path);
  f.prompter.answerText(path);
  QVERIFY(f.core.expCnf());
  QCOMPARE(f.prompter.texts(),
           QStringList({"Export Configuration",
                        "Configuration saved. You may use this file to configure Vantor using "
                        "the /config <filename> flag on a per-instance basis."}));
  // Splitting on "\r\n" leaves one empty piece after the last terminator, so the list ends with
  // the section's blank line and then that empty piece.
  const QStringList lines = readAll(path).split("\r\n");
  const QStringList expected = {"[Integers]",
                                "AutoCC=1",
                                "RRHomeCountry=1",
                                "SysListWidth=200",
                                "",
                                "[Strings]",
                                "ColourRadioSig=junk",
                                "Custom=hello",
                                "RCFont=Courier New",
                                "",
                                ""};
  QCOMPARE(lines, expected);
  QCOMPARE(f.secrets->values.value("ServerPass"), QString("relay-secret"));
  QVERIFY(!userSettings().contains("ServerPass"));
}

void TestConfigFile::exportAsksBeforeOverwriting_data() {
  QTest::addColumn<bool>("overwrite");
  QTest::newRow("no") << false;
  QTest::newRow("yes") << true;
}

void TestConfigFile::exportAsksBeforeOverwriting() {
  QFETCH(bool, overwrite);
  const QString path = dir_.filePath("existing.ini");
  const QByteArray before = "[Strings]\r\nOther=keep\r\nRCFont=Old\r\n\r\n";
  {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(before);
  }
  {
    QSettings raw = userSettings();
    raw.setValue("RCFont", "Arial");
  }
  CoreFixture f;
  f.prompter.answerText(path);
  // The first prompt asks for the path and the second asks whether to overwrite. With Yes, RCFont
  // is replaced while "Other=keep" survives, so the export merges into the existing file.
  f.prompter.answer(overwrite ? Prompter::Button::Yes : Prompter::Button::No);
  QCOMPARE(f.core.expCnf(), overwrite);
  QCOMPARE(f.prompter.texts().value(1), QString("File already exists. Overwrite?"));
  const QString after = readAll(path);
  if (!overwrite) {
    QCOMPARE(after.toUtf8(), before);
    QCOMPARE(f.prompter.texts().size(), 2);
  } else {
    QCOMPARE(after, QString("[Strings]\r\nOther=keep\r\nRCFont=Arial\r\n\r\n"));
  }
}

void TestConfigFile::exportCancelledOrFailedSaysSo() {
  CoreFixture f;
  // A cancelled file dialog makes expCnf() return false and log "Cancelled" as the last debug
  // line.
  f.prompter.answerText(std::nullopt);
  QVERIFY(!f.core.expCnf());
  QVERIFY(f.core.debugLog().lines().constLast().endsWith(" - expCnf(): Cancelled"));

  // The folder does not exist, so the save fails and an error prompt names the path with native
  // separators.
  const QString path = dir_.filePath("no-such-folder/export.ini");
  f.prompter.reset();
  f.prompter.answerText(path);
  QVERIFY(!f.core.expCnf());
  QCOMPARE(f.prompter.texts().constLast(),
           "The configuration could not be saved to " + QDir::toNativeSeparators(path) + ".");
  QCOMPARE(f.prompter.shown().constLast().kind, Prompter::Kind::Error);
}

// Values in the /config file win over the user's own settings. The ServerPass in the file is read
// as a secret and no longer appears in the file after loadSettings(). storeSettings() then writes
// back to that file, not to the user's settings.
void TestConfigFile::configFileHoldsThisRunsSettings() {
  const QString path = dir_.filePath("instance.ini");
  {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[Strings]\r\nRCFont=Arial\r\nServerPass=cfg-secret\r\n\r\n"
               "[Integers]\r\nSysListWidth=300\r\nAutoCC=0\r\nVTFirstRun=0\r\n");
  }
  {
    QSettings raw = userSettings();
    raw.setValue("RCFont", "Mine");
  }
  CoreFixture f;
  f.core.setConfigFile(path);
  f.core.loadSettings();
  QCOMPARE(f.core.settings().text("RCFont"), QString("Arial"));
  QCOMPARE(f.core.settings().integer("SysListWidth"), 300);
  QCOMPARE(f.core.settings().flag("AutoCC"), false);
  QCOMPARE(f.core.settings().secret("ServerPass"), QString("cfg-secret"));
  QVERIFY(!readAll(path).contains("cfg-secret"));

  f.core.settings().setValue("RCFont", "Lucida");
  QVERIFY(f.core.storeSettings());
  ProfileFile stored;
  QVERIFY(stored.load(path));
  QCOMPARE(stored.value("Strings", "RCFont"), QString("Lucida"));
  QCOMPARE(stored.value("Integers", "SysListWidth"), QString("300"));
  QVERIFY(!stored.contains("Strings", "ServerPass"));
  // The user's own settings are not touched by an instance run with a configuration file.
  QSettings raw = userSettings();
  QCOMPARE(raw.allKeys(), QStringList{"RCFont"});
  QCOMPARE(raw.value("RCFont").toString(), QString("Mine"));
}

// storeSetting() writes a single key at once and removes it when it has no value. It returns false
// for the secret ServerPass and for an unknown name, so only the two stored keys are left.
void TestConfigFile::oneSettingIsWrittenAtOnce() {
  CoreFixture f;
  f.core.settings().setValue("RRHomeCountry", 5);
  f.core.settings().setValue("StartCount", 1);
  QVERIFY(f.core.storeSetting("RRHomeCountry"));
  QVERIFY(f.core.storeSetting("StartCount"));
  f.core.settings().setValue("WindowWidth", 5);
  QVERIFY(f.core.storeSetting("WindowWidth"));
  QCOMPARE(userSettings().value("WindowWidth").toInt(), 5);
  f.core.settings().unset("WindowWidth");
  QVERIFY(f.core.storeSetting("WindowWidth")); // no value: removed
  QVERIFY(!f.core.storeSetting("ServerPass"));
  QVERIFY(!f.core.storeSetting("NoSuchSetting"));
  QSettings raw = userSettings();
  QCOMPARE(raw.value("RRHomeCountry").toInt(), 5);
  QCOMPARE(raw.value("StartCount").toInt(), 1);
  QCOMPARE(raw.allKeys().size(), 2);
}

void TestConfigFile::unreadableConfigFileFallsBackToTheUsersSettings() {
  {
    QSettings raw = userSettings();
    raw.setValue("RCFont", "Mine");
  }
  CoreFixture f;
  // The user is told, the user's own settings are used, and the config file name is cleared, so
  // later stores go to the user's settings.
  f.core.setConfigFile(dir_.path()); // a folder cannot be read as a file
  f.core.loadSettings();
  QCOMPARE(f.prompter.texts().value(0),
           "The configuration file " + QDir::toNativeSeparators(dir_.path()) +
               " could not be read. Vantor uses its own settings instead.");
  QCOMPARE(f.core.settings().text("RCFont"), QString("Mine"));
  QVERIFY(f.core.configFile().isEmpty());
}

QTEST_GUILESS_MAIN(TestConfigFile)
#include "tst_configfile.moc"
