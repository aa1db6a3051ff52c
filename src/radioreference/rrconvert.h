#pragma once

// The RadioReference feed's codes in the scanner's terms: system types, tones, and the
// Motorola band a frequency lies in.

#include <QString>

class DebugLog;

struct RrSystemType {
  QString type;                // "MOT2/M82S" with command set 2, "M82S" with 1; "NSP" when the
                               // scanner cannot follow it; empty when unknown
  bool bandConversion = false; // the band type follows from the frequencies
};
RrSystemType convertRRtoUniden(int type, int flavor, int commandSet, DebugLog* log);

// A feed tone ("CSQ", "123.0 PL", "023 DPL") as a tone code; 0 when it names none.
int converRRTonetoUniden(const QString& tone, DebugLog* log);

// The Motorola band type of a frequency in MHz, or empty outside the bands.
QString motorolaBandType(double mhz);

// A bandplan's channel spacing (kHz in the feed) as a step in the store's scale.
double bandplanStep(const QString& spacing);
