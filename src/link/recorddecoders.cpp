/*
 * Turns the comma-split fields of the scanner's record replies into record structs, and judges
 * whether a reply arrived whole. Each decoder picks its row from a layout table by RecordLayout,
 * reads through Fields so that out-of-range positions read as empty, and reaches neighbouring
 * fields by offset from a few anchor positions. isWholeRecord checks a reply against the shape
 * table and against the same rows of these tables.
 */
#include "recorddecoders.h"

#include "base/debuglog.h"
#include "model/codes.h"
#include "model/scannermodel.h"

#include <QLocale>

namespace {

// A field position, or kNone where the layout has no such field.
constexpr int kNone = -1;

// Field access that never runs past the end: missing fields read as empty.
struct Fields {
  // Holds a reference, so a Fields must not outlive the list it reads.
  const QStringList& f;
  DebugLog* log;
  QString text(int i) const { return i >= 0 && i < f.size() ? f.at(i) : QString(); }
  // Integers as the scanner writes them; fallback when the text is not one.
  qint32 num(int i, qint32 fallback = 0) const {
    bool ok = false;
    // The C locale keeps the user's locale settings out of how replies are read, and surrounding
    // spaces are trimmed first.
    const qint32 v = QLocale::c().toInt(text(i).trimmed(), &ok);
    return ok ? v : fallback;
  }
  // Reply words ("ON", ".", ...) and numbers; -1 for junk.
  qint32 flag(int i) const { return strToInt(text(i), log); }
  double dec(int i) const {
    bool ok = false;
    const double v = QLocale::c().toDouble(text(i).trimmed(), &ok);
    // Non-finite results and unparsable text both become 0.0.
    return ok && qIsFinite(v) ? v : 0.0;
  }
};

// The layout tables keep their rows in enum order: Base 0, Handheld 1, Small 2.
int at(RecordLayout layout) {
  return int(layout);
}

// The system reply.
struct SystemLayout {
  // rev is followed by the forward index, group head, group tail and sequence number, and latitude
  // by longitude, range, GPS and state.
  int delay, skip, modulation, attenuation, apco, threshold, rev, record, latitude;
};
//                                     dly skip mod      att apco     thr      rev rec      lat
constexpr SystemLayout kSystem[] = {{5, 6, 7, 8, 9, 10, 11, 17, 18},
                                    {5, 6, 7, 8, 9, 10, 11, kNone, kNone},
                                    {6, 7, kNone, 5, kNone, kNone, 9, kNone, kNone}};

// The channel reply (the hand-helds' replies are read with two "0" fields added at the end).
struct ChannelLayout {
  int modulation, alertLevel, record;
};
// Base and hand-held can share a row because decodeChannel pads the hand-held reply: a 14-field
// reply grows to 16, so record and audio type at 14 and 15 read the added "0"s.
constexpr ChannelLayout kChannel[] = {{2, 9, 14}, {2, 9, 14}, {3, kNone, kNone}};

// The talkgroup reply.
struct TalkgroupLayout {
  int alert, alertLevel, rev, record;
};
// The small layout has no alert level or record field, and its chain indexes start at 4 instead of
// 6.
constexpr TalkgroupLayout kTalkgroup[] = {{4, 5, 6, 10}, {4, 5, 6, kNone}, {3, kNone, 4, kNone}};

// The trunk frequency reply; the small hand-helds' junk indexes read as -1.
struct TrunkFrequencyLayout {
  int lockout, rev, record, indexFallback;
};
// indexFallback is the value an unreadable index reads as; chainField also checks the chain only
// where it is 0.
constexpr TrunkFrequencyLayout kTrunkFrequency[] = {
    {2, 3, 7, 0}, {2, 3, kNone, 0}, {kNone, 2, kNone, -1}};

// The trunk reply by trunk layout.
struct TrunkRecordLayout {
  int controlChannel, alert, fleetMap, groupHead, bandplan;
};
// Rows are chosen by the TrunkLayout value, not by RecordLayout.
constexpr TrunkRecordLayout kTrunk[] = {
    {kNone, 6, 8, 20, kNone}, {5, 6, 8, 20, 10}, {5, kNone, 6, 17, 8}};

} // namespace

RecordLayout recordLayout(const ScannerModel& model) {
  // The small-hand-held test comes first, so a small model gets the Small layout whatever its
  // command set; otherwise only AdvancedBase gets Base.
  if (model.isSmallHandheld())
    return RecordLayout::Small;
  return model.commandSet == AdvancedBase ? RecordLayout::Base : RecordLayout::Handheld;
}

bool isRefusal(const QStringList& fields) {
  // Only the first field is compared; an empty list is not a refusal.
  return !fields.isEmpty() && fields.first() == QLatin1String("ERR");
}

namespace {

// The fields of each record reply by layout (base, hand-held, small), and where its name is.
struct RecordShape {
  const char* code;
  int fields[3];
  int name;
};
// Rows give the expected field counts in RecordLayout order, so SIN wants 23 fields on a base
// model but 14 on a small one. name is the one field exempt from the ASCII check; kNone exempts no
// field.
constexpr RecordShape kShapes[] = {
    {"SIN", {23, 16, 14}, 1},     {"GIN", {10, 10, 10}, 1},  {"CIN", {16, 14, 14}, 0},
    {"TIN", {11, 10, 8}, 0},      {"TFQ", {8, 7, 6}, kNone}, {"SIF", {22, 22, 22}, 1},
    {"TRN", {24, 24, 24}, kNone}, {"MBP", {9, 9, 9}, kNone},
};

// Where a walk along the record's chain reads the previous and next index.
int chainField(const QString& code, RecordLayout layout, TrunkLayout trunkLayout) {
  // Gives the position of the previous index; isWholeRecord also checks the position after it.
  // With kNone nothing is checked, as for the small hand-helds' TFQ replies.
  if (code == QLatin1String("SIN"))
    return kSystem[at(layout)].rev;
  if (code == QLatin1String("GIN"))
    return 4;
  if (code == QLatin1String("CIN") || code == QLatin1String("SIF"))
    return 10;
  if (code == QLatin1String("TIN"))
    return kTalkgroup[at(layout)].rev;
  if (code == QLatin1String("TFQ") && kTrunkFrequency[at(layout)].indexFallback == 0)
    return kTrunkFrequency[at(layout)].rev;
  if (code == QLatin1String("TRN"))
    return kTrunk[int(trunkLayout)].groupHead;
  return kNone;
}

bool isNumberAt(const QStringList& fields, int i) {
  bool ok = false;
  if (i >= 0 && i < fields.size())
    QLocale::c().toInt(fields.at(i).trimmed(), &ok);
  return ok;
}

bool isPlainAscii(const QString& text) {
  // Printable ASCII only, 0x20 to 0x7E; an empty field passes.
  for (const QChar c : text)
    if (c.unicode() < 0x20 || c.unicode() > 0x7E)
      return false;
  return true;
}

} // namespace

bool isWholeRecord(const QString& code, const QStringList& fields, RecordLayout layout,
                   TrunkLayout trunkLayout) {
  const RecordShape* shape = nullptr;
  for (const RecordShape& s : kShapes)
    if (code == QLatin1String(s.code))
      shape = &s;
  // A code with no shape is no record reply and passes.
  if (!shape)
    return true;
  int expected = shape->fields[at(layout)];
  // A short-layout trunk reply needs 21 fields instead of the table's 24.
  if (code == QLatin1String("TRN") && trunkLayout == TrunkLayout::Short)
    expected = 21;
  if (fields.size() < expected)
    return false;
  const int chain = chainField(code, layout, trunkLayout);
  // Example: a base SIN reply needs numbers at 11 and 12, so text run into either of them fails
  // the reply.
  if (chain != kNone && !(isNumberAt(fields, chain) && isNumberAt(fields, chain + 1)))
    return false;
  // Extra fields beyond the expected count are checked too.
  for (int i = 0; i < fields.size(); ++i)
    if (i != shape->name && !isPlainAscii(fields.at(i)))
      return false;
  return true;
}

TVTSystem decodeSystem(const QStringList& fields, RecordLayout layout, DebugLog* log) {
  const Fields f{fields, log};
  const SystemLayout& l = kSystem[at(layout)];
  TVTSystem s;
  s.Type = f.text(0);
  if (s.Type == QLatin1String("RACE")) {
    s.Type = QStringLiteral("CNV");
    if (log)
      log->log(QStringLiteral("serialGotSystem(): New race system found, storing as CNV"));
  }
  s.Name = f.text(1);
  s.QuickKey = f.flag(2);
  s.Hold = f.flag(3);
  s.Lockout = f.flag(4);
  s.Delay = f.flag(l.delay);
  s.Skip = f.flag(l.skip);
  // The small layout has no modulation, APCO or threshold field, so these read as AUTO, AUTO and
  // 0, and its record and location fields are left unset.
  s.Modulation = l.modulation == kNone ? QStringLiteral("AUTO") : f.text(l.modulation);
  // The small hand-helds carry attenuation between lockout and delay, where the system
  // write puts it; reading it keeps a download and upload from losing it.
  s.Attenuation = f.flag(l.attenuation);
  s.APCO = l.apco == kNone ? QStringLiteral("AUTO") : f.text(l.apco);
  s.Threshold = l.threshold == kNone ? 0 : f.flag(l.threshold);
  // Base example: rev at 11 puts forward at 12 and sequence at 15; small: rev at 9 puts them at 10
  // and 13.
  s.RevIndex = f.flag(l.rev);
  s.FwdIndex = f.flag(l.rev + 1);
  s.GroupHead = f.flag(l.rev + 2);
  s.GroupTail = f.flag(l.rev + 3);
  s.SeqNo = f.flag(l.rev + 4);
  if (l.record != kNone) {
    s.Record = f.flag(l.record);
    s.Latitude = f.text(l.latitude);
    s.Longitude = f.text(l.latitude + 1);
    s.Range = f.text(l.latitude + 2);
    s.GPS = f.flag(l.latitude + 3);
    s.State = f.text(l.latitude + 4);
  }
  s.readFromScanner = true;
  return s;
}

TVTGroup decodeGroup(const QStringList& fields, DebugLog* log) {
  const Fields f{fields, log};
  TVTGroup g;
  g.Type = f.text(0);
  // One layout for every model; a race group or an empty type is stored as type C, with a log
  // entry.
  if (g.Type == QLatin1String("R")) {
    g.Type = QStringLiteral("C");
    if (log)
      log->log(QStringLiteral("serialGotGroup(): New race group found, storing as C"));
  } else if (g.Type.isEmpty()) {
    g.Type = QStringLiteral("C");
    if (log)
      log->log(
          QStringLiteral("serialGotGroup(): New group found with no specific type, storing as C"));
  }
  g.Name = f.text(1);
  g.QuickKey = f.flag(2);
  g.Lockout = f.flag(3);
  g.RevIndex = f.flag(4);
  g.FwdIndex = f.flag(5);
  g.SystemIndex = f.flag(6);
  g.ChannelHead = f.flag(7);
  g.ChannelTail = f.flag(8);
  g.SeqNo = f.flag(9);
  g.readFromScanner = true;
  return g;
}

TVTChannel decodeChannel(const QStringList& reply, RecordLayout layout, DebugLog* log) {
  QStringList fields = reply;
  if (layout == RecordLayout::Handheld)
    fields << QStringLiteral("0") << QStringLiteral("0");
  const Fields f{fields, log};
  const ChannelLayout& l = kChannel[at(layout)];
  TVTChannel c;
  c.Name = f.text(0);
  c.Frequency = f.text(1);
  // The next six fields are read by offset from modulation: base 2 puts alert tone at 8, small 3
  // puts it at 9.
  c.Modulation = f.text(l.modulation);
  c.CTCSSDCS = f.flag(l.modulation + 1);
  c.ToneLockout = f.flag(l.modulation + 2);
  c.Lockout = f.flag(l.modulation + 3);
  c.Priority = f.flag(l.modulation + 4);
  c.Attenuation = f.flag(l.modulation + 5);
  c.AlertTone = f.flag(l.modulation + 6);
  c.AlertToneLevel = l.alertLevel == kNone ? 0 : f.flag(l.alertLevel);
  c.RevIndex = f.flag(10);
  c.FwdIndex = f.flag(11);
  c.SystemIndex = f.flag(12);
  c.GroupIndex = f.flag(13);
  c.Record = l.record == kNone ? 0 : f.flag(l.record);
  c.AudioType = l.record == kNone ? 0 : f.flag(l.record + 1);
  c.readFromScanner = true;
  return c;
}

TVTTalkgroupID decodeTalkgroup(const QStringList& fields, RecordLayout layout) {
  // Reads through num, not flag, so a non-numeric field reads as 0 and nothing is logged.
  const Fields f{fields, nullptr};
  const TalkgroupLayout& l = kTalkgroup[at(layout)];
  TVTTalkgroupID t;
  t.Name = f.text(0);
  t.TGID = f.text(1);
  t.Lockout = f.num(2);
  t.AlertTone = f.num(l.alert);
  t.AlertToneLevel = l.alertLevel == kNone ? 0 : f.num(l.alertLevel);
  t.RevIndex = f.num(l.rev);
  t.FwdIndex = f.num(l.rev + 1);
  t.SystemIndex = f.num(l.rev + 2);
  t.GroupIndex = f.num(l.rev + 3);
  t.Record = l.record == kNone ? 0 : f.num(l.record);
  return t;
}

TVTTrunkFrequency decodeTrunkFrequency(const QStringList& fields, RecordLayout layout) {
  const Fields f{fields, nullptr};
  const TrunkFrequencyLayout& l = kTrunkFrequency[at(layout)];
  TVTTrunkFrequency t;
  t.Frequency = f.text(0);
  t.LCN = f.text(1);
  t.Lockout = l.lockout == kNone ? 0 : f.num(l.lockout);
  // The fallback applies only to the four indexes: an unreadable one reads as -1 on a small
  // hand-held and 0 otherwise.
  t.RevIndex = f.num(l.rev, l.indexFallback);
  t.FwdIndex = f.num(l.rev + 1, l.indexFallback);
  t.SystemIndex = f.num(l.rev + 2, l.indexFallback);
  t.GroupIndex = f.num(l.rev + 3, l.indexFallback);
  t.Record = l.record == kNone ? 0 : f.num(l.record);
  return t;
}

TVTSite decodeSite(const QStringList& fields, DebugLog* log) {
  const Fields f{fields, log};
  TVTSite s;
  s.Type = f.text(0);
  s.Name = f.text(1);
  s.QuickKey = f.flag(2);
  s.HoldTime = f.num(3);
  s.Lockout = f.num(4);
  s.Modulation = f.text(5);
  s.Attenuation = f.num(6);
  s.CCh = f.num(7);
  s.APCO = f.text(8);
  // A missing or unreadable threshold reads as 8; every model shares this layout.
  s.Threshold = f.num(9, 8);
  s.RevIndex = f.num(10);
  s.FwdIndex = f.num(11);
  s.SystemIndex = f.num(12);
  s.ChannelHead = f.num(13);
  s.ChannelTail = f.num(14);
  s.SeqNo = f.num(15);
  s.StartKey = f.text(16);
  s.Latitude = f.text(17);
  s.Longitude = f.text(18);
  s.GPSRange = f.text(19);
  s.GPS = f.num(20);
  s.State = f.text(21);
  return s;
}

namespace {

TVTBandplan bandplanFrom(const Fields& f, int first, int commandSet) {
  TVTBandplan p;
  p.CommandSet = commandSet;
  p.Base1 = f.dec(first);
  p.Step1 = f.dec(first + 1);
  p.Offset1 = f.dec(first + 2);
  p.Base2 = f.dec(first + 3);
  p.Step2 = f.dec(first + 4);
  p.Offset2 = f.dec(first + 5);
  p.Base3 = f.dec(first + 6);
  p.Step3 = f.dec(first + 7);
  p.Offset3 = f.dec(first + 8);
  return p;
}

} // namespace

TVTBandplan decodeBandplan(const QStringList& fields, int commandSet) {
  return bandplanFrom(Fields{fields, nullptr}, 0, commandSet);
}

// Example for the second row: fleet map at 8 puts the custom map at 9, and group head at 20 puts
// the lockout group tail at 23.
DecodedTrunk decodeTrunk(const QStringList& fields, TrunkLayout layout, int commandSet) {
  const Fields f{fields, nullptr};
  const TrunkRecordLayout& l = kTrunk[int(layout)];
  DecodedTrunk d;
  TVTTrunk& t = d.trunk;
  t.IDSearchScan = f.num(0);
  t.MotorolaStatus = f.num(1);
  t.MotorolaEnd = f.num(2);
  t.EDACS = f.num(3);
  t.ICall = f.num(4);
  // A field the layout lacks reads as 0, and the alert level exists only where the alert does.
  t.CCh = l.controlChannel == kNone ? 0 : f.num(l.controlChannel);
  t.AlertTone = l.alert == kNone ? 0 : f.num(l.alert);
  t.AlertToneLevel = l.alert == kNone ? 0 : f.num(l.alert + 1);
  t.FleetMap = f.num(l.fleetMap);
  t.CustomFleetMap = f.text(l.fleetMap + 1);
  t.GroupHead = f.num(l.groupHead);
  t.GroupTail = f.num(l.groupHead + 1);
  t.LOGroupHead = f.num(l.groupHead + 2);
  t.LOGroupTail = f.num(l.groupHead + 3);
  // The bandplan is filled only where the layout has a position for it; otherwise it stays empty.
  if (l.bandplan != kNone)
    d.bandplan = bandplanFrom(f, l.bandplan, commandSet);
  return d;
}

TVTLocation decodeLocation(const QStringList& fields, DebugLog* log) {
  const Fields f{fields, log};
  TVTLocation l;
  l.Type = f.text(0);
  l.Name = f.text(1);
  l.Lockout = f.flag(2);
  l.Alert = f.flag(3);
  l.AlertVol = f.flag(4);
  l.RevIndex = f.flag(5);
  l.FwdIndex = f.flag(6);
  l.SeqNo = f.flag(7);
  l.Latitude = f.text(8);
  l.Longitude = f.text(9);
  l.Range = f.text(10);
  l.Speed = f.text(11);
  l.Heading = f.text(12);
  return l;
}
