#include "nativefile.h"

#include "app/debuglog.h"
#include "app/prompter.h"
#include "app/vantorcore.h"
#include "model/codes.h"
#include "model/integrity.h"
#include "vantorversion.h"
#include "vtrsections.h"
#include "zipcontainer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QByteArray kHeader = QByteArrayLiteral("header");
const char* const kImportant =
    "This file is written by Vantor. Edit it by hand only if you know what you are doing.";
const QString kCouldNotOpen = QStringLiteral("The file could not be opened");
const QString kWrongPassword = QStringLiteral("Incorrect password! The file cannot be opened.");
const QString kOverwrite = QStringLiteral("File already exists. Overwrite?");
constexpr int kLargestCount = 10'000'000;

QByteArray sectionName(const char* type, int n) {
  return type + QByteArray::number(n);
}

// The record types in the order of the header's count keys.
struct CountKey {
  const char* key;
  const char* section;
};
constexpr CountKey kCounts[] = {
    {"SystemCount", "system"}, {"GroupCount", "group"},       {"ChannelCount", "channel"},
    {"TrunkCount", "trunk"},   {"SiteCount", "site"},         {"TFreqCount", "tfreq"},
    {"TGIDCount", "tgid"},     {"BandplanCount", "bandplan"}, {"LocationCount", "location"},
};

// Keeps the window alive during long reads and writes without paying for it on every record.
class Breather {
public:
  Breather() { clock_.start(); }
  void operator()() {
    if (clock_.elapsed() < 40)
      return;
    QCoreApplication::processEvents();
    clock_.restart();
  }

private:
  QElapsedTimer clock_;
};

// Writes the records of a table for which belongs() holds as sections numbered from 0,
// with the status text "Saving <what> (<position>)" every `every` records and one progress
// step each. Returns the highest section number written, -1 for none.
template <class Table, class Fields, class Belongs>
int writeRecords(VtrDocument& doc, VantorCore& core, Breather& breathe, const Table& table,
                 const char* type, Fields fields, const char* what, int every, Belongs belongs,
                 const char* skipKey = nullptr) {
  int written = 0;
  for (int pos = 0; pos < table.size(); ++pos) {
    if (!belongs(table[pos]))
      continue;
    if (pos % every == 0) {
      core.setStatusText(VantorCore::MessagePanel,
                         QStringLiteral("Saving %1 (%2)").arg(QLatin1String(what)).arg(pos));
      breathe();
    }
    writeSection(doc, sectionName(type, written++), table[pos], fields, skipKey);
    core.progressStep();
  }
  return written - 1;
}

// Moves a reference to its parent's new index. A reference that names no record of the
// file becomes "none": kept as it was, it could name an unrelated record of the store, or
// one handed out later, and silently join it.
qint32 moved(const QHash<qint32, qint32>& map, qint32 value) {
  return map.value(value, -1);
}
qint32 moved(const QHash<qint32, qint32>& first, const QHash<qint32, qint32>& second,
             qint32 value) {
  const auto it = first.constFind(value);
  return it != first.constEnd() ? *it : second.value(value, -1);
}

} // namespace

NativeFile::NativeFile(VantorCore& core, QObject* parent) : QObject(parent), core_(core) {}

void NativeFile::setFileType(int type) {
  fileType_ = type >= PlainText && type <= ZippedAes ? type : PlainText;
}

QStringList NativeFile::fileFilters() {
  return {QStringLiteral("Vantor programming (*.vtr)"),
          QStringLiteral("Vantor programming, compressed (*.vtr)"),
          QStringLiteral("Vantor programming, compressed and encrypted (*.vtr)")};
}

void NativeFile::rememberPath(const QString& path) {
  reloadName_ = path;
  Q_EMIT reloadProgrammingNameChanged(path);
}

bool NativeFile::saveBytes(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    core_.log(QStringLiteral("writeVtr(): Unable to write ") + path + QStringLiteral(": ") +
              file.errorString());
    core_.prompter().error(QStringLiteral("The file could not be saved: ") + file.errorString());
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Writing

VtrDocument NativeFile::buildDocument(int commandSet, const QDateTime& when) {
  const ProgrammingStore& s = core_.store();
  VtrDocument doc;
  using namespace vtrvalues;
  const int counts[] = {s.systems.size(),    s.groups.size(),    s.channels.size(),
                        s.trunks.size(),     s.sites.size(),     s.trunkFrequencies.size(),
                        s.talkgroups.size(), s.bandplans.size(), s.locations.size()};
  doc.set(kHeader, "Important", kImportant);
  for (size_t i = 0; i < std::size(kCounts); ++i)
    doc.set(kHeader, kCounts[i].key, integer(counts[i] - 1));
  doc.set(kHeader, "CommandSet", integer(commandSet));
  doc.set(kHeader, "Version", kVantorVersion);
  doc.set(kHeader, "DateTime", when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1());
  doc.set(kHeader, "BaseIndex", integer(s.baseIndex));

  core_.progressMax(counts[0] + counts[1] + counts[2] + counts[3] + counts[4] + counts[5] +
                    counts[6] + counts[8]);
  Breather breathe;
  const auto all = [](const auto&) { return true; };
  const auto write = [&](const auto& table, const char* type, auto fields, const char* what,
                         int every) {
    writeRecords(doc, core_, breathe, table, type, fields, what, every, all);
  };
  write(s.locations, "location", vtrfields::location(), "locations", 1);
  write(s.systems, "system", vtrfields::system(), "systems", 1);
  write(s.groups, "group", vtrfields::group(), "groups", 5);
  write(s.channels, "channel", vtrfields::channel(), "channels", 10);
  write(s.trunks, "trunk", vtrfields::trunk(), "trunks", 10);
  write(s.sites, "site", vtrfields::site(), "sites", 10);
  write(s.trunkFrequencies, "tfreq", vtrfields::trunkFrequency(), "trunk frequencies", 10);
  write(s.talkgroups, "tgid", vtrfields::talkgroup(), "TGIDs", 10);
  write(s.bandplans, "bandplan", vtrfields::bandplan(), "bandplans", 10);
  return doc;
}

bool NativeFile::writeVtr(const QString& path, int commandSet) {
  ProgrammingStore& s = core_.store();
  s.purgePrg();
  IndexIntegrity(s, &core_.debugLog()).checkGroupIntegrity();
  rememberPath(path);
  const QString oldStatus = core_.statusText(VantorCore::MessagePanel);

  const VtrDocument doc = buildDocument(commandSet, QDateTime::currentDateTime());
  QByteArray bytes = doc.serialize();

  bool ok = true;
  if (fileType_ == Zipped || fileType_ == ZippedAes) {
    core_.setStatusText(VantorCore::MessagePanel, QStringLiteral("Compressing..."));
    QCoreApplication::processEvents();
    QString password;
    if (fileType_ == ZippedAes)
      password =
          core_.prompter()
              .input(QStringLiteral("Encrypt File..."),
                     QStringLiteral("Enter password to encrypt file using AES-256 encryption"),
                     QString(), true)
              .value_or(QString());
    const auto archive = zipcontainer::build(QFileInfo(path).fileName(), bytes, password);
    if (!archive) {
      core_.log(QStringLiteral("writeVtr(): Unable to compress ") + path);
      core_.prompter().error(QStringLiteral("The file could not be compressed."));
      ok = false;
    } else {
      bytes = *archive;
    }
  }
  if (ok)
    ok = saveBytes(path, bytes);
  core_.setStatusText(VantorCore::MessagePanel, oldStatus);
  core_.progressSet(0);
  return ok;
}

VtrDocument NativeFile::buildSystemDocument(int systemPosition, const QDateTime& when) {
  const ProgrammingStore& s = core_.store();
  const TVTSystem& sys = s.systems[systemPosition];
  const qint32 owner = sys.Index;
  VtrDocument doc;
  using namespace vtrvalues;
  Breather breathe;
  const auto write = [&](const auto& table, const char* type, auto fields, const char* what,
                         int every, auto belongs, const char* skipKey = nullptr) {
    return writeRecords(doc, core_, breathe, table, type, fields, what, every, belongs, skipKey);
  };
  const auto bySystem = [owner](const auto& r) { return r.SystemIndex == owner; };
  const auto byIndex = [owner](const auto& r) { return r.Index == owner; };

  write(s.systems, "system", vtrfields::system(), "systems", 1,
        [&sys](const TVTSystem& r) { return &r == &sys; });
  const int groups = write(s.groups, "group", vtrfields::group(), "groups", 5, bySystem);
  const int channels = write(s.channels, "channel", vtrfields::channel(), "channels", 10, bySystem);
  const int trunks = write(s.trunks, "trunk", vtrfields::trunk(), "trunks", 10, byIndex);
  const int sites = write(s.sites, "site", vtrfields::site(), "sites", 10, bySystem);
  const int tfreqs = write(s.trunkFrequencies, "tfreq", vtrfields::trunkFrequency(),
                           "trunk frequencies", 10, bySystem);
  const int tgids = write(s.talkgroups, "tgid", vtrfields::talkgroup(), "TGIDs", 10, bySystem);
  const int bandplans =
      write(s.bandplans, "bandplan", vtrfields::bandplan(), "bandplans", 10, byIndex, "CommandSet");

  doc.set(kHeader, "Important", kImportant);
  doc.set(kHeader, "SystemCount", integer(0));
  doc.set(kHeader, "GroupCount", integer(groups));
  doc.set(kHeader, "ChannelCount", integer(channels));
  doc.set(kHeader, "TrunkCount", integer(trunks));
  doc.set(kHeader, "SiteCount", integer(sites));
  doc.set(kHeader, "TFreqCount", integer(tfreqs));
  doc.set(kHeader, "TGIDCount", integer(tgids));
  doc.set(kHeader, "BandplanCount", integer(bandplans));
  doc.set(kHeader, "CommandSet", integer(core_.model().commandSet));
  doc.set(kHeader, "Version", kVantorVersion);
  doc.set(kHeader, "DateTime", when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1());
  doc.set(kHeader, "BaseIndex", integer(s.baseIndex));
  return doc;
}

bool NativeFile::writeSystemVtr(const QString& path, int systemPosition) {
  if (!core_.store().systems.value(systemPosition))
    return false;
  const QString oldStatus = core_.statusText(VantorCore::MessagePanel);
  const VtrDocument doc = buildSystemDocument(systemPosition, QDateTime::currentDateTime());
  const bool ok = saveBytes(path, doc.serialize());
  core_.setStatusText(VantorCore::MessagePanel, oldStatus);
  core_.progressSet(0);
  return ok;
}

// ---------------------------------------------------------------------------------------
// Loading

std::optional<VtrDocument> NativeFile::loadDocument(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    core_.log(QStringLiteral("readVtr(): Unable to open ") + path + QStringLiteral(": ") +
              file.errorString());
    core_.prompter().error(kCouldNotOpen);
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  return documentFromBytes(bytes, QFileInfo(path).fileName());
}

std::optional<VtrDocument> NativeFile::documentFromBytes(const QByteArray& bytes,
                                                         const QString& fileName) {
  VtrDocument doc = VtrDocument::parse(bytes);
  if (!doc.value(kHeader, "DateTime")) {
    core_.setStatusText(VantorCore::MessagePanel, QStringLiteral("Decompressing..."));
    QCoreApplication::processEvents();
    doc = VtrDocument();
    const auto member = zipcontainer::readMember(bytes, fileName, [this] {
      return core_.prompter().input(
          QStringLiteral("Decrypt File..."),
          QStringLiteral("This file is encrypted. Please enter the password to open it."),
          QString(), true);
    });
    switch (member.status) {
    case zipcontainer::ReadStatus::Ok:
      doc = VtrDocument::parse(member.content);
      break;
    case zipcontainer::ReadStatus::WrongPassword:
      core_.prompter().error(kWrongPassword);
      [[fallthrough]];
    default:
      core_.log(QStringLiteral("fileLoadMem(): Unable to decompress. Possibly not a zip file? "
                               "Continuing to open it and see..."));
      break;
    }
    if (member.status == zipcontainer::ReadStatus::WrongPassword ||
        member.status == zipcontainer::ReadStatus::Cancelled)
      return std::nullopt; // the user knows already
  }

  // A programming file has a header whose counts name sections that are all there.
  bool sound = doc.hasSection(kHeader);
  for (const CountKey& c : kCounts) {
    if (!sound)
      break;
    const qint32 count = vtrvalues::integerAt(doc, kHeader, c.key, -1);
    if (qstrcmp(c.section, "location") == 0)
      continue; // locations are not read back
    if (count < -1 || count >= kLargestCount || count >= doc.sectionCount()) {
      sound = false;
      break;
    }
    for (int n = 0; n <= count && sound; ++n)
      sound = doc.hasSection(sectionName(c.section, n));
  }
  if (!sound) {
    core_.log(QStringLiteral("readVtr(): ") + fileName + QStringLiteral(" holds no programming."));
    core_.prompter().error(kCouldNotOpen);
    return std::nullopt;
  }
  return doc;
}

int NativeFile::documentCommandSet(const VtrDocument& doc, int fallback) {
  return vtrvalues::integerAt(doc, kHeader, "CommandSet", fallback);
}

bool NativeFile::readVtr(const QString& path) {
  const QString oldStatus = core_.statusText(VantorCore::MessagePanel);
  std::optional<VtrDocument> doc = loadDocument(path);
  if (!doc) {
    core_.setStatusText(VantorCore::MessagePanel, oldStatus);
    return false;
  }
  rememberPath(path);
  core_.setStatusText(VantorCore::MessagePanel, oldStatus);
  return readDocument(std::move(*doc));
}

// ---------------------------------------------------------------------------------------
// Reading a document into the store

namespace {

// The document's sections of one type, numbered 0..count.
struct SectionRange {
  const char* type;
  int count;
  QByteArray name(int n) const { return sectionName(type, n); }
};

// Section numbers of one type by the value of an integer key.
QHash<qint32, QList<int>> sectionsBy(const VtrDocument& doc, const SectionRange& r, const char* key,
                                     qint32 fallback) {
  QHash<qint32, QList<int>> out;
  for (int n = 0; n <= r.count; ++n)
    out[vtrvalues::integerAt(doc, r.name(n), key, fallback)].append(n);
  return out;
}

QString mapToAdvancedType(const QString& type) {
  static const QHash<QString, QString> map = {
      {QStringLiteral("M82S"), QStringLiteral("MOT2")},
      {QStringLiteral("M82P"), QStringLiteral("MOT2")},
      {QStringLiteral("M92"), QStringLiteral("MOT2")},
      {QStringLiteral("MV2"), QStringLiteral("MOT2")},
      {QStringLiteral("MU2"), QStringLiteral("MOT2")},
      {QStringLiteral("MP25"), QStringLiteral("MOT2")},
      {QStringLiteral("M81S"), QStringLiteral("MOT1")},
      {QStringLiteral("M81P"), QStringLiteral("MOT1")},
      {QStringLiteral("EDN"), QStringLiteral("EDC")},
      {QStringLiteral("EDW"), QStringLiteral("EDC")},
  };
  return map.value(type, type);
}

} // namespace

bool NativeFile::readDocument(VtrDocument doc) {
  using namespace vtrvalues;
  VantorCore& core = core_;
  ProgrammingStore& s = core.store();
  DebugLog& log = core.debugLog();
  const int currentSet = core.model().commandSet;
  const QString modelName = core.model().name;

  // Step 1: keep everything else away from the store while it is being filled.
  core.setProgrammingBusy(true);
  Q_EMIT s.treeRebuildRequested(ProgrammingStore::TreeRebuild::Plain);
  const QString oldStatus = core.statusText(VantorCore::MessagePanel);
  const auto finish = [&] {
    core.setStatusText(VantorCore::MessagePanel, oldStatus);
    core.progressSet(0);
    core.setProgrammingBusy(false);
  };

  const auto count = [&](const char* key) { return integerAt(doc, kHeader, key, -1); };
  SectionRange systems{"system", count("SystemCount")};
  SectionRange groups{"group", count("GroupCount")};
  SectionRange channels{"channel", count("ChannelCount")};
  SectionRange trunks{"trunk", count("TrunkCount")};
  SectionRange sites{"site", count("SiteCount")};
  SectionRange tfreqs{"tfreq", count("TFreqCount")};
  SectionRange tgids{"tgid", count("TGIDCount")};
  SectionRange bandplans{"bandplan", count("BandplanCount")};
  core.progressMax(systems.count + groups.count + channels.count + trunks.count + sites.count +
                   tfreqs.count + tgids.count + bandplans.count + count("LocationCount"));

  // Step 4: every index handed out from here on lies above every index in the file.
  const qint32 baseIndexBefore = s.baseIndex;
  for (const SectionRange* r :
       {&systems, &groups, &channels, &trunks, &sites, &tfreqs, &tgids, &bandplans}) {
    for (int n = 0; n <= r->count; ++n) {
      const qint32 index = integerAt(doc, r->name(n), "Index", -1);
      if (index > s.baseIndex) {
        s.baseIndex = index;
        s.nextIndex();
      }
    }
  }

  // Step 5: conversion between the command sets.
  bool skipTrunkFrequencyMoves = false;
  const int fileSet = documentCommandSet(doc, currentSet);
  if (fileSet == currentSet) {
    log.log(QStringLiteral("readVtr(): No conversion required."));
  } else if (currentSet == BasicHandheld) {
    log.log(
        QStringLiteral("readVtr(): This is an advanced file reading in to a standard scanner."));
    if (sites.count >= 0) {
      if (!core.prompter().confirm(QStringLiteral(
              "This programming file was created for a base station scanner (such as the BCT15 "
              "or the BCD996T). Opening it will flatten any sites, moving all trunk frequencies "
              "to one group. This cannot be undone. See the help file for more information. "
              "Proceed?"))) {
        s.baseIndex = baseIndexBefore;
        finish();
        return false;
      }
      const auto sitesOf = sectionsBy(doc, sites, "SystemIndex", -1);
      const auto tfreqsOf = sectionsBy(doc, tfreqs, "SystemIndex", -1);
      for (int n = 0; n <= systems.count; ++n) {
        const QByteArray sys = systems.name(n);
        const auto type = doc.value(sys, "Type");
        if (!type || *type == "CNV")
          continue;
        const qint32 owner = integerAt(doc, sys, "Index", -1);
        for (int site : sitesOf.value(owner)) {
          doc.set(sys, "Type", doc.value(sites.name(site), "Type").value_or("C"));
        }
        const QByteArray group = groups.name(++groups.count);
        const qint32 index = s.nextIndex();
        doc.set(group, "SystemIndex", integer(owner));
        doc.set(group, "Index", integer(index));
        doc.set(group, "Name", name(QStringLiteral("Trunk Frequencies")));
        doc.set(group, "Type", "C");
        for (int t : tfreqsOf.value(owner))
          doc.set(tfreqs.name(t), "GroupIndex", integer(index));
      }
      sites.count = -1;
    }
  } else {
    log.log(QStringLiteral("readVtr(): This is a standard file reading in to a advanced scanner."));
    const auto groupsOf = sectionsBy(doc, groups, "SystemIndex", -1);
    const auto tfreqsOf = sectionsBy(doc, tfreqs, "SystemIndex", -1);
    for (int n = 0; n <= systems.count; ++n) {
      const QByteArray sys = systems.name(n);
      const QString type = QString::fromLatin1(doc.value(sys, "Type").value_or("CNV"));
      if (type == QLatin1String("CNV"))
        continue;
      log.log(QStringLiteral("readVtr(): convert from: ") + type);
      const QString advanced = mapToAdvancedType(type);
      log.log(QStringLiteral("readVtr(): convert to: ") + advanced);
      const qint32 owner = integerAt(doc, sys, "Index", -1);
      for (int g : groupsOf.value(owner)) {
        if (doc.value(groups.name(g), "Type").value_or("T") != "C")
          continue;
        doc.set(groups.name(g), "Delete", flag(true));
        const QByteArray site = sites.name(++sites.count);
        const qint32 index = s.nextIndex();
        doc.set(site, "Index", integer(index));
        doc.set(site, "Name", name(QStringLiteral("Trunk Site")));
        doc.set(site, "SystemIndex", integer(owner));
        doc.set(site, "Type", type.toLatin1());
        for (int t : tfreqsOf.value(owner))
          doc.set(tfreqs.name(t), "GroupIndex", integer(index));
        skipTrunkFrequencyMoves = true;
      }
      doc.set(sys, "Type", advanced.toLatin1());
    }
  }

  // Step 6.
  s.nextIndex();
  log.log(QStringLiteral("readVtr(): radioBase: now=%1").arg(s.baseIndex));

  // Every reference in the file moves with its parent: old index -> new index, first
  // parent wins (a later parent with the same old index finds nothing left to move).
  QHash<qint32, qint32> systemMoves, groupMoves, siteMoves;
  QHash<int, qint32> siteBandplanMoves; // bandplan section -> new owner
  const auto bandplanSet = [&](int n) {
    return integerAt(doc, bandplans.name(n), "CommandSet", 1);
  };
  Breather breathe;
  const auto status = [&](const QString& text, bool alsoLog = false) {
    core.setStatusText(VantorCore::MessagePanel, text);
    if (alsoLog)
      log.log(text);
    breathe();
  };

  // Step 7: systems.
  const auto tfreqsBySystem = sectionsBy(doc, tfreqs, "SystemIndex", -1);
  for (int n = 0; n <= systems.count; ++n) {
    status(QStringLiteral("Loading system %1 of %2").arg(n).arg(systems.count));
    core.progressStep();
    const qint32 fresh = s.nextIndex();
    const qint32 old = integerAt(doc, systems.name(n), "Index", -1);
    if (!systemMoves.contains(old)) {
      systemMoves.insert(old, fresh);
      if (log.isEnabled())
        for (qsizetype i = 0; i < tfreqsBySystem.value(old).size(); ++i)
          log.log(QStringLiteral("moved tfreq in sys"));
    }
    if (log.isEnabled()) {
      for (int b = 0; b <= bandplans.count; ++b) {
        const int set = bandplanSet(b);
        log.log(set == 1 ? QStringLiteral("readVtr(): Relocating bandplan")
                         : QStringLiteral("readVtr(): No bandplan reloc required, %1").arg(set));
      }
    }
    TVTSystem rec = readSection(doc, systems.name(n), n, vtrfields::system());
    rec.Index = fresh;
    s.systems.append(std::move(rec));
  }

  // Step 8: groups.
  const auto tfreqsByGroup = sectionsBy(doc, tfreqs, "GroupIndex", -1);
  for (int n = 0; n <= groups.count; ++n) {
    core.progressStep();
    if (n % 10 == 0)
      status(QStringLiteral("Loading group %1 of %2").arg(n).arg(groups.count));
    const qint32 fresh = s.nextIndex();
    const qint32 old = integerAt(doc, groups.name(n), "Index", -1);
    const bool first = !groupMoves.contains(old);
    if (first)
      groupMoves.insert(old, fresh);
    if (skipTrunkFrequencyMoves) {
      log.log(QStringLiteral("readVtr(): skptorg"));
    } else if (first && log.isEnabled()) {
      for (qsizetype i = 0; i < tfreqsByGroup.value(old).size(); ++i)
        log.log(QStringLiteral("moved tfreq in group from %1 to %2").arg(old).arg(fresh));
    }
    status(QStringLiteral("Loading group %1 of %2").arg(n).arg(groups.count), true);
    TVTGroup rec = readSection(doc, groups.name(n), n, vtrfields::group());
    rec.Index = fresh;
    rec.SystemIndex = moved(systemMoves, rec.SystemIndex);
    s.groups.append(std::move(rec));
  }

  // Step 9: channels.
  for (int n = 0; n <= channels.count; ++n) {
    core.progressStep();
    if (n % 10 == 0)
      status(QStringLiteral("Loading channel %1 of %2").arg(n).arg(channels.count));
    TVTChannel rec = readSection(doc, channels.name(n), n, vtrfields::channel());
    rec.Index = s.nextIndex();
    rec.SystemIndex = moved(systemMoves, rec.SystemIndex);
    rec.GroupIndex = moved(groupMoves, rec.GroupIndex);
    if (rec.Frequency.contains(QLatin1Char('.')))
      rec.Frequency = displayToScannerFreq(rec.Frequency, modelName);
    if (rec.CTCSSDCS > 255) {
      log.log(QStringLiteral("loadVtr(): Found bad CTCSS/DCS tone, setting to None"));
      rec.CTCSSDCS = kToneNone;
    }
    s.channels.append(std::move(rec));
  }

  // Step 10: trunks keep their system's (moved) index.
  for (int n = 0; n <= trunks.count; ++n) {
    if (n % 10 == 0)
      status(QStringLiteral("Loading trunk %1 of %2").arg(n).arg(trunks.count), true);
    TVTTrunk rec = readSection(doc, trunks.name(n), n, vtrfields::trunk());
    rec.Index = moved(systemMoves, rec.Index);
    s.trunks.append(std::move(rec));
  }

  // Step 11: sites, and the bandplans they own.
  QHash<qint32, QList<int>> siteBandplans; // old owner -> bandplan sections not yet moved
  for (int b = 0; b <= bandplans.count; ++b)
    if (bandplanSet(b) == 2)
      siteBandplans[integerAt(doc, bandplans.name(b), "Index", -1)].append(b);
  for (int n = 0; n <= sites.count; ++n) {
    if (n % 10 == 0)
      status(QStringLiteral("Loading site %1 of %2").arg(n).arg(sites.count));
    const qint32 fresh = s.nextIndex();
    const qint32 old = integerAt(doc, sites.name(n), "Index", -1);
    TVTSite rec = readSection(doc, sites.name(n), n, vtrfields::site());
    rec.Index = fresh;
    rec.SystemIndex = moved(systemMoves, rec.SystemIndex);
    s.sites.append(std::move(rec));

    QList<int>& waiting = siteBandplans[old];
    const int moves = waiting.isEmpty() ? -1 : waiting.takeFirst();
    if (moves >= 0)
      siteBandplanMoves.insert(moves, fresh);
    if (log.isEnabled()) {
      for (int b = 0; b <= bandplans.count; ++b) {
        const int set = bandplanSet(b);
        if (set != 2) {
          log.log(QStringLiteral("readVtr(): No bandplan reloc required, %1").arg(set));
          continue;
        }
        log.log(QStringLiteral("readVtr(ADV): Relocating bandplan %1").arg(b));
        if (b == moves)
          log.log(QStringLiteral("readVtr(): Bandplan reloc required, %1").arg(set));
      }
    }
    if (!siteMoves.contains(old))
      siteMoves.insert(old, fresh);
  }

  // Step 12: trunk frequencies.
  for (int n = 0; n <= tfreqs.count; ++n) {
    if (n % 10 == 0)
      status(QStringLiteral("Loading trunk frequency %1 of %2").arg(n).arg(tfreqs.count), true);
    TVTTrunkFrequency rec = readSection(doc, tfreqs.name(n), n, vtrfields::trunkFrequency());
    rec.Index = s.nextIndex();
    rec.SystemIndex = moved(systemMoves, rec.SystemIndex);
    // Command set 1 keeps trunk frequencies in a group, command set 2 in a site.
    rec.GroupIndex = skipTrunkFrequencyMoves ? moved(siteMoves, rec.GroupIndex)
                                             : moved(groupMoves, siteMoves, rec.GroupIndex);
    log.log(QStringLiteral("loaded tfreq s: %1, %2").arg(rec.SystemIndex).arg(rec.GroupIndex));
    s.trunkFrequencies.append(std::move(rec));
  }

  // Step 13: talkgroups.
  for (int n = 0; n <= tgids.count; ++n) {
    if (n % 10 == 0)
      status(QStringLiteral("Loading TGID %1 of %2").arg(n).arg(tgids.count));
    TVTTalkgroupID rec = readSection(doc, tgids.name(n), n, vtrfields::talkgroup());
    rec.Index = s.nextIndex();
    rec.SystemIndex = moved(systemMoves, rec.SystemIndex);
    rec.GroupIndex = moved(groupMoves, rec.GroupIndex);
    s.talkgroups.append(std::move(rec));
  }

  // Step 14: bandplans follow their system (command set 1) or site (command set 2).
  for (int n = 0; n <= bandplans.count; ++n) {
    if (n % 10 == 0)
      status(QStringLiteral("Loading bandplan %1 of %2").arg(n).arg(bandplans.count), true);
    const int ownerSet = bandplanSet(n);
    TVTBandplan rec = readSection(doc, bandplans.name(n), n, vtrfields::bandplan());
    if (ownerSet == 1)
      rec.Index = moved(systemMoves, rec.Index);
    else if (ownerSet == 2)
      rec.Index = siteBandplanMoves.value(n, -1);
    if (rec.CommandSet == 255)
      rec.CommandSet = currentSet;
    s.bandplans.append(std::move(rec));
  }

  // Step 15.
  core.setStatusText(VantorCore::MessagePanel, oldStatus);
  s.purgePrg();
  Q_EMIT s.treeRebuildRequested(ProgrammingStore::TreeRebuild::Plain);
  core.progressSet(0);
  IndexIntegrity(s, &log).checkGroupIntegrity();
  finish();
  return true;
}

// ---------------------------------------------------------------------------------------
// Menu commands

bool NativeFile::confirmOverwrite(const QString& path) {
  if (!QFileInfo::exists(path))
    return true;
  // The old file stays until the new one is complete, so nothing is deleted up front.
  return core_.prompter().confirm(kOverwrite);
}

bool NativeFile::openProgramming() {
  Prompter& p = core_.prompter();
  if (!core_.store().systems.isEmpty()) {
    const auto answer = p.ask(
        Prompter::Kind::Confirmation,
        QStringLiteral("Do you want to clear existing programming first? Answering 'no' will "
                       "merge existing programming and the file you select. If you want to save "
                       "existing programming, click 'Cancel' and save it first."),
        Prompter::Buttons(Prompter::Button::Yes) | Prompter::Button::No | Prompter::Button::Cancel);
    if (answer == Prompter::Button::Cancel)
      return false;
    if (answer == Prompter::Button::Yes)
      core_.store().Free();
  }
  const auto path = p.chooseFile(Prompter::FileDialog::Open, QStringLiteral("Open programming"),
                                 fileFilters().join(QStringLiteral(";;")), reloadName_);
  if (!path)
    return false;
  return readVtr(*path);
}

bool NativeFile::saveProgramming() {
  QString filter = fileFilters().value(fileType_ - 1);
  const auto path =
      core_.prompter().chooseFile(Prompter::FileDialog::Save, QStringLiteral("Save programming"),
                                  fileFilters().join(QStringLiteral(";;")), reloadName_, &filter);
  if (!path)
    return false;
  setFileType(int(fileFilters().indexOf(filter)) + 1);
  if (!confirmOverwrite(*path))
    return false;
  return writeVtr(*path, core_.model().commandSet);
}

bool NativeFile::saveSystemProgramming(int systemPosition) {
  const TVTSystem* sys = core_.store().systems.value(systemPosition);
  if (!sys)
    return false;
  core_.log(QStringLiteral("reqSaveSys: %1").arg(systemPosition));
  QString proposed = sys->Name + QStringLiteral(".vtr");
  proposed.remove(QLatin1Char('/'));
  const auto path = core_.prompter().chooseFile(
      Prompter::FileDialog::Save, QStringLiteral("Save system"), fileFilters().first(), proposed);
  if (!path || !confirmOverwrite(*path))
    return false;
  return writeSystemVtr(*path, systemPosition);
}
