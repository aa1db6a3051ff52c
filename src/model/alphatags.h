#pragma once

// Alignment of names (alpha tags) on the scanner's 16-character display.

#include <QString>

class ProgrammingStore;

namespace alphatags {

constexpr int kWidth = 16;

enum class Align { Left, Right, Centre };

// The name without leading and trailing control characters and spaces, then: as it is
// (left), padded on the left to 16 (right), or with (16 - length) div 2 spaces on each side
// (centre). Names of 16 or more characters are only trimmed.
QString aligned(const QString& name, Align how);

// Aligns the name of every system, site, group, channel and talkgroup ID; the number of
// names changed.
int alignAll(ProgrammingStore& store, Align how);

} // namespace alphatags
