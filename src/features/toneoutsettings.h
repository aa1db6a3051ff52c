#pragma once

// The scanner's ten tone-out entries: paging-tone detectors, each a frequency with a pair of
// tones. They live in the scanner only: this keeps what was last read or saved, fills each
// entry from the reply to its own request (the connect's read too), and reads and writes
// them in programming mode. Tones are kept as typed, in hertz; the scanner counts tenths.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class DebugLog;
class ResponseDispatcher;
class ScannerLink;
class SettingsExchange;
struct ScannerModel;

struct TVTToneOut {
  QString Name;
  QString Frequency = QStringLiteral("00000000"); // scanner form
  QString Modulation = QStringLiteral("AUTO");
  qint32 Attenuation = 0;
  qint32 Delay = 0;
  qint32 Alert = 0;      // item of the alert tone list
  qint32 AlertLevel = 0; // item of the level list
  QString ToneA;         // hertz, as typed
  QString ToneB;
  qint32 Record = 0;
  bool operator==(const TVTToneOut&) const = default;
};

namespace toneout {

// The modulations, alert tones and levels the rows offer; the alert and the level are written
// as their place in these lists.
const QStringList& modulations();
const QStringList& alertItems();
const QStringList& levelItems();
// A tone the scanner gives in tenths of hertz, in hertz without trailing zeros ("12345" is
// "1234.5", "8800" is "880"); what is no number is "0".
QString toneFromTenths(const QString& tenths);
// A tone typed in hertz in tenths of hertz, rounded to whole tenths ("1234.56" is 12346);
// empty or no number is 0; nullopt for a negative tone.
std::optional<qint64> tenthsOf(const QString& hertz);

} // namespace toneout

class ToneOutSettings : public QObject {
  Q_OBJECT
public:
  static constexpr int kEntries = 10;
  using Entries = std::array<TVTToneOut, kEntries>; // by entry number, 0 to 9

  ToneOutSettings(ScannerLink& link, ResponseDispatcher& replies, const ScannerModel& model,
                  DebugLog& log, QObject* parent = nullptr);

  const Entries& entries() const { return entries_; }

  // Reads entries 1 to 9, then 0. False with refusal() when no scanner is connected or
  // another operation holds the link.
  bool read();
  // Keeps the entries, then writes entries 0 to 9. False with refusal() when a field cannot
  // be written (nothing queued or kept) or the scanner cannot be reached (kept, not sent).
  bool write(const Entries& entries);
  QString refusal() const;

Q_SIGNALS:
  void entriesChanged();
  // The scanner answered every line of a save; refused holds those it did not take.
  void writeAnswered(const QStringList& refused);

private:
  void slotReply(const QString& code, int slot, const QStringList& fields);

  const ScannerModel& model_;
  SettingsExchange* exchange_;
  Entries entries_{};
};
