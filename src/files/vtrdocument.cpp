/*
 * Parses and writes sectioned key=value text. Parsed names and values stay as views into the
 * stored file bytes, and later additions are copied into append-only chunks. Sections sit in a
 * vector in first-seen order, with an open-addressed table of positions for case-insensitive
 * lookup by name. Entries are searched linearly, comparing a case-folded hash before the bytes.
 */
#include "vtrdocument.h"

namespace {

// The length check comes first, so a key never matches a longer or shorter one by prefix.
// qstrnicmp then compares the bytes without regard to ASCII case.
bool sameKey(QByteArrayView a, QByteArrayView b) {
  return a.size() == b.size() && qstrnicmp(a.data(), b.data(), size_t(a.size())) == 0;
}

} // namespace

// Only A-Z are lowercased, matching sameKey, so "Name" and "NAME" hash alike. Equal hashes are
// still confirmed by sameKey.
quint32 VtrDocument::fold(QByteArrayView key) {
  quint32 h = 2166136261u;
  for (char c : key) {
    h ^= quint8(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    h *= 16777619u;
  }
  return h;
}

// Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". A repeated "[A]" header
// resumes the earlier section A, and its new entries follow the old ones.
VtrDocument VtrDocument::parse(const QByteArray& text) {
  VtrDocument doc;
  doc.raw_ = text;
  const QByteArrayView all(doc.raw_);
  // A record section takes a few hundred bytes: reserve instead of growing step by step.
  doc.sections_.reserve(size_t(all.size() / 256 + 16));
  Section* current = nullptr;
  qsizetype pos = 0;
  const qsizetype size = all.size();
  while (pos < size) {
    qsizetype end = pos;
    while (end < size && all[end] != '\r' && all[end] != '\n')
      ++end;
    const QByteArrayView line = all.sliced(pos, end - pos).trimmed();
    // One line end: CR LF, LF or CR.
    pos = end + 1;
    // CR followed by LF is consumed as one line end. "\n\r" counts as two ends, and the empty line
    // between them is skipped.
    if (end + 1 < size && all[end] == '\r' && all[end + 1] == '\n')
      ++pos;

    if (line.isEmpty() || line.front() == ';')
      continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      const QByteArrayView name = line.sliced(1, line.size() - 2).trimmed();
      const int at = doc.find(name);
      current = &doc.sections_[size_t(at >= 0 ? at : doc.addSection(name))];
      continue;
    }
    const qsizetype eq = line.indexOf('=');
    // Lines before any header, and lines without '=', are dropped.
    if (!current || eq < 0)
      continue;
    const QByteArrayView key = line.first(eq).trimmed();
    current->entries.push_back({key, line.sliced(eq + 1).trimmed(), fold(key)});
  }
  return doc;
}

// The first pass sizes the output exactly, so there is one allocation. Each section adds '[', ']',
// CR LF and the blank line's CR LF, which is 6 bytes. Each entry adds '=' and CR LF, which is 3
// bytes.
QByteArray VtrDocument::serialize() const {
  qsizetype total = 0;
  for (const Section& s : sections_) {
    total += s.name.size() + 6;
    for (const Entry& e : s.entries)
      total += e.key.size() + e.value.size() + 3;
  }
  QByteArray out;
  out.reserve(total);
  for (const Section& s : sections_) {
    out += '[';
    out += s.name;
    out += "]\r\n";
    // A later entry with the same key never shows: readers take the first.
    for (const Entry& e : s.entries) {
      out += e.key;
      out += '=';
      out += e.value;
      out += "\r\n";
    }
    out += "\r\n";
  }
  return out;
}

// Linear probing from hash & mask. The mask works because the size is 64 doubled each time. The
// loop ends because addSection keeps at least half the slots free. It returns the slot holding
// name, or the first free slot.
int VtrDocument::findSlot(QByteArrayView name, quint32 hash) const {
  const size_t mask = slots_.size() - 1;
  for (size_t i = hash & mask;; i = (i + 1) & mask) {
    const int at = slots_[i];
    if (at < 0 || sameKey(sections_[size_t(at)].name, name))
      return int(i);
  }
}

// Rebuilds into at least 64 slots, or double the old count, and reinserts every section in order.
void VtrDocument::grow() {
  slots_.assign(qMax<size_t>(64, slots_.size() * 2), -1);
  for (int at = 0; at < int(sections_.size()); ++at)
    slots_[size_t(findSlot(sections_[size_t(at)].name, fold(sections_[size_t(at)].name)))] = at;
}

// The table is empty until the first section is added, so the lookup returns -1 without probing.
int VtrDocument::find(QByteArrayView name) const {
  if (slots_.empty())
    return -1;
  return slots_[size_t(findSlot(name, fold(name)))];
}

// A value larger than the free space opens a new chunk sized to hold it. For example, 100 KiB gets
// a chunk of 100 KiB. deque::emplace_back leaves earlier chunks in place.
QByteArrayView VtrDocument::keep(QByteArrayView bytes) {
  // Bytes go into chunks that are never reallocated, so earlier views stay valid.
  constexpr qsizetype kChunk = 64 * 1024;
  if (owned_.empty() || owned_.back().capacity() - owned_.back().size() < bytes.size()) {
    owned_.emplace_back();
    owned_.back().reserve(qMax(kChunk, bytes.size()));
  }
  QByteArray& chunk = owned_.back();
  const qsizetype at = chunk.size();
  chunk.append(bytes);
  return QByteArrayView(chunk.constData() + at, bytes.size());
}

// Returns the existing position when the name is already present. The pointer-range test decides
// whether the bytes need copying.
int VtrDocument::addSection(QByteArrayView name) {
  const int known = find(name);
  if (known >= 0)
    return known;
  // Parsed names already live in raw_; others are kept.
  const bool inRaw = name.data() >= raw_.constData() &&
                     name.data() + name.size() <= raw_.constData() + raw_.size();
  sections_.push_back({inRaw ? name : keep(name), {}});
  const int at = int(sections_.size()) - 1;
  // Keeps slots at least twice the sections. For example, with 32 sections in 64 slots, the 33rd
  // gives 64 < 66, and the table grows to 128.
  if (slots_.size() < sections_.size() * 2)
    grow(); // places the new section too
  else
    slots_[size_t(findSlot(sections_.back().name, fold(sections_.back().name)))] = at;
  return at;
}

// The scan stops at the first match, which is why the first of repeated keys wins.
std::optional<QByteArrayView> VtrDocument::value(const Section& section, QByteArrayView key) {
  const quint32 h = fold(key);
  for (const Entry& e : section.entries)
    if (e.fold == h && sameKey(e.key, key))
      return e.value;
  return std::nullopt;
}

std::optional<QByteArrayView> VtrDocument::value(QByteArrayView section, QByteArrayView key) const {
  const int at = find(section);
  if (at < 0)
    return std::nullopt;
  return value(sections_[size_t(at)], key);
}

QByteArray VtrDocument::valueText(QByteArrayView section, QByteArrayView key) const {
  const auto v = value(section, key);
  return v ? v->toByteArray() : QByteArray();
}

// An existing key keeps its position and gets a new value. A new key goes last, and both its key
// and value are copied through keep.
void VtrDocument::set(QByteArrayView section, QByteArrayView key, QByteArrayView value) {
  Section& s = sections_[size_t(addSection(section))];
  const quint32 h = fold(key);
  for (Entry& e : s.entries) {
    if (e.fold == h && sameKey(e.key, key)) {
      e.value = keep(value);
      return;
    }
  }
  s.entries.push_back({keep(key), keep(value), h});
}

// No duplicate check is made. section must be a position returned by addSection.
void VtrDocument::append(int section, QByteArrayView key, QByteArrayView value) {
  // Key names come from the program's own tables and outlive the document.
  sections_[size_t(section)].entries.push_back({key, keep(value), fold(key)});
}
