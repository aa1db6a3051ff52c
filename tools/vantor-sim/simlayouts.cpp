/*
 * Describes, for each programming command code and scanner family, the order of the
 * comma-separated fields in its records. It also checks single values and supplies defaults by
 * field name. memoryLayout gives two name lists per code, and validValue and defaultValue key on
 * those same names, so a name in a layout must be spelled as tested there. Names starting with '@'
 * or '=', and empty names, take a position but are accepted unchecked.
 */
#include "simlayouts.h"

#include <QRegularExpression>

namespace vsim {

namespace {

// Empty parts are kept, so "a,,b" gives three names, the middle one empty, and positions after it
// stay in place.
QStringList split(const char* text) {
  return QString::fromLatin1(text).split(QLatin1Char(','));
}

} // namespace

// The first list of each pair also carries type and the '@' fields, which the second lacks; MBP is
// the only code whose two lists are the same. SIF outside AdvancedBase, like any unknown code,
// gives an empty Layout.
Layout memoryLayout(const QString& code, const Profile& profile) {
  const Family f = profile.family;
  // AdvancedBase adds start key, record and location fields after the '@' ones. BasicHandheld
  // stops at thr, and any other family uses the shortest form.
  if (code == QLatin1String("SIN")) {
    if (f == Family::AdvancedBase)
      return {split("type,name,qk,hold,lout,dly,skp,mod,att,apco,thr,@rev,@fwd,@head,@tail,@seq,"
                    "startkey,rec,lat,lon,range,gps,state"),
              split("name,qk,hold,lout,dly,skp,apco,thr,,,startkey,rec,lat,lon,range,gps,state")};
    if (f == Family::BasicHandheld)
      return {split("type,name,qk,hold,lout,dly,skp,mod,att,apco,thr,@rev,@fwd,@head,@tail,@seq"),
              split("name,qk,hold,lout,dly,skp,mod,att,apco,thr")};
    // For SIN, only this family has an '=0' position, and its second list ends in an empty name.
    return {split("type,name,qk,hold,lout,att,dly,skp,=0,@rev,@fwd,@head,@tail,@seq"),
            split("name,qk,hold,lout,att,dly,skp,")};
  }
  if (code == QLatin1String("GIN"))
    return {split("type,name,qk,lout,@rev,@fwd,@sys,@head,@tail,@seq"), split("name,qk,lout")};
  if (code == QLatin1String("CIN")) {
    if (f == Family::AdvancedBase)
      return {split("name,frq,mod,tone,tlock,lout,pri,att,alt,altl,@rev,@fwd,@sys,@grp,rec,audio"),
              split("name,frq,mod,tone,tlock,lout,pri,att,alt,altl,rec,audio")};
    if (f == Family::BasicHandheld)
      return {split("name,frq,mod,tone,tlock,lout,pri,att,alt,altl,@rev,@fwd,@sys,@grp"),
              split("name,frq,mod,tone,tlock,lout,pri,att,alt,altl")};
    return {split("name,frq,,mod,tone,tlock,lout,pri,att,alt,@rev,@fwd,@sys,@grp"),
            split("name,frq,,mod,tone,tlock,lout,pri,att,alt")};
  }
  if (code == QLatin1String("TIN")) {
    if (f == Family::AdvancedBase)
      return {split("name,tgid,lout,,alt,altl,@rev,@fwd,@sys,@grp,rec"),
              split("name,tgid,lout,,alt,altl,rec,")};
    if (f == Family::BasicHandheld)
      return {split("name,tgid,lout,,alt,altl,@rev,@fwd,@sys,@grp"),
              split("name,tgid,lout,,alt,altl")};
    return {split("name,tgid,lout,alt,@rev,@fwd,@sys,@grp"), split("name,tgid,lout,alt")};
  }
  if (code == QLatin1String("TFQ")) {
    if (f == Family::AdvancedBase)
      return {split("frq,lcn,lout,@rev,@fwd,@sys,@grp,rec"), split("frq,lcn,lout,rec")};
    if (f == Family::BasicHandheld)
      return {split("frq,lcn,lout,@rev,@fwd,@sys,@grp"), split("frq,lcn,lout")};
    return {split("frq,lcn,@rev,@fwd,@sys,@grp"), split("frq,lcn")};
  }
  if (code == QLatin1String("SIF") && f == Family::AdvancedBase)
    return {split("type,name,qk,hold,lout,mod,att,cch,apco,thr,@rev,@fwd,@sys,@head,@tail,@seq,"
                  "startkey,lat,lon,range,gps,state"),
            split("name,qk,hold,lout,mod,att,cch,apco,thr,startkey,lat,lon,range,gps,state")};
  if (code == QLatin1String("TRN")) {
    // A shortTrunk profile of either family falls through to the last TRN layout, which has no alt
    // or altl.
    if (f == Family::AdvancedBase && !profile.shortTrunk)
      return {split("idscan,mstat,mend,edacs,icall,,alt,altl,fleet,cfleet,,,,,,,,,,,"
                    "@ghead,@gtail,@lohead,@lotail"),
              split("idscan,mstat,mend,edacs,icall,,alt,altl,fleet,cfleet,,,,,,,,,,")};
    if (f == Family::BasicHandheld && !profile.shortTrunk)
      return {split("idscan,mstat,mend,edacs,icall,cch,alt,altl,fleet,cfleet,#b1,#s1,#o1,#b2,"
                    "#s2,#o2,#b3,#s3,#o3,,@ghead,@gtail,@lohead,@lotail"),
              split("idscan,mstat,mend,edacs,icall,cch,alt,altl,fleet,cfleet,#b1,#s1,#o1,#b2,"
                    "#s2,#o2,#b3,#s3,#o3,")};
    return {split("idscan,mstat,mend,edacs,icall,cch,fleet,cfleet,#b1,#s1,#o1,#b2,#s2,#o2,"
                  "#b3,#s3,#o3,@ghead,@gtail,@lohead,@lotail"),
            split("idscan,mstat,mend,edacs,icall,cch,fleet,cfleet,#b1,#s1,#o1,#b2,#s2,#o2,"
                  "#b3,#s3,#o3,")};
  }
  if (code == QLatin1String("MBP")) {
    // The nine '#' names are the ones TRN carries on BasicHandheld and the other families.
    const QStringList plan = split("#b1,#s1,#o1,#b2,#s2,#o2,#b3,#s3,#o3");
    return {plan, plan};
  }
  return {};
}

// code matters only for qk. A field with no rule returns true, so a name misspelled in a layout is
// never checked.
bool validValue(const QString& field, const QString& value, const Profile& profile,
                const QString& code) {
  // Refuses the leading '+' that toInt would accept, so "+5" fails where "5" passes.
  auto intIn = [&value](int lo, int hi) {
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok && n >= lo && n <= hi && !value.startsWith(QLatin1Char('+'));
  };
  // The pattern is anchored, so the whole value must match: "[0-9]{8}" refuses both "1234567" and
  // "123456789".
  auto matches = [&value](const char* pattern) {
    return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern)))
        .match(value)
        .hasMatch();
  };
  if (field.isEmpty() || field.startsWith(QLatin1Char('=')) || field.startsWith(QLatin1Char('@')))
    return true;
  if (field == QLatin1String("name")) {
    // At most 16 characters in the 32 to 255 range. A comma is refused because it would split the
    // command's fields, and an empty name passes.
    if (value.size() > 16)
      return false;
    for (QChar c : value)
      if (c.unicode() < 32 || c.unicode() > 255 || c == QLatin1Char(','))
        return false;
    return true;
  }
  // A full stop or a number: 0 to 9 for a GIN qk and for startkey, 0 to 99 for other quick keys.
  // So "12" is valid for a system but not for a group.
  if (field == QLatin1String("qk") || field == QLatin1String("startkey"))
    return value == QLatin1String(".") ||
           intIn(0, (code == QLatin1String("GIN") || field == QLatin1String("startkey")) ? 9 : 99);
  if (field == QLatin1String("hold"))
    return intIn(0, 255);
  // Matched as text, so "05" or "+5" fails even though each reads as 5.
  if (field == QLatin1String("dly"))
    return QStringList{QStringLiteral("-10"), QStringLiteral("-5"), QStringLiteral("0"),
                       QStringLiteral("1"),   QStringLiteral("2"),  QStringLiteral("3"),
                       QStringLiteral("4"),   QStringLiteral("5"),  QStringLiteral("10"),
                       QStringLiteral("30")}
        .contains(value);
  if (field == QLatin1String("lout") || field == QLatin1String("skp") ||
      field == QLatin1String("att") || field == QLatin1String("tlock") ||
      field == QLatin1String("pri") || field == QLatin1String("rec") ||
      field == QLatin1String("gps") || field == QLatin1String("cch") ||
      field == QLatin1String("idscan") || field == QLatin1String("mstat") ||
      field == QLatin1String("edacs") || field == QLatin1String("icall"))
    return intIn(0, 1);
  if (field == QLatin1String("mend"))
    return intIn(0, 3);
  if (field == QLatin1String("mod"))
    return profile.modulations().contains(value);
  if (field == QLatin1String("apco"))
    return value == QLatin1String("AUTO") || value == QLatin1String("MAN") ||
           value == QLatin1String("DEFAULT");
  if (field == QLatin1String("thr"))
    return intIn(0, 20);
  if (field == QLatin1String("tone")) {
    bool ok = false;
    const int n = value.toInt(&ok);
    return ok &&
           (n == 0 || (n >= 64 && n <= 113) || n == 127 || (n >= 128 && n <= 231) || n == 240);
  }
  // Eight digits between 250000 and 13000000, which is 25 to 1300 MHz in 100 Hz units. "01545500"
  // passes, and "00100000" fails as too low.
  if (field == QLatin1String("frq")) {
    if (!matches("[0-9]{8}"))
      return false;
    const int n = value.toInt();
    return n >= 250000 && n <= 13000000;
  }
  if (field == QLatin1String("lcn"))
    return intIn(0, 4095);
  // One to nine characters of hex digits, colons and dashes: "2001" and "1A:2B" pass, and an empty
  // value fails.
  if (field == QLatin1String("tgid"))
    return matches("[0-9A-Fa-f:-]{1,9}");
  // Small profiles accept only 0 or 1.
  if (field == QLatin1String("alt"))
    return profile.small() ? intIn(0, 1) : intIn(0, 9);
  if (field == QLatin1String("altl"))
    return intIn(0, 15);
  if (field == QLatin1String("audio"))
    return intIn(0, 2);
  if (field == QLatin1String("fleet"))
    return intIn(0, 16);
  // Exactly eight characters, each a digit or A to E in either case.
  if (field == QLatin1String("cfleet"))
    return matches("[0-9A-Ea-e]{8}");
  // An optionally signed number of up to five digits with up to six decimals. "851.0125" and "-12"
  // pass, "851." fails.
  if (field.startsWith(QLatin1Char('#')))
    return matches("-?[0-9]{1,5}(\\.[0-9]{1,6})?");
  // Whole digits with an optional hemisphere letter: "4512345N" passes, and a decimal point fails.
  if (field == QLatin1String("lat") || field == QLatin1String("lon"))
    return matches("-?[0-9]{1,9}([NSEW])?");
  if (field == QLatin1String("range"))
    return intIn(0, 250);
  // Up to three letters or digits, so an empty value passes.
  if (field == QLatin1String("state"))
    return matches("[0-9A-Za-z]{0,3}");
  return true;
}

// code affects only dly, where SIN gets 2 and every other code 0. name, type, lat, lon, state and
// the '@', '=' and empty names have no entry and get an empty string.
QString defaultValue(const QString& field, const QString& code) {
  if (field == QLatin1String("qk") || field == QLatin1String("startkey"))
    return QStringLiteral(".");
  if (field == QLatin1String("mod"))
    return QStringLiteral("AUTO");
  if (field == QLatin1String("apco"))
    return QStringLiteral("AUTO");
  if (field == QLatin1String("thr"))
    return QStringLiteral("8");
  if (field == QLatin1String("frq"))
    return QStringLiteral("00000000");
  if (field == QLatin1String("dly"))
    return code == QLatin1String("SIN") ? QStringLiteral("2") : QStringLiteral("0");
  // '#' fields default to 0 along with these.
  if (field == QLatin1String("hold") || field == QLatin1String("lout") ||
      field == QLatin1String("skp") || field == QLatin1String("att") ||
      field == QLatin1String("tlock") || field == QLatin1String("pri") ||
      field == QLatin1String("rec") || field == QLatin1String("gps") ||
      field == QLatin1String("cch") || field == QLatin1String("tone") ||
      field == QLatin1String("alt") || field == QLatin1String("altl") ||
      field == QLatin1String("audio") || field == QLatin1String("lcn") ||
      field == QLatin1String("idscan") || field == QLatin1String("mstat") ||
      field == QLatin1String("mend") || field == QLatin1String("edacs") ||
      field == QLatin1String("icall") || field == QLatin1String("range") ||
      field.startsWith(QLatin1Char('#')))
    return QStringLiteral("0");
  if (field == QLatin1String("fleet"))
    return QStringLiteral("16");
  if (field == QLatin1String("cfleet"))
    return QStringLiteral("00000000");
  if (field == QLatin1String("tgid"))
    return QStringLiteral("0");
  return QString();
}

} // namespace vsim
