#include "app/commandline.h"
#include "app/formats.h"
#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "vantorversion.h"

#include <QApplication>
#include <QTimer>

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
  if (!options.configFile.isEmpty())
    window.core().setConfigFile(options.configFile);
  window.show();
  // The settings load once the window is up, as their questions need it.
  QTimer::singleShot(0, &window, [&window, &options] {
    window.loadSettings(!options.fileToOpen.isEmpty());
    window.core().paramOpen(options.fileToOpen);
  });
  return QApplication::exec();
}
