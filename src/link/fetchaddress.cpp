/*
 * Accepts any valid https address with a host, but plain http only to localhost or a literal
 * loopback address.
 */
#include "fetchaddress.h"

#include <QHostAddress>

bool isAllowedFetchAddress(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty())
    return false;
  if (url.scheme() == QLatin1String("https"))
    return true;
  if (url.scheme() != QLatin1String("http"))
    return false;
  const QHostAddress host(url.host());
  return url.host() == QLatin1String("localhost") || (!host.isNull() && host.isLoopback());
}
