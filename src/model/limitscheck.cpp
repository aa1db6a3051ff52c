/*
 * Compares a programming store against a scanner model's limits and returns one LimitProblem per
 * breach, holding the system name and, where it applies, a site or group name. Systems marked
 * deleted are skipped. For each remaining system the groups and sites are counted, and its type is
 * checked against the model's trunking and P25 support. On the AdvancedBase command set, each of
 * its sites' types is also checked against the system type. A second pass counts the channels in
 * each group of type "C" and the talkgroups in each group of type "T".
 */
#include "limitscheck.h"

#include "programmingstore.h"
#include "scannermodel.h"

namespace {

// True when a site of siteType may sit in a system of systemType. A P25 site ("MP25") fits a
// "MOT2" system only when the model has apco, and any system type not listed here accepts no site
// at all.
bool siteTypeFits(const QString& systemType, const QString& siteType,
                  const ModelCapabilities& model) {
  const auto is = [&](std::initializer_list<const char*> codes) {
    for (const char* c : codes)
      if (siteType == QLatin1String(c))
        return true;
    return false;
  };
  if (systemType == QLatin1String("MOT2"))
    return is({"M82S", "M82P", "M92", "MV2", "MU2"}) ||
           (siteType == QLatin1String("MP25") && model.apco);
  if (systemType == QLatin1String("MOT1"))
    return is({"M81S", "M81P"});
  if (systemType == QLatin1String("EDC"))
    return is({"EDN", "EDW"});
  if (systemType == QLatin1String("LTR"))
    return is({"LTR"});
  return false;
}

// Builds the message for a count over its limit; for example, tooMany("sites", 5, 4) gives "Too
// many sites (total 5, max 4)".
QString tooMany(const char* what, int count, int limit) {
  return QStringLiteral("Too many %1 (total %2, max %3)")
      .arg(QLatin1String(what))
      .arg(count)
      .arg(limit);
}

} // namespace

QList<LimitProblem> checkLimits(const ProgrammingStore& store, const ScannerModel& model) {
  QList<LimitProblem> rows;
  const QString cnv = QStringLiteral("CNV");
  const ModelCapabilities caps = model.capabilities();

  for (const TVTSystem& sys : store.systems) {
    if (sys.Delete)
      continue;
    int groupCount = store.groupsOfSystem(sys.Index);
    // With command set 1 a trunked system's trunk frequencies sit in a group of their own.
    if (sys.Type != cnv && model.commandSet == BasicHandheld)
      --groupCount;

    if (sys.Type == QLatin1String("MP25") && !caps.apco)
      rows.append({sys.Name, {}, QStringLiteral("This scanner does not support P25")});

    if (model.commandSet == AdvancedBase) {
      // Goes through every site in the store, keeping only those of this system whose type does
      // not fit.
      for (const TVTSite& site : store.sites) {
        if (site.SystemIndex != sys.Index || siteTypeFits(sys.Type, site.Type, caps))
          continue;
        rows.append({sys.Name, site.Name,
                     QStringLiteral("The site type (") + site.Type +
                         QStringLiteral(") is not supported by this system (") + sys.Type +
                         QStringLiteral(") or scanner.")});
      }
    }

    // Conventional ("CNV") and "RACE" systems pass on any model; every other type needs a model
    // with trunking.
    if (sys.Type != cnv && sys.Type != QLatin1String("RACE") && !model.trunking)
      rows.append(
          {sys.Name, {}, QStringLiteral("This scanner only supports conventional programming")});

    if (groupCount > model.groupsPerSystem)
      rows.append({sys.Name, {}, tooMany("groups", groupCount, model.groupsPerSystem)});

    const int siteCount = store.sitesOfSystem(sys.Index);
    if (siteCount > model.sitesPerSystem)
      rows.append({sys.Name, {}, tooMany("sites", siteCount, model.sitesPerSystem)});
  }

  for (const TVTGroup& grp : store.groups) {
    // owner is null when no system matches the group's SystemIndex, and the group is then reported
    // with an empty system name.
    const TVTSystem* owner = store.systems.value(store.findSystem(grp.SystemIndex));
    const QString systemName = owner ? owner->Name : QString();
    if (grp.Type == QLatin1String("C")) {
      const int count = store.channelsOfGroup(grp.Index);
      if (count > model.channelsPerGroup)
        rows.append({systemName, grp.Name, tooMany("channels", count, model.channelsPerGroup)});
    } else if (grp.Type == QLatin1String("T")) {
      const int count = store.talkgroupsOfGroup(grp.Index);
      if (count > model.tgidsPerGroup)
        rows.append({systemName, grp.Name, tooMany("TGIDs", count, model.tgidsPerGroup)});
    }
  }
  return rows;
}
