/*
 * Reads a .usd file into a ProgrammingStore in one pass over its lines. A Reader keeps the system
 * being read (its index, whether it is trunked and its type as the file wrote it), the record that
 * owns its trunk frequencies, and the current group. readSystem resets all of these, and each
 * later line attaches to them. A line that does not fit where it stands is skipped, counted in the
 * ImportReport and logged with its 1-based line number. Each record added takes a fresh index from
 * the store. In command set 2 the file's system types are converted, and trunk frequencies go
 * under a site instead of a group.
 */
#include "usdfile.h"

#include "base/debuglog.h"
#include "foreignfields.h"
#include "model/codes.h"
#include "model/modelcapabilities.h"
#include "model/programmingstore.h"

#include <QLocale>
#include <QSet>

namespace usdfile {

namespace {

using namespace foreignfields;

// This is the name of the site or group made to hold a trunked system's LCN frequencies.
const QString kTrunkFrequencies = QStringLiteral("Trunk Frequencies");
// A file of junk would otherwise log a line for each of its lines.
constexpr qsizetype kKindsLogged = 20;

// "ON" 1, "OFF" 0, numbers as numbers; fallback for a missing field or any other text.
qint32 valueAt(const QStringList& f, int position, qint32 fallback) {
  const QString t = f.value(position).trimmed();
  if (t == QLatin1String("ON"))
    return 1;
  if (t == QLatin1String("OFF"))
    return 0;
  return integerOr(t, fallback);
}

// Any lock state but "UNLOCKED" locks the record out; a line without one leaves it in.
qint32 lockedAt(const QStringList& f, int position) {
  const QString t = f.value(position).trimmed();
  // A missing field and an empty one both come back as an empty string from value(), so both leave
  // the record unlocked.
  return t.isEmpty() || t == QLatin1String("UNLOCKED") ? 0 : 1;
}

class Reader {
public:
  Reader(ProgrammingStore& store, const ModelCapabilities& model, DebugLog& log)
      : s_(store), model_(model), log_(log), cs_(model.commandSet) {}

  ImportReport read(const QByteArray& bytes);

private:
  void log(const QString& text) { log_.log(text); }
  void skip(int line, const QString& why) {
    report_.skip(line + 1, why);
    log(QStringLiteral("importUSD(): skipped line %1: %2").arg(line + 1).arg(why));
  }
  // The system the line belongs to when it is of the kind the record needs; skips it else.
  bool inSystem(int line, const QString& kind, bool trunked);
  bool inGroup(int line, const QString& kind);
  qint32 quickKeyAt(const QStringList& f, int position, int highest);

  void readSystem(int line, const QStringList& f);
  void readTrunk(int line, const QStringList& f);
  void readTrunkFrequency(int line, const QStringList& f);
  void readGroup(int line, const QStringList& f, bool trunked);
  void readChannel(int line, const QStringList& f);
  void readTalkgroup(int line, const QStringList& f);

  ProgrammingStore& s_;
  const ModelCapabilities& model_;
  DebugLog& log_;
  const int cs_;
  ImportReport report_;

  // The system and group of the lines being read; -1 before the first.
  qint32 system_ = -1;
  bool trunked_ = false;
  QString typeAsRead_;
  qint32 trunkFrequencyOwner_ = -1; // its "Trunk Frequencies" group or site
  qint32 group_ = -1;
  QSet<QString> unknownKinds_;
};

bool Reader::inSystem(int line, const QString& kind, bool trunked) {
  // system_ is also -1 after a SystemCT line that was skipped. Every record of a system with an
  // unknown type is then skipped with it.
  if (system_ < 0) {
    skip(line, QStringLiteral("%1 line without a system before it").arg(kind));
    return false;
  }
  if (trunked_ != trunked) {
    skip(line,
         QStringLiteral("%1 line in a %2 system")
             .arg(kind, trunked_ ? QStringLiteral("trunked") : QStringLiteral("conventional")));
    return false;
  }
  return true;
}

bool Reader::inGroup(int line, const QString& kind) {
  // group_ is -1 before the first group, after a new system, and after a group line that was
  // refused.
  if (group_ < 0) {
    skip(line, QStringLiteral("%1 line without a group before it").arg(kind));
    return false;
  }
  return true;
}

qint32 Reader::quickKeyAt(const QStringList& f, int position, int highest) {
  // A value outside 0..highest means no quick key. With highest 9, "12" gives -1, and a missing
  // field takes the fallback of -1.
  const qint32 key = valueAt(f, position, -1);
  return key < 0 || key > highest ? -1 : key;
}

void Reader::readSystem(int line, const QStringList& f) {
  // The context is reset before the type is checked, so a refused system cannot leave its lines
  // attached to the system before it.
  system_ = -1;
  group_ = -1;
  trunkFrequencyOwner_ = -1;
  // The unconverted type is kept because readTrunk tests it as a site type.
  typeAsRead_ = f.value(1).trimmed().toUpper();
  log(QStringLiteral("importUSD(): New system: %1").arg(typeAsRead_));
  QString type = typeAsRead_;
  if (cs_ == 2) {
    log(QStringLiteral("importUSD(): convert from: %1").arg(type));
    type = convertedType(type, cs_);
    log(QStringLiteral("importUSD(): convert to: %1").arg(type));
  }
  // The check is made on the converted type. For example, "M82S" in command set 2 must appear in
  // the codes as "MOT2".
  if (!systemTypeCodes(cs_).contains(type)) {
    skip(line, QStringLiteral("system type \"%1\" is not one the scanner knows").arg(typeAsRead_));
    return;
  }
  TVTSystem sys;
  sys.Index = s_.nextIndex();
  sys.Type = type;
  sys.Name = name(f.value(2));
  sys.QuickKey = quickKeyAt(f, 3, model_.systemQuickKeys());
  sys.Hold = valueAt(f, 4, 2);
  sys.Attenuation = valueAt(f, 6, 0);
  sys.Delay = valueAt(f, 7, 5);
  sys.Skip = valueAt(f, 8, 0);
  // A line without field 14, or with it empty, says nothing of recording.
  if (const QString record = f.value(14).trimmed(); !record.isEmpty()) {
    // OFF gives 0, Marked gives 1, and any other non-empty text gives 2.
    sys.Record = record == QLatin1String("OFF") ? 0 : record == QLatin1String("Marked") ? 1 : 2;
  }
  system_ = sys.Index;
  // Every type except CNV is treated as trunked.
  trunked_ = type != QLatin1String("CNV");
  s_.systems.append(std::move(sys));
  // An empty trunk record with the system's index is made at once, and the system's SystemT line
  // fills it in later.
  if (trunked_)
    s_.trunks.append({.Index = system_});
  ++report_.imported;
}

void Reader::readTrunk(int line, const QStringList& f) {
  if (!inSystem(line, QStringLiteral("SystemT"), true))
    return;
  // The owner is set only by a SystemT line, so a second SystemT in the same system is refused.
  if (trunkFrequencyOwner_ >= 0) {
    skip(line, QStringLiteral("the system has its trunk settings already"));
    return;
  }
  // The trunk record the system was given is filled, never doubled.
  s_.trunks.modify(s_.findTrunk(system_), [&](TVTTrunk& trunk) {
    // SEARCH gives 0, and anything else, empty included, gives 1.
    trunk.IDSearchScan = f.value(1).trimmed() == QLatin1String("SEARCH") ? 0 : 1;
    trunk.MotorolaStatus = valueAt(f, 2, 0);
    trunk.MotorolaEnd = valueAt(f, 3, 0);
    trunk.ICall = valueAt(f, 5, 0);
  });
  trunkFrequencyOwner_ = s_.nextIndex();
  if (cs_ == 2) {
    const int pos = s_.findSystem(system_);
    // The site takes the file's own type when it is a site type of the converted system, and is
    // left untyped otherwise.
    const QString siteType =
        siteTypeCodes(s_.systems[pos].Type).contains(typeAsRead_) ? typeAsRead_ : QString();
    s_.sites.append({.Index = trunkFrequencyOwner_,
                     .Type = siteType,
                     .Name = kTrunkFrequencies,
                     .QuickKey = -1,
                     .SystemIndex = system_});
  } else {
    // Outside command set 2 the LCNs live in a conventional-type group under the trunked system.
    s_.groups.append({.Index = trunkFrequencyOwner_,
                      .SystemIndex = system_,
                      .Type = QStringLiteral("C"),
                      .Name = kTrunkFrequencies,
                      .QuickKey = -1});
  }
  ++report_.imported;
}

void Reader::readTrunkFrequency(int line, const QStringList& f) {
  if (!inSystem(line, QStringLiteral("LCN"), true))
    return;
  if (trunkFrequencyOwner_ < 0) {
    skip(line, QStringLiteral("LCN line before the system's SystemT line"));
    return;
  }
  const auto freq = frequency(f.value(2), model_);
  if (!freq) {
    skip(line, frequencyProblem(f.value(2), model_));
    return;
  }
  // GroupIndex points at the owner, whether that is a site or a group.
  s_.trunkFrequencies.append({.Index = s_.nextIndex(),
                              .Frequency = *freq,
                              .LCN = f.value(1).trimmed(),
                              .Lockout = lockedAt(f, 3),
                              .SystemIndex = system_,
                              .GroupIndex = trunkFrequencyOwner_});
  ++report_.imported;
}

void Reader::readGroup(int line, const QStringList& f, bool trunked) {
  // The group is cleared first, so the Channel and TGID lines after a refused group line are
  // skipped and not filed under the previous group.
  group_ = -1;
  if (!inSystem(line, trunked ? QStringLiteral("TGroup") : QStringLiteral("CGroup"), trunked))
    return;
  group_ = s_.nextIndex();
  s_.groups.append({.Index = group_,
                    .SystemIndex = system_,
                    .Type = trunked ? QStringLiteral("T") : QStringLiteral("C"),
                    .Name = name(f.value(1)),
                    .QuickKey = quickKeyAt(f, 2, model_.groupQuickKeys()),
                    .Lockout = lockedAt(f, 3)});
  ++report_.imported;
}

void Reader::readChannel(int line, const QStringList& f) {
  // inSystem is checked first, so a line in the wrong system is reported once, for that reason
  // only.
  if (!inSystem(line, QStringLiteral("Channel"), false) ||
      !inGroup(line, QStringLiteral("Channel")))
    return;
  const auto freq = frequency(f.value(2), model_);
  if (!freq) {
    skip(line, frequencyProblem(f.value(2), model_));
    return;
  }
  const QString channelName = name(f.value(1));
  // AUTO stands when the field is empty or names a modulation the model does not know. The line is
  // still imported.
  QString mod = QStringLiteral("AUTO");
  if (const QString text = f.value(4).trimmed(); !text.isEmpty()) {
    if (const auto known = modulation(text, model_))
      mod = *known;
    else
      log(QStringLiteral("importUSD(): modulation %1 unknown, AUTO taken").arg(text));
  }
  const QString toneText = f.value(5).trimmed();
  if (toneText.startsWith(QLatin1Char('C')))
    log(QStringLiteral("chan %1 got tone %2 as CTCSS").arg(channelName, toneText));
  else if (toneText.startsWith(QLatin1Char('D')))
    log(QStringLiteral("chan %1 got tone %2 as DCS").arg(channelName, toneText));
  // An unknown tone is only logged. The channel is kept and gets kToneNone.
  const auto tone = toneOf(toneText);
  if (!tone)
    log(QStringLiteral("importUSD(): tone %1 unknown, no tone taken").arg(toneText));
  else if (toneText.startsWith(QLatin1Char('C')))
    log(QStringLiteral("---> make that %1").arg(toneName(*tone)));
  TVTChannel ch{.Index = s_.nextIndex(),
                .GroupIndex = group_,
                .SystemIndex = system_,
                .Name = channelName,
                .Frequency = *freq,
                .Modulation = mod,
                .Attenuation = valueAt(f, 9, 0),
                .CTCSSDCS = tone.value_or(kToneNone),
                .ToneLockout = valueAt(f, 6, 0),
                .Lockout = lockedAt(f, 7),
                .Priority = valueAt(f, 8, 0),
                .AlertTone = valueAt(f, 10, 0),
                .AlertToneLevel = valueAt(f, 11, 0)};
  // Record is read only when the line has a 13th field, and keeps TVTChannel's default otherwise.
  if (f.size() > 12)
    ch.Record = valueAt(f, 12, 0);
  s_.channels.append(std::move(ch));
  ++report_.imported;
}

void Reader::readTalkgroup(int line, const QStringList& f) {
  if (!inSystem(line, QStringLiteral("TGID"), true) || !inGroup(line, QStringLiteral("TGID")))
    return;
  const auto id = talkgroupId(f.value(2));
  if (!id) {
    skip(line, QStringLiteral("\"%1\" is no talkgroup ID").arg(f.value(2)));
    return;
  }
  s_.talkgroups.append({.Index = s_.nextIndex(),
                        .Name = name(f.value(1)),
                        .TGID = *id,
                        .Lockout = lockedAt(f, 3),
                        .SystemIndex = system_,
                        .GroupIndex = group_});
  ++report_.imported;
}

ImportReport Reader::read(const QByteArray& bytes) {
  const QStringList lines = fileLines(bytes);
  for (int i = 0; i < lines.size(); ++i) {
    // Blank lines are passed over without a report entry.
    if (lines[i].trimmed().isEmpty())
      continue;
    const QStringList f = splitRecord(lines[i]);
    // Kinds are compared exactly and case-sensitively, after trimming.
    const QString kind = f.value(0).trimmed();
    if (kind == QLatin1String("SystemCT"))
      readSystem(i, f);
    else if (kind == QLatin1String("SystemT"))
      readTrunk(i, f);
    else if (kind == QLatin1String("LCN"))
      readTrunkFrequency(i, f);
    else if (kind == QLatin1String("CGroup"))
      readGroup(i, f, false);
    else if (kind == QLatin1String("TGroup"))
      readGroup(i, f, true);
    else if (kind == QLatin1String("Channel"))
      readChannel(i, f);
    else if (kind == QLatin1String("TGID"))
      readTalkgroup(i, f);
    else if (unknownKinds_.size() < kKindsLogged && !unknownKinds_.contains(kind)) {
      // Records of things the program does not keep (settings of the other tool and the like).
      unknownKinds_.insert(kind);
      // At most 20 distinct unknown kinds are logged, each once, and each cut to 40 characters.
      log(QStringLiteral("importUSD(): %1 records are not read").arg(kind.left(40)));
    }
  }
  return report_;
}

} // namespace

// Only command set 2 renames codes. Unlisted codes and every other command set pass through
// unchanged.
QString convertedType(const QString& code, int commandSet) {
  if (commandSet != 2)
    return code;
  if (isOneOf(code, {"M82S", "M82P", "M92", "MV2", "MU2", "MP25"}))
    return QStringLiteral("MOT2");
  if (isOneOf(code, {"M81S", "M81P"}))
    return QStringLiteral("MOT1");
  if (isOneOf(code, {"EDN", "EDW"}))
    return QStringLiteral("EDC");
  return code;
}

std::optional<int> toneOf(const QString& text) {
  const QString t = text.trimmed();
  // No tone is a valid answer, kToneNone, and is told apart from an unreadable tone, which gives
  // nullopt.
  if (t.isEmpty() || t == QLatin1String("NONE"))
    return kToneNone;
  if (t == QLatin1String("SEARCH"))
    return kToneSearch;
  QString toneText;
  if (t.startsWith(QLatin1Char('C'))) {
    bool ok = false;
    // The digits are tenths of a hertz: "C670" gives 670, which is 67.0 and becomes "67.0 Hz". The
    // C locale keeps the decimal point whatever the user's locale is.
    const int tenths = t.mid(1).toInt(&ok);
    if (!ok)
      return std::nullopt;
    toneText = QLocale::c().toString(tenths / 10.0, 'f', 1) + QStringLiteral(" Hz");
  } else if (t.startsWith(QLatin1Char('D'))) {
    // "D023" becomes "DCS 023", and the digits are passed on unchanged.
    toneText = QStringLiteral("DCS ") + t.mid(1);
  } else {
    return std::nullopt;
  }
  const int code = toneCode(toneText);
  // toneCode gives kToneNone for text it does not know, so here that value means the tone is not
  // one the scanner has.
  if (code == kToneNone)
    return std::nullopt;
  return code;
}

ImportReport importUSD(ProgrammingStore& store, const QByteArray& bytes,
                       const ModelCapabilities& model, DebugLog& log) {
  // A Reader lasts for one call, so every import starts with no system or group.
  return Reader(store, model, log).read(bytes);
}

} // namespace usdfile
