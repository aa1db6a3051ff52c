/*
 * Turns a small hand-held's fixed-width STS display into the common status payload and matching
 * GLG receptions. Fixed 1-based columns hold two 16-character text lines and their attribute
 * strings, and the comma fields from column 69 carry icon flags, squelch and mute. icons() renders
 * the flag fields as label rows, and the pieces are reassembled into the common layout. The two
 * text lines are then matched against the programming store, with SmallDisplayLock carrying the
 * recognised group from one call to the next.
 */
#include "smalldisplay.h"

#include "model/programmingstore.h"
#include "replyline.h"

namespace {

// The n-th character of text counted from 1, or a blank past its end.
QChar at1(const QString& text, int n) {
  // Out-of-range positions, including 0, give a blank rather than failing.
  return n >= 1 && n <= text.size() ? text.at(n - 1) : QLatin1Char(' ');
}

// Characters from..to of text counted from 1, as far as it reaches.
QString mid1(const QString& text, int from, int to) {
  // For example, mid1("ABC", 2, 9) gives "BC", and a start past the end gives an empty string.
  if (from > text.size() || to < from)
    return QString();
  return text.mid(from - 1, to - from + 1);
}

struct Step {
  const char* label;
  const char* blank;
};

// One icon row: "1" shows the label, "2" a star, anything else blanks of the label's width.
// The first character is looked at twice, for the first two steps.
QString icons(const QString& field, const Step* steps, int count) {
  QString out;
  for (int k = 0; k < count; ++k) {
    // Steps 0 and 1 both read character 1, and step k reads character k after that. For "1121" in
    // row 1 this gives "SYS", nothing, "1", "* ", "3", then blanks.
    const QChar c = at1(field, qMax(k, 1));
    // A star is tested before the null label, so step 1 still yields "* " when its character is
    // '2'.
    if (c == QLatin1Char('2'))
      out += QStringLiteral("* ");
    else if (!steps[k].label)
      continue;
    else if (c == QLatin1Char('1'))
      out += QLatin1String(steps[k].label);
    else
      out += QLatin1String(steps[k].blank);
  }
  return out;
}

// The null step at position 1 shows only as a star; otherwise it adds nothing.
const Step kRow1[15] = {{"SYS", "   "},   {nullptr, nullptr}, {"1", " "},      {"2", " "},
                        {"3", " "},       {"4", " "},         {"5", " "},      {"6", " "},
                        {"7", " "},       {"8", " "},         {"9", " "},      {"0", " "},
                        {"ATT ", "    "}, {"PRI ", "    "},   {"KLK ", "    "}};
const Step kRow2[17] = {
    {"GRP", "    "}, {nullptr, nullptr}, {"1", " "},     {"2", " "},     {"3", " "},  {"4", " "},
    {"5", " "},      {"6", " "},         {"7", " "},     {"8", " "},     {"9", " "},  {"0", " "},
    {"AM ", "   "},  {"N", " "},         {"FM ", "   "}, {"LO ", "   "}, {"F ", "  "}};

} // namespace

SmallDisplay convertSmallDisplay(const QString& p, const ProgrammingStore& store,
                                 SmallDisplayLock& lock) {
  SmallDisplay out;
  QString line1 = mid1(p, 1, 16);
  const QString attr1 = mid1(p, 18, 33);
  QString line2 = mid1(p, 35, 50);
  const QString attr2 = mid1(p, 52, 67);
  // Commas inside the display text would shift every later field of the comma-separated payload.
  line1.replace(QLatin1Char(','), QLatin1Char(' '));
  line2.replace(QLatin1Char(','), QLatin1Char(' '));
  // The fields run from column 69 to five characters before the end, so a 100-character reply
  // gives columns 69..95. Fields 0 and 1 are the icon rows, 3 is squelch and 4 is mute.
  const QStringList r = splitFields(mid1(p, 69, int(p.size()) - 5));

  const QString icons1 = icons(r.value(0), kRow1, 15);
  const QString icons2 = icons(r.value(1), kRow2, 17);
  const QString squelchText = r.value(3);
  const QString muteText = r.value(4);
  out.statusPayload = QStringLiteral("       ,") + line1 + QLatin1Char(',') + attr1 +
                      QLatin1Char(',') + line2 + QLatin1Char(',') + attr2 + QLatin1Char(',') +
                      icons1 + QStringLiteral(",,") + icons2 + QStringLiteral(",,,,,,,,,,") +
                      squelchText + QLatin1Char(',') + muteText + QStringLiteral(",0,0");
  out.logLines << QStringLiteral("ppDisp(246): rw: [") + out.statusPayload + QLatin1Char(']');

  const QString name1 = line1.trimmed();
  const QString name2 = line2.trimmed();
  // A missing squelch or mute value goes into the GLG line as "0".
  const QString squelch = squelchText.isEmpty() ? QStringLiteral("0") : squelchText;
  const QString mute = muteText.isEmpty() ? QStringLiteral("0") : muteText;
  bool matched = false;
  if (lock.locked()) {
    const int gpos = store.groups.findByIndex(lock.group);
    const TVTGroup* group = gpos >= 0 ? &store.groups[gpos] : nullptr;
    for (const TVTSystem& sys : store.systems) {
      // If the held group is no longer in the store, no system can match.
      if (!group || sys.Name.trimmed() != name1)
        continue;
      const auto reception = [&](const QString& freq, const QString& channel) {
        return (QStringLiteral("GLG,") + freq + QStringLiteral(",FM,0,0,") + sys.Name +
                QLatin1Char(',') + group->Name + QLatin1Char(',') + channel + QLatin1Char(',') +
                squelch + QLatin1Char(',') + mute + QLatin1Char('\r'))
            .toLatin1();
      };
      bool found = false;
      for (const TVTChannel& ch : store.channels)
        if (ch.SystemIndex == sys.Index && ch.GroupIndex == group->Index &&
            ch.Name.trimmed() == name2) {
          out.receptions << reception(ch.Frequency, ch.Name);
          found = true;
        }
      for (const TVTTalkgroupID& t : store.talkgroups)
        if (t.SystemIndex == sys.Index && t.GroupIndex == group->Index &&
            t.Name.trimmed() == name2) {
          out.receptions << reception(t.TGID, t.Name);
          found = true;
        }
      if (found) {
        matched = true;
        break;
      }
    }
  }
  for (const TVTGroup& g : store.groups)
    if (g.Name.trimmed() == name1 && !name1.isEmpty()) {
      lock.group = g.Index;
      lock.misses = 0;
      matched = true;
    }
  // Each unmatched display while locked adds a miss, and the third one clears the lock back to
  // group -1.
  if (lock.locked() && !matched && ++lock.misses > 2) {
    lock = SmallDisplayLock();
    out.logLines << QStringLiteral("log246Unlock(): continuing...");
  }
  if (!matched)
    out.receptions << QByteArrayLiteral("GLG,,,,,,,,,");
  return out;
}
