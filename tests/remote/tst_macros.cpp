// Macros as kept in the settings, and the panel's layout files: both are read back from a
// place the user (or anyone) can edit, so only what this program writes is taken.

#include "base/debuglog.h"
#include "files/settingsbackend.h"
#include "remote/macros.h"
#include "remote/panellayout.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// Builds a macro from Latin-1 literals.
Macro macro(const char* name, std::initializer_list<const char*> commands) {
  Macro m{QLatin1String(name), {}};
  for (const char* c : commands)
    m.commands << QLatin1String(c);
  return m;
}

// Writes "key:name" for each macro, so a comparison checks the key it is stored under as well as
// its name.
QStringList names(const QList<StoredMacro>& list) {
  QStringList out;
  for (const StoredMacro& m : list)
    out << QStringLiteral("%1:%2").arg(m.key).arg(m.macro.name);
  return out;
}

// One control with a handler and properties of each kind read back (integers, text, a colour, a
// flag), and one with a dotted property and no handler.
PanelLayout sampleLayout() {
  PanelLayout l;
  l.form = QSize(420, 300);
  l.controls << ControlLayout{QStringLiteral("cmdHold"),
                              {{QStringLiteral("Left"), 10},
                               {QStringLiteral("Top"), 200},
                               {QStringLiteral("Width"), 60},
                               {QStringLiteral("Height"), 24},
                               {QStringLiteral("Caption"), QStringLiteral("Hold")},
                               {QStringLiteral("Color"), QStringLiteral("#00ff00")},
                               {QStringLiteral("fsBold"), true}},
                              QStringLiteral("cmdHoldClick")};
  l.controls << ControlLayout{QStringLiteral("lblFreq"),
                              {{QStringLiteral("Alignment"), QStringLiteral("Center")},
                               {QStringLiteral("Visible"), false},
                               {QStringLiteral("Font.Size"), 14}},
                              {}};
  return l;
}

// Only controls and handlers named in these lists are taken from a layout file.
const QStringList kControls{QStringLiteral("cmdHold"), QStringLiteral("lblFreq")};
const QStringList kHandlers{QStringLiteral("cmdHoldClick"), QStringLiteral("cmdScanClick")};

} // namespace

class TestMacros : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void deletingRenumbersTheRest();
  void damagedEntriesAreSkipped();
  void layoutRoundTrip();
  void layoutTakesOnlyWhatItKnows();
  void layoutThatIsNoLayout_data();
  void layoutThatIsNoLayout();
};

void TestMacros::deletingRenumbersTheRest() {
  QTemporaryDir dir;
  ConfigFileBackend backend(dir.filePath(QStringLiteral("vantor.ini")));
  DebugLog log;
  // append returns the new macro's key, counting from 0.
  QCOMPARE(macros::append(backend, macro("first", {"KEY,H,P"})), 0);
  QCOMPARE(macros::append(backend, macro("second", {"KEY,S,P", "KEY,1,P"})), 1);
  QCOMPARE(macros::append(backend, macro("third", {"KEY,M,P"})), 2);
  // Removing key 0 moves every later macro down by one and lowers MacroCount, so neither a gap nor
  // a stale last group remains.
  macros::remove(backend, 0);
  const QList<StoredMacro> kept = macros::load(backend, log);
  QCOMPARE(names(kept), (QStringList{"0:second", "1:third"}));
  QCOMPARE(kept[0].macro.commands, (QStringList{"KEY,S,P", "KEY,1,P"}));
  QCOMPARE(backend.value(QStringLiteral("Macro/MacroCount")).toInt(), 2);
  QVERIFY(!backend.contains(QStringLiteral("Macro/Macro2/MacroName")));
  // Saving from the editor writes the macro's key afresh: no command of the old one is left.
  macros::replace(backend, 0, macro("renamed", {"KEY,E,P"}));
  QCOMPARE(macros::load(backend, log)[0].macro.commands, QStringList{"KEY,E,P"});
  QVERIFY(!backend.contains(QStringLiteral("Macro/Macro0/Command1")));
}

void TestMacros::damagedEntriesAreSkipped() {
  QTemporaryDir dir;
  ConfigFileBackend backend(dir.filePath(QStringLiteral("vantor.ini")));
  DebugLog log;
  log.setEnabled(true);
  // Writes straight into the Macro group, not through macros::append, to set up damaged entries.
  const auto set = [&](const char* key, const QVariant& v) {
    backend.setValue(QStringLiteral("Macro/") + QLatin1String(key), v);
  };
  set("MacroCount", 5);
  set("Macro0/MacroName", QStringLiteral("good"));
  set("Macro0/CommandCount", 3);
  set("Macro0/Command0", QStringLiteral("KEY,H,P"));
  set("Macro0/Command1", QString::fromUtf8("KEY,\xc3\xa9,P"));
  set("Macro0/Command2", QString(200, QLatin1Char('K')));
  // Macro1 is missing; Macro2 claims more commands than any macro holds.
  set("Macro2/MacroName", QStringLiteral("huge"));
  set("Macro2/CommandCount", 1000000);
  set("Macro3/MacroName", QStringLiteral("bad\x07name"));
  set("Macro3/CommandCount", 0);
  set("Macro4/MacroName", QStringLiteral("empty"));
  set("Macro4/CommandCount", 0);
  // Kept macros keep their stored keys, so key 4 stays 4 after 1 to 3 are skipped; a bad command
  // is dropped alone, while the absent Macro1, Macro2's oversized count and Macro3's control
  // character each drop the whole macro, and an empty command list is allowed.
  const QList<StoredMacro> kept = macros::load(backend, log);
  QCOMPARE(names(kept), (QStringList{"0:good", "4:empty"}));
  QCOMPARE(kept[0].macro.commands, QStringList{"KEY,H,P"});
  // Two dropped commands and three dropped macros give at least five "skipped" lines.
  QVERIFY(log.lines().filter(QStringLiteral("skipped")).size() >= 5);
}

void TestMacros::layoutRoundTrip() {
  DebugLog log;
  const PanelLayout layout = sampleLayout();
  const QByteArray bytes = panellayout::write(layout);
  QString error;
  const PanelLayout back = panellayout::read(bytes, kControls, kHandlers, log, &error);
  QVERIFY(error.isEmpty());
  QVERIFY(back == layout);
  // Writing back what was read gives the same bytes, so a load and save leaves the file unchanged.
  QCOMPARE(panellayout::write(back), bytes);
}

// Anything not on the lists, of the wrong type or out of range is dropped and logged while the
// rest of the control is kept: cmdHold keeps only Left and Caption, lblFreq only Visible.
void TestMacros::layoutTakesOnlyWhatItKnows() {
  DebugLog log;
  log.setEnabled(true);
  const QByteArray file = R"({"format": "vantor-panel-layout", "version": 1,
      "@Form": {"Width": 400, "Height": 99999},
      "controls": {
        "cmdHold": {"OnClick": "QProcess::start", "Left": 5, "Width": 0, "Top": "7",
                    "Color": "red", "Caption": "Hold", "Script": "rm -rf /"},
        "cmdDelete": {"OnClick": "cmdHoldClick"},
        "lblFreq": {"Alignment": "Justify", "Visible": true, "Font.Size": 12.5}}})";
  QString error;
  const PanelLayout l = panellayout::read(file, kControls, kHandlers, log, &error);
  QVERIFY(error.isEmpty());
  // The height 99999 is refused, and with it the whole form size, so the form stays invalid.
  QVERIFY(!l.form.isValid());
  QCOMPARE(l.controls.size(), 2);
  const ControlLayout& hold = l.controls[0];
  QCOMPARE(hold.name, QStringLiteral("cmdHold"));
  QVERIFY(hold.onClick.isEmpty());
  QCOMPARE(hold.properties, (QVariantMap{{QStringLiteral("Left"), 5},
                                         {QStringLiteral("Caption"), QStringLiteral("Hold")}}));
  QCOMPARE(l.controls[1].properties, (QVariantMap{{QStringLiteral("Visible"), true}}));
  // Joining and splitting turns any multi-line log entry into separate lines before the search.
  const QStringList logged = log.lines().join(QLatin1Char('\n')).split(QLatin1Char('\n'));
  for (const char* what :
       {"ignored handler QProcess::start of cmdHold", "ignored Script of cmdHold",
        "ignored unknown control cmdDelete", "ignored Alignment of lblFreq"})
    QVERIFY2(!logged.filter(QLatin1String(what)).isEmpty(), what);
}

// Text that is not JSON, JSON without the format marker and an empty file all get the same error.
void TestMacros::layoutThatIsNoLayout_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::newRow("not JSON") << QByteArray("[Form]\nWidth=3");
  QTest::newRow("another JSON") << QByteArray(R"({"controls": {}})");
  QTest::newRow("empty") << QByteArray();
}

void TestMacros::layoutThatIsNoLayout() {
  QFETCH(QByteArray, bytes);
  DebugLog log;
  QString error;
  const PanelLayout l = panellayout::read(bytes, kControls, kHandlers, log, &error);
  QCOMPARE(error, QStringLiteral("This is not a Vantor panel layout."));
  // A refused file yields no controls.
  QVERIFY(l.controls.isEmpty());
}

QTEST_MAIN(TestMacros)
#include "tst_macros.moc"
