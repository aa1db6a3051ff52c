#pragma once

// The scanner's display lines as the program shows them. The scanner draws icons with bytes
// above 127 (read as Latin-1): they become short texts ("HOLD", "ATT", a signal digit...),
// line 1 tells the signal level and whether the scanner is held, line 4 whether the
// reception is P25 (clear or encrypted), and each line's attribute field says whether it is
// underlined or reversed.

#include <QString>

namespace display {

// Every icon byte sequence replaced by its text, in the table's order.
QString readable(const QString& line);

// Signal level 0..5 from the meter bytes of line 1 (the strongest shown wins).
int signalLevel(const QString& line1);
// Line 1 shows the HOLD icon.
bool showsHold(const QString& line1);

enum class P25 { None, Clear, Encrypted };
// Line 4 names a P25 reception from its sixth character on.
P25 p25Shown(const QString& line4);

struct Style {
  bool underlined = false;
  bool reversed = false;
};
Style styleOf(const QString& attribute);

} // namespace display
