/*
 * Finds the relay password for a user. A non-empty VANTOR_RELAY_PASSWORD wins; otherwise the
 * keychain entry relay-server/<user> is used. If neither gives one, the result is empty and why
 * names the remedy that fits whether the keychain answered. An entry kept empty counts as no
 * password.
 */
#include "relaypassword.h"

#include "files/secretstore.h"

QString relayPasswordEntry(const QString& user) {
  return QStringLiteral("relay-server/") + user;
}

QString relayPassword(const QString& user, SecretStore& keychain, QString* why) {
  const QString fromEnvironment = qEnvironmentVariable("VANTOR_RELAY_PASSWORD");
  if (!fromEnvironment.isEmpty())
    return fromEnvironment;
  const SecretStore::Result kept = keychain.read(relayPasswordEntry(user));
  if (kept.status == SecretStore::Status::Ok && !kept.value.isEmpty())
    return kept.value;
  *why = kept.status == SecretStore::Status::Unavailable
             ? QStringLiteral("no password: set VANTOR_RELAY_PASSWORD (no keychain answers here)")
             : QStringLiteral("no password: set VANTOR_RELAY_PASSWORD or store one with "
                              "vantor-relay --user %1 --set-password")
                   .arg(user);
  return {};
}
