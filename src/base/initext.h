#pragma once

// INI text as the mapping templates use it: "[section]" lines, then "key=value" lines.
// Values are taken whole, everything after the first "=" with its spaces trimmed, so a
// comma or a quote inside a value comes back as it was written (list and quoting rules
// of other INI readers would split or change it). Keys and sections keep their order.

#include <QList>
#include <QString>

class IniText {
public:
  // Reads text; lines that are neither a section nor a key (comments, blanks, junk) are
  // passed over. Keys before any section belong to the section "".
  static IniText parse(const QString& text);

  // The value of key in section (both matched without regard to case), or fallback.
  QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
  bool contains(const QString& section, const QString& key) const;
  // Sets a value, adding the section and the key at their ends when new. A line break in
  // the value would start a new line of the file, so it becomes a space.
  void setValue(const QString& section, const QString& key, const QString& value);

  // The text, lines ended by CR LF, a blank line between sections.
  QString toText() const;

private:
  struct Entry {
    QString key;
    QString value;
  };
  struct Section {
    QString name;
    QList<Entry> entries;
  };
  const Section* section(const QString& name) const;
  QList<Section> sections_;
};
