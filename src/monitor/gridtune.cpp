/*
 * Maps a programming-grid row to the frequency, modulation and attenuator to tune to, finding the
 * record in the store by its index.
 */
#include "gridtune.h"

#include "model/programmingstore.h"

std::optional<TuneTarget> gridTuneTarget(const ProgrammingStore& store, GridMode mode,
                                         qint32 recordIndex) {
  if (mode == dtTrunkFreq) {
    const TVTTrunkFrequency* t =
        store.trunkFrequencies.value(store.findTrunkFrequency(recordIndex));
    if (!t)
      return std::nullopt;
    return TuneTarget{t->Frequency, QStringLiteral("AUTO"), 0};
  }
  if (mode == dtChannel) {
    const TVTChannel* c = store.channels.value(store.findChannel(recordIndex));
    if (!c)
      return std::nullopt;
    // Any nonzero attenuation becomes 1, so the target only says on or off; an empty modulation
    // falls back to AUTO.
    return TuneTarget{c->Frequency,
                      c->Modulation.isEmpty() ? QStringLiteral("AUTO") : c->Modulation,
                      c->Attenuation != 0 ? 1 : 0};
  }
  return std::nullopt;
}
