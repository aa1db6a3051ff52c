#include "simlink.h"

#include "simscanner.h"

namespace vsim {

LinkSession::LinkSession(Scanner* scanner, Framing framing, const Faults& faults, QObject* parent)
    : QObject(parent), scanner_(scanner), framing_(framing), faults_(faults) {
  clock_.start();
  // A reply is due to the millisecond: a coarse timer would add its own slack to every
  // command and a benchmark would count it against the program.
  timer_.setTimerType(Qt::PreciseTimer);
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &LinkSession::flush);
}

void LinkSession::setPacing(int baud, int latencyMs) {
  baud_ = baud;
  latencyMs_ = latencyMs;
}

QByteArray LinkSession::frame(const QByteArray& reply) const {
  switch (framing_) {
  case Framing::Serial:
    return reply + '\r';
  case Framing::RelayCrLf:
    return reply + "\r\n";
  case Framing::Relay:
    break;
  }
  return reply;
}

void LinkSession::feed(const QByteArray& bytes) {
  buffer_ += bytes;
  // Commands end with CR; a relay client adds LF, which is dropped.
  for (qsizetype cr = buffer_.indexOf('\r'); cr >= 0; cr = buffer_.indexOf('\r')) {
    QByteArray line = buffer_.left(cr);
    buffer_.remove(0, cr + 1);
    if (buffer_.startsWith('\n'))
      buffer_.remove(0, 1);
    line.replace('\n', QByteArray());
    handleLine(line);
  }
}

qint64 LinkSession::lineUs(qsizetype bytes) const {
  // Bits on the wire: start, eight data and stop bit per byte.
  return baud_ > 0 ? qint64(bytes) * 10 * 1000000 / baud_ : 0;
}

void LinkSession::handleLine(const QByteArray& line) {
  ++commands_;
  // The command and its CR crossed the line before the scanner could act on it; the
  // pseudo-terminal delivered it at once, so that time is added to the reply's.
  commandUs_ = lineUs(line.size() + 1);
  if (tracer_)
    tracer_(QByteArrayLiteral(">>"), line);
  if (faults_.silentAfter > 0 && commands_ > faults_.silentAfter)
    return;
  const QString command = QString::fromLatin1(line);
  const QByteArray reply = faults_.errorOn.contains(command) ? QByteArrayLiteral("ERR")
                           : faults_.answerOn.contains(command)
                               ? faults_.answerOn.value(command).toLatin1()
                               : scanner_->handle(line);
  if (reply.isEmpty())
    return; // powered off
  const int n = ++replies_;
  if (tracer_)
    tracer_(QByteArrayLiteral("<<"), reply);
  if (faults_.dropEvery > 0 && n % faults_.dropEvery == 0) {
    if (tracer_)
      tracer_(QByteArrayLiteral("!!"), QByteArrayLiteral("reply dropped"));
  } else {
    QByteArray out = frame(reply);
    if (faults_.garbleEvery > 0 && n % faults_.garbleEvery == 0) {
      // Line noise: a few bytes in the middle turn into junk.
      for (qsizetype i = out.size() / 3; i < out.size() / 3 + 3 && i < out.size() - 1; ++i)
        out[i] = char(0xFF - out[i]);
    }
    const qint64 extra =
        faults_.delayEvery > 0 && n % faults_.delayEvery == 0 ? faults_.delayMs : 0;
    if (faults_.mergeEvery > 0 && n % faults_.mergeEvery == 0 && held_.isEmpty()) {
      held_ = out;
    } else {
      out.prepend(held_);
      held_.clear();
      if (faults_.splitEvery > 0 && n % faults_.splitEvery == 0 && out.size() > 1) {
        const qsizetype half = out.size() / 2;
        schedule(out.left(half), extra);
        schedule(out.mid(half), 20);
      } else {
        schedule(out, extra);
      }
    }
  }
  if (faults_.powerOffAfter > 0 && commands_ == faults_.powerOffAfter) {
    // The scanner is switched off: it says so once and then answers nothing.
    scanner_->handle(QByteArrayLiteral("POF"));
    schedule(frame(QByteArrayLiteral("POF")), 0);
  }
}

void LinkSession::schedule(const QByteArray& bytes, qint64 extraMs) {
  const qint64 now = clock_.nsecsElapsed() / 1000;
  const qint64 due = std::max(now + commandUs_ + qint64(latencyMs_) * 1000, lastDueUs_) +
                     lineUs(bytes.size()) + extraMs * 1000;
  lastDueUs_ = due;
  pending_.append({due, bytes});
  if (!timer_.isActive())
    armTimer(now);
}

void LinkSession::armTimer(qint64 nowUs) {
  // The timer counts whole milliseconds: round up, so nothing goes out early.
  const qint64 waitUs = std::max<qint64>(0, pending_.first().dueUs - nowUs);
  timer_.start(int((waitUs + 999) / 1000));
}

void LinkSession::flush() {
  const qint64 now = clock_.nsecsElapsed() / 1000;
  while (!pending_.isEmpty() && pending_.first().dueUs <= now) {
    const QByteArray bytes = pending_.takeFirst().bytes;
    emit write(bytes);
  }
  if (!pending_.isEmpty())
    armTimer(now);
}

} // namespace vsim
