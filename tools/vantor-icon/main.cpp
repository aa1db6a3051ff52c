// Writes Vantor's icon as PNG files for the desktop's icon theme: one file per size given,
// NAME.png under OUT/<size>x<size>/apps/.

#include "app/ui/appicon.h"

#include <QCoreApplication>
#include <QDir>
#include <cstdio>

int main(int argc, char* argv[]) {
  // Drawing on an image needs no window system, so this runs on build machines without one.
  QCoreApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments().mid(1);
  if (args.size() < 3) {
    std::fprintf(stderr, "usage: vantor-icon OUT NAME SIZE...\n");
    return 2;
  }
  for (const QString& text : args.mid(2)) {
    bool ok = false;
    const int size = text.toInt(&ok);
    if (!ok || size <= 0) {
      std::fprintf(stderr, "vantor-icon: not a size: %s\n", qPrintable(text));
      return 2;
    }
    const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args[0]).arg(size);
    const QString path = folder + QLatin1Char('/') + args[1] + QStringLiteral(".png");
    if (!QDir().mkpath(folder) || !vantorIconImage(size).save(path)) {
      std::fprintf(stderr, "vantor-icon: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
