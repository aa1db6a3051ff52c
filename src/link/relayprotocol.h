#pragma once

// Both ends of the relay conversation in one place: the server greets with one line, the
// client logs in with "VTR,AUTH,<user>,<password>", the server answers "VTR,AUTHSTATE,OK" or
// "VTR,AUTHSTATE,FAIL", and from then on the scanner's command and reply lines pass through.
// A command the server keeps from the scanner is answered "VTR,NOPERM".

#include <QByteArray>
#include <optional>

namespace relayprotocol {

inline constexpr char kAccepted[] = "VTR,AUTHSTATE,OK";
inline constexpr char kRefused[] = "VTR,AUTHSTATE,FAIL";
inline constexpr char kNoPermission[] = "VTR,NOPERM";
// A second client while one is served.
inline constexpr char kBusy[] = "VTR,BUSY";

struct LogIn {
  QByteArray user;
  QByteArray password;
};

// "VTR,HELLO,<serverName>".
QByteArray greeting(const QByteArray& serverName);
QByteArray logInLine(const QByteArray& user, const QByteArray& password);
// The user and password of a log-in line (without its terminator); nothing for any other
// line, and for one with more fields than a log-in has.
std::optional<LogIn> parseLogIn(const QByteArray& line);
// Compares in a time that does not depend on where the texts differ.
bool sameSecret(const QByteArray& a, const QByteArray& b);

} // namespace relayprotocol
