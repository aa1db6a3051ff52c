#pragma once

// Where the settings are kept: the user's QSettings("Orvane", "Vantor") (the registry
// key Software\Orvane\Vantor on Windows), or a configuration file named with /config,
// which holds its values in the sections "Strings" and "Integers".

#include "profilefile.h"

#include <QSettings>
#include <QStringList>
#include <QVariant>

class SettingsBackend {
public:
  virtual ~SettingsBackend() = default;

  // The value names at the top level, in the order the place lists them.
  virtual QStringList keys() const = 0;
  virtual bool contains(const QString& key) const = 0;
  // The value as kept: a string, an integer or a byte array; invalid when missing.
  virtual QVariant value(const QString& key) const = 0;
  virtual void setValue(const QString& key, const QVariant& value) = 0;
  virtual void remove(const QString& key) = 0;
  // Makes the changes durable; false when they could not be written.
  virtual bool sync() = 0;
  // What to call this place in messages and the debug log.
  virtual QString location() const = 0;
};

class QSettingsBackend : public SettingsBackend {
public:
  QSettingsBackend();

  QStringList keys() const override;
  bool contains(const QString& key) const override;
  QVariant value(const QString& key) const override;
  void setValue(const QString& key, const QVariant& value) override;
  void remove(const QString& key) override;
  bool sync() override;
  QString location() const override;

private:
  mutable QSettings settings_;
};

class ConfigFileBackend : public SettingsBackend {
public:
  static const QString kStrings;
  static const QString kIntegers;

  explicit ConfigFileBackend(const QString& path);
  // False when the file exists but could not be read.
  bool isReadable() const { return readable_; }

  QStringList keys() const override;
  bool contains(const QString& key) const override;
  QVariant value(const QString& key) const override;
  void setValue(const QString& key, const QVariant& value) override;
  void remove(const QString& key) override;
  bool sync() override;
  QString location() const override { return path_; }

private:
  QString path_;
  ProfileFile profile_;
  bool readable_ = true;
  bool dirty_ = false;
};
