/*
 * Lets the rest of the simulator read and write memory by sending the scanner its own
 * comma-separated commands. Fields are placed and named by position in the family's set and get
 * layouts, so a change to a layout changes every builder and reader at once.
 */
#include "simcommands.h"

#include "simlayouts.h"
#include "simscanner.h"

#include <QStringList>

namespace vsim {

QString replyValue(Scanner& scanner, const QString& command) {
  const QString reply = QString::fromLatin1(scanner.handle(command.toLatin1()));
  return reply.section(QLatin1Char(','), 1, 1);
}

QString setCommand(const Profile& profile, const QString& code, int index,
                   const QHash<QString, QString>& values) {
  QStringList f{code, QString::number(index)};
  for (const QString& name : memoryLayout(code, profile).set)
    f << values.value(name);
  return f.join(QLatin1Char(','));
}

QHash<QString, QString> namedFields(const Profile& profile, const QString& code,
                                    const QString& reply) {
  QHash<QString, QString> out;
  const QStringList layout = memoryLayout(code, profile).get;
  // mid(1) drops the command code so that reply field i lines up with layout entry i. Extra fields
  // on either side are ignored.
  const QStringList fields = reply.split(QLatin1Char(',')).mid(1);
  for (qsizetype i = 0; i < layout.size() && i < fields.size(); ++i)
    if (!layout[i].isEmpty())
      out.insert(layout[i], fields[i]);
  return out;
}

} // namespace vsim
