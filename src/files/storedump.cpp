/*
 * Lists every table of a programming store as one text line per record, in a fixed table order,
 * with each field written as "key=value". The field lists come from vtrfields, and each field
 * holds a pointer to a record member. dumpTable walks the records, and a visit over that member
 * picks the text form from the member's type. In relational mode, refOf names the tables an index
 * field may point into, and relational turns the raw index into the position of the record it
 * finds there, such as "S0" or "G3".
 */
#include "storedump.h"

#include "model/programmingstore.h"
#include "vtrsections.h"

namespace {

// Index fields and the tables they may point into, tried in order.
enum class Ref { None, Own, System, Group, GroupOrSite, SystemOrSite };

// The field key and the table's type name together choose the target. For example, "Index" in a
// trunk record points at a system, while in most tables it is the record's own index.
Ref refOf(const char* key, const char* type) {
  const QByteArray k(key);
  const QByteArray t(type);
  if (k == "Index") {
    if (t == "trunk")
      return Ref::System;
    if (t == "bandplan")
      return Ref::SystemOrSite;
    return Ref::Own;
  }
  if (k == "SystemIndex")
    return Ref::System;
  if (k == "GroupIndex")
    return t == "tfreq" ? Ref::GroupOrSite : Ref::Group;
  return Ref::None;
}

// Each find call returns a position, or a negative value when no record matches. The first table
// that matches wins. For example, a tfreq GroupIndex of 7 that names no group but names the site
// at position 2 gives "I2".
QString relational(const ProgrammingStore& s, Ref ref, qint32 value) {
  const auto at = [](const char* prefix, int pos) -> QString {
    return pos < 0 ? QString() : QLatin1String(prefix) + QString::number(pos);
  };
  QString out;
  switch (ref) {
  case Ref::System:
    out = at("S", s.findSystem(value));
    break;
  case Ref::Group:
    out = at("G", s.findGroup(value));
    break;
  case Ref::GroupOrSite:
    out = at("G", s.findGroup(value));
    if (out.isEmpty())
      out = at("I", s.findSite(value));
    break;
  case Ref::SystemOrSite:
    out = at("S", s.findSystem(value));
    if (out.isEmpty())
      out = at("I", s.findSite(value));
    break;
  case Ref::Own:
  case Ref::None:
    break;
  }
  // An unmatched -1 is written "none". Any other unmatched value is written "?", so a broken link
  // still shows up in the listing.
  return out.isEmpty() ? (value == -1 ? QStringLiteral("none") : QStringLiteral("?")) : out;
}

template <class Table, class Fields>
void dumpTable(QStringList& out, const ProgrammingStore& s, const Table& table, const char* type,
               Fields fields, DumpIndexes indexes) {
  for (int pos = 0; pos < table.size(); ++pos) {
    QString line = QLatin1String(type) + QLatin1Char('[') + QString::number(pos) + QLatin1Char(']');
    for (const auto& f : fields) {
      const Ref ref = refOf(f.key, type);
      // A record's own index adds nothing once records are listed by position, so it is left out.
      if (indexes == DumpIndexes::Relational && ref == Ref::Own)
        continue;
      QString value;
      // The if constexpr chain keeps each branch compiled only for its own member type. Integer
      // members fall through to the last two branches, where the run-time check picks a relational
      // or a raw number.
      std::visit(
          [&](auto member) {
            const auto& v = table[pos].*member;
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, QString>)
              value = QString::fromLatin1(vtrvalues::name(v));
            else if constexpr (std::is_same_v<V, bool>)
              value = QString::fromLatin1(vtrvalues::flag(v));
            else if constexpr (std::is_same_v<V, double>)
              value = QString::fromLatin1(vtrvalues::number(v));
            else if (indexes == DumpIndexes::Relational && ref != Ref::None)
              value = relational(s, ref, v);
            else
              value = QString::number(v);
          },
          f.member);
      line += QLatin1Char(' ') + QLatin1String(f.key) + QLatin1Char('=') + value;
    }
    out.append(line);
  }
}

} // namespace

QStringList dumpStore(const ProgrammingStore& s, DumpIndexes indexes) {
  QStringList out;
  // BaseIndex is listed only in raw mode, because relational listings must not differ when only
  // the indexes differ.
  if (indexes == DumpIndexes::Raw)
    out.append(QStringLiteral("BaseIndex=%1").arg(s.baseIndex));
  // Tables are listed in this fixed order, and records keep their stored order, so equal stores
  // give equal lines.
  dumpTable(out, s, s.systems, "system", vtrfields::system(), indexes);
  dumpTable(out, s, s.groups, "group", vtrfields::group(), indexes);
  dumpTable(out, s, s.channels, "channel", vtrfields::channel(), indexes);
  dumpTable(out, s, s.trunks, "trunk", vtrfields::trunk(), indexes);
  dumpTable(out, s, s.sites, "site", vtrfields::site(), indexes);
  dumpTable(out, s, s.trunkFrequencies, "tfreq", vtrfields::trunkFrequency(), indexes);
  dumpTable(out, s, s.talkgroups, "tgid", vtrfields::talkgroup(), indexes);
  dumpTable(out, s, s.bandplans, "bandplan", vtrfields::bandplan(), indexes);
  dumpTable(out, s, s.locations, "location", vtrfields::location(), indexes);
  return out;
}
