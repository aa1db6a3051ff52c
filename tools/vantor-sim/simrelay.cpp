#include "simrelay.h"

#include "link/relaygate.h"
#include "simscanner.h"

namespace vsim {

namespace {

RelayGateOptions gateOptions(const RelayOptions& o) {
  RelayGateOptions g;
  g.serverName = "vantor-sim relay";
  g.user = o.user.toLatin1();
  g.password = o.password.toLatin1();
  g.refused = o.refused;
  g.crlf = o.crlf;
  // A test peer: wrong log-ins are answered at once and never lock an address out.
  g.failDelayMs = 0;
  g.failLimit = 0;
  g.idleLimitMs = 0;
  return g;
}

} // namespace

RelayServer::RelayServer(Scanner* scanner, const RelayOptions& options, QObject* parent)
    : QObject(parent), scanner_(scanner), options_(options),
      gate_(new RelayGate(gateOptions(options), this)) {
  connect(gate_, &RelayGate::report, this, [this](const QString& text) {
    if (tracer_)
      tracer_(QByteArrayLiteral("##"), text.toLatin1());
  });
  connect(gate_, &RelayGate::clientLoggedIn, this, &RelayServer::startSession);
  connect(gate_, &RelayGate::clientGone, this, [this] {
    delete session_;
    session_ = nullptr;
  });
  connect(gate_, &RelayGate::commandReceived, this, [this](const QByteArray& line) {
    if (session_)
      session_->feed(line + '\r');
  });
}

RelayServer::~RelayServer() = default;

bool RelayServer::listen(const QHostAddress& address, quint16 port, QString* error) {
  return gate_->listen(address, port, error);
}

quint16 RelayServer::port() const {
  return gate_->port();
}

// Each client gets a conversation of its own; the scanner's state carries on between them.
void RelayServer::startSession() {
  delete session_;
  session_ = new LinkSession(scanner_, options_.crlf ? Framing::RelayCrLf : Framing::Relay,
                             options_.faults, this);
  session_->setPacing(options_.baud, options_.latencyMs);
  if (tracer_)
    session_->setTracer(tracer_);
  // The session frames its replies itself (and splits or merges them when asked to).
  connect(session_, &LinkSession::write, gate_, &RelayGate::write);
}

} // namespace vsim
