// Passwords in the settings: old ones move to the keychain, changed ones go there only,
// and without a keychain they last the run and the user is told once.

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

class TestSecrets : public QObject {
  Q_OBJECT
private slots:
  // Settings files are kept in this class's temporary folder, and init clears them before every
  // test.
  void initTestCase() { keepSettingsIn(dir_); }
  void init() { clearUserSettings(); }
  void oldPasswordsMoveToTheKeychain();
  void changedPasswordsGoToTheKeychainOnly();
  void withoutKeychainPasswordsLastTheRunAndTheUserIsToldOnce();
  void anEnteredPasswordReportsAMissingKeychainAtOnce();
  void keychainAnswersOrSaysItCannot();

private:
  QTemporaryDir dir_;
};

// Passwords left in the plain settings file are moved into the secret store when settings load,
// then deleted from the file. The empty ProxyPass is dropped rather than stored, and the unrelated
// ServerUser stays where it is.
void TestSecrets::oldPasswordsMoveToTheKeychain() {
  {
    QSettings raw = userSettings();
    raw.setValue("ServerPass", "relay-secret");
    raw.setValue("RRPassword", "rr-secret");
    raw.setValue("ProxyPass", "");
    raw.setValue("ServerUser", "me");
  }
  CoreFixture f;
  f.core.loadSettings();
  QCOMPARE(f.secrets->values.value("ServerPass"), QString("relay-secret"));
  QCOMPARE(f.secrets->values.value("RRPassword"), QString("rr-secret"));
  QVERIFY(!f.secrets->values.contains("ProxyPass"));
  QCOMPARE(f.core.settings().secret("ServerPass"), QString("relay-secret"));
  QSettings raw = userSettings();
  // None of the password keys remain in the file, including the empty one.
  for (const char* key : {"ServerPass", "RRPassword", "ProxyPass"})
    QVERIFY2(!raw.contains(key), key);
  QCOMPARE(raw.value("ServerUser").toString(), QString("me"));
  // The values, not the word: this program's temporary folder is named after it.
  const QString stored = readAll(raw.fileName());
  QVERIFY(!stored.contains("relay-secret") && !stored.contains("rr-secret"));
  const QString log = f.core.debugLog().lines().join('\n');
  // The log names the moved key but never its value.
  QVERIFY(log.contains("Moved ServerPass"));
  QVERIFY(!log.contains("relay-secret") && !log.contains("rr-secret"));
  // With a working keychain, no message mentions the keychain.
  QVERIFY(f.prompter.shown().isEmpty() || !f.prompter.texts().join(' ').contains("keychain"));
}

// setSecret followed by storeSettings puts the password in the secret store and never in the
// settings file.
void TestSecrets::changedPasswordsGoToTheKeychainOnly() {
  CoreFixture f;
  f.core.loadSettings();
  f.core.settings().setSecret("ProxyPass", "proxy-secret");
  QVERIFY(f.core.storeSettings());
  QCOMPARE(f.secrets->values.value("ProxyPass"), QString("proxy-secret"));
  QVERIFY(!readAll(userSettings().fileName()).contains("proxy-secret"));

  // An emptied password is taken out of the keychain.
  f.core.settings().setSecret("ProxyPass", QString());
  QVERIFY(f.core.storeSettings());
  QVERIFY(!f.secrets->values.contains("ProxyPass"));
}

// The session store wraps a keychain that reports itself unavailable, so passwords are kept only
// in memory. The old password is still moved out of the file, and the user is told once across
// both loading and saving.
void TestSecrets::withoutKeychainPasswordsLastTheRunAndTheUserIsToldOnce() {
  {
    QSettings raw = userSettings();
    raw.setValue("ServerPass", "old-secret");
  }
  CoreFixture f;
  auto keychain = std::make_unique<MemorySecretStore>();
  keychain->available = false;
  f.core.setSecretStore(f.core.sessionSecretStore(std::move(keychain)));
  f.core.loadSettings();
  const QString told = "No keychain is available to keep passwords safe, so Vantor keeps them "
                       "only until it closes. You will need to enter them again the next time "
                       "Vantor starts.";
  QCOMPARE(f.prompter.texts().count(told), 1);
  // The notice is shown as information, not as an error.
  QCOMPARE(f.prompter.shown().constFirst().kind, Prompter::Kind::Information);
  QCOMPARE(f.core.settings().secret("ServerPass"), QString("old-secret"));
  QCOMPARE(f.core.secrets().read("ServerPass").value, QString("old-secret"));
  QVERIFY(!userSettings().contains("ServerPass"));

  f.core.settings().setSecret("RRPassword", "new-secret");
  QVERIFY(f.core.storeSettings());
  QCOMPARE(f.core.secrets().read("RRPassword").value, QString("new-secret"));
  QCOMPARE(f.prompter.texts().count(told), 1);
  const QString stored = readAll(userSettings().fileName());
  QVERIFY(!stored.contains("old-secret") && !stored.contains("new-secret"));
}

// Setting a password through the core reports the missing keychain at once, without waiting for a
// load or save, and a second password adds no further message. With a keychain present, a set
// password is stored, an empty one is removed and nothing is shown.
void TestSecrets::anEnteredPasswordReportsAMissingKeychainAtOnce() {
  CoreFixture f;
  auto keychain = std::make_unique<MemorySecretStore>();
  keychain->available = false;
  f.core.setSecretStore(f.core.sessionSecretStore(std::move(keychain)));
  f.core.setPassword("RRPassword", "typed");
  QCOMPARE(f.prompter.texts().size(), 1);
  QVERIFY(f.prompter.texts().constFirst().startsWith("No keychain is available"));
  QCOMPARE(f.core.settings().secret("RRPassword"), QString("typed"));
  f.core.setPassword("ServerPass", "typed too");
  QCOMPARE(f.prompter.texts().size(), 1);

  CoreFixture withKeychain;
  withKeychain.core.setPassword("RRPassword", "typed");
  QCOMPARE(withKeychain.secrets->values.value("RRPassword"), QString("typed"));
  withKeychain.core.setPassword("RRPassword", QString());
  QVERIFY(!withKeychain.secrets->values.contains("RRPassword"));
  QVERIFY(withKeychain.prompter.shown().isEmpty());
}

void TestSecrets::keychainAnswersOrSaysItCannot() {
  // Here there may or may not be a keychain; either way a key never written is no password.
  KeychainSecretStore keychain("Vantor tests", std::chrono::seconds(30));
  const SecretStore::Result r = keychain.read("never written");
  QVERIFY(r.status != SecretStore::Status::Ok);
  QVERIFY(r.value.isEmpty());
}

QTEST_GUILESS_MAIN(TestSecrets)
#include "tst_secrets.moc"
