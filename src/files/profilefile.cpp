/*
 * Keeps a sectioned key/value text file in memory as an ordered list of sections, each an ordered
 * list of entries. load() decodes the file and hands the text to parse(), which feeds every entry
 * through setValue(), the same path edits take; toText() and save() write it back. Lookups go
 * through findSection() and compare section and key names case-insensitively, keeping the first
 * spelling seen.
 */
#include "profilefile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

// Configuration files are UTF-8 now; older ones were written in the 8-bit code page,
// which is read as Latin-1 when the bytes are not valid UTF-8.
QString decode(const QByteArray& bytes) {
  // Stateless, so hasError() reflects this one conversion. For example, a lone byte 0xE9 is not
  // valid UTF-8, so the whole file is read as Latin-1, where that byte is é.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8(bytes);
  if (utf8.hasError())
    return QString::fromLatin1(bytes);
  return text;
}

} // namespace

bool ProfileFile::load(const QString& path) {
  // Cleared first, so a file that cannot be opened leaves an empty profile as well as false.
  sections_.clear();
  QFile file(path);
  if (!file.exists())
    return true;
  if (!file.open(QIODevice::ReadOnly))
    return false;
  parse(decode(file.readAll()));
  return true;
}

void ProfileFile::parse(const QString& text) {
  sections_.clear();
  QString current;
  bool inSection = false;
  // Splitting on LF alone also handles CR LF files, since trimmed() removes the CR.
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (const QString& raw : lines) {
    const QString line = raw.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
      continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      current = line.mid(1, line.size() - 2).trimmed();
      inSection = true;
      // A section that appears twice, in any letter case, is merged into the first one.
      if (!findSection(current))
        sections_.append({current, {}});
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // Lines before any section and lines with no key, such as "=x" or "x", are dropped.
    if (!inSection || eq <= 0)
      continue;
    // A key repeated in a section keeps its first position and the last value read.
    setValue(current, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
}

QString ProfileFile::toText() const {
  QString out;
  const QLatin1String eol("\r\n");
  for (const Section& s : sections_) {
    out += QLatin1Char('[') + s.name + QLatin1Char(']') + eol;
    for (const Entry& e : s.entries)
      out += e.key + QLatin1Char('=') + e.value + eol;
    // A blank line ends each section.
    out += eol;
  }
  return out;
}

bool ProfileFile::save(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return false;
  const QByteArray bytes = toText().toUtf8();
  if (file.write(bytes) != bytes.size()) {
    // Discards the temporary file so the existing file stays as it was.
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

ProfileFile::Section* ProfileFile::findSection(const QString& name) {
  for (Section& s : sections_)
    if (s.name.compare(name, Qt::CaseInsensitive) == 0)
      return &s;
  return nullptr;
}

const ProfileFile::Section* ProfileFile::findSection(const QString& name) const {
  for (const Section& s : sections_)
    if (s.name.compare(name, Qt::CaseInsensitive) == 0)
      return &s;
  return nullptr;
}

bool ProfileFile::contains(const QString& section, const QString& key) const {
  const Section* s = findSection(section);
  if (!s)
    return false;
  for (const Entry& e : s->entries)
    if (e.key.compare(key, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

QString ProfileFile::value(const QString& section, const QString& key,
                           const QString& fallback) const {
  if (const Section* s = findSection(section))
    for (const Entry& e : s->entries)
      if (e.key.compare(key, Qt::CaseInsensitive) == 0)
        return e.value;
  return fallback;
}

void ProfileFile::setValue(const QString& section, const QString& key, const QString& text) {
  // A line break inside a value would start a new entry or section when read back.
  QString value = text;
  value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  Section* s = findSection(section);
  if (!s) {
    sections_.append({section, {}});
    // Points into sections_, valid until the list is next changed.
    s = &sections_.last();
  }
  for (Entry& e : s->entries) {
    if (e.key.compare(key, Qt::CaseInsensitive) == 0) {
      e.value = value;
      return;
    }
  }
  s->entries.append({key, value});
}

void ProfileFile::remove(const QString& section, const QString& key) {
  // The section itself stays, even when its last entry goes.
  if (Section* s = findSection(section))
    s->entries.removeIf(
        [&](const Entry& e) { return e.key.compare(key, Qt::CaseInsensitive) == 0; });
}

QStringList ProfileFile::sections() const {
  QStringList out;
  for (const Section& s : sections_)
    out.append(s.name);
  return out;
}

QStringList ProfileFile::keys(const QString& section) const {
  QStringList out;
  if (const Section* s = findSection(section))
    for (const Entry& e : s->entries)
      out.append(e.key);
  return out;
}
