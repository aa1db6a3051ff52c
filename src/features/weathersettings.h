#pragma once

// The scanner's weather settings and its five SAME alert groups (a name and up to eight FIPS
// county codes each). They live in the scanner only: this keeps what was last read or saved,
// fills the groups from the replies of whichever read asked for them (the connect's read
// too), and reads and writes them in programming mode. Every line is built field by field
// first; a field that cannot be written stops the save before anything is queued.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class DebugLog;
class ResponseDispatcher;
class ScannerLink;
class SettingsExchange;
struct ScannerModel;

struct TVTWeather {
  qint32 Index = 0; // the group number, 1 to 5
  QString Name;
  std::array<QString, 8> FIPS; // FIPS1 .. FIPS8, six digits each or empty
  bool operator==(const TVTWeather&) const = default;
};

struct WeatherOptions {
  QString delay = QStringLiteral("0"); // as the scanner gives it
  bool attenuation = false;
  bool priority = false;
  bool record = false;
};

class WeatherSettings : public QObject {
  Q_OBJECT
public:
  static constexpr int kGroups = 5;
  using Groups = std::array<TVTWeather, kGroups>; // groups[0] is group 1

  WeatherSettings(ScannerLink& link, ResponseDispatcher& replies, const ScannerModel& model,
                  DebugLog& log, QObject* parent = nullptr);

  // The model keeps only the weather priority (WPR) and no delay, attenuation or record.
  bool priorityOnly() const;
  WeatherOptions options() const;
  const Groups& groups() const { return groups_; }

  // Reads the weather settings and the five groups again. False with refusal() when no
  // scanner is connected or another operation holds the link.
  bool read();
  // Keeps the groups, then writes the settings and groups 1 to 5. False with refusal() when
  // a field cannot be written (nothing queued) or the scanner cannot be reached.
  bool write(const WeatherOptions& options, const Groups& groups);
  QString refusal() const;

  // Whether a FIPS code can be written: six digits, or empty for none.
  static bool validFips(const QString& code);

Q_SIGNALS:
  void optionsChanged();
  void groupsChanged();
  // The scanner answered every line of a save; refused holds those it did not take.
  void writeAnswered(const QStringList& refused);

private:
  void settingReply(const QString& code, const QStringList& fields);
  void slotReply(const QString& code, int slot, const QStringList& fields);

  ResponseDispatcher& replies_;
  const ScannerModel& model_;
  DebugLog& log_;
  SettingsExchange* exchange_;
  Groups groups_{};
};
