#include "app/commandline.h"
#include "app/formats.h"
#include "app/ui/tfrmmain.h"
#include "vantorversion.h"

#include <QApplication>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Orvane"));
  QApplication::setApplicationName(QStringLiteral("Vantor"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vantor"));
  QApplication::setApplicationVersion(QLatin1String(kVantorVersion));
  fixNumberAndTimeFormats();

  const CommandLine options = parseCommandLine(QApplication::arguments().mid(1));
  TfrmMain window;
  window.setDebugPageVisible(options.debug);
  window.show();
  return QApplication::exec();
}
