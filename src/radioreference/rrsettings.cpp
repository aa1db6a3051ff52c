/*
 * Copies the stored RadioReference settings into the feed client's settings and the import
 * options. The proxy replaces the default only when it is enabled and a server is named. A tagMode
 * of 0 means names come from the display tag.
 */
#include "rrsettings.h"

#include "files/settingsgroups.h"

RrFeedSettings feedSettingsOf(const RadioReferenceSettings& r) {
  RrFeedSettings f;
  f.feedUrl = QUrl(r.feedUrl);
  f.user = r.user;
  f.password = r.password;
  if (r.proxyEnabled && !r.proxyServer.isEmpty()) {
    f.proxy = QNetworkProxy(QNetworkProxy::HttpProxy, r.proxyServer, quint16(r.proxyPort));
    if (r.proxyAuth) {
      f.proxy.setUser(r.proxyUser);
      f.proxy.setPassword(r.proxyPassword);
    }
  }
  return f;
}

RrImportOptions importOptionsOf(const RadioReferenceSettings& r) {
  RrImportOptions o;
  o.skipInput = r.skipInput;
  o.lockoutEncrypted = r.lockoutEncrypted;
  o.record = r.record;
  o.scanSearch = r.scanSearch;
  o.tagFromDisplay = r.tagMode == 0;
  return o;
}
