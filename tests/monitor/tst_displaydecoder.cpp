// The scanner's display lines made readable: icon bytes to texts in the table's order, the
// signal meter and HOLD of line 1, P25 on line 4 from its sixth character, line styles.

#include "monitor/displaydecoder.h"

#include <QtTest>

namespace {

// Builds a QString with one QChar per given code point, so icon characters above 127 can be
// written as numbers; an empty list gives an empty string.
QString bytes(std::initializer_list<int> values) {
  QString out;
  for (int v : values)
    out += QChar(v);
  return out;
}

} // namespace

class TestDisplayDecoder : public QObject {
  Q_OBJECT
private slots:
  void readable_data();
  void readable();
  void signalAndHold_data();
  void signalAndHold();
  void p25_data();
  void p25();
  void styles();
};

// Each row pairs a raw display line with the text readable() must return: ordinary characters pass
// through unchanged, while each icon run collapses to a short text, so the result can be shorter
// than the input.
void TestDisplayDecoder::readable_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("shown");
  QTest::newRow("plain text") << "County Fire"
                              << "County Fire";
  QTest::newRow("hold and attenuator")
      << bytes({141, 142, 143, 144}) + " " + bytes({163, 164, 165}) << "HOLD ATT";
  QTest::newRow("lockout") << "Ch 1 " + bytes({149, 150, 151}) << "Ch 1 L/O";
  // NFM before FM: the two share their last bytes.
  QTest::newRow("modulations") << bytes({157, 158, 156, 154}) + bytes({155, 156, 154}) +
                                      bytes({159, 160, 156, 154}) + bytes({155, 156, 185, 186})
                               << "NFMFMWFMFMB";
  // Three digits come from five meter bytes here, so one meter digit can take one byte or two, and
  // the digits keep the line's order.
  QTest::newRow("meter digits") << bytes({166, 168, 169, 172, 173}) << "135";
  // Each two-byte arrow icon becomes a single arrow character, and text between the arrows is kept
  // in place.
  QTest::newRow("scroll arrows") << bytes({198, 199}) + "x" + bytes({196, 197}) << "<x>";
}

void TestDisplayDecoder::readable() {
  QFETCH(QString, line);
  QFETCH(QString, shown);
  QCOMPARE(display::readable(line), shown);
}

// signalLevel gives 0 when no complete meter icon is present. showsHold is read separately from
// the meter, so both can be reported from one line.
void TestDisplayDecoder::signalAndHold_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("signal");
  QTest::addColumn<bool>("held");
  QTest::newRow("nothing") << "County" << 0 << false;
  QTest::newRow("one bar") << bytes({166}) << 1 << false;
  QTest::newRow("one and five: five") << bytes({166, 172, 173}) << 5 << false;
  QTest::newRow("half a meter pair is no level") << bytes({168}) << 0 << false;
  QTest::newRow("held at four") << bytes({141, 142, 143, 144, 170, 171}) << 4 << true;
}

void TestDisplayDecoder::signalAndHold() {
  QFETCH(QString, line);
  QFETCH(int, signal);
  QFETCH(bool, held);
  QCOMPARE(display::signalLevel(line), signal);
  QCOMPARE(display::showsHold(line), held);
}

void TestDisplayDecoder::p25_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<int>("p25");
  // The P25 mark counts only from the sixth character (index 5). Starting one place earlier, as in
  // this row with four spaces, it is taken as part of a name and gives None.
  QTest::newRow("at position 5: a name") << "    P25" << int(display::P25::None);
  QTest::newRow("at position 6") << "     P25" << int(display::P25::Clear);
  QTest::newRow("encrypted") << "      ENC" << int(display::P25::Encrypted);
  QTest::newRow("none") << "Dispatch" << int(display::P25::None);
}

void TestDisplayDecoder::p25() {
  QFETCH(QString, line);
  QFETCH(int, p25);
  // The data column is int, so the enum result is cast to int before comparing.
  QCOMPARE(int(display::p25Shown(line)), p25);
}

void TestDisplayDecoder::styles() {
  // A line of underscores only underlines, a line of asterisks reverses, and blanks give neither
  // style.
  QVERIFY(display::styleOf("____").underlined);
  QVERIFY(!display::styleOf("____").reversed);
  QVERIFY(display::styleOf("****").reversed);
  const display::Style plain = display::styleOf("   ");
  QVERIFY(!plain.underlined && !plain.reversed);
}

// Runs the slots under a QCoreApplication, since the decoder needs no widgets.
QTEST_GUILESS_MAIN(TestDisplayDecoder)
#include "tst_displaydecoder.moc"
