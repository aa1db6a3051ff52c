/*
 * Turns raw scanner display text into what the program shows, and reads status from it. readable()
 * runs the text through one fixed replacement table. The status helpers look for the raw byte
 * sequences, not the replaced texts, so they must be given lines that have not been through
 * readable().
 */
#include "displaydecoder.h"

#include <QList>
#include <utility>

namespace display {

namespace {

// Each value becomes one UTF-16 code unit of that number, so a value under 256 matches the
// character a Latin-1 read of the same byte produces.
QString bytes(std::initializer_list<int> values) {
  QString out;
  for (int v : values)
    out += QChar(v);
  return out;
}

// The icon sequences and their texts, replaced in this order (some share bytes).
const QList<std::pair<QString, QString>>& glyphs() {
  // A function-local static builds the table once, on first use, and keeps it for the rest of the
  // run.
  static const QList<std::pair<QString, QString>> table{
      {bytes({149, 150, 151}), QStringLiteral("L/O")},
      {bytes({177}), QStringLiteral("[")},
      {bytes({179}), QStringLiteral("]")},
      {bytes({178}), QStringLiteral("_")},
      {bytes({141, 142, 143, 144}), QStringLiteral("HOLD")},
      {bytes({131}), QStringLiteral("LB")},
      {bytes({163, 164, 165}), QStringLiteral("ATT")},
      {bytes({133, 134}), QStringLiteral("KL")},
      {bytes({181, 182}), QStringLiteral(" CC")},
      {bytes({183, 184}), QStringLiteral("DND")},
      {bytes({135, 136}), QStringLiteral(" CC")},
      {bytes({137, 138}), QStringLiteral("PRI")},
      {bytes({161, 162}), QStringLiteral("PRI")},
      {bytes({166}), QStringLiteral("1")},
      {bytes({167}), QStringLiteral("2")},
      {bytes({168, 169}), QStringLiteral("3")},
      {bytes({170, 171}), QStringLiteral("4")},
      {bytes({172, 173}), QStringLiteral("5")},
      {bytes({130}), QStringLiteral("v")},
      {bytes({129}), QStringLiteral("^")},
      {bytes({128}), QStringLiteral("*")},
      {bytes({139}), QStringLiteral("F")},
      {bytes({140}), QStringLiteral("P")},
      {bytes({187, 188}), QStringLiteral("M")},
      {bytes({145, 146, 147, 148}), QStringLiteral("DSKP")},
      {bytes({152, 153, 154}), QStringLiteral("AM")},
      {bytes({157, 158, 156, 154}), QStringLiteral("NFM")},
      {bytes({155, 156, 154}), QStringLiteral("FM")},
      {bytes({159, 160, 156, 154}), QStringLiteral("WFM")},
      {bytes({155, 156, 185, 186}), QStringLiteral("FMB")},
      {bytes({198, 199}), QStringLiteral("<")},
      {bytes({196, 197}), QStringLiteral(">")},
  };
  return table;
}

} // namespace

QString readable(const QString& line) {
  QString out = line;
  // Replacements run one after another over the result, so a later entry sees text that earlier
  // ones produced; reordering the table can change the output.
  for (const auto& [glyph, text] : glyphs())
    out.replace(glyph, text);
  return out;
}

int signalLevel(const QString& line1) {
  // Tested in this order; the last one shown wins.
  static const QList<std::pair<QString, int>> meter{
      {bytes({166}), 1},      {bytes({167}), 2},      {bytes({168, 169}), 3},
      {bytes({170, 171}), 4}, {bytes({172, 173}), 5},
  };
  int level = 0;
  // Every entry is tested without stopping, so the last matching entry in the list sets the level;
  // a line holding none of them gives 0.
  for (const auto& [glyph, value] : meter)
    if (line1.contains(glyph))
      level = value;
  return level;
}

bool showsHold(const QString& line1) {
  return line1.contains(bytes({141, 142, 143, 144}));
}

P25 p25Shown(const QString& line4) {
  // From the sixth character on: a name further left may hold the letters.
  if (line4.indexOf(QLatin1String("P25"), 5) >= 0)
    return P25::Clear;
  if (line4.indexOf(QLatin1String("ENC"), 5) >= 0)
    return P25::Encrypted;
  return P25::None;
}

Style styleOf(const QString& attribute) {
  Style s;
  // Both flags can be set at once; an attribute with neither character gives the default Style.
  s.underlined = attribute.contains(QLatin1Char('_'));
  s.reversed = attribute.contains(QLatin1Char('*'));
  return s;
}

} // namespace display
