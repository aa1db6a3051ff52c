#pragma once

// Every value the program keeps between runs: its name, kind and default, the value
// held for this run, loading from and storing to a SettingsBackend, and the three
// passwords, which live in a SecretStore and never in the backend.
//
// Values that belong to windows not built yet are held here already, so those
// windows only bind them.

#include "settingsgroups.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTime>
#include <QVariant>
#include <optional>

class DebugLog;
class ProfileFile;
class SecretStore;
class SettingsBackend;
struct StoreDefaults;

class Settings : public QObject {
  Q_OBJECT
public:
  // How a value is kept: a string, a 32-bit integer, a flag stored as the integer 1 or 0,
  // or a time of day stored as eight bytes holding a fraction of a day.
  enum class Kind { Text, Integer, Flag, Time };
  enum class Access {
    LoadAndStore, // read by load(), written by store()
    StoreWhenSet, // read by load(), written by store() only when a value is held
    LoadOnly,     // read by load(), never written by store()
    StoreOnly,    // written by store(), never read (the program's version)
    ExportOnly,   // kept by other windows; neither loaded nor stored here, only exported
  };
  struct Entry {
    QString key;
    Kind kind;
    QVariant fallback; // invalid: no default, the control keeps its own state
    Access access = Access::LoadAndStore;
  };

  // The log list's column widths are "LogCol" + the column number.
  static constexpr int kLogColumns = 16;
  static constexpr int kVfoPresets = 5;

  // Every value, in the order they are stored.
  static const QList<Entry>& entries();
  static const Entry* entry(const QString& key);
  // "ServerPass", "RRPassword", "ProxyPass".
  static const QStringList& secretKeys();
  static bool isSecret(const QString& key);
  // The default of key; some depend on the data folder, so they are worked out here.
  static QVariant defaultValue(const QString& key);

  explicit Settings(QObject* parent = nullptr);

  // The held value, or the default when none is held; invalid for a value without both.
  QVariant value(const QString& key) const;
  bool isHeld(const QString& key) const { return values_.contains(key); }
  bool has(const QString& key) const { return value(key).isValid(); }
  QString text(const QString& key) const;
  qint32 integer(const QString& key) const;
  bool flag(const QString& key) const;
  QTime time(const QString& key) const;

  void setValue(const QString& key, const QVariant& value);
  void unset(const QString& key);

  // Passwords, held for the run and kept in the SecretStore by load() and store().
  QString secret(const QString& key) const { return secrets_.value(key); }
  void setSecret(const QString& key, const QString& value);
  // Sets a password and keeps it in secrets at once (an empty one is taken out).
  void storeSecret(const QString& key, const QString& value, SecretStore& secrets);

  // What load() found that the caller acts upon.
  struct LoadResult {
    bool firstRun = false;       // no "VTFirstRun" was found (or it was true)
    bool updateCheckDue = false; // the sixteenth start since the last update check
  };
  // Reads every loadable value; a missing value or one of the wrong kind gives the
  // default. Moves passwords left in the backend by older versions into secrets and
  // reads the passwords from there. Counts the start in "StartCount".
  LoadResult load(SettingsBackend& backend, SecretStore& secrets, DebugLog* log = nullptr);
  // Writes every storable value, "VTFirstRun" false and "Version"; changed passwords go to
  // secrets. False when the backend could not be written.
  bool store(SettingsBackend& backend, SecretStore& secrets, const QString& version);

  // Moves passwords that older versions left in backend into secrets and removes them
  // from backend. Returns what was moved.
  static QHash<QString, QString> moveSecrets(SettingsBackend& backend, SecretStore& secrets,
                                             DebugLog* log = nullptr);
  // Adds every value backend holds to file: strings to the section "Strings", integers and
  // flags to "Integers"; times and passwords are left out.
  static void exportTo(const SettingsBackend& backend, ProfileFile& file);

  // Reads one stored value as kind; nullopt when it is missing or of another kind.
  static std::optional<QVariant> convert(const QVariant& stored, Kind kind);
  // What the backend is given for a value of kind.
  static QVariant toStored(const QVariant& value, Kind kind);

  // The values new records take, from the Defaults window's settings.
  StoreDefaults storeDefaults() const;

  // The typed groups (settingsgroups.h).
  LinkSettings link() const;
  // Everything but the password, which goes through setSecret() or storeSecret().
  void setLink(const LinkSettings& link);
  void setSerialPort(const QString& device);
  void setRelayPassword(const QString& password);
  void storeRelayPassword(const QString& password, SecretStore& secrets);
  WindowPlacement window() const;
  void setWindow(const WindowPlacement& placement);
  ProgrammingFileSettings programmingFile() const;
  void setLastFile(const QString& path);
  void setLastScanner(const QString& model, int commandSet);
  TransferSettings transfer() const;
  RadioOptions radio() const;
  RemotePanelSettings remotePanel() const;
  void setRemotePanel(const RemotePanelSettings& panel);
  EditingSettings editing() const;
  void setEditing(const EditingSettings& editing);
  MapSettings map() const;
  ProgrammingToolsSettings programmingTools() const;
  void setProgrammingTools(const ProgrammingToolsSettings& tools);
  // The proxy values are read only: the settings file or the configuration keeps them.
  RadioReferenceSettings radioReference() const;
  void setRadioReference(const RadioReferenceSettings& settings);
  MonitorSettings monitor() const;
  LogSettings logs() const;
  RecordingSettings recording() const;
  void setRecording(const RecordingSettings& recording);
  // The summary log's column widths as kept (nothing for a column never sized).
  QList<std::optional<int>> logColumnWidths() const;
  void setLogColumnWidth(int column, int width);
  void setLogs(const LogSettings& logs);

Q_SIGNALS:
  void changed(const QString& key);

private:
  QHash<QString, QVariant> values_;
  QHash<QString, QString> secrets_;
  QSet<QString> changedSecrets_;
};

// The Defaults window's tone list: "None", "Srch", the CTCSS tones, then the DCS codes.
int defaultsTonePosition(int toneCode);
int defaultsToneCode(int position);

// The remote panel's colours as the settings give them: the display takes the backlight
// colour while the backlight is on.
struct RemotePanelColours {
  QColor display;
  QColor frequency; // lblFreq
  QColor duplex;    // lblDuplex
};
RemotePanelColours remotePanelColours(const Settings& settings);

// Colours are kept as red + 256 * green + 65536 * blue; only the low three bytes count.
QColor colourFromSetting(qint32 value);
qint32 colourToSetting(const QColor& colour);
