/*
 * Builds scanner memory by sending the scanner the same create and set commands an upload sends,
 * not by writing records directly. Each create command's reply gives the new record's index, and
 * setCommand then fills that record's fields by name. fill generates systems, groups, channels,
 * sites and frequencies in chosen numbers. loadDemo creates a small fixed programming, and
 * demoScenario returns receptions whose frequencies, names, talkgroups and quick key match what
 * loadDemo created. Both writers enter programming mode with PRG before the first create.
 */
#include "simfill.h"

#include "simcommands.h"
#include "simscanner.h"

#include <QStringList>

namespace vsim {

namespace {

// Formats a frequency counted in 100 Hz steps as the eight zero-padded digits the frq field takes:
// 1500000 (150 MHz) becomes "01500000".
QString freq(qint64 hundredHz) {
  return QStringLiteral("%1").arg(hundredHz, 8, 10, QLatin1Char('0'));
}

// Gives the system type passed to CSY. It is empty on a profile without trunking, which makes
// fill, loadDemo and demoScenario skip their trunked part. It is MOT2 on the advanced models, and
// otherwise MP25 or M82S depending on whether the profile does P25.
QString trunkType(const Profile& p) {
  if (!p.trunking)
    return QString();
  if (p.advanced())
    return QStringLiteral("MOT2");
  return p.p25 ? QStringLiteral("MP25") : QStringLiteral("M82S");
}

} // namespace

// Works on a copy and writes back only when every part parsed, so on a false return the counts are
// unchanged. An empty text returns true and changes nothing. A repeated key keeps its last value.
bool parseFillCounts(const QString& text, FillCounts* counts) {
  FillCounts out = *counts;
  for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
    bool ok = false;
    // A part without '=' has an empty number here, so toInt fails and the whole parse is refused.
    const int n = part.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
    // Zero is accepted and switches that level off, since the matching loop in fill then runs no
    // times.
    if (!ok || n < 0)
      return false;
    if (key == QLatin1String("conventional"))
      out.conventional = n;
    else if (key == QLatin1String("trunked"))
      out.trunked = n;
    else if (key == QLatin1String("groups"))
      out.groups = n;
    else if (key == QLatin1String("channels"))
      out.channels = n;
    else if (key == QLatin1String("sites"))
      out.sites = n;
    else if (key == QLatin1String("frequencies"))
      out.frequencies = n;
    else
      return false;
  }
  *counts = out;
  return true;
}

// Each loop also tests full, so the first failed creation ends every level of nesting at once.
int fill(Scanner& s, const FillCounts& counts) {
  // Remembered so that programming mode is left at the end only if fill entered it.
  const bool wasProgramming = s.programming();
  s.handle("PRG");
  const int before = s.memory().used();
  const Profile& p = s.profile();
  bool full = false;
  // A reply below 1 is taken as memory full. A reply that is not a number counts too, because
  // toInt then gives 0.
  auto created = [&full](const QString& index) {
    const int n = index.toInt();
    if (n < 1)
      full = true;
    return n;
  };
  for (int i = 0; i < counts.conventional && !full; ++i) {
    const int sys = created(replyValue(s, QStringLiteral("CSY,CNV")));
    if (full)
      break;
    // System quick keys wrap at 100 (system i = 105 gets 5) to stay within the 0 to 99 that
    // validValue allows for SIN.
    s.handle(setCommand(s.profile(), QStringLiteral("SIN"), sys,
                        {{QStringLiteral("name"), QStringLiteral("Conv %1").arg(i + 1)},
                         {QStringLiteral("qk"), QString::number(i % 100)}})
                 .toLatin1());
    for (int g = 0; g < counts.groups && !full; ++g) {
      const int grp = created(replyValue(s, QStringLiteral("AGC,%1").arg(sys)));
      if (full)
        break;
      // Group quick keys only go 0 to 9 in validValue, so g is taken modulo 10.
      s.handle(
          setCommand(s.profile(), QStringLiteral("GIN"), grp,
                     {{QStringLiteral("name"), QStringLiteral("Group %1-%2").arg(i + 1).arg(g + 1)},
                      {QStringLiteral("qk"), QString::number(g % 10)}})
              .toLatin1());
      for (int c = 0; c < counts.channels && !full; ++c) {
        const int ch = created(replyValue(s, QStringLiteral("ACC,%1").arg(grp)));
        if (full)
          break;
        // 150 MHz upward in steps of 10 MHz a system, wrapping before the top of the band, so
        // that however many systems there are every frequency is one the scanner takes.
        const qint64 f = 1500000 + qint64(i % 100) * 100000 + (g % 100) * 5000 + (c % 400) * 125;
        // Every third channel (c = 0, 3, 6 ...) gets tone code 64 + c % 50, which stays within the
        // 64 to 113 block validValue accepts; c = 3 gives 67. The other channels carry 0.
        s.handle(
            setCommand(s.profile(), QStringLiteral("CIN"), ch,
                       {{QStringLiteral("name"), QStringLiteral("Ch %1").arg(c + 1)},
                        {QStringLiteral("frq"), freq(f)},
                        {QStringLiteral("mod"), QStringLiteral("NFM")},
                        {QStringLiteral("tone"), QString::number(c % 3 == 0 ? 64 + c % 50 : 0)}})
                .toLatin1());
      }
    }
  }
  const QString type = trunkType(p);
  // With an empty type the loop never runs, and counts.trunked, sites and frequencies are ignored.
  for (int i = 0; i < counts.trunked && !type.isEmpty() && !full; ++i) {
    const int sys = created(replyValue(s, QStringLiteral("CSY,") + type));
    if (full)
      break;
    s.handle(setCommand(s.profile(), QStringLiteral("SIN"), sys,
                        {{QStringLiteral("name"), QStringLiteral("Trunk %1").arg(i + 1)}})
                 .toLatin1());
    // Frequencies go into sites on the base models and into the frequency group the
    // hand-helds created with the system.
    QList<int> owners;
    if (p.advanced()) {
      for (int t = 0; t < counts.sites && !full; ++t) {
        // Sites are always created as M82S, whatever trunkType returned for their system.
        const int site = created(replyValue(s, QStringLiteral("AST,%1,M82S").arg(sys)));
        if (!full) {
          s.handle(setCommand(s.profile(), QStringLiteral("SIF"), site,
                              {{QStringLiteral("name"), QStringLiteral("Site %1").arg(t + 1)}})
                       .toLatin1());
          owners << site;
        }
      }
    } else {
      // On the other models the frequencies go under the head of the new system's child chain, the
      // frequency group made with the system. counts.sites is not used on this path.
      owners << s.memory().find(sys)->children.head;
    }
    for (int owner : owners)
      for (int k = 0; k < counts.frequencies && !full; ++k) {
        // Trunk frequencies use the same ACC create as conventional channels, addressed to the
        // site or frequency group. For i = 0, k = 1 the value is 8510000 + 250 = 8510250 (851.025
        // MHz), and the largest, 12509750, stays under the frq ceiling.
        const int tf = created(replyValue(s, QStringLiteral("ACC,%1").arg(owner)));
        if (!full)
          s.handle(setCommand(s.profile(), QStringLiteral("TFQ"), tf,
                              {{QStringLiteral("frq"),
                                freq(8510000 + qint64(i % 400) * 10000 + (k % 40) * 250)}})
                       .toLatin1());
      }
    for (int g = 0; g < counts.groups && !full; ++g) {
      // Talkgroup groups are created with AGT and talkgroups with ACT, where conventional systems
      // use AGC and ACC.
      const int grp = created(replyValue(s, QStringLiteral("AGT,%1").arg(sys)));
      if (full)
        break;
      s.handle(setCommand(s.profile(), QStringLiteral("GIN"), grp,
                          {{QStringLiteral("name"), QStringLiteral("TG Group %1").arg(g + 1)}})
                   .toLatin1());
      for (int c = 0; c < counts.channels && !full; ++c) {
        const int tg = created(replyValue(s, QStringLiteral("ACT,%1").arg(grp)));
        // Talkgroup IDs are 1000 plus 100 per group plus the talkgroup's place: g = 1, c = 2 gives
        // 1102.
        if (!full)
          s.handle(setCommand(s.profile(), QStringLiteral("TIN"), tg,
                              {{QStringLiteral("name"), QStringLiteral("TG %1").arg(c + 1)},
                               {QStringLiteral("tgid"), QString::number(1000 + g * 100 + c)}})
                       .toLatin1());
      }
    }
  }
  // A caller that was already in programming mode is left in it.
  if (!wasProgramming)
    s.handle("EPG");
  // Counted from the store's used total, so records already present are left out. Records the
  // scanner made on its own, such as a frequency group made with a system, are included.
  return s.memory().used() - before;
}

void loadDemo(Scanner& s) {
  s.handle("PRG");
  // frq holds the eight-digit 100 Hz form that freq() produces, ready to send as is.
  struct Chan {
    const char* name;
    const char* frq;
    const char* mod;
    int tone;
  };
  struct Grp {
    const char* name;
    QList<Chan> channels;
  };
  // Creates one conventional system with its groups and channels. Group quick keys count up from 1
  // in list order, modulo 10.
  auto conventional = [&s](const char* name, int qk, const QList<Grp>& groups) {
    const int sys = replyValue(s, QStringLiteral("CSY,CNV")).toInt();
    s.handle(setCommand(s.profile(), QStringLiteral("SIN"), sys,
                        {{QStringLiteral("name"), QLatin1String(name)},
                         {QStringLiteral("qk"), QString::number(qk)}})
                 .toLatin1());
    int gq = 1;
    for (const Grp& g : groups) {
      const int grp = replyValue(s, QStringLiteral("AGC,%1").arg(sys)).toInt();
      s.handle(setCommand(s.profile(), QStringLiteral("GIN"), grp,
                          {{QStringLiteral("name"), QLatin1String(g.name)},
                           {QStringLiteral("qk"), QString::number(gq++ % 10)}})
                   .toLatin1());
      for (const Chan& c : g.channels) {
        const int ch = replyValue(s, QStringLiteral("ACC,%1").arg(grp)).toInt();
        s.handle(setCommand(s.profile(), QStringLiteral("CIN"), ch,
                            {{QStringLiteral("name"), QLatin1String(c.name)},
                             {QStringLiteral("frq"), QLatin1String(c.frq)},
                             {QStringLiteral("mod"), QLatin1String(c.mod)},
                             {QStringLiteral("tone"), QString::number(c.tone)}})
                     .toLatin1());
      }
    }
  };
  // Riverton County gets quick key 1 and Harbor Air gets 2; 01545500 is 154.55 MHz.
  conventional(
      "Riverton County", 1,
      {{"Fire Dispatch",
        {{"Fire Main", "01545500", "NFM", 76}, {"Fire Tac 2", "01546250", "NFM", 76}}},
       {"Sheriff", {{"SO Dispatch", "04605250", "NFM", 0}, {"SO Car-Car", "04606000", "NFM", 0}}},
       {"Public Works", {{"Roads", "04534500", "NFM", 67}}}});
  conventional("Harbor Air", 2,
               {{"Tower", {{"Harbor Tower", "01187000", "AM", 0}, {"Ground", "01219000", "AM", 0}}},
                {"Marine", {{"Marine 16", "01568000", "FM", 0}}}});
  const QString type = trunkType(s.profile());
  if (!type.isEmpty()) {
    const int sys = replyValue(s, QStringLiteral("CSY,") + type).toInt();
    s.handle(setCommand(s.profile(), QStringLiteral("SIN"), sys,
                        {{QStringLiteral("name"), QStringLiteral("Metro Regional")},
                         {QStringLiteral("qk"), QStringLiteral("3")}})
                 .toLatin1());
    // Frequencies go to the first child of the system, unless the advanced models create a site
    // below and use it instead, as fill does.
    int owner = s.memory().find(sys)->children.head;
    if (s.profile().advanced()) {
      owner = replyValue(s, QStringLiteral("AST,%1,M82S").arg(sys)).toInt();
      s.handle(setCommand(s.profile(), QStringLiteral("SIF"), owner,
                          {{QStringLiteral("name"), QStringLiteral("Metro Simulcast")}})
                   .toLatin1());
    }
    for (const char* f : {"08510125", "08512625", "08515125", "08517625"}) {
      const int tf = replyValue(s, QStringLiteral("ACC,%1").arg(owner)).toInt();
      s.handle(setCommand(s.profile(), QStringLiteral("TFQ"), tf,
                          {{QStringLiteral("frq"), QLatin1String(f)}})
                   .toLatin1());
    }
    // Each pair is a group name and its talkgroups, given as name and tgid. demoScenario plays
    // 2001, 3001 and 4101 from these.
    const QList<std::pair<const char*, QList<std::pair<const char*, const char*>>>> groups{
        {"Metro Police", {{"PD Dispatch", "2001"}, {"PD Tac 1", "2003"}, {"PD Records", "2005"}}},
        {"Metro Fire", {{"FD Dispatch", "3001"}, {"FD Fireground", "3011"}}},
        {"Transit", {{"Bus Ops", "4101"}}}};
    for (const auto& [gname, tgs] : groups) {
      const int grp = replyValue(s, QStringLiteral("AGT,%1").arg(sys)).toInt();
      s.handle(setCommand(s.profile(), QStringLiteral("GIN"), grp,
                          {{QStringLiteral("name"), QLatin1String(gname)}})
                   .toLatin1());
      for (const auto& [tname, id] : tgs) {
        const int tg = replyValue(s, QStringLiteral("ACT,%1").arg(grp)).toInt();
        s.handle(setCommand(s.profile(), QStringLiteral("TIN"), tg,
                            {{QStringLiteral("name"), QLatin1String(tname)},
                             {QStringLiteral("tgid"), QLatin1String(id)}})
                     .toLatin1());
      }
    }
  }
  s.handle("EPG");
}

// Start and duration are in milliseconds, and no two receptions overlap. Fire Main runs from 2000
// to 6500, and Bus Ops, the last, from 44000 to 46000. name1 to name3 are the system, group and
// channel or talkgroup names as loadDemo set them.
QList<Reception> demoScenario(const Scanner& s) {
  auto conv = [](qint64 at, qint64 len, const char* f, const char* mod, int tone, const char* n1,
                 const char* n2, const char* n3, int signal) {
    Reception r;
    r.startMs = at;
    r.durationMs = len;
    r.frequency = QLatin1String(f);
    r.modulation = QLatin1String(mod);
    r.tone = tone;
    r.name1 = QLatin1String(n1);
    r.name2 = QLatin1String(n2);
    r.name3 = QLatin1String(n3);
    r.signal = signal;
    return r;
  };
  QList<Reception> out{
      conv(2000, 4500, "01545500", "NFM", 76, "Riverton County", "Fire Dispatch", "Fire Main", 4),
      conv(9000, 2500, "04605250", "NFM", 0, "Riverton County", "Sheriff", "SO Dispatch", 3),
      conv(14000, 6000, "01187000", "AM", 0, "Harbor Air", "Tower", "Harbor Tower", 5),
      conv(24000, 3000, "01568000", "FM", 0, "Harbor Air", "Marine", "Marine 16", 2),
  };
  // This uses the same condition under which loadDemo creates Metro Regional, so trunked
  // receptions appear only when the system exists.
  const QString type = trunkType(s.profile());
  if (!type.isEmpty()) {
    auto tg = [&type](qint64 at, qint64 len, const char* id, const char* n2, const char* n3,
                      bool p25, int err) {
      Reception r;
      r.startMs = at;
      r.durationMs = len;
      r.tgid = QLatin1String(id);
      r.name1 = QStringLiteral("Metro Regional");
      r.name2 = QLatin1String(n2);
      r.name3 = QLatin1String(n3);
      r.siteType = type;
      r.p25 = p25;
      r.errorRate = err;
      // Matches the qk of 3 that loadDemo sets on Metro Regional.
      r.quickKey = 3;
      return r;
    };
    // The fire call is always marked non-P25, while the police and transit calls follow the
    // profile.
    out << tg(30000, 5000, "2001", "Metro Police", "PD Dispatch", s.profile().p25, 3)
        << tg(38000, 3500, "3001", "Metro Fire", "FD Dispatch", false, 0)
        << tg(44000, 2000, "4101", "Transit", "Bus Ops", s.profile().p25, 7);
  }
  return out;
}

} // namespace vsim
