#pragma once

// The program's own CSV of conventional programming: a header, then one line per channel
// carrying its system, its group and itself in 26 columns. Fields are quoted only when they
// need it (RFC 4180), so a name with a comma survives; files written unquoted by older
// versions read as before. Text is Latin-1, lines end in CR LF.

#include "importreport.h"

#include <QByteArray>
#include <QList>
#include <QString>

class DebugLog;
class ProgrammingStore;
class StatusBoard;
struct ModelCapabilities;

namespace programmingcsv {

constexpr int kColumns = 26;
QString header();

// The file: the header and a line per channel whose system, group and self are live.
QByteArray exportBytes(const ProgrammingStore& store);

using ImportReport = ::ImportReport;

// Appends the file's systems, groups and channels to the store under fresh indexes. A line
// with too few fields or a frequency that is no number is skipped and logged.
ImportReport importBytes(ProgrammingStore& store, const QByteArray& bytes,
                         const ModelCapabilities& model, DebugLog& log, StatusBoard* status);

} // namespace programmingcsv
