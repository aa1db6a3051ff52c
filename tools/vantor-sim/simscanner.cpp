// The virtual scanner's command handling: parsing a line, programming mode and menu gating,
// creating, reading, writing and deleting memory records, the lockout lists and the feature
// commands. It runs longer than our other files because every handler works on the same
// memory, profile and programming state, and splitting them would only pass those around;
// the reception and display replies live in simscannerreplies.cpp.

#include "simscanner.h"

#include "model/codes.h"
#include "simlayouts.h"

#include <QRegularExpression>
#include <QSet>

namespace vsim {

namespace {

// Builds the set of codes the scanner recognises once, on first call, and keeps it for later
// calls; handle() answers ERR for any code outside it, and also for codes the profile lists in
// unknownCommands.
const QSet<QString>& knownCodes() {
  static const QSet<QString> codes = [] {
    QSet<QString> s;
    for (const char* c :
         {"MDL", "VER", "PRG", "EPG", "KEY", "VOL", "SQL", "BAV", "BSV", "KBP", "OMS",
          "PRI", "AGV", "BLT", "P25", "SCO", "CLC", "CSP", "SSP", "BBS", "SGP", "WXS",
          "WPR", "TON", "GLF", "LOF", "ULF", "QSH", "POF", "GLG", "STS", "GID", "MEM",
          "SCT", "SIH", "SIT", "SIN", "GIN", "CIN", "TIN", "TFQ", "SIF", "TRN", "MBP",
          "QGL", "QSL", "CSY", "AST", "AGC", "AGT", "ACC", "ACT", "DSY"})
      s.insert(QLatin1String(c));
    return s;
  }();
  return codes;
}

// These codes only work in programming mode: dispatch answers "<code>,NG" for them until PRG has
// been sent. That includes MEM, so the memory summary can't be read outside programming, and the
// global lockout commands GLF, LOF and ULF.
bool isMemoryCommand(const QString& code) {
  static const QSet<QString> codes = [] {
    QSet<QString> s;
    for (const char* c :
         {"MEM", "SCT", "SIH", "SIT", "SIN", "GIN", "CIN", "TIN", "TFQ", "SIF", "TRN", "MBP",
          "QGL", "QSL", "CSY", "AST", "AGC", "AGT", "ACC", "ACT", "DSY", "GLF", "LOF", "ULF"})
      s.insert(QLatin1String(c));
    return s;
  }();
  return codes.contains(code);
}

// toInt accepts a leading plus sign, so it is refused here: "+5" parses as 5 but fails. Leading
// zeros still pass, so "007" counts as 7 for int:0:9.
bool intIn(const QString& v, int lo, int hi) {
  bool ok = false;
  const int n = v.toInt(&ok);
  return ok && n >= lo && n <= hi && !v.startsWith(QLatin1Char('+'));
}

// A frequency must be exactly eight digits and lie between 250000 and 13000000. For example
// "00250000" passes and "13000001" fails, and "1234567" fails for being seven digits. "00000000"
// passes only when allowZero is set.
bool validFrequency(const QString& v, bool allowZero) {
  static const QRegularExpression eight(QStringLiteral("^[0-9]{8}$"));
  if (!eight.match(v).hasMatch())
    return false;
  const int n = v.toInt();
  return (allowZero && n == 0) || (n >= 250000 && n <= 13000000);
}

// Rules of feature fields: "" anything (reserved), "int:lo:hi", "flag", "text:n",
// "freq", "freq0" (frequency or all zeros), "enum:A|B", "bits:n", "qk", "key", "dly", "step".
bool validRule(const QString& rule, const QString& v) {
  // An empty rule marks a reserved field. It accepts any value, but feature() never stores into
  // such a field.
  if (rule.isEmpty())
    return true;
  // Splits a rule such as "int:0:255" into its kind and its bounds. Each kind indexes the parts it
  // needs without checking them, so a rule string must carry them.
  const QStringList r = rule.split(QLatin1Char(':'));
  const QString& kind = r[0];
  if (kind == QLatin1String("int"))
    return intIn(v, r[1].toInt(), r[2].toInt());
  if (kind == QLatin1String("flag"))
    return v == QLatin1String("0") || v == QLatin1String("1");
  // Text is at most n characters, each with a code from 32 to 255. So for text:16 an empty string
  // passes, a 17-character name fails, and so does any tab or newline.
  if (kind == QLatin1String("text")) {
    if (v.size() > r[1].toInt())
      return false;
    for (QChar c : v)
      if (c.unicode() < 32 || c.unicode() > 255)
        return false;
    return true;
  }
  if (kind == QLatin1String("freq"))
    return validFrequency(v, false);
  if (kind == QLatin1String("freq0"))
    return validFrequency(v, true);
  // Enum values must match one listed alternative exactly, including case. For example "NFM"
  // passes enum:AUTO|AM|FM|NFM|WFM|FMB, but "nfm" fails.
  if (kind == QLatin1String("enum"))
    return r[1].split(QLatin1Char('|')).contains(v);
  // A bits value is a non-empty string of 0s and 1s, no longer than n. For bits:7, "101" and
  // "1111111" pass, while "" and "11111111" fail.
  if (kind == QLatin1String("bits")) {
    if (v.isEmpty() || v.size() > r[1].toInt())
      return false;
    for (QChar c : v)
      if (c != QLatin1Char('0') && c != QLatin1Char('1'))
        return false;
    return true;
  }
  // A dot passes here as well as the numbers 0 to 99.
  if (kind == QLatin1String("qk"))
    return v == QLatin1String(".") || intIn(v, 0, 99);
  if (kind == QLatin1String("key"))
    return v == QLatin1String(".") || intIn(v, 0, 9);
  // Delay fields share the check used for the memory record field of the same name. It is called
  // with a default Profile and an empty command code.
  if (kind == QLatin1String("dly"))
    return validValue(QStringLiteral("dly"), v, Profile{}, QString());
  // Step takes AUTO or a whole number from 1 to 10000.
  if (kind == QLatin1String("step"))
    return v == QLatin1String("AUTO") || intIn(v, 1, 10000);
  // Any kind not handled above fails, including "fips". That is why feature() checks fips fields
  // itself before calling here.
  return false;
}

} // namespace

// Sizes memory from the profile's capacity. It then builds the feature table for this model: the
// advanced and small flags decide which feature codes exist, how many fields each takes and what
// they default to.
Scanner::Scanner(const Profile& profile) : profile_(profile), memory_(profile.capacity) {
  // The default clock always reads 0 until another function is put in now_.
  now_ = [] { return qint64(0); };
  // All 100 quick-key system slots start as '1'.
  quickSystemLockouts_ = QString(100, QLatin1Char('1'));
  const bool adv = profile_.advanced();
  const bool small = profile_.small();
  // Pads defaults out to one per rule before storing. Padded fields get "0", or an empty string
  // for text rules. feature() relies on this, because it overwrites next[i] for each rule index.
  // For example BSV, with one flag rule and no defaults, reads back "0".
  auto add = [this](FeatureDef d) {
    if (d.defaults.size() < d.rules.size())
      for (qsizetype i = d.defaults.size(); i < d.rules.size(); ++i)
        d.defaults.append(d.rules[i].startsWith(QLatin1String("text")) ? QString()
                                                                       : QStringLiteral("0"));
    settings_.append(d);
  };
  // The volume bound comes from the profile, so a profile with a maximum of 15 gives the rule
  // "int:0:15", with 8 as the default.
  const QString vol = QStringLiteral("int:0:%1").arg(profile_.volumeMaximum);
  add({QStringLiteral("VOL"), {}, false, false, {vol}, {QStringLiteral("8")}});
  add({QStringLiteral("SQL"),
       {},
       false,
       false,
       {QStringLiteral("int:0:%1").arg(profile_.squelchMaximum)},
       {QStringLiteral("2")}});
  add({QStringLiteral("BSV"), {}, false, true, {QStringLiteral("flag")}, {}});
  add({QStringLiteral("KBP"),
       {},
       false,
       true,
       {QStringLiteral("enum:0|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|99")},
       {QStringLiteral("99")}});
  {
    // OMS takes one text:16 field per line: two on small profiles, four otherwise. Only two
    // defaults are given, so add() pads any further lines with empty strings.
    FeatureDef oms{QStringLiteral("OMS"), {}, false, true, {}, {}};
    const int lines = small ? 2 : 4;
    for (int i = 0; i < lines; ++i)
      oms.rules << QStringLiteral("text:16");
    oms.defaults << QStringLiteral("Vantor Sim") << profile_.model;
    add(oms);
  }
  add({QStringLiteral("PRI"), {}, false, true, {QStringLiteral("int:0:3")}, {}});
  // AGV exists only on profiles that aren't small, and BLT below only on those that aren't
  // advanced. On other profiles these codes fall through to ERR in dispatch.
  if (!small)
    add({QStringLiteral("AGV"),
         {},
         false,
         true,
         {QStringLiteral("flag"), QStringLiteral("flag")},
         {}});
  if (!adv)
    add({QStringLiteral("BLT"),
         {},
         false,
         true,
         {QStringLiteral("enum:IF|10|30|KY|SQ")},
         {QStringLiteral("10")}});
  {
    // SCO has eleven fields. The two empty rules, at indexes 8 and 9, are reserved positions that
    // always keep their defaults. Advanced models append a twelfth flag field.
    FeatureDef sco{QStringLiteral("SCO"),
                   {},
                   false,
                   true,
                   {QStringLiteral("step"), QStringLiteral("enum:AUTO|AM|FM|NFM|WFM|FMB"),
                    QStringLiteral("flag"), QStringLiteral("dly"), QStringLiteral("flag"),
                    QStringLiteral("flag"), QStringLiteral("bits:16"), QStringLiteral("flag"),
                    QString(), QString(), QStringLiteral("int:1:256")},
                   {QStringLiteral("AUTO"), QStringLiteral("AUTO"), QStringLiteral("0"),
                    QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("0000000000000000"), QStringLiteral("0"), QString(), QString(),
                    QStringLiteral("256")}};
    if (adv) {
      sco.rules << QStringLiteral("flag");
      sco.defaults << QStringLiteral("0");
    } else {
      // On non-advanced models the second reserved field reads back as "0" rather than empty.
      sco.defaults[9] = QStringLiteral("0");
    }
    add(sco);
  }
  {
    // The third CLC field is an enum on non-advanced models. On advanced ones it is reserved and
    // stays empty; those models also gain three more fields after the bit mask.
    FeatureDef clc{QStringLiteral("CLC"),
                   {},
                   false,
                   true,
                   {QStringLiteral("int:0:4"), QStringLiteral("flag"),
                    adv ? QString() : QStringLiteral("enum:N|B|L|A"), QStringLiteral("int:0:9"),
                    QStringLiteral("int:0:15"), QStringLiteral("enum:3|5|10|15|30|45|60|INF"),
                    QStringLiteral("bits:7")},
                   {QStringLiteral("0"), QStringLiteral("0"), adv ? QString() : QStringLiteral("B"),
                    QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("10"),
                    QStringLiteral("1111111")}};
    if (adv) {
      clc.rules << QStringLiteral("flag") << QStringLiteral("int:0:255") << QStringLiteral("qk");
      clc.defaults << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral(".");
    }
    add(clc);
  }
  {
    // CSP keeps ten separate entries, 0 to 9. Each is stored under a key such as "CSP,3" and must
    // be named as the first argument.
    FeatureDef csp{QStringLiteral("CSP"), {}, false, true, {}, {}};
    for (int i = 0; i <= 9; ++i)
      csp.entries << i;
    csp.rules << QStringLiteral("text:16") << QStringLiteral("freq0") << QStringLiteral("freq0")
              << QStringLiteral("step") << QStringLiteral("enum:AUTO|AM|FM|NFM|WFM|FMB")
              << QStringLiteral("flag") << QStringLiteral("dly") << QStringLiteral("flag")
              << QStringLiteral("int:0:255"); // the hold time
    csp.defaults << QStringLiteral("Custom") << QStringLiteral("00250000")
                 << QStringLiteral("05120000") << QStringLiteral("AUTO") << QStringLiteral("AUTO")
                 << QStringLiteral("0") << QStringLiteral("2") << QStringLiteral("0")
                 << QStringLiteral("0");
    // Field counts differ by model. Small profiles take 9 fields. Other non-advanced profiles take
    // 13, two of them reserved. Advanced profiles that aren't small take 16, five of them
    // reserved, whose defaults can never change.
    if (!small) {
      csp.rules << QStringLiteral("flag") << QStringLiteral("flag");
      csp.defaults << QStringLiteral("0") << QStringLiteral("0");
      if (adv) {
        csp.rules << QString() << QString() << QString() << QString() << QString();
        csp.defaults << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral(".")
                     << QStringLiteral(".") << QStringLiteral("1");
      } else {
        csp.rules << QString() << QString();
        csp.defaults << QStringLiteral("AUTO") << QStringLiteral("0");
      }
    }
    add(csp);
  }
  {
    FeatureDef ssp{
        QStringLiteral("SSP"),
        {},
        true,
        true,
        {QStringLiteral("dly"), QStringLiteral("flag"), QStringLiteral("int:0:255"),
         QStringLiteral("flag")},
        {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}};
    // SSP entries run 1 to 15 on advanced models and 1 to 13 otherwise.
    for (int i = 1; i <= (adv ? 15 : 13); ++i)
      ssp.entries << i;
    if (adv) {
      ssp.rules << QStringLiteral("qk") << QStringLiteral("key") << QStringLiteral("flag");
      ssp.defaults << QStringLiteral(".") << QStringLiteral(".") << QStringLiteral("0");
    }
    add(ssp);
  }
  {
    // BBS has ten entries, 0 to 9, each a pair of frequencies that may be all zeros.
    FeatureDef bbs{QStringLiteral("BBS"),
                   {},
                   false,
                   true,
                   {QStringLiteral("freq0"), QStringLiteral("freq0")},
                   {QStringLiteral("00000000"), QStringLiteral("00000000")}};
    for (int i = 0; i <= 9; ++i)
      bbs.entries << i;
    add(bbs);
  }
  // Every model keeps the five SAME groups; the small hand-helds have no tone-outs.
  FeatureDef sgp{QStringLiteral("SGP"), {1, 2, 3, 4, 5}, false, true, {}, {}};
  // One text field is followed by eight fips fields; feature() checks each fips field as exactly
  // six digits.
  sgp.rules << QStringLiteral("text:16");
  sgp.defaults << QString();
  for (int i = 0; i < 8; ++i) {
    sgp.rules << QStringLiteral("fips");
    sgp.defaults << QString();
  }
  add(sgp);
  if (!small) {
    // TON exists only when the profile isn't small. It has ten entries with twelve fields each,
    // three of them reserved, and advanced models add a thirteenth flag.
    FeatureDef ton{
        QStringLiteral("TON"),
        {},
        true,
        true,
        {QStringLiteral("text:16"), QStringLiteral("freq0"), QStringLiteral("enum:AUTO|AM|FM|NFM"),
         QStringLiteral("flag"), QStringLiteral("dly"), QStringLiteral("int:0:9"),
         QStringLiteral("int:0:15"), QStringLiteral("int:0:40000"), QString(),
         QStringLiteral("int:0:40000"), QString(), QString()},
        {QString(), QStringLiteral("00000000"), QStringLiteral("AUTO"), QStringLiteral("0"),
         QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
         QString(), QStringLiteral("0"), QString(), QString()}};
    for (int i = 0; i <= 9; ++i)
      ton.entries << i;
    if (adv) {
      ton.rules << QStringLiteral("flag");
      ton.defaults << QStringLiteral("0");
    }
    add(ton);
  }
  // A model name containing "246" gets WPR in place of WXS, so each profile has only one of the
  // two codes.
  if (profile_.model.contains(QLatin1String("246")))
    add({QStringLiteral("WPR"), {}, false, true, {QStringLiteral("flag")}, {}});
  else
    add({QStringLiteral("WXS"),
         {},
         false,
         true,
         {QStringLiteral("dly"), QStringLiteral("flag"), QStringLiteral("flag"),
          QStringLiteral("flag")},
         {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")}});
  // The P25 table entry serves only writes: a bare P25 query is answered by p25() in dispatch
  // before the table is searched.
  if (profile_.p25)
    add({QStringLiteral("P25"),
         {},
         false,
         true,
         {QStringLiteral("enum:AUTO|MAN|DEFAULT"), QStringLiteral("int:5:13")},
         {QStringLiteral("AUTO"), QStringLiteral("8")}});
}

// An index below zero looks up a feature without entries; otherwise the key takes the form
// "CSP,3". It returns the stored fields, or the defaults if none are stored, joined by commas. An
// unknown code gives an empty string.
QString Scanner::setting(const QString& code, int index) const {
  const QString key = index < 0 ? code : code + QLatin1Char(',') + QString::number(index);
  for (const FeatureDef& d : settings_)
    if (d.code == code)
      return values_.value(key, d.defaults).join(QLatin1Char(','));
  return QString();
}

// While powered off the scanner answers nothing at all. Nothing in this file clears poweredOff_.
QByteArray Scanner::handle(const QByteArray& raw) {
  if (poweredOff_)
    return QByteArray();
  QByteArray line = raw;
  // Any run of trailing CR and LF characters is stripped, so "VOL\r\n" and "VOL\r" read the same.
  while (line.endsWith('\r') || line.endsWith('\n'))
    line.chop(1);
  const QString text = QString::fromLatin1(line);
  QStringList args = text.split(QLatin1Char(','));
  const QString code = args.takeFirst();
  // The known-code check comes before the menu check, so an unknown code gets ERR even while a
  // menu is open.
  if (!knownCodes().contains(code) || profile_.unknownCommands.contains(code))
    return QByteArrayLiteral("ERR");
  // With a menu open the scanner takes keys only; the display can still be read, which
  // is how a controller sees the menu.
  if (menuOpen_ && code != QLatin1String("KEY") && code != QLatin1String("STS"))
    return (code + QStringLiteral(",NG")).toLatin1();
  // Splitting keeps empty fields. "MDL," therefore carries one empty argument and gets ERR, while
  // "MDL" carries none.
  return dispatch(code, text.contains(QLatin1Char(',')) ? args : QStringList()).toLatin1();
}

// Memory commands are gated first. After that, fixed codes are tried in order, then codes with a
// memory layout, then the feature table; anything left over is ERR.
QString Scanner::dispatch(const QString& code, const QStringList& args) {
  const QString ng = code + QStringLiteral(",NG");
  const QString ok = code + QStringLiteral(",OK");
  const QString err = QStringLiteral("ERR");
  if (isMemoryCommand(code) && !programming_)
    return ng;

  if (code == QLatin1String("MDL"))
    return args.isEmpty() ? code + QLatin1Char(',') + profile_.model : err;
  if (code == QLatin1String("VER"))
    return args.isEmpty() ? code + QLatin1Char(',') + profile_.firmware : err;
  // Entering programming mode clears any frequency tuned by QSH.
  if (code == QLatin1String("PRG")) {
    if (!args.isEmpty())
      return err;
    programming_ = true;
    tuned_.reset();
    return ok;
  }
  if (code == QLatin1String("EPG")) {
    if (!args.isEmpty())
      return err;
    programming_ = false;
    return ok;
  }
  if (code == QLatin1String("POF")) {
    if (!args.isEmpty())
      return err;
    poweredOff_ = true;
    return ok;
  }
  // KEY works only outside programming mode; handle() already lets it through when a menu is open.
  if (code == QLatin1String("KEY"))
    return programming_ ? ng : key(args);
  if (code == QLatin1String("BAV"))
    return args.isEmpty() ? code + QLatin1Char(',') + QString::number(profile_.batteryRaw) : err;
  // A profile without glg answers ERR even to a bare GLG, and GID below behaves the same way for
  // profiles without trunking.
  if (code == QLatin1String("GLG"))
    return profile_.glg ? (args.isEmpty() ? glg() : err) : err;
  if (code == QLatin1String("STS"))
    return args.isEmpty() ? sts() : err;
  if (code == QLatin1String("GID"))
    return profile_.trunking ? (args.isEmpty() ? gid() : err) : err;
  if (code == QLatin1String("P25") && profile_.p25 && args.isEmpty())
    return p25();
  // The second QSH field is never read. The third must be one of the profile's modulations; an
  // empty value or AUTO tunes FM. Attenuation is on only for "1". So "QSH,01234500,,NFM" tunes NFM
  // with no attenuation.
  if (code == QLatin1String("QSH")) {
    if (programming_)
      return ng;
    if (args.isEmpty() || !validFrequency(args[0], false))
      return err;
    if (args.size() > 2 && !args[2].isEmpty() && !profile_.modulations().contains(args[2]))
      return err;
    Reception r;
    r.frequency = args[0];
    r.modulation = args.size() > 2 && !args[2].isEmpty() && args[2] != QLatin1String("AUTO")
                       ? args[2]
                       : QStringLiteral("FM");
    r.attenuation = args.size() > 3 && args[3] == QLatin1String("1") ? 1 : 0;
    r.name1 = QStringLiteral("Quick Search");
    r.squelch = 0;
    r.durationMs = 1;
    tuned_ = r;
    return ok;
  }
  // The fields are percent used, systems, sites, and then channels plus trunk frequencies plus
  // talkgroups, with a fixed 0 at the end.
  if (code == QLatin1String("MEM")) {
    if (!args.isEmpty())
      return err;
    return QStringLiteral("MEM,%1,%2,%3,%4,0")
        .arg(memory_.percentUsed())
        .arg(memory_.count(Kind::System))
        .arg(memory_.count(Kind::Site))
        .arg(memory_.count(Kind::Channel) + memory_.count(Kind::TrunkFrequency) +
             memory_.count(Kind::Talkgroup));
  }
  if (code == QLatin1String("SCT"))
    return args.isEmpty() ? code + QLatin1Char(',') + QString::number(memory_.count(Kind::System))
                          : err;
  // SIH and SIT report the head and tail indexes of the system list.
  if (code == QLatin1String("SIH"))
    return args.isEmpty() ? code + QLatin1Char(',') + QString::number(memory_.systems().head) : err;
  if (code == QLatin1String("SIT"))
    return args.isEmpty() ? code + QLatin1Char(',') + QString::number(memory_.systems().tail) : err;
  if (code == QLatin1String("QGL") || code == QLatin1String("QSL"))
    return quickLockouts(code, args);
  if (code == QLatin1String("GLF") || code == QLatin1String("LOF") || code == QLatin1String("ULF"))
    return lockoutList(code, args);
  if (code == QLatin1String("CSY") || code == QLatin1String("AST") ||
      code == QLatin1String("AGC") || code == QLatin1String("AGT") ||
      code == QLatin1String("ACC") || code == QLatin1String("ACT"))
    return create(code, args);
  // DSY needs exactly one numeric argument that names a system record. An index naming a group or
  // channel gets ERR.
  if (code == QLatin1String("DSY")) {
    bool isNumber = false;
    const int index = args.size() == 1 ? args[0].toInt(&isNumber) : -1;
    if (!isNumber || !memory_.find(index, Kind::System))
      return err;
    memory_.remove(index);
    return ok;
  }
  // A code with a memory layout reads when given only the record index and writes otherwise.
  // memorySet then checks the exact argument count.
  if (!memoryLayout(code, profile_).get.isEmpty()) {
    if (args.size() == 1)
      return memoryGet(code, args);
    return memorySet(code, args);
  }
  for (const FeatureDef& def : settings_)
    if (def.code == code) {
      const QString reply = feature(def, code, args);
      // Only a successful VOL or SQL write records the level text, such as "  VOLUME 5", with a
      // count of 3 for the display replies; plain reads leave the display alone.
      if (!args.isEmpty() && reply == ok &&
          (code == QLatin1String("VOL") || code == QLatin1String("SQL"))) {
        levelShown_ = (code == QLatin1String("VOL") ? QStringLiteral("  VOLUME %1")
                                                    : QStringLiteral("  SQUELCH %1"))
                          .arg(args.value(0));
        levelShownReads_ = 3;
      }
      return reply;
    }
  return err;
}

// Takes exactly two arguments: a one-character key the profile offers, and a mode from P, L, H or
// R. For example "KEY,M,P" toggles the menu, after which handle() passes only KEY and STS.
QString Scanner::key(const QStringList& args) {
  static const QString modes = QStringLiteral("PLHR");
  if (args.size() != 2 || args[0].size() != 1 || !profile_.keys().contains(args[0]) ||
      args[1].size() != 1 || !modes.contains(args[1]))
    return QStringLiteral("ERR");
  const QChar k = args[0][0];
  const bool press = args[1] == QLatin1String("P");
  // F tracks hold and release; a press of F leaves functionHeld_ as it was.
  if (k == QLatin1Char('F') && (args[1] == QLatin1String("H") || args[1] == QLatin1String("R")))
    functionHeld_ = args[1] == QLatin1String("H");
  // While the menu is open, presses of H and S don't change the hold state.
  if (press && k == QLatin1Char('M'))
    menuOpen_ = !menuOpen_;
  else if (press && k == QLatin1Char('H') && !menuOpen_)
    held_ = !held_;
  else if (press && k == QLatin1Char('S') && !menuOpen_)
    held_ = false;
  // Every key except F drops a frequency tuned by QSH.
  if (k != QLatin1Char('F'))
    tuned_.reset();
  return QStringLiteral("KEY,OK");
}

// Any system type other than CNV counts as trunked.
bool Scanner::isTrunked(const Record& system) const {
  return system.value(QStringLiteral("type")) != QLatin1String("CNV");
}

// Fills defaults only for plain fields the layout reads, skipping empty slots and @, = and #
// markers. Fields that already have a value are left alone, so calling this twice changes nothing.
void Scanner::initRecord(Record& r, const QString& code) {
  const Layout layout = memoryLayout(code, profile_);
  for (const QString& f : layout.get) {
    if (f.isEmpty() || f.startsWith(QLatin1Char('@')) || f.startsWith(QLatin1Char('=')) ||
        f.startsWith(QLatin1Char('#')))
      continue;
    if (!r.values.contains(f))
      r.values.insert(f, defaultValue(f, code));
  }
}

// CSY creates a system of a type the profile allows. A negative index from memory is answered as
// "CSY,-1". All other codes take the parent record's index first.
QString Scanner::create(const QString& code, const QStringList& args) {
  const QString err = QStringLiteral("ERR");
  auto reply = [&code](int index) { return code + QLatin1Char(',') + QString::number(index); };
  if (code == QLatin1String("CSY")) {
    if (args.size() != 1 || !profile_.systemTypes().contains(args[0]))
      return err;
    const int index = memory_.createSystem(args[0]);
    if (index < 0)
      return reply(-1);
    Record* sys = memory_.find(index);
    initRecord(*sys, QStringLiteral("SIN"));
    if (isTrunked(*sys)) {
      // A trunked system gets its TRN defaults in the trunk store; fields starting with # go to
      // the band plan instead, through storeFor.
      for (const QString& f : memoryLayout(QStringLiteral("TRN"), profile_).get)
        if (!f.isEmpty() && !f.startsWith(QLatin1Char('@')))
          storeFor(*sys, QStringLiteral("TRN"), f)
              .insert(f, defaultValue(f, QStringLiteral("TRN")));
      // With a new trunked system the scanner makes the list its frequencies go into by
      // itself: a frequency group on the hand-helds, a site for LTR on the base models.
      if (!profile_.advanced()) {
        const int g = memory_.createChild(Kind::Group, index);
        if (Record* grp = memory_.find(g)) {
          grp->values.insert(QStringLiteral("type"), QStringLiteral("C"));
          initRecord(*grp, QStringLiteral("GIN"));
        }
      } else if (args[0] == QLatin1String("LTR")) {
        const int s = memory_.createChild(Kind::Site, index);
        if (Record* site = memory_.find(s)) {
          site->values.insert(QStringLiteral("type"), QStringLiteral("LTR"));
          initRecord(*site, QStringLiteral("SIF"));
        }
      }
    }
    return reply(index);
  }
  // A missing or non-numeric parent leaves isNumber false, so AST, AGC, AGT, ACC and ACT all get
  // ERR.
  bool isNumber = false;
  const int parent = args.isEmpty() ? -1 : args[0].toInt(&isNumber);
  if (!isNumber)
    return err;
  // AST works only on advanced models and needs exactly two arguments: a trunked system and a site
  // type. An empty type takes the first type listed for the system type, or the system type itself
  // if none are listed.
  if (code == QLatin1String("AST")) {
    Record* sys = memory_.find(parent, Kind::System);
    if (!profile_.advanced() || args.size() != 2 || !sys || !isTrunked(*sys))
      return err;
    const QString sysType = sys->value(QStringLiteral("type"));
    const QStringList types = siteTypeCodes(sysType);
    if (!args[1].isEmpty() && !types.contains(args[1]))
      return err;
    const int index = memory_.createChild(Kind::Site, parent);
    if (Record* site = memory_.find(index)) {
      site->values.insert(QStringLiteral("type"), !args[1].isEmpty() ? args[1]
                                                  : types.isEmpty()  ? sysType
                                                                     : types.first());
      initRecord(*site, QStringLiteral("SIF"));
    }
    return reply(index);
  }
  // From here on, the parent index must be the only argument.
  if (args.size() != 1)
    return err;
  if (code == QLatin1String("AGC") || code == QLatin1String("AGT")) {
    Record* sys = memory_.find(parent, Kind::System);
    const bool talkgroups = code == QLatin1String("AGT");
    if (!sys || (talkgroups && !isTrunked(*sys)))
      return err;
    // A trunked system's talkgroup groups hang off its trunk record, on every model; the
    // base models keep all its groups there, apart from its sites.
    const bool intoTrunk = isTrunked(*sys) && (profile_.advanced() || talkgroups);
    // Whether a group goes under the trunk record depends on the model. On advanced models every
    // group of a trunked system goes there. On other models only talkgroup groups do. A
    // conventional system's groups never do.
    const int index = memory_.createChild(Kind::Group, parent, intoTrunk);
    if (Record* grp = memory_.find(index)) {
      grp->values.insert(QStringLiteral("type"),
                         talkgroups ? QStringLiteral("T") : QStringLiteral("C"));
      initRecord(*grp, QStringLiteral("GIN"));
    }
    return reply(index);
  }
  // Channels and talkgroups hang off a group or a site. A talkgroup group (type T) takes only ACT,
  // and any other group takes only ACC.
  Record* owner = memory_.find(parent);
  if (!owner || (owner->kind != Kind::Group && owner->kind != Kind::Site))
    return err;
  const bool talkgroupGroup =
      owner->kind == Kind::Group && owner->value(QStringLiteral("type")) == QLatin1String("T");
  Kind kind;
  QString layout;
  if (code == QLatin1String("ACT")) {
    if (!talkgroupGroup)
      return err;
    kind = Kind::Talkgroup;
    layout = QStringLiteral("TIN");
  } else {
    if (talkgroupGroup)
      return err;
    const Record* sys = memory_.find(owner->system);
    // Under a site, or under a group of a trunked system, ACC makes a trunk frequency (TFQ). Under
    // a conventional group it makes a channel (CIN).
    const bool frequency = owner->kind == Kind::Site || (sys && isTrunked(*sys));
    kind = frequency ? Kind::TrunkFrequency : Kind::Channel;
    layout = frequency ? QStringLiteral("TFQ") : QStringLiteral("CIN");
  }
  const int index = memory_.createChild(kind, parent);
  if (Record* rec = memory_.find(index))
    initRecord(*rec, layout);
  return reply(index);
}

// Band plan fields, named with #, always go to the band plan store, whatever the command; TRN
// fields go to the trunk store; everything else goes to values.
QHash<QString, QString>& Scanner::storeFor(Record& r, const QString& code, const QString& field) {
  if (field.startsWith(QLatin1Char('#')))
    return r.bandplan;
  if (code == QLatin1String("TRN"))
    return r.trunk;
  return r.values;
}

// Builds a reply field by field from the layout. An empty entry gives an empty slot, "=x" gives
// the literal x, "@name" gives a link index (-1 for an unknown name), "#x" gives a band plan value
// defaulting to "0", and a plain name gives the stored value. So a layout of name, =0 and @fwd,
// for a record named Fire with fwd 12, renders "Fire,0,12".
QString Scanner::render(const Record& r, const QStringList& layout) const {
  QStringList out;
  for (const QString& f : layout) {
    if (f.isEmpty()) {
      out << QString();
    } else if (f.startsWith(QLatin1Char('='))) {
      out << f.mid(1);
    } else if (f.startsWith(QLatin1Char('@'))) {
      int v = -1;
      if (f == QLatin1String("@rev"))
        v = r.rev;
      else if (f == QLatin1String("@fwd"))
        v = r.fwd;
      else if (f == QLatin1String("@sys"))
        v = r.system;
      else if (f == QLatin1String("@grp"))
        v = r.parent;
      else if (f == QLatin1String("@head"))
        v = r.children.head;
      else if (f == QLatin1String("@tail"))
        v = r.children.tail;
      else if (f == QLatin1String("@seq"))
        v = r.seq;
      else if (f == QLatin1String("@ghead"))
        v = r.trunkGroups.head;
      else if (f == QLatin1String("@gtail"))
        v = r.trunkGroups.tail;
      out << QString::number(v);
    } else if (f.startsWith(QLatin1Char('#'))) {
      out << r.bandplan.value(f, QStringLiteral("0"));
    } else {
      out << r.values.value(f);
    }
  }
  return out.join(QLatin1Char(','));
}

// Maps a layout code to the record kind it reads. Any code not listed, such as SIN or TRN, means a
// system; MBP is checked separately by its callers.
static Kind kindOf(const QString& code) {
  if (code == QLatin1String("GIN"))
    return Kind::Group;
  if (code == QLatin1String("CIN"))
    return Kind::Channel;
  if (code == QLatin1String("TIN"))
    return Kind::Talkgroup;
  if (code == QLatin1String("TFQ"))
    return Kind::TrunkFrequency;
  if (code == QLatin1String("SIF"))
    return Kind::Site;
  return Kind::System;
}

// The index must name an existing record of the kind the code expects. TRN also needs a trunked
// system, and MBP accepts a site or a trunked system.
QString Scanner::memoryGet(const QString& code, const QStringList& args) {
  bool isNumber = false;
  const int index = args[0].toInt(&isNumber);
  Record* r = isNumber ? memory_.find(index) : nullptr;
  if (!r)
    return QStringLiteral("ERR");
  const bool trunkCommand = code == QLatin1String("TRN");
  const bool bandplanCommand = code == QLatin1String("MBP");
  if (bandplanCommand) {
    if (r->kind != Kind::Site && !(r->kind == Kind::System && isTrunked(*r)))
      return QStringLiteral("ERR");
  } else if (r->kind != kindOf(code) || (trunkCommand && !isTrunked(*r))) {
    return QStringLiteral("ERR");
  }
  Layout layout = memoryLayout(code, profile_);
  QString body;
  if (trunkCommand) {
    // Trunk values live apart from the system's own.
    Record view = *r;
    // Only the values map is swapped in the copy; links and band plan fields still render from the
    // original record.
    view.values = r->trunk;
    body = render(view, layout.get);
  } else {
    body = render(*r, layout.get);
  }
  return code + QLatin1Char(',') + body;
}

// Expects the record index plus exactly one value per settable field, so a layout with three
// settable fields takes four arguments.
QString Scanner::memorySet(const QString& code, const QStringList& args) {
  const QString err = QStringLiteral("ERR");
  const Layout layout = memoryLayout(code, profile_);
  if (args.isEmpty() || args.size() != layout.set.size() + 1)
    return err;
  bool isNumber = false;
  const int index = args[0].toInt(&isNumber);
  Record* r = isNumber ? memory_.find(index) : nullptr;
  if (!r)
    return err;
  const bool bandplanCommand = code == QLatin1String("MBP");
  if (bandplanCommand) {
    if (r->kind != Kind::Site && !(r->kind == Kind::System && isTrunked(*r)))
      return err;
  } else if (r->kind != kindOf(code) || (code == QLatin1String("TRN") && !isTrunked(*r))) {
    return err;
  }
  // Check every field first: one bad field rejects the whole command.
  for (qsizetype i = 0; i < layout.set.size(); ++i) {
    const QString& v = args[i + 1];
    if (!v.isEmpty() && !validValue(layout.set[i], v, profile_, code))
      return err;
  }
  // An empty value leaves that field as stored. Slots that are empty, literal (=) or link (@)
  // accept a value but never store it.
  for (qsizetype i = 0; i < layout.set.size(); ++i) {
    const QString& f = layout.set[i];
    const QString& v = args[i + 1];
    if (v.isEmpty() || f.isEmpty() || f.startsWith(QLatin1Char('=')) ||
        f.startsWith(QLatin1Char('@')))
      continue;
    storeFor(*r, code, f).insert(f, v);
  }
  return code + QStringLiteral(",OK");
}

// QSL holds 100 system-wide slots; QGL holds ten per system, under the "qgl" value, reading as ten
// 1s until set. Each slot takes the digit 0, 1 or 2; for example "QGL,4,0120000000" sets system
// 4's slots.
QString Scanner::quickLockouts(const QString& code, const QStringList& args) {
  const QString err = QStringLiteral("ERR");
  static const QRegularExpression digits(QStringLiteral("^[0-2]+$"));
  if (code == QLatin1String("QSL")) {
    if (args.isEmpty())
      return code + QLatin1Char(',') + quickSystemLockouts_;
    if (args.size() != 1 || args[0].size() != 100 || !digits.match(args[0]).hasMatch())
      return err;
    quickSystemLockouts_ = args[0];
    return code + QStringLiteral(",OK");
  }
  bool isNumber = false;
  // QGL needs a numeric system index: "QGL" alone gets ERR, and more than two arguments are
  // refused.
  const int index = args.isEmpty() ? -1 : args[0].toInt(&isNumber);
  Record* sys = isNumber ? memory_.find(index, Kind::System) : nullptr;
  if (!sys || args.size() > 2)
    return err;
  const QString key = QStringLiteral("qgl");
  if (args.size() == 1)
    return code + QLatin1Char(',') + sys->values.value(key, QString(10, QLatin1Char('1')));
  if (args[1].size() != 10 || !digits.match(args[1]).hasMatch())
    return err;
  sys->values.insert(key, args[1]);
  return code + QStringLiteral(",OK");
}

// GLF steps through the list one entry per call. With entries A and B it answers A, then B, then
// -1, then A again.
QString Scanner::lockoutList(const QString& code, const QStringList& args) {
  if (code == QLatin1String("GLF")) {
    if (!args.isEmpty())
      return QStringLiteral("ERR");
    // Each GLF answers the next locked-out frequency; -1 ends the list and starts it over.
    if (lockoutCursor_ >= globalLockouts_.size()) {
      lockoutCursor_ = 0;
      return QStringLiteral("GLF,-1");
    }
    return code + QLatin1Char(',') + globalLockouts_[lockoutCursor_++];
  }
  if (args.size() != 1 || !validFrequency(args[0], false))
    return QStringLiteral("ERR");
  // LOF ignores a frequency already in the list. ULF answers OK even when the frequency wasn't in
  // the list.
  if (code == QLatin1String("LOF")) {
    if (!globalLockouts_.contains(args[0]))
      globalLockouts_.append(args[0]);
  } else {
    globalLockouts_.removeAll(args[0]);
  }
  // Any LOF or ULF restarts the GLF walk from the first entry.
  lockoutCursor_ = 0;
  return code + QStringLiteral(",OK");
}

// Checks the programming gate and the entry number, then either reads the current fields or writes
// a full set of them. A write must give one value per rule, but an empty value keeps the current
// field.
QString Scanner::feature(const FeatureDef& def, const QString& code, const QStringList& args) {
  const QString err = QStringLiteral("ERR");
  if (def.programming && !programming_)
    return code + QStringLiteral(",NG");
  QString key = code;
  QStringList fields = args;
  if (!def.entries.isEmpty()) {
    bool isNumber = false;
    const int entry = fields.isEmpty() ? -1 : fields.takeFirst().toInt(&isNumber);
    if (!isNumber || !def.entries.contains(entry))
      return err;
    key += QLatin1Char(',') + QString::number(entry);
  }
  const QStringList current = values_.value(key, def.defaults);
  if (fields.isEmpty()) {
    QString reply = code;
    // For features that echo their entry, the entry number is taken back out of the key, so
    // "SSP,3" replies "SSP,3,2,0,0,0" with the defaults.
    if (def.echoEntry)
      reply += QLatin1Char(',') + key.section(QLatin1Char(','), 1);
    return reply + QLatin1Char(',') + current.join(QLatin1Char(','));
  }
  // A write must give every field. For example SCO on a non-advanced model needs eleven values
  // after the code, even if most are empty.
  if (fields.size() != def.rules.size())
    return err;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    const QString& rule = def.rules[i];
    const QString& v = fields[i];
    if (v.isEmpty())
      continue;
    // A fips field must be exactly six digits, such as "012345".
    if (rule == QLatin1String("fips")) {
      if (v.size() != 6 || !intIn(v, 0, 999999))
        return err;
    } else if (!validRule(rule, v)) {
      return err;
    }
  }
  // Starting from the current values lets a partial write change only the fields it gives. Fields
  // with empty rules keep their stored or default value even when a value is sent.
  QStringList next = current;
  for (qsizetype i = 0; i < fields.size(); ++i)
    if (!fields[i].isEmpty() && !def.rules[i].isEmpty())
      next[i] = fields[i];
  values_.insert(key, next);
  return code + QStringLiteral(",OK");
}

} // namespace vsim
