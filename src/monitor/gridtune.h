#pragma once

// What a row of the programming grid tunes to: a channel with its own frequency,
// modulation and attenuator, a trunk frequency with "AUTO" and no attenuator. Nothing for a
// talkgroup row or a record that is not there.

#include "model/programminggridmodel.h"

#include <QString>
#include <optional>

class ProgrammingStore;

struct TuneTarget {
  QString frequency; // scanner form
  QString modulation;
  int attenuation = 0;
};

std::optional<TuneTarget> gridTuneTarget(const ProgrammingStore& store, GridMode mode,
                                         qint32 recordIndex);
