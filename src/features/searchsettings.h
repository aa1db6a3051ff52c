#pragma once

// The scanner's search settings: the search and close-call options (SCO), close call (CLC),
// the ten custom search ranges (CSP), the service searches (SSP) and the ten broadcast
// screen bands (BBS). They live in the scanner only: this keeps what was last read or entered
// and reads and writes them in programming mode. Every write is built field by field first;
// a field that cannot be written stops the write before anything is queued.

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

struct SearchCloseCallSettings {
  int step = 0; // 10 Hz units; 0 AUTO
  QString modulation = QStringLiteral("AUTO");
  bool attenuation = false;
  QString delay = QStringLiteral("2");
  bool dataSkip = false;
  bool toneSearch = false;
  QString bands = QString(16, QLatin1Char('0')); // "0"/"1" per band check box
  bool repeaterFind = false;
  QString maxStore = QStringLiteral("256");
  bool record = false; // advanced command set only
};

struct CloseCallSettings {
  int mode = 0;
  bool override = false;
  int alertMode = 0; // basic command set: 0 "N", 1 "B", 2 "L", 3 "A"
  int alertTone = 0;
  int alertLevel = 0;
  int pause = 0; // item: 3, 5, 10, 15, 30, 45, 60 seconds, then infinite
  QString bands = QString(7, QLatin1Char('0'));
  // Advanced command set: what a close-call hit does.
  bool lockout = false;
  QString holdTime = QStringLiteral("0");
  int quickKey = 0; // item: 0 none, k + 1 for key k
};

struct TVTCustomSearch {
  QString Name;
  QString Lower; // scanner form
  QString Upper;
  qint32 Step = 0; // 10 Hz units; 0 AUTO
  QString Modulation = QStringLiteral("AUTO");
  qint32 Attenuation = 0;
  qint32 Delay = 2;
  qint32 Hold = 0;
  qint32 DataSkip = 0;
  qint32 CloseCall = 0;
  qint32 Lockout = 0;
  bool operator==(const TVTCustomSearch&) const = default;
};

struct TVTServiceSearch {
  qint32 Index = 0; // the scanner's service number
  qint32 Delay = 2;
  qint32 Attenuation = 0;
  qint32 Hold = 0;
  qint32 Lockout = 0;
  qint32 Record = 0;
  qint32 StartKey = 0; // 0 none, k + 1 for key k
  qint32 QuickKey = 0;
  bool operator==(const TVTServiceSearch&) const = default;
};

struct TVTScreenBand {
  QString Lower; // scanner form
  QString Upper;
  bool operator==(const TVTScreenBand&) const = default;
};

namespace searchtext {

// The step list's entries: "AUTO", then "5kHz" ... "100kHz".
const QStringList& stepItems();
// "12.5kHz" for 1250, "AUTO" for 0.
QString stepItem(int step);
// The step of an entry: its number before the three-character unit times 100; 0 for
// "AUTO"; nullopt when it is no number.
std::optional<int> stepOf(const QString& item);
// The close call's pause entries; the reply's pause values by entry.
const QStringList& pauseItems();
int pauseItemOf(const QString& reply);
QString pauseOf(int item);

} // namespace searchtext

class SearchSettings : public QObject {
  Q_OBJECT
public:
  static constexpr int kCustomSearches = 10;
  static constexpr int kServiceSearches = 13;
  static constexpr int kScreenBands = 10;

  SearchSettings(ScannerLink& link, ResponseDispatcher& replies, const ScannerModel& model,
                 DebugLog& log, QObject* parent = nullptr);

  SearchCloseCallSettings search() const;
  CloseCallSettings closeCall() const;
  const std::array<TVTCustomSearch, kCustomSearches>& customSearches() const { return custom_; }
  const std::array<TVTServiceSearch, kServiceSearches>& serviceSearches() const { return service_; }
  const std::array<TVTScreenBand, kScreenBands>& screenBands() const { return bands_; }
  // The service number of entry n: 1..12, then 15 (advanced) or 13 (basic).
  int serviceNumber(int entry) const;

  // Each read asks the scanner again, in programming mode; false (with refusal()) when no
  // scanner is connected or another operation holds the link.
  bool readSearch();
  bool readCloseCall();
  bool readCustomSearches();
  bool readServiceSearches();
  bool readScreenBands();

  // Each write keeps the values, then queues them in programming mode. False with refusal()
  // when a field cannot be written (nothing queued) or the scanner cannot be reached.
  bool writeSearch(const SearchCloseCallSettings& values);
  bool writeCloseCall(const CloseCallSettings& values);
  bool writeCustomSearches(const std::array<TVTCustomSearch, kCustomSearches>& searches);
  bool writeServiceSearches(const std::array<TVTServiceSearch, kServiceSearches>& searches);
  bool writeScreenBands(const std::array<TVTScreenBand, kScreenBands>& bands);

  QString refusal() const;

Q_SIGNALS:
  // A reply came in: the windows showing it refill.
  void searchChanged();
  void closeCallChanged();
  void customSearchesChanged();
  void serviceSearchesChanged();
  void screenBandsChanged();
  // The scanner has answered every line of a write; refused holds the lines it did not take
  // (answered "ERR" or "NG"), empty when it took them all.
  void writeAnswered(const QStringList& refused);

private:
  void settingReply(const QString& code, const QStringList& fields);
  void slotReply(const QString& code, int slot, const QStringList& fields);
  // Queues lines between PRG and EPG under the link's lease.
  bool send(const QString& what, const QStringList& lines);
  bool refuse(const QString& why);

  ResponseDispatcher& replies_;
  const ScannerModel& model_;
  DebugLog& log_;
  std::array<TVTCustomSearch, kCustomSearches> custom_{};
  std::array<TVTServiceSearch, kServiceSearches> service_{};
  std::array<TVTScreenBand, kScreenBands> bands_{};
  SettingsExchange* exchange_;
};
