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

qint32 toInteger(const QByteArray& raw, qint32 fallback);
bool toFlag(const QByteArray& raw, bool fallback);
double toNumber(const QByteArray& raw, double fallback);
QString toName(const QByteArray& raw);

// An integer key of a section, with a default when missing or unreadable.
qint32 integerAt(const VtrDocument& doc, QByteArrayView section, QByteArrayView key,
                 qint32 fallback);

} // namespace vtrvalues

// Appends every written field of record to section, in table order; skipKey names one
// field to leave out.
template <class R>
void writeSection(VtrDocument& doc, const QByteArray& section, const R& record,
                  std::span<const VtrField<R>> fields, const char* skipKey = nullptr) {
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
    doc.set(section, f.key, value);
  }
}

// Reads every field of the section into a new record; missing keys take their defaults.
// sectionNumber fills the "%1" of default names.
template <class R>
R readSection(const VtrDocument& doc, const QByteArray& section, int sectionNumber,
              std::span<const VtrField<R>> fields) {
  R record;
  for (const VtrField<R>& f : fields) {
    const QByteArray* found = doc.value(section, f.key);
    QByteArray fallback = f.missing;
    if (fallback.contains("%1"))
      fallback.replace("%1", QByteArray::number(sectionNumber));
    std::visit(
        [&](auto member) {
          auto& v = record.*member;
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, QString>) {
            if (!found)
              v = QString::fromLatin1(fallback);
            else
              v = f.kind == FieldKind::Name ? vtrvalues::toName(*found)
                                            : QString::fromLatin1(*found);
          } else if constexpr (std::is_same_v<V, bool>) {
            v = vtrvalues::toFlag(found ? *found : fallback, fallback.toInt() != 0);
          } else if constexpr (std::is_same_v<V, double>) {
            v = vtrvalues::toNumber(found ? *found : fallback, fallback.toDouble());
          } else {
            v = vtrvalues::toInteger(found ? *found : fallback, fallback.toInt());
          }
        },
        f.member);
  }
  return record;
}
