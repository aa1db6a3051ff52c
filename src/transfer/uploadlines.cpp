/*
 * Turns store records into the scanner's write and create lines, picking fields by a WriteLayout
 * taken once from the connected model. Each builder starts a CommandLine with its command and the
 * record's index, then appends the record's fields in the layout's order. Most builders return
 * early for the small hand-held layout, which has the fewest fields. Shared helpers limit what a
 * field may hold: bit() for on/off values, quickKey() for quick keys, and fixed code and character
 * lists for modulation, APCO mode, positions and identifiers. forceAttenuation replaces the stored
 * attenuation with 1 wherever the layout writes one.
 */
#include "uploadlines.h"

#include "model/codes.h"
#include "model/scannermodel.h"

namespace {

const QString kDigits = QStringLiteral("0123456789");

// A stored on/off value: anything but 0 or 1 is a value the scanner cannot take.
CommandLine& bit(CommandLine& line, const QString& label, qint32 value) {
  // A stored value such as 2 goes to code() with only "0" and "1" allowed, so the line fails and
  // names the field instead of writing a flag.
  if (value != 0 && value != 1)
    return line.code(label, QString::number(value), {QStringLiteral("0"), QStringLiteral("1")});
  return line.flag(value == 1);
}

// A quick key: "." for none.
CommandLine& quickKey(CommandLine& line, const QString& label, qint32 key) {
  // Any negative key means none. "." is the only allowed code here, so that value always passes.
  if (key < 0)
    return line.code(label, QStringLiteral("."), {QStringLiteral(".")});
  return line.number(label, key);
}

// Modulations the model takes; an empty one leaves the scanner's value.
QStringList modulations(const WriteLayout& layout) {
  // The small layout gets its own code list. The empty string appended lets a record with no
  // modulation pass the check.
  return modulationCodes(layout.records == RecordLayout::Small) << QString();
}

QStringList apcoModes() {
  // The empty entry lets an unset APCO mode through as an empty field.
  return {QStringLiteral("AUTO"), QStringLiteral("MAN"), QStringLiteral("DEFAULT"), QString()};
}

// The store keeps frequencies in the scanner's form; one typed in the display form is
// converted rather than refused.
QString scannerFrequency(const QString& text) {
  return text.contains(QLatin1Char('.')) ? displayToScannerFreqUnchecked(text) : text;
}

// The characters a latitude or longitude may hold: digits, point, minus and the compass letters in
// either case.
const QString kPosition = QStringLiteral("0123456789.-NSEWnsew");

} // namespace

WriteLayout WriteLayout::of(const ScannerModel& model) {
  const ModelCapabilities caps = model.capabilities();
  WriteLayout w;
  w.records = recordLayout(model);
  w.trunk = caps.trunkLayout;
  w.commandSet = model.commandSet;
  // The audio column follows the model's p25Sites capability.
  w.channelAudio = caps.p25Sites;
  return w;
}

CommandLine systemLine(const TVTSystem& s, qint32 index, const WriteLayout& layout,
                       bool forceAttenuation) {
  CommandLine line(QStringLiteral("SIN"));
  line.number(QStringLiteral("index"), index).name(s.Name);
  quickKey(line, QStringLiteral("quick key"), s.QuickKey);
  line.number(QStringLiteral("hold"), s.Hold);
  bit(line, QStringLiteral("lockout"), s.Lockout);
  const qint32 attenuation = forceAttenuation ? 1 : s.Attenuation;
  // The small layout puts attenuation right after the lockout and ends with a reserved zero. This
  // order must match the tail that systemLockoutLine leaves empty.
  if (layout.records == RecordLayout::Small) {
    bit(line, QStringLiteral("attenuation"), attenuation);
    line.number(QStringLiteral("delay"), s.Delay, true);
    bit(line, QStringLiteral("data skip"), s.Skip);
    line.number(QStringLiteral("reserved"), 0);
    return line;
  }
  line.number(QStringLiteral("delay"), s.Delay, true);
  bit(line, QStringLiteral("data skip"), s.Skip);
  // The command set 2 layout ends after state and writes no modulation or attenuation, so
  // forceAttenuation does not reach its system line. Its start key is always ".".
  if (layout.advanced()) {
    // The system's own position and record flag are written, so an upload keeps them.
    line.code(QStringLiteral("APCO mode"), s.APCO, apcoModes())
        .number(QStringLiteral("threshold"), s.Threshold)
        .empty()
        .empty()
        .code(QStringLiteral("start key"), QStringLiteral("."), {QStringLiteral(".")});
    bit(line, QStringLiteral("record"), s.Record);
    line.token(QStringLiteral("latitude"), s.Latitude, kPosition, 12)
        .token(QStringLiteral("longitude"), s.Longitude, kPosition, 12)
        .token(QStringLiteral("range"), s.Range, kDigits + QLatin1Char('.'), 6);
    bit(line, QStringLiteral("GPS"), s.GPS);
    line.token(QStringLiteral("state"), s.State,
               kDigits + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), 3);
    return line;
  }
  line.code(QStringLiteral("modulation"), s.Modulation, modulations(layout));
  bit(line, QStringLiteral("attenuation"), attenuation);
  line.code(QStringLiteral("APCO mode"), s.APCO, apcoModes())
      .number(QStringLiteral("threshold"), s.Threshold);
  return line;
}

CommandLine groupLine(const TVTGroup& g, qint32 index) {
  CommandLine line(QStringLiteral("GIN"));
  line.number(QStringLiteral("index"), index).name(g.Name);
  quickKey(line, QStringLiteral("quick key"), g.QuickKey);
  bit(line, QStringLiteral("lockout"), g.Lockout);
  return line;
}

CommandLine systemLockoutLine(qint32 index, qint32 lockout, const WriteLayout& layout) {
  CommandLine line(QStringLiteral("SIN"));
  // The three empty fields stand for name, quick key and hold, so the lockout lands in the same
  // column systemLine writes it to.
  line.number(QStringLiteral("index"), index).empty().empty().empty();
  bit(line, QStringLiteral("lockout"), lockout);
  // The tail counts the fields systemLine writes after the lockout. The small layout has
  // attenuation, delay, data skip and reserved (4). Command set 2 has delay through state (13).
  // The rest have delay, data skip, modulation, attenuation, APCO mode and threshold (6).
  const int tail = layout.records == RecordLayout::Small ? 4 : layout.advanced() ? 13 : 6;
  for (int i = 0; i < tail; ++i)
    line.empty();
  return line;
}

CommandLine groupLockoutLine(qint32 index, qint32 lockout) {
  CommandLine line(QStringLiteral("GIN"));
  // Two empty fields for name and quick key put the lockout in the column groupLine uses.
  line.number(QStringLiteral("index"), index).empty().empty();
  bit(line, QStringLiteral("lockout"), lockout);
  return line;
}

CommandLine channelLine(const TVTChannel& c, qint32 index, const WriteLayout& layout,
                        bool forceAttenuation) {
  CommandLine line(QStringLiteral("CIN"));
  line.number(QStringLiteral("index"), index)
      .name(c.Name)
      .frequency(QStringLiteral("frequency"), scannerFrequency(c.Frequency), false);
  // Only the small layout has a reserved zero between frequency and modulation.
  if (layout.records == RecordLayout::Small)
    line.number(QStringLiteral("reserved"), 0);
  line.code(QStringLiteral("modulation"), c.Modulation, modulations(layout))
      .number(QStringLiteral("tone"), c.CTCSSDCS);
  bit(line, QStringLiteral("tone lockout"), c.ToneLockout);
  bit(line, QStringLiteral("lockout"), c.Lockout);
  bit(line, QStringLiteral("priority"), c.Priority);
  bit(line, QStringLiteral("attenuation"), forceAttenuation ? 1 : c.Attenuation);
  // The small layout has no alert level, so any alert tone above zero is written as an on flag.
  if (layout.records == RecordLayout::Small)
    return line.flag(c.AlertTone > 0);
  line.number(QStringLiteral("alert tone"), c.AlertTone)
      .number(QStringLiteral("alert level"), c.AlertToneLevel);
  // Command set 2 adds record and an audio column, which is written empty unless the layout has
  // channelAudio.
  if (layout.advanced()) {
    bit(line, QStringLiteral("record"), c.Record);
    if (layout.channelAudio)
      line.number(QStringLiteral("audio type"), c.AudioType);
    else
      line.empty();
  }
  return line;
}

CommandLine talkgroupLine(const TVTTalkgroupID& t, qint32 index, const WriteLayout& layout) {
  CommandLine line(QStringLiteral("TIN"));
  // A TGID may hold only digits, hex letters, '-' and ':'.
  line.number(QStringLiteral("index"), index)
      .name(t.Name)
      .token(QStringLiteral("TGID"), t.TGID, kDigits + QStringLiteral("ABCDEFabcdef-:"), 9, false);
  bit(line, QStringLiteral("lockout"), t.Lockout);
  if (layout.records == RecordLayout::Small)
    return line.flag(t.AlertTone > 0);
  // Outside the small layout, an empty field sits between lockout and alert tone. Command set 2
  // adds record and one more empty field.
  line.empty()
      .number(QStringLiteral("alert tone"), t.AlertTone)
      .number(QStringLiteral("alert level"), t.AlertToneLevel);
  if (layout.advanced()) {
    bit(line, QStringLiteral("record"), t.Record);
    line.empty();
  }
  return line;
}

CommandLine trunkFrequencyLine(const TVTTrunkFrequency& t, qint32 index,
                               const WriteLayout& layout) {
  CommandLine line(QStringLiteral("TFQ"));
  line.number(QStringLiteral("index"), index)
      .frequency(QStringLiteral("frequency"), scannerFrequency(t.Frequency), false)
      .token(QStringLiteral("LCN"), t.LCN, kDigits, 4);
  // The small layout stops at the LCN, so a trunk frequency's lockout is not written there.
  if (layout.records == RecordLayout::Small)
    return line;
  bit(line, QStringLiteral("lockout"), t.Lockout);
  if (layout.advanced())
    bit(line, QStringLiteral("record"), t.Record);
  return line;
}

CommandLine siteLine(const TVTSite& s, qint32 index, const WriteLayout& layout,
                     bool forceAttenuation) {
  CommandLine line(QStringLiteral("SIF"));
  line.number(QStringLiteral("index"), index).name(s.Name);
  quickKey(line, QStringLiteral("quick key"), s.QuickKey);
  line.number(QStringLiteral("hold"), s.HoldTime);
  bit(line, QStringLiteral("lockout"), s.Lockout);
  // A site line has the same fields in every layout; only the list of allowed modulations depends
  // on the layout.
  line.code(QStringLiteral("modulation"), s.Modulation, modulations(layout));
  bit(line, QStringLiteral("attenuation"), forceAttenuation ? 1 : s.Attenuation);
  bit(line, QStringLiteral("control channel only"), s.CCh);
  line.code(QStringLiteral("APCO mode"), s.APCO, apcoModes())
      .number(QStringLiteral("threshold"), s.Threshold)
      .token(QStringLiteral("start key"), s.StartKey, kDigits + QLatin1Char('.'), 1)
      .token(QStringLiteral("latitude"), s.Latitude, kPosition, 12)
      .token(QStringLiteral("longitude"), s.Longitude, kPosition, 12)
      .token(QStringLiteral("range"), s.GPSRange, kDigits + QLatin1Char('.'), 6);
  bit(line, QStringLiteral("GPS"), s.GPS);
  line.token(QStringLiteral("state"), s.State,
             kDigits + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), 3);
  return line;
}

CommandLine bandplanLine(const TVTBandplan& p, qint32 owner) {
  CommandLine line(QStringLiteral("MBP"));
  // The owner index comes first, then three triples of base, step and offset.
  line.number(QStringLiteral("owner"), owner)
      .decimal(QStringLiteral("base 1"), p.Base1)
      .decimal(QStringLiteral("step 1"), p.Step1)
      .decimal(QStringLiteral("offset 1"), p.Offset1)
      .decimal(QStringLiteral("base 2"), p.Base2)
      .decimal(QStringLiteral("step 2"), p.Step2)
      .decimal(QStringLiteral("offset 2"), p.Offset2)
      .decimal(QStringLiteral("base 3"), p.Base3)
      .decimal(QStringLiteral("step 3"), p.Step3)
      .decimal(QStringLiteral("offset 3"), p.Offset3);
  return line;
}

bool isMotorolaType2(const QString& systemType) {
  static const QStringList types{
      QStringLiteral("M82S"), QStringLiteral("M82P"), QStringLiteral("M92"), QStringLiteral("MV2"),
      QStringLiteral("MU2"),  QStringLiteral("MOT2"), QStringLiteral("MP25")};
  // The match is exact, so a lower-case type such as "m82s" does not count here, although
  // createSystemLine upper-cases its type.
  return types.contains(systemType);
}

CommandLine trunkLine(const TVTTrunk& t, qint32 systemIndex, const QString& systemType,
                      const TVTBandplan* plan, const WriteLayout& layout) {
  CommandLine line(QStringLiteral("TRN"));
  line.number(QStringLiteral("system index"), systemIndex);
  bit(line, QStringLiteral("ID search"), t.IDSearchScan);
  bit(line, QStringLiteral("Motorola status"), t.MotorolaStatus);
  // The EDACS flag is written too, so that an upload keeps what a download read.
  line.number(QStringLiteral("Motorola end code"), t.MotorolaEnd);
  bit(line, QStringLiteral("EDACS"), t.EDACS);
  bit(line, QStringLiteral("I-call"), t.ICall);
  // Command set 2 writes a reserved zero where the other layouts write control channel only.
  if (layout.advanced())
    line.number(QStringLiteral("reserved"), 0);
  else
    bit(line, QStringLiteral("control channel only"), t.CCh);
  // The 246 models' trunk record has no alert tone.
  if (layout.trunk != TrunkLayout::Short)
    line.number(QStringLiteral("alert tone"), t.AlertTone)
        .number(QStringLiteral("alert level"), t.AlertToneLevel);
  // An empty custom fleet map is written as eight zeros. Any other value may use only digits and A
  // to E in either case.
  line.number(QStringLiteral("fleet map"), isMotorolaType2(systemType) ? 16 : t.FleetMap)
      .token(QStringLiteral("custom fleet map"),
             t.CustomFleetMap.isEmpty() ? QStringLiteral("00000000") : t.CustomFleetMap,
             QStringLiteral("0123456789ABCDEabcde"), 8, false);
  // Only the non-advanced layouts carry the plan in this record. With command set 2, even a plan
  // that was passed in falls through to the ten empty fields.
  if (!layout.advanced() && plan) {
    line.decimal(QStringLiteral("base 1"), plan->Base1)
        .decimal(QStringLiteral("step 1"), plan->Step1)
        .decimal(QStringLiteral("offset 1"), plan->Offset1)
        .decimal(QStringLiteral("base 2"), plan->Base2)
        .decimal(QStringLiteral("step 2"), plan->Step2)
        .decimal(QStringLiteral("offset 2"), plan->Offset2)
        .decimal(QStringLiteral("base 3"), plan->Base3)
        .decimal(QStringLiteral("step 3"), plan->Step3)
        .decimal(QStringLiteral("offset 3"), plan->Offset3)
        .empty();
    return line;
  }
  // Without a bandplan its nine fields and the reserved one stay as the scanner has them.
  for (int i = 0; i < 10; ++i)
    line.empty();
  return line;
}

CommandLine createSystemLine(const QString& type, int commandSet) {
  CommandLine line(QStringLiteral("CSY"));
  // The type is upper-cased before the check, so "m82s" is sent as "M82S". The allowed codes
  // depend on the command set.
  line.code(QStringLiteral("system type"), type.toUpper(), systemTypeCodes(commandSet));
  return line;
}

CommandLine createSiteLine(qint32 systemIndex, const QString& siteType) {
  CommandLine line(QStringLiteral("AST"));
  line.number(QStringLiteral("system index"), systemIndex);
  // An empty type is written empty, like C and LTR. Any other type is not upper-cased, so it must
  // already be digits and capitals.
  if (siteType.isEmpty() || siteType == QLatin1String("C") || siteType == QLatin1String("LTR"))
    return line.empty();
  return line.token(QStringLiteral("site type"), siteType,
                    kDigits + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 5, false);
}

CommandLine createUnderLine(const QString& code, qint32 parentIndex) {
  // code names the create command, so this one builder serves every kind created under a parent
  // index.
  CommandLine line(code);
  line.number(QStringLiteral("parent index"), parentIndex);
  return line;
}
