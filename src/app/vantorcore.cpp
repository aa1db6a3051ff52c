#include "vantorcore.h"

#include "debuglog.h"
#include "files/nativefile.h"
#include "model/integrity.h"
#include "model/limitscheck.h"
#include "prompter.h"

#include "vantorversion.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

VantorCore::VantorCore(Prompter* prompter, QObject* parent)
    : QObject(parent), prompter_(prompter), log_(new DebugLog(this)),
      store_(new ProgrammingStore(log_, this)), nativeFile_(new NativeFile(*this, this)) {
  Q_ASSERT(prompter_);
}

VantorCore::~VantorCore() = default;

void VantorCore::log(const QString& message) { log_->log(message); }

bool VantorCore::clearProgramming() {
  if (!prompter_->confirm(QStringLiteral("Really clear programming?")))
    return false;
  store_->Free();
  Q_EMIT propertyPanelsHidden();
  return true;
}

bool VantorCore::checkPrgLimits() {
  errors_.setRows(checkLimits(*store_, model_));
  const bool found = errors_.rowCount() > 0;
  if (found)
    Q_EMIT errorsFound();
  return found;
}

void VantorCore::setProgrammingBusy(bool busy) {
  if (busy == programmingBusy_)
    return;
  programmingBusy_ = busy;
  Q_EMIT programmingBusyChanged(busy);
}

void VantorCore::setStatusText(int panel, const QString& text) {
  statusTexts_.insert(panel, text);
  Q_EMIT statusTextChanged(panel, text);
}

void VantorCore::progressMax(int maximum) {
  progressMax_ = maximum;
  progressValue_ = 0;
  Q_EMIT progressChanged(progressValue_, progressMax_);
}

void VantorCore::progressStep() {
  if (progressValue_ < progressMax_)
    ++progressValue_;
  Q_EMIT progressChanged(progressValue_, progressMax_);
}

void VantorCore::progressSet(int value) {
  progressValue_ = value;
  Q_EMIT progressChanged(progressValue_, progressMax_);
}

QString VantorCore::dataFolder() {
  const QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  QDir().mkpath(path);
  return path;
}

QString VantorCore::writeIntegrityDump(const QString& caption) {
  const QStringList lines = IndexIntegrity(*store_, log_).integrityDump(
      {}, QLatin1String(kVantorVersion), caption);
  const QString path = QDir(dataFolder()).filePath(QStringLiteral("vtdump.txt"));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    return {};
  for (const QString& line : lines)
    file.write(line.toLatin1() + '\n');
  return file.commit() ? path : QString();
}

bool VantorCore::saveDebugLog() {
  return log_->saveTo(QDir(dataFolder()).filePath(QStringLiteral("vantor.log")));
}
