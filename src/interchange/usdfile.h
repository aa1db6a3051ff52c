#pragma once

// ".usd" files: programming saved by another tool as comma-separated lines, each a record
// named by its first field (SystemCT, SystemT, LCN, CGroup, TGroup, Channel, TGID). Read in
// one pass: every record belongs to the system and group that came before it.

#include "importreport.h"

#include <QByteArray>
#include <QString>
#include <optional>

class DebugLog;
class ProgrammingStore;
struct ModelCapabilities;

namespace usdfile {

// The system type a file's type code becomes in commandSet ("M82S" is "MOT2" with sites).
QString convertedType(const QString& code, int commandSet);
// The tone code of a file's tone text ("C670" is 67.0 Hz, "D023" DCS 023, "NONE", "SEARCH");
// nullopt for a text that names no tone the scanner has.
std::optional<int> toneOf(const QString& text);

// Adds the file's programming to store under new indexes; nothing already there changes.
// The caller rebuilds the tree.
ImportReport importUSD(ProgrammingStore& store, const QByteArray& bytes,
                       const ModelCapabilities& model, DebugLog& log);

} // namespace usdfile
