/*
 * Holds INI text as an ordered list of sections, each with an ordered list of entries. Lookups
 * match names linearly and without regard to case. parse feeds every key through setValue, so a
 * repeated key overwrites the earlier value in place, and toText writes sections and keys in the
 * order they were first seen.
 */
#include "initext.h"

#include <QStringList>

namespace {

bool sameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniText IniText::parse(const QString& text) {
  IniText ini;
  QString current;
  // trimmed() also strips a trailing CR, so CR LF text reads the same as LF text.
  for (QString line : text.split(QLatin1Char('\n'))) {
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
      continue;
    if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
      // "[ Main ]" becomes the section "Main".
      current = line.mid(1, line.size() - 2).trimmed();
      continue;
    }
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    // This skips lines without "=" and lines starting with "=", which have no key.
    if (eq <= 0)
      continue;
    ini.setValue(current, line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
  }
  return ini;
}

const IniText::Section* IniText::section(const QString& name) const {
  for (const Section& s : sections_)
    if (sameName(s.name, name))
      return &s;
  return nullptr;
}

QString IniText::value(const QString& sectionName, const QString& key,
                       const QString& fallback) const {
  if (const Section* s = section(sectionName))
    for (const Entry& e : s->entries)
      if (sameName(e.key, key))
        return e.value;
  return fallback;
}

bool IniText::contains(const QString& sectionName, const QString& key) const {
  if (const Section* s = section(sectionName))
    for (const Entry& e : s->entries)
      if (sameName(e.key, key))
        return true;
  return false;
}

void IniText::setValue(const QString& sectionName, const QString& key, const QString& value) {
  QString flat = value;
  flat.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
  Section* target = nullptr;
  // setValue is the only code that adds sections, and it reuses any match, so at most one section
  // matches here.
  for (Section& s : sections_)
    if (sameName(s.name, sectionName))
      target = &s;
  if (!target) {
    sections_.append({sectionName, {}});
    // The pointer is valid only until sections_ changes again.
    target = &sections_.last();
  }
  for (Entry& e : target->entries)
    if (sameName(e.key, key)) {
      e.value = flat;
      return;
    }
  target->entries.append({key, flat});
}

QString IniText::toText() const {
  QStringList lines;
  for (const Section& s : sections_) {
    if (!lines.isEmpty())
      lines << QString();
    // Only a first section with an empty name is written without a header, so keys given before
    // any section read back the same. A later empty-named section is written as "[]".
    if (!s.name.isEmpty() || &s != &sections_.first())
      lines << QLatin1Char('[') + s.name + QLatin1Char(']');
    for (const Entry& e : s.entries)
      lines << e.key + QLatin1Char('=') + e.value;
  }
  // An empty IniText gives "\r\n".
  return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}
