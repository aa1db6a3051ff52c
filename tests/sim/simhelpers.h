#pragma once

// Small helpers shared by the simulator tests: talk to an in-process scanner and walk its
// memory with get commands the way a download does.

#include "simcommands.h"
#include "simlayouts.h"
#include "simscanner.h"

#include <QHash>
#include <QStringList>

namespace simtest {

// Sends one command and returns the reply as text.
inline QString ask(vsim::Scanner& s, const QString& command) {
  return QString::fromLatin1(s.handle(command.toLatin1()));
}

inline vsim::Profile profile(const QString& model) {
  vsim::Profile p;
  if (!vsim::profileFor(model, &p))
    qFatal("unknown model");
  return p;
}

// The fields of a get reply, named by the family's layout.
inline QHash<QString, QString> named(const vsim::Scanner& s, const QString& code,
                                     const QString& reply) {
  return vsim::namedFields(s.profile(), code, reply);
}

// The values of a reply without its links, in layout order.
inline QString content(const vsim::Scanner& s, const QString& code, const QString& reply) {
  QStringList out;
  const QStringList layout = vsim::memoryLayout(code, s.profile()).get;
  const QStringList fields = reply.split(QLatin1Char(',')).mid(1);
  for (qsizetype i = 0; i < layout.size() && i < fields.size(); ++i)
    if (!layout[i].startsWith(QLatin1Char('@')))
      out << fields[i];
  return code + QLatin1Char(' ') + out.join(QLatin1Char(','));
}

// The whole memory as text lines, walking every chain from its head by forward indexes,
// checking each record's reverse index on the way. Indexes themselves are left out, so
// two memories with the same programming compare equal.
inline QStringList dump(vsim::Scanner& s, QString* chainError = nullptr) {
  QStringList out;
  const bool advanced = s.profile().advanced();
  auto walk = [&](const QString& code, int head, auto&& each) {
    int prev = -1;
    int guard = 0;
    for (int i = head; i >= 0 && guard++ < 100000;) {
      const QString reply = ask(s, code + QLatin1Char(',') + QString::number(i));
      const auto f = named(s, code, reply);
      if (f.value(QStringLiteral("@rev")).toInt() != prev && chainError)
        *chainError = QStringLiteral("%1 %2 has rev %3, expected %4")
                          .arg(code)
                          .arg(i)
                          .arg(f.value(QStringLiteral("@rev")))
                          .arg(prev);
      out << content(s, code, reply);
      each(i, f);
      prev = i;
      i = f.value(QStringLiteral("@fwd")).toInt();
    }
  };
  auto contents = [&](const QString& sysType, int, const QHash<QString, QString>& g) {
    const QString code = g.value(QStringLiteral("type")) != QLatin1String("C")
                             ? QStringLiteral("TIN")
                         : sysType != QLatin1String("CNV") ? QStringLiteral("TFQ")
                                                           : QStringLiteral("CIN");
    walk(code, g.value(QStringLiteral("@head")).toInt(), [](int, const auto&) {});
  };
  const bool was = s.programming();
  ask(s, QStringLiteral("PRG"));
  const int head = ask(s, QStringLiteral("SIH")).section(QLatin1Char(','), 1).toInt();
  walk(QStringLiteral("SIN"), head, [&](int index, const QHash<QString, QString>& sys) {
    const QString type = sys.value(QStringLiteral("type"));
    out << ask(s, QStringLiteral("QGL,%1").arg(index));
    const bool trunked = type != QLatin1String("CNV");
    QHash<QString, QString> trunk;
    if (trunked) {
      const QString trn = ask(s, QStringLiteral("TRN,%1").arg(index));
      out << content(s, QStringLiteral("TRN"), trn);
      trunk = named(s, QStringLiteral("TRN"), trn);
    }
    const int first = sys.value(QStringLiteral("@head")).toInt();
    if (advanced && trunked) {
      walk(QStringLiteral("SIF"), first, [&](int site, const QHash<QString, QString>& f) {
        out << ask(s, QStringLiteral("MBP,%1").arg(site));
        walk(QStringLiteral("TFQ"), f.value(QStringLiteral("@head")).toInt(),
             [](int, const auto&) {});
      });
      walk(QStringLiteral("GIN"), trunk.value(QStringLiteral("@ghead")).toInt(),
           [&](int g, const QHash<QString, QString>& f) { contents(type, g, f); });
    } else {
      walk(QStringLiteral("GIN"), first,
           [&](int g, const QHash<QString, QString>& f) { contents(type, g, f); });
      // The hand-helds' talkgroup groups hang off the trunk record.
      if (trunked)
        walk(QStringLiteral("GIN"), trunk.value(QStringLiteral("@ghead")).toInt(),
             [&](int g, const QHash<QString, QString>& f) { contents(type, g, f); });
    }
  });
  if (!was)
    ask(s, QStringLiteral("EPG"));
  return out;
}

} // namespace simtest
