#include "downloadcommand.h"

#include "app/vantorcore.h"
#include "base/statusboard.h"
#include "features/radiosettings.h"
#include "base/waituntil.h"
#include "transfer/download.h"
#include "files/nativefile.h"
#include "link/commandqueue.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"

#include <QTextStream>

std::optional<QString> downloadToFile(VantorCore& core, const QString& path,
                                      const QStringList& systems, QTextStream& progress) {
  using namespace std::chrono_literals;
  ScannerLink& link = core.link();
  if (!link.connectScanner())
    return QStringLiteral("cannot open the link");
  const bool connected = waitUntil([&] { return link.radioConnected() || !link.isOpen(); }, 30s);
  // The connect sequence enters and leaves programming mode: let it finish first.
  waitUntil([&] { return !link.queue() || link.queue()->isIdle(); }, 10s);
  if (!connected || !link.radioConnected()) {
    if (link.isOpen())
      link.comPort();
    return QStringLiteral("the scanner did not answer");
  }
  // Nothing but the download talks to the scanner.
  core.radioSettings().tmrBatteryStatus.stop();

  Downloader d(core.transfers());
  QStringList missing = systems;
  d.choose = [&](SystemSelection& s) {
    for (SystemEntry& e : s.entries) {
      e.ticked = systems.isEmpty() || systems.contains(e.name);
      missing.removeAll(e.name);
    }
    return missing.isEmpty();
  };
  QObject::connect(&d, &Downloader::busyText,
                   [&](const QString& text) { progress << text << Qt::endl; });
  int lastShown = -1;
  QObject::connect(&core.status(), &StatusBoard::progressChanged, [&](int value, int maximum) {
    if (value > 0 && value != lastShown) {
      lastShown = value;
      progress << "system " << value << " of " << maximum << Qt::endl;
    }
  });
  const Downloader::Result result = d.dnldPrg();
  // Programming mode is left before the link closes.
  waitUntil([&] { return !link.queue() || link.queue()->isIdle(); }, 10s);
  if (link.isOpen())
    link.comPort();
  switch (result) {
  case Downloader::Result::Fetched:
    break;
  case Downloader::Result::Empty:
    return d.message();
  case Downloader::Result::Cancelled:
    if (!missing.isEmpty())
      return QStringLiteral("the scanner has no system named ") +
             missing.join(QStringLiteral(", "));
    return d.message();
  case Downloader::Result::Failed:
  case Downloader::Result::NotConnected:
    return d.message();
  }
  if (!core.nativeFile().writeVtr(path, core.model().commandSet))
    return QStringLiteral("cannot write ") + path;
  progress << "saved " << core.store().systems.size() << " systems to " << path << Qt::endl;
  return std::nullopt;
}
