// The include edges of the sources point one way: base, then model, files and link, then
// features, transfer, monitor, recording, interchange, radioreference and remote, then app and cli,
// then the windows in every ui/ folder. A file may include its own layer and those below it, never
// one above; the those of the fourth layer do not include each other.

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The layer of a path under src/, or -1 for what is in no layer (generated headers).
int layerOf(const QString& path) {
  const QStringList parts = path.split(QLatin1Char('/'));
  if (parts.mid(0, parts.size() - 1).contains(QStringLiteral("ui")) ||
      path == QStringLiteral("app/main.cpp"))
    return 6;
  static const QHash<QString, int> layers{
      {"base", 0},     {"model", 1},   {"files", 2},     {"link", 3},        {"features", 4},
      {"transfer", 4}, {"monitor", 4}, {"recording", 4}, {"interchange", 4}, {"radioreference", 4},
      {"remote", 4},   {"app", 5},     {"cli", 5}};
  return layers.value(parts.constFirst(), -1);
}

// Every include that goes against the layers, as "file -> included".
QStringList violations(const QString& root) {
  static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([^\"]+)\""),
                                          QRegularExpression::MultilineOption);
  QStringList out;
  QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString file = QDir(root).relativeFilePath(it.next());
    const int from = layerOf(file);
    QFile f(it.filePath());
    if (from < 0 || !f.open(QIODevice::ReadOnly))
      continue;
    const QString text = QString::fromUtf8(f.readAll());
    for (auto m = include.globalMatch(text); m.hasNext();) {
      const QString target = m.next().captured(1);
      if (!target.contains(QLatin1Char('/')))
        continue; // beside the file
      const int to = layerOf(target);
      const bool sideways =
          from == 4 && to == 4 && target.section('/', 0, 0) != file.section('/', 0, 0);
      if (to > from || sideways)
        out << file + QStringLiteral(" -> ") + target;
    }
  }
  out.sort();
  return out;
}

void write(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
  f.write(text);
}

} // namespace

class TestLayers : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void sourcesFollowTheLayers();
  void wrongEdgesAreFound();
};

void TestLayers::sourcesFollowTheLayers() {
  QVERIFY(QFile::exists(QStringLiteral(VANTOR_SOURCE_DIR "/base")));
  const QStringList found = violations(QStringLiteral(VANTOR_SOURCE_DIR));
  QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

void TestLayers::wrongEdgesAreFound() {
  QTemporaryDir dir;
  const QString root = dir.path();
  write(root + "/link/a.cpp", "#include \"app/vantorcore.h\"\n#include \"model/x.h\"\n");
  write(root + "/files/b.h", "#include \"link/ui/tfrmserial.h\"\n#include \"base/log.h\"\n");
  write(root + "/features/c.cpp", "#include \"transfer/download.h\"\n");
  write(root + "/model/d.cpp", "  #  include \"features/radiosettings.h\"\n");
  write(root + "/link/ui/e.cpp", "#include \"app/ui/mainmenu.h\"\n#include \"cli/x.h\"\n");
  write(root + "/app/main.cpp", "#include \"app/ui/tfrmmain.h\"\n");
  write(root + "/app/f.cpp", "#include \"app/ui/tfrmmain.h\"\n#include \"tfrmmain.h\"\n");
  QCOMPARE(violations(root), (QStringList{
                                 "app/f.cpp -> app/ui/tfrmmain.h",
                                 "features/c.cpp -> transfer/download.h",
                                 "files/b.h -> link/ui/tfrmserial.h",
                                 "link/a.cpp -> app/vantorcore.h",
                                 "model/d.cpp -> features/radiosettings.h",
                             }));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "tst_layers.moc"
