#pragma once

// Memory files (".mem", ".m96"): programming saved by other tools as comma-separated
// records named by their first field. Read in three passes: systems with their trunk
// settings, sites and trunk frequencies; then groups; then channels and talkgroup IDs,
// dealt to the groups by each group's channel count.

#include "importreport.h"

#include <QByteArray>
#include <QString>
#include <optional>

class DebugLog;
class ProgrammingStore;
struct ModelCapabilities;

namespace memfile {

// The system type code of a memory file's type number in commandSet; empty for a number
// the command set has no type for.
QString memConvert(int number, int commandSet, DebugLog* log);
// The site type code of a memory file's site type number; empty when it names none.
QString siteType(int number);
// The tone code a memory file's tone text names: "Search", a CTCSS value ("67.0") or a
// DCS code ("023"); 0 for an empty text, nullopt for one that names no tone.
std::optional<int> toneOf(const QString& text);

// Adds the file's systems, groups, sites, trunk frequencies, channels and talkgroup IDs to
// store under new indexes. Nothing already in the store is changed. The caller rebuilds
// the tree.
ImportReport memImport(ProgrammingStore& store, const QByteArray& bytes,
                       const ModelCapabilities& model, DebugLog& log);

} // namespace memfile
