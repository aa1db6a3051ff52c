#include "relayprotocol.h"

#include <QList>
#include <algorithm>

namespace relayprotocol {

QByteArray greeting(const QByteArray& serverName) {
  return QByteArrayLiteral("VTR,HELLO,") + serverName;
}

QByteArray logInLine(const QByteArray& user, const QByteArray& password) {
  return QByteArrayLiteral("VTR,AUTH,") + user + ',' + password;
}

std::optional<LogIn> parseLogIn(const QByteArray& line) {
  const QList<QByteArray> f = line.split(',');
  if (f.size() != 4 || f[0] != "VTR" || f[1] != "AUTH")
    return std::nullopt;
  return LogIn{f[2], f[3]};
}

bool sameSecret(const QByteArray& a, const QByteArray& b) {
  // Every byte of the longer text is looked at, whatever matched before.
  const qsizetype n = std::max(a.size(), b.size());
  unsigned difference = a.size() == b.size() ? 0u : 1u;
  for (qsizetype i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(i < a.size() ? a[i] : 0);
    const auto y = static_cast<unsigned char>(i < b.size() ? b[i] : 0);
    difference |= unsigned(x ^ y);
  }
  return difference == 0;
}

} // namespace relayprotocol
