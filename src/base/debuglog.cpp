#include "debuglog.h"

#include "formats.h"

#include <QSaveFile>
#include <QTime>

DebugLog::DebugLog(QObject* parent) : QObject(parent) {}

void DebugLog::log(const QString& message) {
  if (!enabled_)
    return;
  write(longTimeText(QTime::currentTime()) + QStringLiteral(" - ") + message);
}

void DebugLog::write(const QString& line) {
  lines_.append(line);
  // Trimmed a tenth at a time, so a full log does not shift its lines for every new one.
  if (lines_.size() > kMaxLines + kMaxLines / 10)
    lines_.remove(0, lines_.size() - kMaxLines);
  Q_EMIT lineAdded(line);
}

void DebugLog::clear() {
  lines_.clear();
  Q_EMIT cleared();
}

bool DebugLog::saveTo(const QString& path) const {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return false;
  for (const QString& line : lines_) {
    file.write(line.toUtf8());
    file.write("\n");
  }
  return file.commit();
}
