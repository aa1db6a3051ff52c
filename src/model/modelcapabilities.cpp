#include "modelcapabilities.h"

namespace {

using F = ModelFamily;
using T = TrunkLayout;

ModelCapabilities row(const char* name, int set, F family, T trunk, bool trunking, bool p25,
                      bool audio, bool apco, bool p25Sites, int tgids) {
  ModelCapabilities c;
  c.name = QLatin1String(name);
  c.commandSet = set;
  c.family = family;
  c.trunkLayout = trunk;
  c.trunking = trunking;
  c.p25Status = p25;
  c.audioSettings = audio;
  c.apco = apco;
  c.p25Sites = p25Sites;
  c.tgidsPerGroup = tgids;
  return c;
}

QList<ModelCapabilities> makeTable() {
  //        name         set  family            trunk       trunks p25   audio  apco   p25site tgids
  QList<ModelCapabilities> t = {
      row("BCD996T", 2, F::Base, T::Base, true, true, true, true, true, 250),
      row("UBCD996T", 2, F::Base, T::Base, true, true, true, true, true, 250),
      row("BCT15", 2, F::Base, T::Base, true, false, false, false, false, 250),
      row("UBC800XLT", 2, F::Base, T::Base, true, false, true, false, false, 250),
      row("BCD396T", 1, F::Handheld, T::Handheld, true, true, false, true, false, 200),
      row("BR330T", 1, F::Handheld, T::Handheld, true, false, false, false, false, 200),
      row("BC246T", 1, F::SmallHandheld, T::Short, true, false, false, false, false, 200),
      row("UBC246T", 1, F::Handheld, T::Short, true, false, false, false, false, 200),
      row("SC230", 1, F::SmallHandheld, T::Base, false, false, false, false, false, 200),
      row("USC230", 1, F::SmallHandheld, T::Base, false, false, false, false, false, 200),
      row("BC3500XLT", 1, F::Handheld, T::Base, false, false, false, false, false, 0),
  };
  for (ModelCapabilities& c : t) {
    if (c.name == QLatin1String("BC246T") || c.name == QLatin1String("UBC246T"))
      c.weatherPriorityOnly = true;
    if (c.name == QLatin1String("BR330T"))
      c.lowestFrequencyMhz = 0;
    if (c.name == QLatin1String("UBC800XLT"))
      c.receptionFields = 10;
    if (c.name == QLatin1String("BC3500XLT")) {
      c.neverTrunks = true;
      c.sitesPerSystem = 0;
    }
  }
  return t;
}

} // namespace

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
  c.family = small                          ? ModelFamily::SmallHandheld
             : c.commandSet == AdvancedBase ? ModelFamily::Base
                                            : ModelFamily::Handheld;
  c.trunkLayout = has("246")                 ? TrunkLayout::Short
                  : has("396") || has("330") ? TrunkLayout::Handheld
                                             : TrunkLayout::Base;
  c.apco = has("96");
  c.p25Sites = has("996");
  c.weatherPriorityOnly = has("246");
  c.lowestFrequencyMhz = name == QLatin1String("BR330T") ? 0 : 25;
  c.receptionFields = name == QLatin1String("UBC800XLT") ? 10 : 9;
  return c;
}

ModelCapabilities capabilitiesOf(const QString& modelName) {
  for (const ModelCapabilities& c : knownModels())
    if (c.name == modelName)
      return c;
  return capabilitiesByRules(modelName);
}
