#pragma once

// What an import of a file did: how many records it read, and each line it could not use
// with why. Every import ends with its summary, so a line left out is never silent.

#include <QList>
#include <QString>

struct SkippedLine {
  int line = 0; // counted from 1; 0 when the reason concerns no one line
  QString reason;
};

struct ImportReport {
  int imported = 0;
  QList<SkippedLine> skipped;

  void skip(int line, const QString& reason) { skipped.append({line, reason}); }
  // "imported 12, skipped 2", and the first skipped lines when there are any.
  QString summary() const;
};
