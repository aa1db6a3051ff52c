/*
 * Builds store records from a parsed feed reply. A conventional category becomes one system, one
 * group and a channel per frequency, while a trunked system goes through three passes over the
 * document's elements. RrSelection holds the site and talkgroup-group lists that selectionFor
 * produces and a selection window edits, together with the limits that decide whether an import
 * may start. importTrunked then honours the selection's ticks. The started-order system pass must
 * come before the completed-order site and talkgroup passes, because they use its system index,
 * trunk-frequency group and bandplan template. Each new record takes its Index from nextIndex, and
 * each import ends by asking the store to rebuild its tree.
 */
#include "rrimport.h"

#include "base/debuglog.h"
#include "model/codes.h"
#include "model/gridrows.h"
#include "model/modelcapabilities.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "rrconvert.h"
#include "rrdocument.h"

#include <QHash>
#include <QLocale>
#include <QSet>

namespace {

using Element = RrDocument::Element;

// The C locale makes the dot the decimal separator whatever the user's locale. Surrounding spaces
// are trimmed, and text such as "abc" or "" returns the fallback.
double numberOr(const QString& text, double fallback) {
  bool ok = false;
  const double value = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok ? value : fallback;
}

// Only a "tg" element directly under "talkgroups" counts. Both selectionFor and the talkgroup pass
// use this test.
bool isTalkgroup(const RrDocument& doc, const Element& e) {
  const Element* parent = doc.parentOf(e);
  return e.name == QLatin1String("tg") && parent && parent->name == QLatin1String("talkgroups");
}

// The tick of the last entry with this caption; an unlisted caption counts as ticked.
bool siteTicked(const RrSelection& selection, const QString& caption) {
  // Searching from the end lets the later of two same-captioned entries decide. For example, [A
  // ticked, A unticked] gives false.
  for (auto it = selection.sites.rbegin(); it != selection.sites.rend(); ++it)
    if (it->caption == caption)
      return it->ticked;
  return true;
}

// Unlike siteTicked, an unlisted caption counts as unticked here, and any one ticked entry with
// the caption is enough.
bool groupTicked(const RrSelection& selection, const QString& caption) {
  for (const RrSelection::Entry& e : selection.groups)
    if (e.caption == caption && e.ticked)
      return true;
  return false;
}

} // namespace

int RrSelection::sitesTicked() const {
  return int(std::count_if(sites.begin(), sites.end(), [](const Entry& e) { return e.ticked; }));
}

int RrSelection::groupsTicked() const {
  return int(std::count_if(groups.begin(), groups.end(), [](const Entry& e) { return e.ticked; }));
}

// Three cases: none ticked, within kMostSites, or over it. For example, 3 ticked gives "3 sites
// selected, 253 available", and 260 gives "Please deselect 4 sites."
QString RrSelection::siteLine() const {
  const int s = sitesTicked();
  if (s == 0)
    return QStringLiteral("You must select at least 1 site to import.");
  if (s <= kMostSites)
    return QStringLiteral("%1 sites selected, %2 available").arg(s).arg(kMostSites - s);
  return QStringLiteral("%1 sites selected. Please deselect %2 sites.").arg(s).arg(s - kMostSites);
}

// The same rule applies against kMostGroups, so 25 ticked groups give "Please deselect 5 groups."
QString RrSelection::groupLine() const {
  const int g = groupsTicked();
  if (g == 0)
    return QStringLiteral("You must select at least 1 group to import.");
  if (g <= kMostGroups)
    return QStringLiteral("%1 groups selected, %2 available").arg(g).arg(kMostGroups - g);
  return QStringLiteral("%1 groups selected. Please deselect %2 groups.")
      .arg(g)
      .arg(g - kMostGroups);
}

// Any group counts, ticked or not. The empty string means no group is over kMostTalkgroups.
QString RrSelection::tooManyLine() const {
  for (const Entry& e : groups)
    if (e.count > kMostTalkgroups)
      return QStringLiteral("A group contains too many channels. It will not be fully imported.");
  return {};
}

// OK needs 1 to 256 sites and 1 to 20 groups ticked, whatever ignoreLimits says.
bool RrSelection::acceptable() const {
  const int s = sitesTicked(), g = groupsTicked();
  return s >= 1 && s <= kMostSites && g >= 1 && g <= kMostGroups;
}

RrImport::RrImport(ProgrammingStore& store, const ScannerModel& model, DebugLog& log,
                   RrImportOptions options)
    : store_(store), model_(model), log_(log), options_(options) {}

std::optional<QString> RrImport::importConventional(const RrDocument& reply, const QString& name) {
  ProgrammingStore& s = store_;
  const ModelCapabilities caps = model_.capabilities();
  // Every channel is made first; the system and its group are added only when all were read.
  std::vector<TVTChannel> channels;
  // Only "freq" elements are read, in the order they started.
  for (const Element& e : reply.started()) {
    if (e.name != QLatin1String("freq"))
      continue;
    const QString desc = e.attribute(QStringLiteral("desc"), QStringLiteral("Imported"));
    const QString disp = e.attribute(QStringLiteral("disp"), QStringLiteral("NOALPHATAG"));
    // The display tag is used only when the option is on and the tag is present and not
    // "NOALPHATAG". A missing tag also defaults to "NOALPHATAG".
    const QString source =
        options_.tagFromDisplay && disp != QLatin1String("NOALPHATAG") ? disp : desc;
    const QString out = e.attribute(QStringLiteral("freq_out")).trimmed();
    bool ok = false;
    // The number is parsed only to check it, and the text itself goes to wholeMegahertz. An early
    // return leaves the store untouched, because nothing is added until the loop ends.
    QLocale::c().toDouble(out, &ok);
    if (!ok)
      return QStringLiteral("The frequency \"%1\" of \"%2\" could not be read.").arg(out, desc);
    QString modulation;
    // A missing mode defaults to "-1", which gives AUTO. An unreadable mode becomes 0, and it and
    // any unlisted value fall through to AUTO below. For example, "3" gives AM.
    switch (int(numberOr(e.attribute(QStringLiteral("mode"), QStringLiteral("-1")), 0))) {
    case -1:
      modulation = QStringLiteral("AUTO");
      break;
    case 1:
      modulation = QStringLiteral("FM");
      break;
    case 3:
      modulation = QStringLiteral("AM");
      break;
    case 4:
      modulation = QStringLiteral("NFM");
      break;
    default:
      break;
    }
    if (modulation.isEmpty())
      modulation = QStringLiteral("AUTO");
    TVTChannel c;
    c.Name = gridName(source);
    c.Frequency = displayToScannerFreq(wholeMegahertz(out), caps);
    c.Record = options_.record ? 1 : 0;
    // A missing tone passes "CSQ" to the conversion, which may write to the log.
    c.CTCSSDCS =
        converRRTonetoUniden(e.attribute(QStringLiteral("tone"), QStringLiteral("CSQ")), &log_);
    c.Modulation = modulation;
    channels.push_back(c);
    const QString in = e.attribute(QStringLiteral("freq_in"), QStringLiteral("0.00000")).trimmed();
    // Only the exact text "0.00000", which is also the default for a missing freq_in, means there
    // is no input channel.
    if (in != QLatin1String("0.00000") && !options_.skipInput) {
      QLocale::c().toDouble(in, &ok);
      if (!ok)
        return QStringLiteral("The input frequency \"%1\" of \"%2\" could not be read.")
            .arg(in, desc);
      TVTChannel input = c;
      // The copy keeps the record flag, tone and modulation. Its name is the first 15 characters
      // of the grid name followed by 'I'.
      input.Name = gridName(source).left(15) + QLatin1Char('I');
      input.Frequency = displayToScannerFreq(wholeMegahertz(in), caps);
      input.AudioType = 1;
      input.Notes = QStringLiteral("(Input frequency)");
      channels.push_back(input);
    }
  }
  // The system and group are created only after every frequency has been read, so a failed read
  // never leaves an empty system.
  const int sysPos = s.addSystem(QStringLiteral("CNV"), gridName(name));
  const qint32 system = s.systems[sysPos].Index;
  const int grpPos = s.addGroup(system, QStringLiteral("C"), QStringLiteral("Imported"));
  const qint32 group = s.groups[grpPos].Index;
  for (TVTChannel& c : channels) {
    // Channel indexes are taken after the system and group have taken theirs.
    c.Index = s.nextIndex();
    c.SystemIndex = system;
    c.GroupIndex = group;
    s.channels.append(std::move(c));
  }
  s.requestTreeRebuild();
  return std::nullopt;
}

RrSelection RrImport::selectionFor(const RrDocument& reply) {
  RrSelection out;
  QHash<QString, size_t> groupAt;
  // Elements are walked in completed order. Every site element adds its own entry with count 0,
  // even when captions repeat. Talkgroups are pooled by their group attribute, with "All" when it
  // is missing, and groupAt maps each caption to its entry so the counts add up.
  for (int at : reply.completedOrder()) {
    const Element& e = reply.started()[size_t(at)];
    if (e.name == QLatin1String("site")) {
      out.sites.push_back({e.attribute(QStringLiteral("desc")), 0, true});
    } else if (isTalkgroup(reply, e)) {
      const QString group = e.attribute(QStringLiteral("group"), QStringLiteral("All"));
      const auto it = groupAt.constFind(group);
      if (it == groupAt.cend()) {
        groupAt.insert(group, out.groups.size());
        out.groups.push_back({group, 1, true});
      } else {
        ++out.groups[*it].count;
      }
    }
  }
  return out;
}

void RrImport::importTrunked(const RrDocument& reply, const QString& rowType,
                             const RrSelection& selection) {
  ProgrammingStore& s = store_;
  const int cs = model_.commandSet;
  QString systemType = rowType, siteType;
  // For example, "MOT2/M82S" gives system type MOT2 and site type M82S. Without a slash, siteType
  // stays empty.
  if (rowType.contains(QLatin1Char('/'))) {
    systemType = rowType.section(QLatin1Char('/'), 0, 0);
    siteType = rowType.section(QLatin1Char('/'), 1);
  }
  const bool bandConversion = isOneOf(systemType, {"MOT1", "MOT2", "M81S", "M82S", "MP25"});

  // System pass, as elements start.
  qint32 system = -1;
  // lastGroup stays -1 when no trunk-frequency group is created.
  qint32 lastGroup = -1;
  int bandplans = 0;
  bool perSite = false, perSystem = false;
  TVTBandplan plan;
  plan.CommandSet = cs;
  for (const Element& e : reply.started()) {
    log_.log(QStringLiteral("processing element ") + e.name);
    // Only the first "trs" creates a system. Later ones fail the system < 0 test.
    if (e.name == QLatin1String("trs") && system < 0) {
      const int pos = s.addSystem(systemType, gridName(e.attribute(QStringLiteral("name"))));
      system = s.systems[pos].Index;
      if (systemType == QLatin1String("MP25"))
        s.systems.modify(pos, [](TVTSystem& r) {
          r.APCO = QStringLiteral("AUTO");
          r.Threshold = 8;
        });
      const int trunk = s.findTrunk(system);
      // This sets the ID search/scan option on the trunk record that findTrunk returns for the new
      // system.
      s.trunks.modify(trunk, [&](TVTTrunk& r) { r.IDSearchScan = options_.scanSearch; });
      plan.Index = system;
      log_.log(QStringLiteral("new system created, ") + systemType);
      // The "Trunk Frequencies" group is made for BasicHandheld, or for any type other than MOT2,
      // MOT1 and EDC.
      if (cs == BasicHandheld || !isOneOf(systemType, {"MOT2", "MOT1", "EDC"}))
        lastGroup =
            s.groups[s.addGroup(system, QStringLiteral("C"), QStringLiteral("Trunk Frequencies"))]
                .Index;
    } else if (e.name == QLatin1String("bandplan")) {
      // Every bandplan element is counted, including those past the third.
      ++bandplans;
      // A missing base defaults to "0" for the first bandplan and "25.000" for later ones.
      const QString baseText = e.attribute(
          QStringLiteral("base"), bandplans == 1 ? QStringLiteral("0") : QStringLiteral("25.000"));
      log_.log(QStringLiteral("found new bandplan %1").arg(bandplans));
      log_.log(QStringLiteral("found new bandplan pos %1 with base freq %2")
                   .arg(bandplans)
                   .arg(baseText));
      (cs == AdvancedBase ? perSite : perSystem) = true;
      // Only the first three bandplans fill slots. A fourth is logged and then ignored.
      if (bandplans > 3)
        continue;
      const double base = displayToScannerFreqUnchecked(wholeMegahertz(baseText)).toDouble();
      const double step =
          bandplanStep(e.attribute(QStringLiteral("spacing"), QStringLiteral("15.0")));
      const double offset =
          numberOr(e.attribute(QStringLiteral("offset"), QStringLiteral("380")), 380);
      // Slots are picked by bandplans - 1, so the second bandplan writes Base2, Step2 and Offset2.
      double* bases[] = {&plan.Base1, &plan.Base2, &plan.Base3};
      double* steps[] = {&plan.Step1, &plan.Step2, &plan.Step3};
      double* offsets[] = {&plan.Offset1, &plan.Offset2, &plan.Offset3};
      *bases[bandplans - 1] = base;
      *steps[bandplans - 1] = step;
      *offsets[bandplans - 1] = offset;
    }
  }
  // A reply without "trs" adds nothing and requests no tree rebuild.
  if (system < 0)
    return;

  // Site pass, as elements complete.
  QSet<QString> seen;
  QString lastSite, convertedSiteType;
  qint32 lastSiteIndex = -1;
  double lastFrequency = 0;
  const bool sitesHoldFrequencies =
      cs == AdvancedBase && isOneOf(systemType, {"MOT2", "MOT1", "EDC"});
  QString currentType = systemType;
  for (int at : reply.completedOrder()) {
    const Element& e = reply.started()[size_t(at)];
    log_.log(QStringLiteral("xmlNewImportNodeSite()"));
    // Only "channel" elements whose parent is a "site" are trunk frequencies.
    const Element* site = reply.parentOf(e);
    if (e.name != QLatin1String("channel") || !site || site->name != QLatin1String("site"))
      continue;
    log_.log(QStringLiteral("xmlNewImportNodeSite(): site and channel set correctly"));
    const QString freqText = e.attribute(QStringLiteral("freq"));
    const double mhz = numberOr(freqText, 0);
    log_.log(QStringLiteral("xmlNewImportNodeSite(): frequency is ") + freqText);
    // Missing, unreadable and zero frequencies are skipped.
    if (mhz <= 0)
      continue;
    const QString desc = site->attribute(QStringLiteral("desc"));
    if (!siteTicked(selection, desc)) {
      log_.log(QStringLiteral("new tfreq, but skipping as not selected"));
      continue;
    }
    log_.log(QStringLiteral("new tfreq: %1- %2").arg(desc, freqText));
    // A site record is made when the caption changes, or when none exists yet. lastSiteIndex stays
    // -1 unless sitesHoldFrequencies, so in that case only lastSite changes. Consecutive sites
    // with the same desc share one record.
    if (desc != lastSite || lastSiteIndex < 0) {
      lastSite = desc;
      if (sitesHoldFrequencies) {
        log_.log(QStringLiteral("importRRXML(): about to create site"));
        TVTSite newSite;
        newSite.Index = s.nextIndex();
        newSite.SystemIndex = system;
        newSite.Name = gridName(desc);
        newSite.Type = siteType;
        newSite.QuickKey = -1;
        newSite.Modulation = s.defaults.siteModulation;
        if (siteType == QLatin1String("MP25")) {
          newSite.APCO = QStringLiteral("AUTO");
          newSite.Threshold = 8;
          s.systems.modify(s.findSystem(system), [](TVTSystem& r) {
            r.APCO = QStringLiteral("AUTO");
            r.Threshold = 8;
          });
        }
        lastSiteIndex = newSite.Index;
        s.sites.append(std::move(newSite));
        log_.log(QStringLiteral("importRRXML(): site created (%1)").arg(siteType));
      }
    }
    const QString frequency = displayToScannerFreqUnchecked(wholeMegahertz(freqText.trimmed()));
    TVTTrunkFrequency t;
    t.Index = s.nextIndex();
    t.SystemIndex = system;
    // When sites hold the frequencies, each frequency points at the current site record; otherwise
    // it points at the trunk-frequency group.
    t.GroupIndex = sitesHoldFrequencies ? lastSiteIndex : lastGroup;
    t.Frequency = frequency;
    t.LCN = digitsOnly(e.attribute(QStringLiteral("lcn")));
    t.Notes = desc;
    // A frequency the system already has is kept, marked, so the scanner gets it once.
    if (seen.contains(frequency))
      t.Delete = true;
    else
      seen.insert(frequency);
    s.trunkFrequencies.append(std::move(t));
    // The latest frequency is kept for the M82S retyping after the loop.
    lastFrequency = mhz;
    const QString band = motorolaBandType(mhz);
    // An empty band leaves the type alone. On BasicHandheld the system is retyped each time, so
    // the last matching frequency wins. On other command sets the band is applied to the sites
    // after the loop.
    if (bandConversion && !band.isEmpty()) {
      if (cs == BasicHandheld) {
        log_.log(QStringLiteral("motConv(): Converting from ") + currentType);
        currentType = band;
        s.systems.modify(s.findSystem(system), [&](TVTSystem& r) { r.Type = band; });
        log_.log(QStringLiteral("motConv(): Converting to ") + band);
      } else {
        log_.log(QStringLiteral("motConv(): Converting from ") + convertedSiteType);
        convertedSiteType = band;
        log_.log(QStringLiteral("motConv(): Converting to ") + band);
      }
    }
  }

  // Talkgroup pass, as elements complete.
  struct GroupCount {
    qint32 index;
    int count;
  };
  // Groups are keyed by grid name, so captions that give the same grid name share one group.
  QHash<QString, GroupCount> groups;
  for (int at : reply.completedOrder()) {
    const Element& e = reply.started()[size_t(at)];
    if (!isTalkgroup(reply, e))
      continue;
    const QString groupName = e.attribute(QStringLiteral("group"));
    if (!groupTicked(selection, groupName))
      continue;
    const QString key = gridName(groupName);
    auto it = groups.find(key);
    if (it == groups.end()) {
      // The group record is made on the group's first ticked talkgroup, even if the cap later
      // skips every talkgroup after it.
      const qint32 index = s.nextIndex();
      s.groups.append({.Index = index,
                       .SystemIndex = system,
                       .Type = QStringLiteral("T"),
                       .Name = key,
                       .QuickKey = -1,
                       .Lockout = s.defaults.groupLockout ? 1 : 0});
      it = groups.insert(key, {index, 0});
    }
    // count includes only talkgroups actually added. The 201st and later are skipped unless
    // ignoreLimits is set.
    if (!selection.ignoreLimits && it->count >= RrSelection::kMostTalkgroups)
      continue;
    ++it->count;
    const QString dec = e.attribute(QStringLiteral("dec"));
    log_.log(QStringLiteral("new tgid: ") + dec);
    const QString disp = e.attribute(QStringLiteral("disp"));
    const QString text = disp.isEmpty() ? e.attribute(QStringLiteral("desc")) : disp;
    TVTTalkgroupID t;
    t.Index = s.nextIndex();
    t.GroupIndex = it->index;
    t.SystemIndex = system;
    t.Name = gridName(text);
    t.Notes = text;
    // A dec of "0" takes the subfleet attribute as the TGID instead.
    t.TGID = dec == QLatin1String("0") ? e.attribute(QStringLiteral("subfleet")) : dec;
    t.Record = options_.record ? 1 : 0;
    // Lockout applies only when the option is on and mode is exactly "E".
    t.Lockout =
        options_.lockoutEncrypted && e.attribute(QStringLiteral("mode")) == QLatin1String("E");
    log_.log(QStringLiteral("stored new tgid as (h: %1), %2, grp: %3, in %4, %5")
                 .arg(s.talkgroups.size())
                 .arg(t.Index)
                 .arg(t.GroupIndex)
                 .arg(system)
                 .arg(t.Name));
    s.talkgroups.append(std::move(t));
  }

  // Bandplans: one per site with command set 2, one for the system with command set 1.
  if (perSite) {
    for (const TVTSite& site : s.sites)
      if (site.SystemIndex == system) {
        TVTBandplan b = plan;
        b.Index = site.Index;
        s.bandplans.append(b);
      }
  } else if (perSystem) {
    s.bandplans.append(plan);
  }
  // The last band found is applied to every site of the system.
  if (cs == AdvancedBase && !convertedSiteType.isEmpty() && isOneOf(systemType, {"MOT2", "MOT1"}))
    for (int i = 0; i < s.sites.size(); ++i)
      if (s.sites[i].SystemIndex == system)
        s.sites.modify(i, [&](TVTSite& r) { r.Type = convertedSiteType; });
  // The M82S system is retyped once more, from whichever trunk frequency was read last.
  if (cs == BasicHandheld && systemType == QLatin1String("M82S") && lastFrequency > 0) {
    const QString band = motorolaBandType(lastFrequency);
    if (!band.isEmpty()) {
      log_.log(QStringLiteral("motConv(): <special> Converting from ") + currentType);
      s.systems.modify(s.findSystem(system), [&](TVTSystem& r) { r.Type = band; });
      log_.log(QStringLiteral("motConv(): <special> Converting to ") + band);
    }
  }
  s.requestTreeRebuild();
}
