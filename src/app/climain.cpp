// vantor-cli: Vantor's operations without a window.

#include "app/formats.h"
#include "vantorversion.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

// A raw string literal, printed as it stands for both help and an empty command line.
const char* const kUsage = R"(Usage: vantor-cli [--help] [--version] <command> [arguments]

Vantor's programming operations without a window.

Options:
  -h, --help       Show this help and exit.
  -v, --version    Show the version and exit.
)";

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Vantor"));
  QCoreApplication::setApplicationVersion(QLatin1String(kVantorVersion));
  fixNumberAndTimeFormats();

  QTextStream out(stdout);
  QTextStream err(stderr);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty() || args.first() == QLatin1String("--help") ||
      args.first() == QLatin1String("-h")) {
    out << QLatin1String(kUsage);
    // With no arguments the usage still prints, but the exit code is 2, as for an unknown command;
    // an explicit help request exits 0.
    return args.isEmpty() ? 2 : 0;
  }
  if (args.first() == QLatin1String("--version") || args.first() == QLatin1String("-v")) {
    out << "vantor-cli " << QLatin1String(kVantorVersion) << '\n';
    return 0;
  }
  // Only the first argument is examined; any first argument other than help or version ends here
  // with exit code 2.
  err << "vantor-cli: unknown command \"" << args.first() << "\" (try --help)\n";
  return 2;
}
