#pragma once

// Field layouts of the memory commands per model family, and the rules a field value
// must follow. A get reply and the matching set command differ: the reply carries links
// and read-only values, the set carries only what can be changed.
//
// Layout entries name a record value; besides plain names there are:
//   ""      a reserved field: empty in replies, ignored in sets
//   "=X"    a fixed value X in replies, ignored in sets
//   "@rev", "@fwd", "@sys", "@grp", "@head", "@tail", "@seq", "@ghead", "@gtail",
//   "@lohead", "@lotail"   links taken from the record itself
//   "#b1" .. "#o3"         bandplan values kept with the record (trunk record layouts)

#include "simprofile.h"

#include <QStringList>

namespace vsim {

struct Layout {
  QStringList get;
  QStringList set;
};

// The layout of SIN, GIN, CIN, TIN, TFQ, SIF, TRN or MBP for a family; empty when the
// family does not know the command.
Layout memoryLayout(const QString& code, const Profile& profile);

// Whether value is acceptable for the named field (kind decides a few ranges).
bool validValue(const QString& field, const QString& value, const Profile& profile,
                const QString& code);

// The value a new record starts with.
QString defaultValue(const QString& field, const QString& code);

} // namespace vsim
