#pragma once

// Reading and writing one record as a section of a programming file.

#include "vtrdocument.h"
#include "vtrfields.h"

#include <QString>

namespace vtrvalues {

QByteArray text(const QString& value); // Latin-1, line breaks flattened to spaces
QByteArray name(const QString& value); // quoted, so surrounding spaces survive
QByteArray integer(qint32 value);
QByteArray flag(bool value);
QByteArray number(double value);

qint32 toInteger(QByteArrayView raw, qint32 fallback);
bool toFlag(QByteArrayView raw, bool fallback);
double toNumber(QByteArrayView raw, double fallback);
QString toName(QByteArrayView raw);

// An integer key of a section, with a default when missing or unreadable.
qint32 integerAt(const VtrDocument& doc, QByteArrayView section, QByteArrayView key,
                 qint32 fallback);
qint32 integerAt(const VtrDocument::Section& section, QByteArrayView key, qint32 fallback);

} // namespace vtrvalues

// Appends every written field of record to section, in table order; skipKey names one
// field to leave out.
template <class R>
void writeSection(VtrDocument& doc, const QByteArray& section, const R& record,
                  std::span<const VtrField<R>> fields, const char* skipKey = nullptr) {
  const int at = doc.addSection(section);
  for (const VtrField<R>& f : fields) {
    if (!f.written || (skipKey && qstrcmp(f.key, skipKey) == 0))
      continue;
    QByteArray value;
    std::visit(
        [&](auto member) {
          const auto& v = record.*member;
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, QString>)
            value = f.kind == FieldKind::Name ? vtrvalues::name(v) : vtrvalues::text(v);
          else if constexpr (std::is_same_v<V, bool>)
            value = vtrvalues::flag(v);
          else if constexpr (std::is_same_v<V, double>)
            value = vtrvalues::number(v);
          else
            value = vtrvalues::integer(v);
        },
        f.member);
    doc.append(at, f.key, value);
  }
}

// Reads every field of the section into a new record; missing keys take their defaults.
// sectionNumber fills the "%1" of default names.
template <class R>
R readSection(const VtrDocument& doc, const QByteArray& section, int sectionNumber,
              std::span<const VtrField<R>> fields) {
  R record;
  const int at = doc.find(section);
  if (at < 0)
    return record;
  const VtrDocument::Section& s = doc.sectionAt(at);
  for (const VtrField<R>& f : fields) {
    const std::optional<QByteArrayView> found = VtrDocument::value(s, f.key);
    const QByteArrayView missing(f.missing);
    std::visit(
        [&](auto member) {
          auto& v = record.*member;
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, QString>) {
            if (found)
              v = f.kind == FieldKind::Name ? vtrvalues::toName(*found)
                                            : QString::fromLatin1(*found);
            else if (missing.contains("%1"))
              v = QString::fromLatin1(missing).arg(sectionNumber);
            else
              v = QString::fromLatin1(missing);
          } else if constexpr (std::is_same_v<V, bool>) {
            v = vtrvalues::toFlag(found.value_or(missing), vtrvalues::toInteger(missing, 0) != 0);
          } else if constexpr (std::is_same_v<V, double>) {
            v = vtrvalues::toNumber(found.value_or(missing), vtrvalues::toNumber(missing, 0));
          } else {
            v = vtrvalues::toInteger(found.value_or(missing), vtrvalues::toInteger(missing, 0));
          }
        },
        f.member);
  }
  return record;
}
