/*
 * ScannerLink owns a serial and a relay transport and opens the one the settings select.
 * connectScanner() opens it; for the relay it first waits for the TCP connection and then for the
 * log-in, which relayLine() and authUser() carry through from the server's lines. Once open, it
 * builds a CommandQueue that carries every later line and queues MDL and VER. comPort() undoes all
 * of it: it stops and drains the queue, closes the transport, resets the status panels and
 * caption, and deletes the queue later. giveUp(), writeFailed(), linkLost() and a suspend all end
 * in comPort(). The connecting_ and disconnecting_ flags matter because signals such as linkLost
 * arrive while waitUntil() waits.
 */
#include "scannerlink.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "base/waituntil.h"
#include "linklease.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "relayprotocol.h"
#include "relaytransport.h"
#include "serialtransport.h"
#include "vantorversion.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QSysInfo>

using namespace std::chrono_literals;

namespace {

const QString kUnableToInitialise = QStringLiteral(
    "Unable to initialise serial port! Make sure no other applications are using the port and "
    "retry.");

} // namespace

// Settings store a position in this list, not milliseconds: position 3 means 10 ms, and
// applySettings() ignores any position outside 0 to 8.
const QList<int>& ScannerLink::pollRates() {
  // The pump waits at most one interval after a reply before the next line goes: at 1 or
  // 2 ms (the default, position 1) that is small beside a scanner's own 10 to 20 ms; the
  // slower rates leave a busy computer alone.
  static const QList<int> rates = {1, 2, 5, 10, 25, 50, 100, 250, 500};
  return rates;
}

// Also serves as the list of accepted speeds: applySettings() uses 115200 for any text not listed
// here, for example "38400".
const QStringList& ScannerLink::baudRates() {
  static const QStringList rates = {QStringLiteral("4800"), QStringLiteral("9600"),
                                    QStringLiteral("19200"), QStringLiteral("57600"),
                                    QStringLiteral("115200")};
  return rates;
}

// The transports and the lease are children of this object, so they go with it; the queue, by
// contrast, is made anew for each connection.
ScannerLink::ScannerLink(DebugLog& debugLog, Prompter& prompter, StatusBoard& status,
                         QObject* parent)
    : QObject(parent), log_(debugLog), prompter_(prompter), status_(status),
      serial_(new SerialTransport(&debugLog, this)), relay_(new RelayTransport(&debugLog, this)),
      lease_(new LinkLease(this)) {
  // Each start of this timer leads to one comPort() call 100 ms later.
  tmrDisconnect.setSingleShot(true);
  tmrDisconnect.setInterval(100);
  connect(&tmrDisconnect, &QTimer::timeout, this, [this] {
    log(QStringLiteral("tmrDis(): Disconnect"));
    comPort();
  });
  // Ends the connect wait in connectScanner(); tcpEstablished_ tells it the connection came up
  // rather than timed out or was lost.
  connect(relay_, &RelayTransport::connected, this, [this] {
    tcpConnecting_ = false;
    tcpEstablished_ = true;
  });
  // Relay lines come here only for the log-in; after it, the queue reads the relay itself.
  connect(relay_, &Transport::lineReceived, this, &ScannerLink::relayLine);
  connect(relay_, &Transport::lost, this, &ScannerLink::linkLost);
  connect(serial_, &Transport::lost, this, &ScannerLink::linkLost);
}

ScannerLink::~ScannerLink() = default;

void ScannerLink::log(const QString& message) {
  log_.log(message);
}

// The settings take effect on the next connect; only the poll rate is also passed to a queue
// already running.
void ScannerLink::applySettings(const LinkSettings& s) {
  networkMode_ = s.network;
  serial_->setDevice(s.serialPort);
  // Any speed text not in baudRates() falls back to 115200.
  serial_->setBaudRate(baudRates().contains(s.serialBaud) ? s.serialBaud.toInt() : 115200);
  relay_->setServer(s.serverHost, quint16(s.serverPort.toUInt()));
  serverUser_ = s.serverUser;
  serverPassword_ = s.serverPassword;
  // A position outside the list leaves the current poll rate unchanged.
  const int rate = s.pollRatePosition;
  if (rate >= 0 && rate < pollRates().size())
    setPollRate(pollRates().at(rate));
}

// Chosen by networkMode_ at each call, so connectedCaption() follows the current mode.
Transport& ScannerLink::transport() const {
  if (networkMode_)
    return *relay_;
  return *serial_;
}

bool ScannerLink::isOpen() const {
  return serial_->isOpen() || relay_->isOpen();
}

// Kept even without a queue, so the next connect hands it to the new queue.
void ScannerLink::setPollRate(int ms) {
  pollRate_ = ms;
  if (queue_)
    queue_->setPollRate(ms);
}

void ScannerLink::setReplyTimeout(int ms) {
  replyTimeout_ = ms;
  if (queue_)
    queue_->setReplyTimeout(ms);
}

// Fails while disconnected (no queue) or when the queue refuses the line; commandQueued is emitted
// only for accepted lines.
bool ScannerLink::queueCommand(const QString& line) {
  if (!queue_ || !queue_->queueCommand(line))
    return false;
  Q_EMIT commandQueued(line);
  return true;
}

// Having no queue counts as idle, so after a disconnect the lease is released at once.
void ScannerLink::releaseWhenIdle(const QString& operation) {
  lease_->releaseWhenIdle(operation, [this] { return !queue_ || queue_->isIdle(); });
}

// Emits stateChanged only on a real change, so repeated reports do not refresh listeners.
void ScannerLink::setRadioConnected(bool connected) {
  if (radioConnected_ == connected)
    return;
  radioConnected_ = connected;
  Q_EMIT stateChanged();
}

QString ScannerLink::plainCaption() {
  return QStringLiteral("Vantor");
}

// Gives "Vantor [X on where]" for model X, where the last part is the text of the transport in
// use.
QString ScannerLink::connectedCaption(const QString& model) const {
  return plainCaption() + QStringLiteral(" [") + model + QStringLiteral(" on ") +
         transport().where() + QLatin1Char(']');
}

// A call made while already open, or while a connect is under way, changes nothing and reports
// whether a transport is open. The scope guard clears connecting_ on every return.
bool ScannerLink::connectScanner() {
  if (isOpen() || connecting_)
    return isOpen();
  connecting_ = true;
  const auto done = qScopeGuard([this] { connecting_ = false; });
  Prompter& prompter = prompter_;
  Transport* link = nullptr;
  if (networkMode_) {
    log(QStringLiteral("starting connect"));
    // Starting from AuthOpen makes authUser() take the server's first line as the greeting.
    authState_ = AuthOpen;
    tcpEstablished_ = false;
    tcpConnecting_ = true;
    QString error;
    if (!relay_->open(&error)) {
      tcpConnecting_ = false;
      log(QStringLiteral("connectScanner(): ") + error);
      prompter.error(kUnableToInitialise);
      return false;
    }
    // This waits up to 10 s. The relay's connected signal or linkLost() ends the wait early; only
    // the first of these sets tcpEstablished_. The flag is cleared afterwards in case the wait
    // timed out.
    waitUntil([this] { return !tcpConnecting_; }, 10s);
    tcpConnecting_ = false;
    log(QStringLiteral("host ") + relay_->where());
    log(QStringLiteral("ready?"));
    log(QStringLiteral("connected?"));
    link = relay_;
  } else {
    if (serial_->device().isEmpty()) {
      log(QStringLiteral("cannot find serial port - none specified!"));
      prompter.error(QStringLiteral(
          "You must configure Vantor for use with your scanner. Please use the Options -> "
          "Serial Port/Network... option to configure the serial port to use."));
      return false;
    }
    QString error;
    if (!serial_->open(&error)) {
      log(QStringLiteral("connectScanner(): ") + serial_->device() + QStringLiteral(": ") + error);
      prompter.error(kUnableToInitialise);
      return false;
    }
    link = serial_;
  }

  // The wait lasts up to loginLimit_ ms. It ends early once authState_ reaches AuthAccepted or any
  // later state in its enum, or when the relay drops.
  if (networkMode_ && tcpEstablished_) {
    // The server has a few seconds to greet and answer; one that stays silent is
    // treated as one that refused.
    const bool answered = waitUntil(
        [this] {
          log(QStringLiteral("idling here while awaiting auth"));
          return authState_ >= AuthAccepted || !relay_->isConnected();
        },
        std::chrono::milliseconds(loginLimit_));
    if (!answered)
      log(QStringLiteral("authUser(): No answer from server in time."));
  }
  // A relay connection that never came up is a link that did not open; a server that came
  // up and then refused, went away or said nothing in time is a rejected log-in.
  if (!serial_->isOpen() && !(networkMode_ && tcpEstablished_)) {
    relay_->close();
    prompter.error(QStringLiteral(
        "Unable to open serial port. Check no other applications are using it and retry."));
    return false;
  }
  // Every state short of AuthAccepted counts as a refusal, including AuthSent when the server
  // never answered. comPort() then closes the relay and sets authState_ back to AuthOpen.
  if (networkMode_ && authState_ != AuthAccepted) {
    authState_ = AuthRejected;
    log(QStringLiteral("server auth rejected!"));
    prompter.message(QStringLiteral("bad auth"));
    comPort();
    return false;
  }

  status_.setText(StatusBoard::ConnectionPanel, QStringLiteral("Connecting"));
  status_.setText(StatusBoard::LinkPanel, QStringLiteral("Unknown"));
  status_.setText(StatusBoard::ModelPanel, QString());
  status_.setText(StatusBoard::MessagePanel, QStringLiteral("Detecting radio type..."));
  // A fresh queue is made for each connection. counters_ lives in this object, so its totals add
  // up across connections.
  queue_ = new CommandQueue(link, &counters_, &log_, this);
  queue_->setPollRate(pollRate_);
  queue_->setReplyTimeout(replyTimeout_);
  connect(queue_, &CommandQueue::lineReceived, this, &ScannerLink::lineReceived);
  connect(queue_, &CommandQueue::gaveUp, this, &ScannerLink::giveUp);
  connect(queue_, &CommandQueue::writeFailed, this, &ScannerLink::writeFailed);
  // These two are queued on the queue directly, so commandQueued is not emitted for them. The MDL
  // reply is what marks the scanner as connected.
  queue_->queueCommand(QStringLiteral("MDL"));
  queue_->queueCommand(QStringLiteral("VER"));
  queue_->startPump();
  Q_EMIT stateChanged();
  return true;
}

// Lines that arrive after AuthAccepted are ignored here.
void ScannerLink::relayLine(const QByteArray& line) {
  if (authState_ != AuthAccepted)
    authUser(line);
  // Once logged in, the queue has the relay's lines through its own connection.
}

// This method first waits up to loginLimit_ for the TCP connect wait to end. It then moves
// authState_ one step per line: AuthOpen goes to AuthSent on the greeting, and AuthSent goes to
// AuthAccepted or AuthRejected on the reply. Lines in any other state are ignored.
void ScannerLink::authUser(const QByteArray& text) {
  waitUntil([this] { return !tcpConnecting_; }, std::chrono::milliseconds(loginLimit_));
  log(QStringLiteral("got auth handle request, message *") + QString::fromLatin1(text) +
      QLatin1Char('*'));
  switch (authState_) {
  case AuthOpen: {
    // The greeting's content does not matter: it says the server is ready.
    log(QStringLiteral("in connected state, sending auth to server"));
    authState_ = AuthSent;
    const QString& user = serverUser_;
    const QString& password = serverPassword_;
    // A line break would end the log-in early and send the rest as a command.
    const QString both = user + password;
    // A refused name or password ends in AuthRejected without anything being sent, so the
    // connect's wait for the log-in ends at once.
    if (both.contains(QLatin1Char('\r')) || both.contains(QLatin1Char('\n')) ||
        both.contains(QChar(0))) {
      log(QStringLiteral("authUser(): User name or password holds CR, LF or NUL, not sent."));
      authState_ = AuthRejected;
      break;
    }
    // The trace masks the password; only the user name is written out.
    if (log_.tracesSerial())
      log(QStringLiteral("S>> VTR,AUTH,") + user + QStringLiteral(",********"));
    // toLatin1() turns any character outside Latin-1 into '?' in what is sent.
    relay_->writeLine(relayprotocol::logInLine(user.toLatin1(), password.toLatin1()));
    break;
  }
  case AuthSent:
    log(QStringLiteral("in auth sent state, got reply from server of ") +
        QString::fromLatin1(text));
    // Trimming lets the reply carry a trailing CR, LF or spaces and still match.
    if (text.trimmed() == relayprotocol::kAccepted) {
      log(QStringLiteral("authUser(): Authentication accepted by server."));
      authState_ = AuthAccepted;
    } else {
      log(QStringLiteral("authUser(): Authentication rejected by server."));
      authState_ = AuthRejected;
    }
    break;
  default:
    break;
  }
}

// This disconnects. It returns true after the teardown, and also at once when a teardown is
// already running. It returns false only when nothing was connected.
bool ScannerLink::comPort() {
  if (disconnecting_)
    return true;
  disconnecting_ = true;
  const auto done = qScopeGuard([this] { disconnecting_ = false; });
  if (queue_)
    queue_->stopPump();
  // Replies already on their way are taken in before the line goes.
  waitUntil([] { return false; }, 1s);
  // A port lost under us is closed already, but the rest of the link still has to go:
  // the status, the caption, the controls and the queue.
  if (!serial_->isOpen() && !networkMode_ && !queue_ && !radioConnected_) {
    log(QStringLiteral("comPort(): Received disconnect request on previously disconnected port."));
    return false;
  }
  Q_EMIT disconnecting();
  lease_->clear();
  log(QStringLiteral("comPort(): Disconnecting"));
  if (queue_) {
    queue_->stopPump();
    queue_->stopReplyTimer();
  }
  log(QStringLiteral("comPort(): Closing remote"));
  log(QStringLiteral("comPort(): Invalidating wait handles"));
  if (queue_)
    queue_->setAwaitingReply(false);
  log(QStringLiteral("comPort(): Disconnecting serial handle (q: ") +
      QString::number(queue_ ? queue_->count() : 0) + QLatin1Char(')'));
  if (queue_)
    queue_->clear();
  if (networkMode_)
    relay_->close();
  else
    serial_->close();
  log(QStringLiteral("comPort(): Resetting status"));
  status_.setText(StatusBoard::ConnectionPanel, QStringLiteral("Disconnected"));
  status_.setText(StatusBoard::LinkPanel, QStringLiteral("No Radio"));
  status_.setText(StatusBoard::ModelPanel, QString());
  status_.setText(StatusBoard::MessagePanel, QString());
  radioConnected_ = false;
  Q_EMIT stateChanged();
  log(QStringLiteral("comPort(): Updating UI"));
  Q_EMIT captionChanged(plainCaption());
  log(QStringLiteral("comPort(): Freeing resources"));
  // The queue may be the caller (a time-out or a failed write): it goes once that returns.
  if (queue_) {
    queue_->detach();
    queue_->disconnect(this);
    queue_->deleteLater();
  }
  queue_ = nullptr;
  // Ready for the next connect's greeting, even after a rejected log-in.
  authState_ = AuthOpen;
  log(QStringLiteral("comPort(): Returning true"));
  return true;
}

// The link is torn down before the error is shown, so the prompt appears with the link already
// closed.
void ScannerLink::giveUp() {
  comPort();
  log(QStringLiteral("ERR: Serial Timeout."));
  prompter_.error(
      QStringLiteral("Unable to communicate with radio. Please check connection and serial "
                     "configuration, ensure radio is turned on and retry."));
}

void ScannerLink::writeFailed() {
  if (queue_)
    queue_->stopPump();
  comPort();
  prompter_.error(
      QStringLiteral("Serial error. Communication with scanner lost and Vantor disconnected."));
}

// Clearing tcpConnecting_ ends connectScanner()'s wait for the TCP connection even when the
// connection fails.
void ScannerLink::linkLost() {
  tcpConnecting_ = false;
  // Only a link in use is reported; a connect or log-in in progress sees the loss itself.
  if (queue_ && !connecting_ && !disconnecting_)
    writeFailed();
}

// A suspend clears resumeReconnect_ and sets it again only when a radio was connected, so a resume
// reconnects just once and only after a connected suspend.
void ScannerLink::apmEvent(PowerEvent event) {
  if (event == PowerEvent::Suspend) {
    resumeReconnect_ = false;
    log(QStringLiteral("apmEvent(): User suspended computer"));
    if (radioConnected_) {
      log(QStringLiteral("apmEvent(): Forcing disconnect so we are clean on restart."));
      resumeReconnect_ = true;
      comPort();
    }
    return;
  }
  log(QStringLiteral("apmEvent(): User resumed from standby"));
  if (resumeReconnect_ && !radioConnected_) {
    resumeReconnect_ = false;
    log(QStringLiteral("apmEvent(): User was previously connected, reconnecting"));
    connectScanner();
  }
}

// This uses its own stack port, apart from serial_ and the queue. It returns true whenever both
// opens succeed, even with no answer; *model is then empty and must not be null. Lines reach
// detectResponse() only while detectMode_ is true, which this method does not set.
bool ScannerLink::probePort(const QString& device, int baud, QString* model) {
  SerialTransport port(&log_);
  port.setDevice(device);
  port.setBaudRate(baud);
  QString error;
  if (!port.open(&error))
    return false;
  // A lone CR wakes a scanner that is half-way through a line of noise.
  port.writeLine(QByteArray());
  port.close();
  log(QStringLiteral("Checking on port ") + device);
  port.purge();
  if (!port.open(&error))
    return false;
  connect(&port, &Transport::lineReceived, this, [this](const QByteArray& line) {
    if (detectMode_)
      detectResponse(line);
  });
  detectedModel_.clear();
  port.writeLine(QByteArrayLiteral("MDL"));
  // This waits up to 2 s for a model name that is not blank.
  waitUntil([this] { return !detectedModel_.trimmed().isEmpty(); }, 2s);
  detectedModel_ = detectedModel_.trimmed();
  log(QStringLiteral("radioDetect: ") + detectedModel_);
  port.close();
  *model = detectedModel_;
  return true;
}

// A reply of "MDL,X,..." gives "X". A line without a comma gives an empty text, so probePort()
// keeps waiting.
void ScannerLink::detectResponse(const QByteArray& text) {
  log(QStringLiteral("detected response: ") + QString::fromLatin1(text));
  const QList<QByteArray> fields = text.split(',');
  detectedModel_ = fields.size() >= 2 ? QString::fromLatin1(fields.at(1)) : QString();
}

// The message and timeout counts are totals since this object was made, because comPort() does not
// reset counters_. The queue length is listed only while a radio is connected, and both OS lines
// carry the same text.
QStringList ScannerLink::debugInformation(const ScannerModel& model,
                                          const ProgrammingStore& store) const {
  const QString os = QSysInfo::prettyProductName();
  QStringList lines{QStringLiteral("---------START DEBUG INFORMATION BLOCK---------"),
                    QStringLiteral("debug: Model: ") + model.name,
                    QStringLiteral("debug: FW: ") + model.firmware,
                    QStringLiteral("debug: Port: ") + serial_->device(),
                    QStringLiteral("debug: Baud: ") + QString::number(serial_->baudRate()),
                    QStringLiteral("debug: In: ") + QString::number(counters_.messagesIn),
                    QStringLiteral("debug: Out: ") + QString::number(counters_.messagesOut),
                    QStringLiteral("debug: Timeout: ") + QString::number(counters_.timeoutCount)};
  if (radioConnected_)
    lines << QStringLiteral("debug: Queue: ") + QString::number(queue_ ? queue_->count() : 0);
  lines << QStringLiteral("debug: Connected: ") +
               (radioConnected_ ? QStringLiteral("True") : QStringLiteral("False"))
        << QStringLiteral("debug: OS: ") + os << QStringLiteral("debug: OSV: ") + os
        << QStringLiteral("debug: Version: ") + QLatin1String(kVantorVersion)
        << QStringLiteral("debug: ChnC: ") + QString::number(store.channels.size())
        << QStringLiteral("debug: GrpC: ") + QString::number(store.groups.size())
        << QStringLiteral("debug: SysC: ") + QString::number(store.systems.size())
        << QStringLiteral("debug: Time: ") +
               QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))
        << QStringLiteral("---------END DEBUG INFORMATION BLOCK---------");
  return lines;
}
