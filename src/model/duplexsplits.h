#pragma once

// Repeater help: a table of band splits (low and high edge in MHz, the separation of the
// other half of the pair) and the duplex of a frequency looked up in it.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DebugLog;

struct TVTDuplex {
  double low = 0;
  double high = 0;
  double separation = 0; // may be negative
  bool operator==(const TVTDuplex&) const = default;
};

class DuplexSplits {
public:
  // Reads a split file: six lines of free text, then "low,high,separation" per line, the
  // separation rounded to one decimal. A line that is not three numbers is skipped and
  // logged; the lines around it are kept. False, with the table as it was, when the file
  // does not exist or cannot be read.
  bool load(const QString& path, DebugLog& log);
  // The same from text, replacing the table.
  void loadText(const QString& text, DebugLog& log);

  const QList<TVTDuplex>& table() const { return table_; }
  // A line per entry for the integrity dump: "->D <low> to <high>, sep <separation>".
  QStringList dumpLines() const;
  // The duplex of mhz: mhz plus the separation of the last entry whose range holds it.
  std::optional<double> duplexOf(double mhz) const;

private:
  QList<TVTDuplex> table_;
};
