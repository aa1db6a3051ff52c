/*
 * Aligns names to the 16-character display by padding them with spaces, either one name at a time
 * or across every name table of a programming store.
 */
#include "alphatags.h"

#include "codes.h"
#include "programmingstore.h"

namespace alphatags {

QString aligned(const QString& name, Align how) {
  const QString trimmed = trimControls(name);
  const int gap = kWidth - int(trimmed.size());
  if (gap <= 0 || how == Align::Left)
    return trimmed;
  if (how == Align::Right)
    return QString(gap, QLatin1Char(' ')) + trimmed;
  // With centring, "ABC" has a gap of 13, so 6 spaces go on each side, giving 15 characters. An
  // odd gap leaves the result one short of 16.
  const QString side(gap / 2, QLatin1Char(' '));
  return side + trimmed + side;
}

namespace {

// Only records whose name actually changes are written through modify, and the count of those is
// returned.
template <class T> int alignTable(RecordTable<T>& table, Align how) {
  int changed = 0;
  for (int i = 0; i < table.size(); ++i) {
    const QString name = aligned(table[i].Name, how);
    if (name == table[i].Name)
      continue;
    table.modify(i, [&](T& r) { r.Name = name; });
    ++changed;
  }
  return changed;
}

} // namespace

int alignAll(ProgrammingStore& s, Align how) {
  return alignTable(s.systems, how) + alignTable(s.sites, how) + alignTable(s.groups, how) +
         alignTable(s.channels, how) + alignTable(s.talkgroups, how);
}

} // namespace alphatags
