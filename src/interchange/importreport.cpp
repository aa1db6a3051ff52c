/*
 * Builds the one-text summary of an ImportReport, listing at most ten skipped lines.
 */
#include "importreport.h"

namespace {
// Shown with the summary; the debug log names every one.
constexpr int kSkippedListed = 10;
} // namespace

// With 12 imported and 13 skipped, the summary reads "imported 12, skipped 13", then ten skipped
// lines, then "(and 3 more lines: see the debug log)". A line number of 0 shows the reason alone.
QString ImportReport::summary() const {
  QString out = QStringLiteral("imported %1, skipped %2").arg(imported).arg(skipped.size());
  for (int i = 0; i < skipped.size() && i < kSkippedListed; ++i)
    out += skipped[i].line > 0
               ? QStringLiteral("\nline %1: %2").arg(skipped[i].line).arg(skipped[i].reason)
               : QLatin1Char('\n') + skipped[i].reason;
  if (skipped.size() > kSkippedListed)
    out += QStringLiteral("\n(and %1 more lines: see the debug log)")
               .arg(skipped.size() - kSkippedListed);
  return out;
}
