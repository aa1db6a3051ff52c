#include "vtrdocument.h"

namespace {

QByteArray lower(QByteArrayView text) {
  return text.toByteArray().toLower();
}

} // namespace

VtrDocument VtrDocument::parse(const QByteArray& text) {
  VtrDocument doc;
  Section* current = nullptr;
  qsizetype pos = 0;
  const qsizetype size = text.size();
  while (pos < size) {
    qsizetype end = pos;
    while (end < size && text[end] != '\r' && text[end] != '\n')
      ++end;
    const QByteArrayView line = QByteArrayView(text).sliced(pos, end - pos).trimmed();
    // One line end: CR LF, LF or CR.
    pos = end + 1;
    if (end + 1 < size && text[end] == '\r' && text[end + 1] == '\n')
      ++pos;

    if (line.isEmpty() || line.front() == ';')
      continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      const QByteArrayView name = line.sliced(1, line.size() - 2).trimmed();
      const int at = doc.find(name);
      current = &doc.sections_[size_t(at >= 0 ? at : doc.add(name))];
      continue;
    }
    const qsizetype eq = line.indexOf('=');
    if (!current || eq < 0)
      continue;
    const QByteArrayView key = line.first(eq).trimmed();
    const QByteArray lk = lower(key);
    if (current->byKey.contains(lk))
      continue; // the first value wins
    current->byKey.insert(lk, int(current->entries.size()));
    current->entries.push_back({key.toByteArray(), line.sliced(eq + 1).trimmed().toByteArray()});
  }
  return doc;
}

QByteArray VtrDocument::serialize() const {
  QByteArray out;
  qsizetype guess = 0;
  for (const Section& s : sections_)
    guess += s.name.size() + 4 + qsizetype(s.entries.size()) * 24;
  out.reserve(guess);
  for (const Section& s : sections_) {
    out += '[';
    out += s.name;
    out += "]\r\n";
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

int VtrDocument::find(QByteArrayView name) const {
  return byName_.value(lower(name), -1);
}

int VtrDocument::add(QByteArrayView name) {
  sections_.push_back({name.toByteArray(), {}, {}});
  const int at = int(sections_.size()) - 1;
  byName_.insert(lower(name), at);
  return at;
}

const QByteArray* VtrDocument::value(QByteArrayView section, QByteArrayView key) const {
  const int at = find(section);
  if (at < 0)
    return nullptr;
  const Section& s = sections_[size_t(at)];
  const auto it = s.byKey.constFind(lower(key));
  return it == s.byKey.constEnd() ? nullptr : &s.entries[size_t(*it)].value;
}

void VtrDocument::setIn(Section& s, QByteArrayView key, const QByteArray& value) {
  const QByteArray lk = lower(key);
  const auto it = s.byKey.constFind(lk);
  if (it != s.byKey.constEnd()) {
    s.entries[size_t(*it)].value = value;
    return;
  }
  s.byKey.insert(lk, int(s.entries.size()));
  s.entries.push_back({key.toByteArray(), value});
}

void VtrDocument::set(QByteArrayView section, QByteArrayView key, const QByteArray& value) {
  int at = find(section);
  if (at < 0)
    at = add(section);
  setIn(sections_[size_t(at)], key, value);
}
