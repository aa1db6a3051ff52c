// The shipped data (help, preset layouts, splits) is found from a build tree, from an
// installed tree under any prefix, and from the system's data folders; and the three
// programs print the one version.

#include "base/shareddata.h"
#include "vantorversion.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

void touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  QVERIFY(f.open(QIODevice::WriteOnly));
}

const QStringList kShipped = {"help/index.html", "presets/preset1.vtl", "presets/preset2.vtl",
                              "presets/preset3.vtl", "splits.csv"};

} // namespace

class TestSharedData : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void lookedForInOrder_data();
  void lookedForInOrder();
  void foundInTheBuildTree();
  void foundWhereInstalled();
  void everyProgramPrintsTheOneVersion();
};

void TestSharedData::lookedForInOrder_data() {
  QTest::addColumn<QStringList>("files"); // made under the temporary root
  QTest::addColumn<QString>("found");     // relative to the root; empty: not found
  const QString help = QStringLiteral("help/index.html");
  QTest::newRow("beside the program (a build tree)")
      << QStringList{"build/src/" + help} << "build/src/" + help;
  QTest::newRow("installed under a prefix")
      << QStringList{"usr/share/vantor/" + help} << "usr/share/vantor/" + help;
  QTest::newRow("a system data folder")
      << QStringList{"system/vantor/" + help} << "system/vantor/" + help;
  QTest::newRow("the installed copy before the system's")
      << QStringList{"usr/share/vantor/" + help, "system/vantor/" + help}
      << "usr/share/vantor/" + help;
  QTest::newRow("nowhere") << QStringList{"usr/share/other/" + help} << QString();
}

void TestSharedData::lookedForInOrder() {
  QFETCH(QStringList, files);
  QFETCH(QString, found);
  QTemporaryDir root;
  for (const QString& f : files)
    touch(root.filePath(f));
  // The program in the build tree's src/ or the installed bin/ folder.
  const QString program =
      root.filePath(files.first().startsWith(u"build/") ? "build/src" : "usr/bin");
  QDir().mkpath(program);
  const QStringList folders = sharedDataFolders(program, {root.filePath("system")});
  const QString result = findSharedData("help/index.html", folders);
  QCOMPARE(result, found.isEmpty() ? QString() : root.filePath(found));
}

void TestSharedData::foundInTheBuildTree() {
  const QStringList folders = sharedDataFolders(QStringLiteral(VANTOR_PROGRAM_FOLDER), {});
  for (const QString& relative : kShipped)
    QVERIFY2(!findSharedData(relative, folders).isEmpty(), qPrintable(relative));
}

void TestSharedData::foundWhereInstalled() {
  // The data folder's install rules, run into a prefix of our own: the installed program in
  // PREFIX/bin must find every shipped file, and nothing may come from the build tree.
  QTemporaryDir prefix;
  QProcess install;
  install.start(QStringLiteral(VANTOR_CMAKE),
                {"-DCMAKE_INSTALL_PREFIX=" + prefix.path(), "-P",
                 QStringLiteral(VANTOR_DATA_BUILD_FOLDER) + "/cmake_install.cmake"});
  QVERIFY(install.waitForFinished(60000));
  QVERIFY2(install.exitCode() == 0, install.readAllStandardError().constData());
  const QStringList folders = sharedDataFolders(prefix.filePath("bin"), {});
  for (const QString& relative : kShipped)
    QCOMPARE(findSharedData(relative, folders), prefix.filePath("share/vantor/" + relative));
}

void TestSharedData::everyProgramPrintsTheOneVersion() {
  const QString version = QString::fromLatin1(kVantorVersion);
  QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(version).hasMatch());
  const QList<std::pair<QString, QString>> programs = {
      {QStringLiteral(VANTOR_GUI_PATH), "vantor " + version},
      {QStringLiteral(VANTOR_CLI_PATH), "vantor-cli " + version},
      {QStringLiteral(VANTOR_SIM_PATH), "vantor-sim " + version},
      {QStringLiteral(VANTOR_RELAY_PATH), "vantor-relay " + version}};
  for (const auto& [path, expected] : programs) {
    QProcess p;
    // No display: --version must answer before any window system is asked for.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    p.setProcessEnvironment(env);
    p.start(path, {"--version"});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    QCOMPARE(QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed(), expected);
  }
}

QTEST_GUILESS_MAIN(TestSharedData)
#include "tst_shareddata.moc"
