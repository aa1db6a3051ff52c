#pragma once

// The sectioned key/value text of a programming file. Section and key names compare
// without regard to letter case; the first value of a repeated key wins; sections and
// keys keep the order in which they were first written. Text is 8-bit (Latin-1).
//
// Parsed entries are views into the file's own bytes, so reading a large file does not
// allocate per key.

#include <QByteArray>
#include <QByteArrayView>
#include <deque>
#include <optional>
#include <vector>

class VtrDocument {
public:
  struct Entry {
    QByteArrayView key;
    QByteArrayView value;
    quint32 fold; // hash of the key without regard to case
  };
  struct Section {
    QByteArrayView name;
    std::vector<Entry> entries;
  };

  VtrDocument() = default;
  VtrDocument(VtrDocument&&) = default;
  VtrDocument& operator=(VtrDocument&&) = default;
  VtrDocument(const VtrDocument&) = delete;
  VtrDocument& operator=(const VtrDocument&) = delete;

  // Reads a document: lines trimmed, empty and ";" lines skipped, entries before the
  // first section ignored. Accepts CR LF, LF or CR line ends.
  static VtrDocument parse(const QByteArray& text);
  // Writes every section with its entries and an empty line after each, lines ending CR LF.
  QByteArray serialize() const;

  int sectionCount() const { return int(sections_.size()); }
  const Section& sectionAt(int i) const { return sections_[size_t(i)]; }
  bool hasSection(QByteArrayView name) const { return find(name) >= 0; }
  // Position of a section, or -1.
  int find(QByteArrayView name) const;

  // The first value of key, or nullopt when the section or the key is missing.
  std::optional<QByteArrayView> value(QByteArrayView section, QByteArrayView key) const;
  static std::optional<QByteArrayView> value(const Section& section, QByteArrayView key);
  // The same as a copy; a null QByteArray when missing.
  QByteArray valueText(QByteArrayView section, QByteArrayView key) const;

  // Sets key in section, creating either at the end when missing.
  void set(QByteArrayView section, QByteArrayView key, QByteArrayView value);
  // Starts a new section at the end and returns its position; for writers that add each
  // key once, append() is then the fast way to fill it.
  int addSection(QByteArrayView name);
  // key must outlive the document (the writers pass their static key names).
  void append(int section, QByteArrayView key, QByteArrayView value);

  static quint32 fold(QByteArrayView key);

private:
  QByteArrayView keep(QByteArrayView bytes);

  QByteArray raw_;               // the parsed file, which entries point into
  std::deque<QByteArray> owned_; // chunks holding names and values added later
  std::vector<Section> sections_;
  // Open-addressed table of section positions by folded name hash; -1 marks a free slot.
  std::vector<int> slots_;
  int findSlot(QByteArrayView name, quint32 hash) const;
  void grow();
};
