#include "app/commandline.h"
#include "app/demoscanner.h"
#include "app/ui/appicon.h"
#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "base/formats.h"
#include "base/prompter.h"
#include "link/scannerlink.h"
#include "link/serialtransport.h"
#include "recording/recorder.h"
#include "vantorversion.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

// --version and --help answer before any window system is needed, so they work on a
// terminal without a display.
bool answeredWithoutWindow(int argc, char* argv[]) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i)
    arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLine options = parseCommandLine(arguments);
  if (options.showVersion)
    std::printf("vantor %s\n", kVantorVersion);
  else if (options.showHelp)
    std::fputs(commandLineHelp().toLocal8Bit().constData(), stdout);
  return options.showVersion || options.showHelp;
}

int main(int argc, char* argv[]) {
  if (answeredWithoutWindow(argc, argv))
    return 0;
  QApplication app(argc, argv);
  QApplication::setOrganizationName(QStringLiteral("Orvane"));
  QApplication::setApplicationName(QStringLiteral("Vantor"));
  QApplication::setApplicationDisplayName(QStringLiteral("Vantor"));
  QApplication::setApplicationVersion(QLatin1String(kVantorVersion));
  // The desktop matches the window to the installed entry and its icon by this name.
  QGuiApplication::setDesktopFileName(QLatin1String(kVantorAppId));
  QApplication::setWindowIcon(vantorIcon());
  fixNumberAndTimeFormats();

  const CommandLine options = parseCommandLine(QApplication::arguments().mid(1));
  TfrmMain window;
  window.setDebugPageVisible(options.debug);
  if (!options.configFile.isEmpty())
    window.core().setConfigFile(options.configFile);
  window.core().setDemoRun(options.demo);
  if (options.noAudio)
    window.core().recorder().setAudioAvailable(false);
  window.show();
  // The demo scanner serves this run only: the saved port settings stay as they are.
  DemoScanner demo;
  // The settings load once the window is up, as their questions need it.
  QTimer::singleShot(0, &window, [&window, &options, &demo] {
    window.startUp(options.fileToOpen);
    if (!options.demo)
      return;
    QString error;
    if (!demo.start(&error)) {
      window.core().prompter().error(error);
      return;
    }
    ScannerLink& link = window.core().link();
    if (link.isOpen())
      link.comPort();
    link.setNetworkMode(false);
    link.serialPort().setDevice(demo.device());
    link.serialPort().setBaudRate(115200);
    link.connectScanner();
  });
  return QApplication::exec();
}
