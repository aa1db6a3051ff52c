/*
 * Gives each scanner model's capabilities by name. capabilitiesOf looks first in a fixed table
 * that makeTable builds once. For a name not in that table, capabilitiesByRules derives the values
 * from the name's exact form and its substrings. The table entries name only the fields that
 * differ from the ModelCapabilities defaults, and the rules also start from those defaults.
 */
#include "modelcapabilities.h"

namespace {

using F = ModelFamily;
using T = TrunkLayout;
constexpr int kBase = AdvancedBase;
constexpr int kHandheld = BasicHandheld;

// What a field does not name keeps the default of ModelCapabilities.
QList<ModelCapabilities> makeTable() {
  // Designated initializers must follow the member order of ModelCapabilities, so the fields
  // within each entry have to stay in that order.
  return {
      {.name = QStringLiteral("BCD996T"),
       .commandSet = kBase,
       .family = F::Base,
       .trunkLayout = T::Base,
       .trunking = true,
       .p25Status = true,
       .audioSettings = true,
       .apco = true,
       .p25Sites = true,
       .tgidsPerGroup = 250},
      {.name = QStringLiteral("UBCD996T"),
       .commandSet = kBase,
       .family = F::Base,
       .trunkLayout = T::Base,
       .trunking = true,
       .p25Status = true,
       .audioSettings = true,
       .apco = true,
       .p25Sites = true,
       .tgidsPerGroup = 250},
      {.name = QStringLiteral("BCT15"),
       .commandSet = kBase,
       .family = F::Base,
       .trunkLayout = T::Base,
       .trunking = true,
       .tgidsPerGroup = 250},
      {.name = QStringLiteral("UBC800XLT"),
       .commandSet = kBase,
       .family = F::Base,
       .trunkLayout = T::Base,
       .trunking = true,
       .audioSettings = true,
       .receptionFields = 10,
       .tgidsPerGroup = 250},
      {.name = QStringLiteral("BCD396T"),
       .commandSet = kHandheld,
       .family = F::Handheld,
       .trunkLayout = T::Handheld,
       .trunking = true,
       .p25Status = true,
       .apco = true},
      {.name = QStringLiteral("BR330T"),
       .commandSet = kHandheld,
       .family = F::Handheld,
       .trunkLayout = T::Handheld,
       .trunking = true,
       .lowestFrequencyMhz = 0},
      {.name = QStringLiteral("BC246T"),
       .commandSet = kHandheld,
       .family = F::SmallHandheld,
       .trunkLayout = T::Short,
       .trunking = true,
       .weatherPriorityOnly = true,
       .fewSearchBands = true},
      {.name = QStringLiteral("UBC246T"),
       .commandSet = kHandheld,
       .family = F::Handheld,
       .trunkLayout = T::Short,
       .trunking = true,
       .weatherPriorityOnly = true,
       .fewSearchBands = true},
      {.name = QStringLiteral("SC230"),
       .commandSet = kHandheld,
       .family = F::SmallHandheld,
       .trunkLayout = T::Base,
       .fewSearchBands = true},
      {.name = QStringLiteral("USC230"),
       .commandSet = kHandheld,
       .family = F::SmallHandheld,
       .trunkLayout = T::Base,
       .fewSearchBands = true},
      {.name = QStringLiteral("BC3500XLT"),
       .commandSet = kHandheld,
       .family = F::Handheld,
       .trunkLayout = T::Base,
       .neverTrunks = true,
       .sitesPerSystem = 0,
       .tgidsPerGroup = 0},
  };
}

} // namespace

// Built on first use and kept for the life of the program; a function-local static is initialized
// only once, even when several threads call this.
const QList<ModelCapabilities>& knownModels() {
  static const QList<ModelCapabilities> table = makeTable();
  return table;
}

// The rules the scanners' names follow, applied in order (later rules win). They are the
// only place a model's name is looked at.
ModelCapabilities capabilitiesByRules(const QString& name) {
  const auto has = [&name](const char* part) { return name.contains(QLatin1String(part)); };
  ModelCapabilities c;
  c.name = name;
  // The exact-name tests set the command set and limits first; the substring tests below may then
  // override fields they set, as the "3500" test does for tgidsPerGroup.
  if (name == QLatin1String("BCT15")) {
    c.commandSet = AdvancedBase;
    c.tgidsPerGroup = 250;
  }
  if (name == QLatin1String("BCD996T") || name == QLatin1String("UBCD996T") ||
      name == QLatin1String("UBC800XLT")) {
    c.commandSet = AdvancedBase;
    c.audioSettings = true;
    c.tgidsPerGroup = 250;
  }
  // A 'T' anywhere in the name turns trunking on; a name containing "3500" turns it off again
  // below.
  c.trunking = name.contains(QLatin1Char('T'));
  if (has("396")) {
    c.p25Status = true;
    c.tgidsPerGroup = 200;
  }
  if (has("996"))
    c.p25Status = true;
  if (has("3500")) {
    c.trunking = false;
    c.neverTrunks = true;
    c.sitesPerSystem = 0;
    c.tgidsPerGroup = 0;
  }
  const bool small = name == QLatin1String("SC230") || name == QLatin1String("USC230") ||
                     name == QLatin1String("BC246T");
  // The family depends on commandSet, which only the exact-name tests set, so any other name comes
  // out as Handheld unless it is one of the small names.
  c.family = small                          ? ModelFamily::SmallHandheld
             : c.commandSet == AdvancedBase ? ModelFamily::Base
                                            : ModelFamily::Handheld;
  // For example, a name holding "396" gets TrunkLayout::Handheld and, from above, tgidsPerGroup
  // 200.
  c.trunkLayout = has("246")                 ? TrunkLayout::Short
                  : has("396") || has("330") ? TrunkLayout::Handheld
                                             : TrunkLayout::Base;
  // apco holds for any name containing "96", which covers both "396" and "996".
  c.apco = has("96");
  c.p25Sites = has("996");
  c.weatherPriorityOnly = has("246");
  c.fewSearchBands = has("246") || has("230");
  // All other names take a lowest frequency of 25 MHz and 9 reception fields.
  c.lowestFrequencyMhz = name == QLatin1String("BR330T") ? 0 : 25;
  c.receptionFields = name == QLatin1String("UBC800XLT") ? 10 : 9;
  return c;
}

// The name must match a table entry exactly, including case; an unknown or empty name still yields
// a full set of values built by the rules.
ModelCapabilities capabilitiesOf(const QString& modelName) {
  for (const ModelCapabilities& c : knownModels())
    if (c.name == modelName)
      return c;
  return capabilitiesByRules(modelName);
}

// The four basic modulations are always offered; "WFM" and "FMB" are appended when the model has
// broadcast modulations.
QStringList ModelCapabilities::modulationChoices() const {
  QStringList out{QStringLiteral("AUTO"), QStringLiteral("AM"), QStringLiteral("FM"),
                  QStringLiteral("NFM")};
  if (hasBroadcastModulations())
    out << QStringLiteral("WFM") << QStringLiteral("FMB");
  return out;
}
