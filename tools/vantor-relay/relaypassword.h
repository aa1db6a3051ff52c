#pragma once

// Where the relay's password comes from: the environment variable VANTOR_RELAY_PASSWORD,
// else the keychain entry kept by "vantor-relay --set-password". Never the command line.

#include <QString>

class SecretStore;

// The keychain entry's name for user.
QString relayPasswordEntry(const QString& user);

// The password for user; empty with why set when there is none.
QString relayPassword(const QString& user, SecretStore& keychain, QString* why);
