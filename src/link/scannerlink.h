#pragma once

// The link to the scanner over a run: which transport the settings choose, connecting
// (with the relay server's log-in) and disconnecting, the command queue while connected,
// the traffic counters, and the reaction to the computer suspending and resuming.
// The core owns one; windows call connectScanner() and comPort() and follow stateChanged().

#include "commandqueue.h"
#include "files/settingsgroups.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

class LinkLease;
class RelayTransport;
class SerialTransport;
class DebugLog;
class ProgrammingStore;
class Prompter;
class StatusBoard;
class Transport;
struct ScannerModel;

class ScannerLink : public QObject {
  Q_OBJECT
public:
  // Relay log-in states.
  enum AuthState { AuthOpen = 0, AuthSent = 1, AuthAccepted = 3, AuthRejected = 4 };
  enum class PowerEvent { Suspend, Resume };

  // The poll rates offered, in milliseconds; the setting "PollRate" is a position in it.
  static const QList<int>& pollRates();
  // The baud rates offered; the setting "SerialBaud" is one of their texts.
  static const QStringList& baudRates();

  ScannerLink(DebugLog& log, Prompter& prompter, StatusBoard& status, QObject* parent = nullptr);
  ~ScannerLink() override;

  // Takes the connection settings: the method, the port and its rate, the relay server
  // with its log-in, and the poll rate. Done whenever settings are loaded or changed.
  void applySettings(const LinkSettings& settings);

  // Opens the link, logs in to a relay server and queues MDL and VER; true when the
  // link is open. The scanner counts as connected once it has answered MDL.
  bool connectScanner();
  // Disconnects; false only for a serial link that was not open.
  bool comPort();
  // Every line from the relay server until the log-in is accepted.
  void authUser(const QByteArray& text);
  // Disconnects on its first tick: started where a handler cannot disconnect at once
  // (the scanner will not leave its menu).
  QTimer tmrDisconnect;
  // The computer is about to sleep, or woke up.
  void apmEvent(PowerEvent event);

  // The queue, while the link is open (nullptr otherwise).
  CommandQueue* queue() const { return queue_; }
  // Queues a command; false when the link is closed or the line is refused.
  bool queueCommand(const QString& line);
  LinkCounters& counters() { return counters_; }
  const LinkCounters& counters() const { return counters_; }

  SerialTransport& serialPort() { return *serial_; }
  RelayTransport& relay() { return *relay_; }
  Transport& transport() const;
  bool networkMode() const { return networkMode_; }
  void setNetworkMode(bool network) { networkMode_ = network; }
  // The serial port is open or a relay connection exists.
  bool isOpen() const;
  int authState() const { return authState_; }
  bool tcpConnecting() const { return tcpConnecting_; }

  // Set by the reply to MDL, cleared by comPort(): a scanner is there.
  bool radioConnected() const { return radioConnected_; }
  void setRadioConnected(bool connected);

  // Which operation talks to the scanner now; cleared when the link goes.
  LinkLease& lease() { return *lease_; }
  const LinkLease& lease() const { return *lease_; }
  // Gives the link back once the scanner has answered everything queued.
  void releaseWhenIdle(const QString& operation);

  // A transfer reads or writes the scanner's programming: polling keeps away. While an
  // upload writes, a menu refusal is logged rather than escaped.
  bool transferActive() const { return transferActive_; }
  void setTransferActive(bool active) { transferActive_ = active; }
  bool writingMode() const { return writingMode_; }
  void setWritingMode(bool writing) { writingMode_ = writing; }
  bool resumeReconnect() const { return resumeReconnect_; }

  // The window caption while connected to model, and without a scanner.
  QString connectedCaption(const QString& model) const;
  static QString plainCaption();

  // The pump's pace in milliseconds, taken by the queue now and at every connect.
  int pollRate() const { return pollRate_; }
  void setPollRate(int ms);
  // How long a command waits for its reply before it is sent again.
  int replyTimeout() const { return replyTimeout_; }
  void setReplyTimeout(int ms);
  // How long the relay server has to greet and to answer the log-in.
  int loginTimeLimit() const { return loginLimit_; }
  void setLoginTimeLimit(int ms) { loginLimit_ = ms; }

  // Automatic detection: set while ports are probed.
  bool detectMode() const { return detectMode_; }
  void setDetectMode(bool on) { detectMode_ = on; }
  QString detectedModel() const { return detectedModel_; }
  // Sends MDL on device at baud and returns the model that answered within two seconds,
  // empty when none did. False when the port could not be opened.
  bool probePort(const QString& device, int baud, QString* model);
  // A line received while probing: its second field is the model.
  void detectResponse(const QByteArray& text);

  // The block the debug switch adds to the log whenever it is clicked, for bug reports.
  QStringList debugInformation(const ScannerModel& model, const ProgrammingStore& store) const;

Q_SIGNALS:
  // The link opened or closed, or the scanner answered: controls follow isOpen() and
  // radioConnected().
  void stateChanged();
  void captionChanged(const QString& caption);
  // The link is going down: receptions, recordings and the remote panel close now.
  void disconnecting();
  // Every line received while the link is open, for the reply dispatcher.
  void lineReceived(const QByteArray& line);
  // A command was taken into the queue (the macro recorder listens).
  void commandQueued(const QString& line);

private:
  void relayLine(const QByteArray& line);
  void linkLost();
  void giveUp();
  void writeFailed();
  void log(const QString& message);

  DebugLog& log_;
  Prompter& prompter_;
  StatusBoard& status_;
  SerialTransport* serial_;
  RelayTransport* relay_;
  QPointer<CommandQueue> queue_;
  LinkCounters counters_;
  bool networkMode_ = false;
  bool tcpConnecting_ = false;
  bool tcpEstablished_ = false;
  int authState_ = AuthOpen;
  bool radioConnected_ = false;
  LinkLease* lease_;
  bool transferActive_ = false;
  bool writingMode_ = false;
  QString serverUser_;
  QString serverPassword_;
  bool resumeReconnect_ = false;
  bool detectMode_ = false;
  bool disconnecting_ = false;
  bool connecting_ = false;
  QString detectedModel_;
  int pollRate_ = 2;
  int replyTimeout_ = 2000;
  int loginLimit_ = 5000;
};
