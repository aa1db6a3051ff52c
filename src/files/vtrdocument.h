#pragma once

// The sectioned key/value text of a programming file. Section and key names compare
// without regard to letter case; the first value of a repeated key wins; sections and
// keys keep the order in which they were first written. Text is 8-bit (Latin-1).

#include <QByteArray>
#include <QHash>
#include <vector>

class VtrDocument {
public:
  struct Entry {
    QByteArray key;
    QByteArray value;
  };
  struct Section {
    QByteArray name;
    std::vector<Entry> entries;
    QHash<QByteArray, int> byKey; // lower-case key -> first entry
  };

  // Reads a document: lines trimmed, empty and ";" lines skipped, entries before the
  // first section ignored. Accepts CR LF, LF or CR line ends.
  static VtrDocument parse(const QByteArray& text);
  // Writes every section with its entries and an empty line after each, lines ending CR LF.
  QByteArray serialize() const;

  int sectionCount() const { return int(sections_.size()); }
  const Section& sectionAt(int i) const { return sections_[size_t(i)]; }
  bool hasSection(QByteArrayView name) const { return find(name) >= 0; }

  // The value of key in section, or nullptr when either is missing.
  const QByteArray* value(QByteArrayView section, QByteArrayView key) const;
  // Sets key in section, creating either at the end when missing.
  void set(QByteArrayView section, QByteArrayView key, const QByteArray& value);

  // Position of a section, or -1.
  int find(QByteArrayView name) const;

private:
  int add(QByteArrayView name);
  static void setIn(Section& s, QByteArrayView key, const QByteArray& value);

  std::vector<Section> sections_;
  QHash<QByteArray, int> byName_; // lower-case name -> position
};
