/*
 * Reads a memory file into the store through a Reader that memImport makes for each call, whose
 * members carry what earlier lines set up: the current system, the current site and the channel
 * slots each group claims. read splits every line first, then walks the lines three times: system,
 * trunk, site and frequency records in file order, then the GROUPDATA# lines with the system that
 * came before each, then the CHN lines, each given the group of its slot. Sites and bandplans are
 * kept only with command set 2; any other command set flattens site frequencies into one "Trunk
 * Frequencies" group per system. finishSystems runs last to give command-set-2 trunked systems a
 * site and their bandplan.
 */
#include "memfile.h"

#include "base/debuglog.h"
#include "foreignfields.h"
#include "model/codes.h"
#include "model/modelcapabilities.h"
#include "model/programmingstore.h"

#include <QHash>
#include <QLocale>
#include <QSet>

namespace memfile {

namespace {

using namespace foreignfields;

// The name of the conventional group that holds a system's trunk frequencies when the command set
// is not 2.
const QString kTrunkFrequencies = QStringLiteral("Trunk Frequencies");
// A file of junk would otherwise log a line for each of its lines.
constexpr qsizetype kKindsLogged = 20;

// "On" and "PRI" switch a setting on; any other text ("Off", "Auto", ...) leaves it off.
qint32 onOff(const QString& text) {
  const QString t = text.trimmed();
  return t.compare(QLatin1String("On"), Qt::CaseInsensitive) == 0 ||
                 t.compare(QLatin1String("PRI"), Qt::CaseInsensitive) == 0
             ? 1
             : 0;
}

// A flag written as a number or as on/off.
qint32 flag(const QString& text) {
  bool ok = false;
  // A number counts as on when it is nonzero, so "2" gives 1; text that is no number, such as
  // "Off", falls through to onOff.
  const int n = text.trimmed().toInt(&ok);
  return ok ? (n != 0 ? 1 : 0) : onOff(text);
}

// A bandplan base or step as the program keeps it: scanner form read as a number, a text
// without "." taken as whole megahertz. 0 when the text is no number.
double bandplanFrequency(const QString& text) {
  const QString t = text.trimmed();
  if (!isNumber(t))
    return 0;
  return displayToScannerFreqUnchecked(wholeMegahertz(t)).toDouble();
}

double numberOrZero(const QString& text) {
  bool ok = false;
  // Read in the C locale, so "12.5" parses whatever the user's locale is, and "12,5" gives 0.
  const double v = QLocale::c().toDouble(text.trimmed(), &ok);
  return ok ? v : 0;
}

// The three base, step and offset triples starting at field first.
TVTBandplan bandplanAt(const QStringList& f, int first, qint32 owner, int commandSet) {
  TVTBandplan p;
  // owner is the system index for a TRSDATA# plan and the site index for an SBP# one;
  // finishSystems gives each site its own copy.
  p.Index = owner;
  p.CommandSet = commandSet;
  double* bases[] = {&p.Base1, &p.Base2, &p.Base3};
  double* steps[] = {&p.Step1, &p.Step2, &p.Step3};
  double* offsets[] = {&p.Offset1, &p.Offset2, &p.Offset3};
  // Each triple takes three fields in turn: with first 9, the bases are fields 9, 12 and 15, the
  // steps 10, 13 and 16, and the offsets 11, 14 and 17. A short record leaves the missing values
  // 0.
  for (int t = 0; t < 3; ++t) {
    const int at = first + 3 * t;
    *bases[t] = bandplanFrequency(f.value(at));
    *steps[t] = bandplanFrequency(f.value(at + 1));
    *offsets[t] = numberOrZero(f.value(at + 2));
  }
  return p;
}

// A system this import added, and what the lines after it have given it so far.
struct NewSystem {
  // The system's index in the store, not its position in systems_.
  qint32 index = -1;
  QString type;
  bool trunked = false;
  bool trunkInfo = false;          // a TRSDATA# line has filled its trunk settings
  qint32 trunkFrequencyGroup = -1; // command set 1: its "Trunk Frequencies" group
  qint32 lastSite = -1;            // command set 2: the site frequencies go to
  std::optional<TVTBandplan> plan; // command set 2: the trunk settings' bandplan
};

// Its members carry state from line to line and between the three passes of read, so one Reader
// serves one file.
class Reader {
public:
  Reader(ProgrammingStore& store, const ModelCapabilities& model, DebugLog& log)
      : s_(store), model_(model), log_(log), cs_(model.commandSet) {}

  ImportReport read(const QByteArray& bytes);

private:
  void log(const QString& text) { log_.log(text); }
  void skip(int line, const QString& why) {
    // Lines are counted from 0 with the header at 0, so the report and the log take line + 1, the
    // file's own line number.
    report_.skip(line + 1, why);
    log(QStringLiteral("memImport(): skipped line %1: %2").arg(line + 1).arg(why));
  }

  void readSystem(int line, const QStringList& f);
  void readTrunkInfo(int line, const QStringList& f);
  void readTrunkFrequency(int line, const QStringList& f);
  void readSite(int line, const QStringList& f);
  void readSiteFrequency(int line, const QStringList& f);
  void readSiteBandplan(int line, const QStringList& f);
  // count channels are the group's; room of them are still to come in the file.
  void readGroup(int line, const QStringList& f, int count, qsizetype system, qsizetype room);
  void readChannel(int line, const QStringList& f, int slot);
  void finishSystems();

  NewSystem* trunkedSystem(int line, const char* kind);
  qint32 trunkFrequencyGroup(NewSystem& sys);
  void addTrunkFrequency(int line, NewSystem& sys, qint32 owner, const QString& frequency,
                         const QString& lcn);

  ProgrammingStore& s_;
  const ModelCapabilities& model_;
  DebugLog& log_;
  // Command set 2 keeps sites and their bandplans; any other command set flattens sites into the
  // trunk frequency group.
  const int cs_;
  ImportReport report_;
  // Set from the header: old-style files hold the system quick key unshifted and the modulation in
  // field 9.
  bool oldStyle_ = false;
  bool family996_ = false;

  QList<NewSystem> systems_;
  // The system of the lines being read (a position in systems_); none before the first.
  qsizetype system_ = -1;
  // Null before the first SYSDATA# and after one that failed, since readSystem clears system_
  // first.
  NewSystem* current() { return system_ < 0 ? nullptr : &systems_[system_]; }
  // The site whose SITEFR# and SBP# lines are being read: from its SITESET# line to the
  // next SITESET# or SYSDATA#.
  qint32 site_ = -1;
  // Only set once readSite has a trunked current system, which readSiteFrequency relies on.
  bool inSite_ = false;
  // Sites that already have a bandplan: the first SBP# of a site wins, and finishSystems fills
  // only the others.
  QSet<qint32> sitesWithPlan_;

  // Channel slots: the group of each CHN line in turn, -1 for a group not imported.
  QList<qint32> slots_;
  QHash<qint32, qsizetype> systemOfGroup_; // group index -> position in systems_
  // Groups not in use come in marked deleted, and so do their channels and IDs.
  QSet<qint32> unusedGroups_;
  // Record kinds already logged as not read, so each is logged once, up to kKindsLogged kinds.
  QSet<QString> unknownKinds_;
};

void Reader::readSystem(int line, const QStringList& f) {
  // Cleared before anything can fail, so a rejected system leaves no current system and its
  // TRSDATA#, site and frequency lines are skipped instead of going to the system before it.
  site_ = -1;
  inSite_ = false;
  system_ = -1;
  const QString typeField = f.value(10).trimmed();
  bool ok = false;
  const int number = typeField.toInt(&ok);
  // Field 10 must be a whole number that memConvert maps to a type for the command set; an empty
  // result rejects the line.
  const QString type = ok ? memConvert(number, cs_, &log_) : QString();
  if (type.isEmpty()) {
    skip(line, typeField.isEmpty()
                   ? QStringLiteral("the system has no type (field 10)")
                   : QStringLiteral("system type %1 is not one the scanner knows").arg(typeField));
    return;
  }
  TVTSystem sys;
  sys.Index = s_.nextIndex();
  sys.Type = type;
  sys.Name = name(f.value(1));
  log(QStringLiteral("memImport(SYS): New system, %1, type %2").arg(sys.Name, type));
  log(QStringLiteral("memImport(SYS): System in place, index %1").arg(sys.Index));
  // Old-style files give the key as it stands; newer ones count from 1, so "3" becomes 2. The
  // default of a 996 file gives -2, which the range check below turns into none.
  qint32 key;
  if (oldStyle_)
    key = integerOr(f.value(2), -1);
  else if (family996_)
    key = integerOr(fieldOr(f, 2, QStringLiteral("-1")), -1) - 1;
  else
    key = integerOr(fieldOr(f, 2, QStringLiteral("0")), 0) - 1;
  // A -1 here (an old-style -1, a new-style 0, or the default outside 996 files) is taken as key
  // 0.
  if (key == -1)
    key = 0;
  // The files' "no key" (-2 after the shift) and keys the scanner lacks become none.
  if (key < 0 || key > model_.systemQuickKeys())
    key = -1;
  sys.QuickKey = key;
  sys.Lockout = integerAt(f, 3, 0);
  sys.Hold = integerOr(fieldOr(f, 4, QStringLiteral("2")), 0);
  sys.Delay = integerOr(fieldOr(f, 5, QStringLiteral("2")), 0);
  sys.Skip = integerOr(fieldOr(f, 7, QStringLiteral("0")), 0);
  log(QStringLiteral("memImport(SYS): New system created, investigating trunk status..."));
  NewSystem added;
  added.index = sys.Index;
  added.type = type;
  // Any type but CNV is trunked, and a trunked system gets an empty trunk settings record under
  // its own index.
  added.trunked = type != QLatin1String("CNV");
  s_.systems.append(std::move(sys));
  if (added.trunked)
    s_.trunks.append({.Index = added.index});
  systems_.append(added);
  // The new system is current for the lines that follow it.
  system_ = systems_.size() - 1;
  // imported counts lines taken in, one per line whatever records it added.
  ++report_.imported;
}

NewSystem* Reader::trunkedSystem(int line, const char* kind) {
  // Returns the current system only when it is trunked; otherwise the line is skipped, its kind
  // named in the reason, and null comes back.
  NewSystem* sys = current();
  if (!sys) {
    skip(line, QStringLiteral("%1 line without a system before it").arg(QLatin1String(kind)));
    return nullptr;
  }
  if (!sys->trunked) {
    skip(line, QStringLiteral("%1 line in a conventional system").arg(QLatin1String(kind)));
    return nullptr;
  }
  return sys;
}

qint32 Reader::trunkFrequencyGroup(NewSystem& sys) {
  // Made on first use and reused after, so every TRKFR# line and flattened site of one system
  // shares a single group, of type "C" with no quick key.
  if (sys.trunkFrequencyGroup < 0) {
    sys.trunkFrequencyGroup = s_.nextIndex();
    s_.groups.append({.Index = sys.trunkFrequencyGroup,
                      .SystemIndex = sys.index,
                      .Type = QStringLiteral("C"),
                      .Name = kTrunkFrequencies,
                      .QuickKey = -1});
  }
  return sys.trunkFrequencyGroup;
}

void Reader::readTrunkInfo(int line, const QStringList& f) {
  NewSystem* sys = trunkedSystem(line, "TRSDATA#");
  if (!sys)
    return;
  // Only the first TRSDATA# of a system is read; any later one is skipped.
  if (sys->trunkInfo) {
    skip(line, QStringLiteral("the system has its trunk settings already"));
    return;
  }
  sys->trunkInfo = true;
  log(QStringLiteral("memImport(TRS): New trunk info"));
  // With command set 1 the frequency group is made now, so it exists even when no frequency
  // follows.
  if (cs_ == 1)
    trunkFrequencyGroup(*sys);
  // An empty field 9 means no bandplan; otherwise fields 9 to 17 hold the three triples.
  if (!f.value(9).trimmed().isEmpty()) {
    log(QStringLiteral("found new bandplan, b1 %1").arg(f.value(9).trimmed()));
    TVTBandplan plan = bandplanAt(f, 9, sys->index, cs_);
    // With sites, a bandplan belongs to a site: the sites without one of their own take it.
    if (cs_ == 2)
      sys->plan = plan;
    else
      s_.bandplans.append(std::move(plan));
  }
  ++report_.imported;
}

void Reader::addTrunkFrequency(int line, NewSystem& sys, qint32 owner, const QString& text,
                               const QString& lcn) {
  // frequency() returns nothing for text the model cannot use, and frequencyProblem gives the
  // reason reported.
  const auto freq = frequency(text, model_);
  if (!freq) {
    skip(line, frequencyProblem(text, model_));
    return;
  }
  // owner is a group index or a site index, stored as GroupIndex either way.
  s_.trunkFrequencies.append({.Index = s_.nextIndex(),
                              .Frequency = *freq,
                              .LCN = lcn.trimmed(),
                              .SystemIndex = sys.index,
                              .GroupIndex = owner});
  ++report_.imported;
}

void Reader::readTrunkFrequency(int line, const QStringList& f) {
  // An empty entry of the file's fixed table of trunk frequencies.
  if (f.value(1).trimmed().isEmpty())
    return;
  NewSystem* sys = trunkedSystem(line, "TRKFR#");
  if (!sys)
    return;
  qint32 owner;
  // With sites, a frequency goes to the system's latest site, and a system with none yet gets a
  // site named "Site" to hold it.
  if (cs_ == 2) {
    if (sys->lastSite < 0) {
      sys->lastSite = s_.nextIndex();
      s_.sites.append({.Index = sys->lastSite,
                       .Name = QStringLiteral("Site"),
                       .QuickKey = -1,
                       .SystemIndex = sys->index});
    }
    owner = sys->lastSite;
  } else {
    owner = trunkFrequencyGroup(*sys);
  }
  // TRKFR# lines keep the LCN in field 3, SITEFR# lines in field 2.
  addTrunkFrequency(line, *sys, owner, f.value(1), f.value(3));
}

void Reader::readSite(int line, const QStringList& f) {
  // Cleared first, so a rejected SITESET# also ends the previous site and its SITEFR# and SBP#
  // lines are skipped.
  inSite_ = false;
  NewSystem* sys = trunkedSystem(line, "SITESET#");
  if (!sys)
    return;
  inSite_ = true;
  if (cs_ == 2) {
    log(QStringLiteral("memImport(TYP): Has sites, scanner supports them."));
    site_ = s_.nextIndex();
    s_.sites.append({.Index = site_,
                     .Type = siteType(integerAt(f, 4, -1)),
                     .Name = name(f.value(1)),
                     .QuickKey = -1,
                     .SystemIndex = sys->index});
    // lastSite follows, so TRKFR# lines after this one go to this site.
    sys->lastSite = site_;
  } else {
    log(QStringLiteral("memImport(TYP): Has sites, but scanner does not support them. Flattening"));
    // site_ then names the frequency group, so this site's SITEFR# lines land in it.
    site_ = trunkFrequencyGroup(*sys);
  }
  ++report_.imported;
}

void Reader::readSiteFrequency(int line, const QStringList& f) {
  if (!inSite_) {
    skip(line, QStringLiteral("SITEFR# line without a site before it"));
    return;
  }
  // current() cannot be null here: inSite_ is only set with a trunked current system, and
  // readSystem clears both together.
  addTrunkFrequency(line, *current(), site_, f.value(1), f.value(2));
}

void Reader::readSiteBandplan(int line, const QStringList& f) {
  if (!inSite_) {
    skip(line, QStringLiteral("SBP# line without a site before it"));
    return;
  }
  // Without sites the frequencies are flattened into a group, which has no bandplan.
  if (cs_ != 2)
    return;
  // Only the first SBP# of a site is kept; later ones are logged but not reported as skipped. Its
  // triples start at field 2.
  if (sitesWithPlan_.contains(site_)) {
    log(QStringLiteral("bandplan already there"));
    return;
  }
  sitesWithPlan_.insert(site_);
  s_.bandplans.append(bandplanAt(f, 2, site_, cs_));
  log(QStringLiteral("bandplan handled"));
  ++report_.imported;
}

void Reader::readGroup(int line, const QStringList& f, int count, qsizetype system,
                       qsizetype room) {
  // A group whose count is 0 or less is left out without a report and claims no slots, so the next
  // group's channels start where this one's would have.
  if (count <= 0)
    return;
  const NewSystem* sys = system < 0 ? nullptr : &systems_[system];
  if (!sys) {
    skip(line, QStringLiteral("GROUPDATA# line without a system before it"));
    // Its channels are still counted out, so the next group's start where they should.
    slots_.append(QList<qint32>(room, -1));
    return;
  }
  // The group type follows the system: "T" for trunked, "C" for conventional.
  const QString type = sys->trunked ? QStringLiteral("T") : QStringLiteral("C");
  TVTGroup grp;
  grp.Index = s_.nextIndex();
  grp.SystemIndex = sys->index;
  grp.Type = type;
  grp.Name = name(f.value(1));
  log(QStringLiteral("memImport(GRP): New group, %1, type %2, count %3")
          .arg(grp.Name, type)
          .arg(count));
  qint32 key = integerAt(f, 3, -1);
  // 0, anything below -1 and keys beyond the model's range all become none.
  if (key == 0 || key < -1 || key > model_.groupQuickKeys())
    key = -1;
  grp.QuickKey = key;
  grp.Lockout = flag(f.value(4));
  // Only a field 5 of exactly "1" marks the group in use; an empty field or any other text marks
  // it deleted.
  grp.Delete = f.value(5).trimmed() != QLatin1String("1");
  if (grp.Delete)
    unusedGroups_.insert(grp.Index);
  log(QStringLiteral("memImport(GRP): ----> needs to patch through %1").arg(count));
  // The group claims room slots in order; slot n belongs to the n-th CHN line that has field 1.
  slots_.append(QList<qint32>(room, grp.Index));
  log(QStringLiteral("memImport(GRP): ----> adding %1").arg(grp.Index));
  systemOfGroup_.insert(grp.Index, system);
  s_.groups.append(std::move(grp));
  ++report_.imported;
}

void Reader::readChannel(int line, const QStringList& f, int slot) {
  log(QStringLiteral("memImport(CHN): New channel, %1, %2, idx %3")
          .arg(f.value(1), f.value(2))
          .arg(slot));
  // Slots run out when the counts sum to fewer than the channel lines.
  if (slot >= slots_.size()) {
    skip(line, QStringLiteral("more channels than the groups hold"));
    return;
  }
  const qint32 group = slots_[slot];
  if (group < 0) {
    skip(line, QStringLiteral("the channel's group was not imported"));
    return;
  }
  // readGroup enters every group it puts in slots_ into systemOfGroup_, so this lookup finds its
  // system.
  const NewSystem& sys = systems_[systemOfGroup_.value(group)];
  if (sys.trunked) {
    log(QStringLiteral("memImport(CHN): ---> tgid"));
    // Trunked groups take talkgroup IDs: field 1 is the ID, 2 the name, 3 the lockout, 4 and 5 the
    // alert tone and its level.
    const auto id = talkgroupId(f.value(1));
    if (!id) {
      skip(line, QStringLiteral("\"%1\" is no talkgroup ID").arg(f.value(1)));
      return;
    }
    s_.talkgroups.append({.Index = s_.nextIndex(),
                          .Name = name(f.value(2)),
                          .TGID = *id,
                          .Lockout = onOff(f.value(3)),
                          .AlertTone = integerAt(f, 4, 0),
                          .AlertToneLevel = integerAt(f, 5, 0),
                          .SystemIndex = sys.index,
                          .GroupIndex = group,
                          .Delete = unusedGroups_.contains(group)});
    ++report_.imported;
    return;
  }
  log(QStringLiteral("memImport(CHN): ---> channel"));
  const auto freq = frequency(f.value(1), model_);
  if (!freq) {
    skip(line, frequencyProblem(f.value(1), model_));
    return;
  }
  // Old-style files keep the modulation in field 9, newer ones in field 10; empty or unknown text
  // leaves AUTO.
  const QString modulationText = f.value(oldStyle_ ? 9 : 10).trimmed();
  QString mod = QStringLiteral("AUTO");
  if (!modulationText.isEmpty()) {
    if (const auto known = modulation(modulationText, model_))
      mod = *known;
    else
      log(QStringLiteral("memImport(CHN): modulation %1 unknown, AUTO taken").arg(modulationText));
  }
  // An unknown tone is logged and stored as no tone, and the channel is still imported.
  const auto tone = toneOf(f.value(4));
  if (!tone)
    log(QStringLiteral("memImport(CHN): tone %1 unknown, no tone taken").arg(f.value(4)));
  // Priority comes from field 11, where "PRI" counts as on.
  s_.channels.append({.Index = s_.nextIndex(),
                      .GroupIndex = group,
                      .SystemIndex = sys.index,
                      .Name = name(f.value(2)),
                      .Frequency = *freq,
                      .Modulation = mod,
                      .Attenuation = onOff(f.value(6)),
                      .CTCSSDCS = tone.value_or(kToneNone),
                      .ToneLockout = onOff(f.value(5)),
                      .Lockout = onOff(f.value(3)),
                      .Priority = onOff(f.value(11)),
                      .Delete = unusedGroups_.contains(group)});
  ++report_.imported;
}

void Reader::finishSystems() {
  // Only command set 2 has sites and site bandplans to finish.
  if (cs_ != 2)
    return;
  for (NewSystem& sys : systems_) {
    if (!sys.trunked)
      continue;
    // A trunked system that got no site from SITESET# or TRKFR# gets "Site 1"; it is made before
    // the bandplan loop, so it also takes the system's plan.
    if (sys.lastSite < 0) {
      sys.lastSite = s_.nextIndex();
      s_.sites.append({.Index = sys.lastSite,
                       .Name = QStringLiteral("Site 1"),
                       .QuickKey = -1,
                       .SystemIndex = sys.index});
    }
    if (!sys.plan)
      continue;
    // Each site of this system without its own SBP# gets a copy of the TRSDATA# plan, with Index
    // set to that site.
    for (int i = 0; i < s_.sites.size(); ++i) {
      const TVTSite& site = s_.sites[i];
      if (site.SystemIndex != sys.index || sitesWithPlan_.contains(site.Index))
        continue;
      TVTBandplan plan = *sys.plan;
      plan.Index = site.Index;
      sitesWithPlan_.insert(site.Index);
      s_.bandplans.append(std::move(plan));
    }
  }
}

ImportReport Reader::read(const QByteArray& bytes) {
  const QStringList text = fileLines(bytes);
  // An empty file gives an empty report.
  if (text.isEmpty())
    return report_;
  const QString header = text.first();
  // The header line only sets the dialect: "V1.01" marks the old style and "996" the 996 family.
  // It is never read as a record.
  oldStyle_ = header.contains(QLatin1String("V1.01"));
  family996_ = header.contains(QLatin1String("996"));
  log(oldStyle_ ? QStringLiteral("memImport(STR): Old style")
                : QStringLiteral("memImport(STR): New style"));

  QList<QStringList> lines;
  lines.reserve(text.size());
  // C and R lines, and the first two T lines, go to table; table[1], the second of them in file
  // order, supplies the groups' channel counts.
  QList<QStringList> table;
  // Counts the same CHN lines the channel pass reads (field 1 set), so the slots can be bounded by
  // it.
  int channelLines = 0;
  for (const QString& l : text) {
    lines.append(splitRecord(l));
    const QString kind = lines.last().value(0).trimmed();
    if (kind == QLatin1String("C") || kind == QLatin1String("R") ||
        (kind == QLatin1String("T") && table.size() < 2))
      table.append(lines.last());
    else if (kind == QLatin1String("CHN") && !lines.last().value(1).trimmed().isEmpty())
      ++channelLines;
  }

  log(QStringLiteral("memImport(STR): Now parsing systems, trunks and sites"));
  // Groups wait for the second pass, so each keeps the position of the system current at its line;
  // system_ has moved on by then.
  QList<std::pair<int, qsizetype>> groupLines; // line, and the system before it
  // Starts at 1 to pass over the header.
  for (int i = 1; i < lines.size(); ++i) {
    const QStringList& f = lines[i];
    const QString kind = f.value(0).trimmed();
    if (kind == QLatin1String("SYSDATA#"))
      readSystem(i, f);
    else if (kind == QLatin1String("TRSDATA#"))
      readTrunkInfo(i, f);
    else if (kind == QLatin1String("TRKFR#"))
      readTrunkFrequency(i, f);
    else if (kind == QLatin1String("SITESET#"))
      readSite(i, f);
    else if (kind == QLatin1String("SITEFR#"))
      readSiteFrequency(i, f);
    else if (kind == QLatin1String("SBP#"))
      readSiteBandplan(i, f);
    else if (kind == QLatin1String("GROUPDATA#"))
      groupLines.append({i, system_});
    else if (kind != QLatin1String("CHN") && !kind.isEmpty() &&
             unknownKinds_.size() < kKindsLogged && !unknownKinds_.contains(kind) &&
             kind != QLatin1String("C") && kind != QLatin1String("R") &&
             kind != QLatin1String("T")) {
      unknownKinds_.insert(kind);
      log(QStringLiteral("memImport(): %1 records are not read").arg(kind));
    }
  }

  log(QStringLiteral("memImport(STR): Now parsing groups"));
  // With a counts table, group g's count is the table's field g + 1, in place of the group line's
  // field 2.
  const QStringList counts = table.size() >= 2 ? table[1] : QStringList();
  for (int g = 0; g < groupLines.size(); ++g) {
    const auto [line, system] = groupLines[g];
    const QStringList& f = lines[line];
    int count = integerAt(f, 2, 0);
    if (!counts.isEmpty()) {
      if (g + 1 < counts.size()) {
        count = integerAt(counts, g + 1, 0);
        log(QStringLiteral("memImport(GRP): New group has invalid channel count, recalculated "
                           "as %1.")
                .arg(count));
      } else {
        log(QStringLiteral("memImport(GRP): the channel table has no count for group %1")
                .arg(g + 1));
      }
    }
    // No more slots than there are channels to fill them: a count is only a number in a file.
    const qsizetype room =
        qBound<qsizetype>(0, qsizetype(count), qsizetype(channelLines) - slots_.size());
    // With 10 channel lines and 8 slots taken, a count of 5 gives room 2; the group is still added
    // when room is 0, with no channels.
    readGroup(line, f, count, system, room);
  }

  log(QStringLiteral("memImport(STR): Now parsing channels and TGIDs"));
  int slot = 0;
  // Every CHN line with field 1 takes the next slot, even one readChannel then skips, so later
  // channels stay with their groups.
  for (int i = 1; i < lines.size(); ++i) {
    const QStringList& f = lines[i];
    if (f.value(0).trimmed() == QLatin1String("CHN") && !f.value(1).trimmed().isEmpty())
      readChannel(i, f, slot++);
  }
  // Runs after all lines, so every site made by SITESET# or TRKFR# is there to take the system's
  // bandplan.
  finishSystems();
  log(QStringLiteral("memImport(STR): Complete"));
  return report_;
}

// Each tone's texts as memory files write them: "#00.0" and "000".
const QHash<QString, int>& toneTexts() {
  // Built once, on first use.
  static const QHash<QString, int> texts = [] {
    QHash<QString, int> out;
    // Ascending codes, so the highest code with a text is the one kept.
    for (int code = 1; code < 256; ++code) {
      const double v = toneValue(code);
      // Codes without a positive value name no tone and get no text.
      if (v <= 0)
        continue;
      // A value of 67.0 gives "67.0" here and "067" on the next line: one decimal padded to four
      // places, then the rounded value padded to three digits.
      out.insert(QStringLiteral("%1").arg(v, 4, 'f', 1, QLatin1Char('0')), code);
      out.insert(QStringLiteral("%1").arg(qRound(v), 3, 10, QLatin1Char('0')), code);
    }
    return out;
  }();
  return texts;
}

} // namespace

QString memConvert(int number, int commandSet, DebugLog* log) {
  static const char* const basic[] = {"CNV", "M81S", "M81P", "M82S", "M82P", "M92", "MV2",
                                      "MU2", "EDN",  "EDW",  "EDS",  "LTR",  "",    "MP25"};
  static const char* const advanced[] = {"CNV", "MOT1", "", "MOT2", "",    "", "",
                                         "",    "EDC",  "", "EDS",  "LTR", "", ""};
  QString out;
  // Both tables have the same length; commandSet 2 reads advanced, any other reads basic. A number
  // outside the tables or an empty entry gives an empty type.
  if (number >= 0 && number < int(std::size(basic)))
    out = QLatin1String(commandSet == 2 ? advanced[number] : basic[number]);
  if (log)
    log->log(QStringLiteral("memConvert(): Input: %1, out %2").arg(number).arg(out));
  return out;
}

QString siteType(int number) {
  static const char* const types[] = {"M81S", "M81P", "M82S", "M82P", "M92",
                                      "MV2",  "MU2",  "EDN",  "EDW"};
  // Site numbers count from 1, so 1 gives the first entry; 0, negatives and numbers past the table
  // give empty.
  return number >= 1 && number <= int(std::size(types)) ? QLatin1String(types[number - 1])
                                                        : QString();
}

std::optional<int> toneOf(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty())
    return kToneNone;
  if (t.compare(QLatin1String("Search"), Qt::CaseInsensitive) == 0)
    return kToneSearch;
  // The lookup is on the exact trimmed text, so "67" does not match a "67.0" text.
  const auto it = toneTexts().constFind(t);
  if (it == toneTexts().constEnd())
    return std::nullopt;
  return it.value();
}

ImportReport memImport(ProgrammingStore& store, const QByteArray& bytes,
                       const ModelCapabilities& model, DebugLog& log) {
  // A fresh Reader per call, so nothing from an earlier file carries into this one.
  return Reader(store, model, log).read(bytes);
}

} // namespace memfile
