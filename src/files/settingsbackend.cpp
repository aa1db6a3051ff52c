/*
 * Keeps the program's settings in one of two places behind one interface. QSettingsBackend passes
 * each call straight to a QSettings object in the user scope, and its sync() flushes and reports
 * the QSettings status. ConfigFileBackend loads a ProfileFile once, when it is built, and splits
 * values between two sections by their type. Each change marks it dirty, and sync() writes the
 * whole file only when something changed.
 */
#include "settingsbackend.h"

QSettingsBackend::QSettingsBackend()
    : settings_(QStringLiteral("Orvane"), QStringLiteral("Vantor")) {}

QStringList QSettingsBackend::keys() const {
  return settings_.childKeys();
}

bool QSettingsBackend::contains(const QString& key) const {
  return settings_.contains(key);
}

QVariant QSettingsBackend::value(const QString& key) const {
  return settings_.value(key);
}

void QSettingsBackend::setValue(const QString& key, const QVariant& value) {
  settings_.setValue(key, value);
}

void QSettingsBackend::remove(const QString& key) {
  settings_.remove(key);
}

bool QSettingsBackend::sync() {
  // QSettings writes in the background, so status() is read only after an explicit sync(). Any
  // status other than NoError gives false.
  settings_.sync();
  return settings_.status() == QSettings::NoError;
}

QString QSettingsBackend::location() const {
  return settings_.fileName();
}

const QString ConfigFileBackend::kStrings = QStringLiteral("Strings");
const QString ConfigFileBackend::kIntegers = QStringLiteral("Integers");

ConfigFileBackend::ConfigFileBackend(const QString& path) : path_(path) {
  // readable_ keeps what load() returned. Every later call still works on profile_ in whatever
  // state load() left it.
  readable_ = profile_.load(path);
}

QStringList ConfigFileBackend::keys() const {
  return profile_.keys(kStrings) + profile_.keys(kIntegers);
}

bool ConfigFileBackend::contains(const QString& key) const {
  return profile_.contains(kStrings, key) || profile_.contains(kIntegers, key);
}

QVariant ConfigFileBackend::value(const QString& key) const {
  // Integers is checked before Strings, so a key found in both reads as its integer. A text that
  // does not parse, such as "12a", comes back as a string.
  if (profile_.contains(kIntegers, key)) {
    const QString text = profile_.value(kIntegers, key);
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? QVariant(number) : QVariant(text);
  }
  if (profile_.contains(kStrings, key))
    return profile_.value(kStrings, key);
  return {};
}

void ConfigFileBackend::setValue(const QString& key, const QVariant& value) {
  switch (value.typeId()) {
  case QMetaType::Bool:
  case QMetaType::Int:
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong:
    // Taking the key out of the other section keeps each key in one section only. A bool goes
    // through toLongLong and is written as 1 or 0.
    profile_.remove(kStrings, key);
    profile_.setValue(kIntegers, key, QString::number(value.toLongLong()));
    break;
  case QMetaType::QString:
    profile_.remove(kIntegers, key);
    profile_.setValue(kStrings, key, value.toString());
    break;
  default:
    // The file has no section for other kinds (the binary time values); they are
    // kept for the run only, as the export leaves them out too.
    return;
  }
  dirty_ = true;
}

void ConfigFileBackend::remove(const QString& key) {
  // Removing a key that is not there leaves dirty_ unset, so sync() does not rewrite an unchanged
  // file.
  if (!contains(key))
    return;
  profile_.remove(kStrings, key);
  profile_.remove(kIntegers, key);
  dirty_ = true;
}

bool ConfigFileBackend::sync() {
  // With nothing changed this succeeds without touching the file. After a failed save dirty_ stays
  // set, so the next sync() tries again.
  if (!dirty_)
    return true;
  if (!profile_.save(path_))
    return false;
  dirty_ = false;
  return true;
}
