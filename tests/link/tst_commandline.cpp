// Write lines built field by field: what a field may hold, and that a field that cannot be
// written fails the whole line instead of being sent raw.

#include "link/commandline.h"

#include <QtTest>
#include <functional>

using Build = std::function<void(CommandLine&)>;
// Registers the builder type so it can be a QTest data column.
Q_DECLARE_METATYPE(Build)

class TestCommandLine : public QObject {
  Q_OBJECT
private slots:
  void fields_data();
  void fields();
};

void TestCommandLine::fields_data() {
  QTest::addColumn<QString>("code");
  QTest::addColumn<Build>("build");
  QTest::addColumn<QString>("line");  // empty when the line fails
  QTest::addColumn<QString>("error"); // empty when it does not
  const QStringList modulations{"AUTO", "AM", "FM", "NFM"};
  // Builder calls chain, each adding one field. The flag writes true as 1, and empty adds a field
  // with nothing in it, leaving a trailing comma.
  QTest::newRow("channel") << "CIN" << Build([modulations](CommandLine& l) {
    l.number("index", 123)
        .name("Dispatch")
        .frequency("frequency", "01552350", false)
        .code("modulation", "NFM", modulations)
        .flag(true)
        .empty();
  }) << "CIN,123,Dispatch,01552350,NFM,1,"
                           << "";
  // Commas, CR and LF are removed from a name, so it can neither add a field nor end the line and
  // start another command.
  QTest::newRow("a name cannot carry a second command")
      << "SIN" << Build([](CommandLine& l) { l.number("index", 7).name("Fire,\r\nEPG\rDSY,7"); })
      << "SIN,7,FireEPGDSY7"
      << "";
  // The name is cut to its first 16 characters.
  QTest::newRow("names are cut to the scanner's length")
      << "GIN" << Build([](CommandLine& l) { l.name("A very long group name"); })
      << "GIN,A very long grou"
      << "";
  // Given as text and allowed to be negative, -1 is written as it stands.
  QTest::newRow("negative where allowed")
      << "TRN" << Build([](CommandLine& l) { l.number("head", "-1", true); }) << "TRN,-1"
      << "";
  QTest::newRow("negative where not")
      << "CIN" << Build([](CommandLine& l) { l.number("tone", -3); }) << ""
      << "tone may not be negative: -3";
  QTest::newRow("text that is no number")
      << "CIN" << Build([](CommandLine& l) { l.number("tone", "12,EPG"); }) << ""
      << "tone is not a number: \"12,EPG\"";
  QTest::newRow("frequency in display form")
      << "CIN" << Build([](CommandLine& l) { l.frequency("frequency", "155.2350", false); }) << ""
      << "frequency is not a frequency: \"155.2350\"";
  // With an empty frequency allowed, the field is written empty and the next field follows.
  QTest::newRow("no frequency where allowed")
      << "TFQ" << Build([](CommandLine& l) { l.frequency("frequency", "", true).number("lcn", 4); })
      << "TFQ,,4"
      << "";
  QTest::newRow("code outside its list")
      << "CIN" << Build([modulations](CommandLine& l) { l.code("modulation", "WFM", modulations); })
      << ""
      << "modulation is not one of AUTO, AM, FM, NFM: \"WFM\"";
  // Once a field fails, later fields do not replace its error.
  QTest::newRow("the first failure is the one told")
      << "CIN"
      << Build([](CommandLine& l) { l.number("tone", "x").frequency("frequency", "1", false); })
      << ""
      << "tone is not a number: \"x\"";
  // A code holding a comma fails the line, even with no fields added.
  QTest::newRow("command code") << "CI,N" << Build([](CommandLine&) {}) << ""
                                << "command is not a command code: CI,N";
}

// Runs each row: ok() must match an empty error, and text() holds no value on failure, so value_or
// gives an empty string to compare.
void TestCommandLine::fields() {
  QFETCH(QString, code);
  QFETCH(Build, build);
  QFETCH(QString, line);
  QFETCH(QString, error);
  CommandLine l(code);
  build(l);
  QCOMPARE(l.ok(), error.isEmpty());
  QCOMPARE(l.error(), error);
  QCOMPARE(l.text().value_or(QString()), line);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
