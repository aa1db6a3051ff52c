#include "commandqueue.h"

#include "base/debuglog.h"
#include "transport.h"

namespace {

// A line as the log shows it: bytes that would break the log's lines become <hex>.
QString shown(const QString& line) {
  QString out;
  for (QChar c : line) {
    if (c.unicode() < 32)
      out += QLatin1Char('<') + QString::number(c.unicode(), 16) + QLatin1Char('>');
    else
      out += c;
  }
  return out;
}

} // namespace

CommandQueue::CommandQueue(Transport* transport, LinkCounters* counters, DebugLog* log,
                           QObject* parent)
    : QObject(parent), transport_(transport), counters_(counters), log_(log) {
  // The fastest poll rates are a millisecond or two: a coarse timer would stretch them.
  tmrProcessQueue.setTimerType(Qt::PreciseTimer);
  tmrProcessQueue.setInterval(2);
  tmrSerialTimeout.setInterval(2000);
  connect(&tmrProcessQueue, &QTimer::timeout, this, &CommandQueue::tmrProcessQueueTimer);
  tmrKick.setSingleShot(true);
  tmrKick.setInterval(0);
  connect(&tmrKick, &QTimer::timeout, this, [this] {
    if (tmrProcessQueue.isActive())
      tmrProcessQueueTimer();
  });
  connect(&tmrSerialTimeout, &QTimer::timeout, this, &CommandQueue::serialTimeout);
  connect(transport, &Transport::lineReceived, this, &CommandQueue::handleLine);
}

bool CommandQueue::queueCommand(const QString& line) {
  if (!transport_ || !transport_->isOpen())
    return false;
  if (line.contains(QLatin1Char('\r')) || line.contains(QLatin1Char('\n')) ||
      line.contains(QChar(0))) {
    log_->log(QStringLiteral("queueCommand(): Refused a command holding CR, LF or NUL: ") +
              shown(line));
    return false;
  }
  lastCommand_ = line;
  commandQueue_.append(line);
  if (macroCapture_ && line.startsWith(QLatin1String("KEY")))
    macroCapture_->append(line);
  // A transfer queues its next request as soon as a reply is in: waiting for the pump's
  // next tick would add up to a poll interval to every command. The tick comes at once
  // instead, from the event loop rather than from inside this call, and only when a poll
  // interval has passed since the last line, so the poll rate still bounds the command rate.
  if (tmrProcessQueue.isActive() && !awaitingReply_ && commandQueue_.size() == 1 &&
      (!lastWrite_.isValid() || lastWrite_.elapsed() >= tmrProcessQueue.interval()))
    tmrKick.start();
  return true;
}

void CommandQueue::tmrProcessQueueTimer() {
  if (awaitingReply_ || commandQueue_.isEmpty())
    return;
  // The other answer to a line sent twice may still be on its way: it must not be taken
  // for the answer to the next line.
  if (settling_.isValid()) {
    if (settling_.elapsed() < tmrSerialTimeout.interval())
      return;
    settling_.invalidate();
  }
  awaitingReply_ = true;
  inFlight_ = commandQueue_.takeFirst();
  // Polling would drown everything else in the trace.
  if (log_->tracesSerial() && !inFlight_.contains(QLatin1String("STS")) &&
      !inFlight_.contains(QLatin1String("GLG")) && !inFlight_.contains(QLatin1String("GID")))
    log_->log(QStringLiteral("S>> ") + inFlight_);
  ++counters_->messagesOut;
  lastWrite_.start();
  if (!transport_ || !transport_->writeLine(inFlight_.toLatin1())) {
    tmrProcessQueue.stop();
    Q_EMIT writeFailed();
    return;
  }
  // Held off, a create waits for its index as long as the scanner takes; any other line
  // is asked again as usual, since sending it twice does no harm.
  if (!holdOffTimeout_ || !isOnceOnly(inFlight_))
    tmrSerialTimeout.start();
}

void CommandQueue::serialTimeout() {
  if (holdOffTimeout_ && (isOnceOnly(inFlight_) || inFlight_.isEmpty())) {
    log_->log(QStringLiteral("serialTimeout(): Scanner not responded yet, but not expecting "
                             "timeout so holding off restart."));
    return;
  }
  if (isOnceOnly(inFlight_)) {
    log_->log(QStringLiteral("serialTimeout(): No answer yet to ") + inFlight_ +
              QStringLiteral(", which is not sent twice."));
    return;
  }
  tmrSerialTimeout.stop();
  if (retryCount_ >= kRetries) {
    Q_EMIT gaveUp();
    return;
  }
  ++counters_->timeoutCount;
  resend(QStringLiteral("serialTimeout(): Resending last command"));
}

// The line that went unanswered goes out again ahead of the ones still waiting, so no
// command is lost to a slow, lost or garbled reply.
void CommandQueue::resend(const QString& why) {
  const QString again = inFlight_.isEmpty() ? lastCommand_ : inFlight_;
  log_->log(why + QStringLiteral(" [attempt ") + QString::number(retryCount_) +
            QStringLiteral(" of ") + QString::number(kRetries - 1) + QStringLiteral(" (") + again +
            QLatin1Char(')'));
  awaitingReply_ = false;
  inFlight_.clear();
  if (transport_)
    transport_->purge();
  if (!again.isEmpty())
    commandQueue_.prepend(again);
  tmrProcessQueue.start();
  ++retryCount_;
}

bool CommandQueue::isOnceOnly(const QString& line) {
  static const QStringList codes{
      QStringLiteral("CSY"), QStringLiteral("AST"), QStringLiteral("AGC"), QStringLiteral("AGT"),
      QStringLiteral("ACC"), QStringLiteral("ACT"), QStringLiteral("DSY")};
  return codes.contains(line.section(QLatin1Char(','), 0, 0));
}

void CommandQueue::abandonInFlight() {
  if (!awaitingReply_)
    return;
  log_->log(QStringLiteral("rxFlag(): Gave up waiting for the answer to ") + inFlight_);
  replyHandled();
  lateCopy_.clear();
  settling_.invalidate();
  if (!commandQueue_.isEmpty())
    tmrKick.start();
}

bool CommandQueue::answers(const QByteArray& reply, const QString& request) {
  const QByteArray code = reply.trimmed().split(',').constFirst();
  // A scanner that cannot read the line at all answers without a code.
  if (code == "ERR" || code == "FER" || code == "ORER")
    return true;
  return !request.isEmpty() && code == request.section(QLatin1Char(','), 0, 0).toLatin1();
}

bool CommandQueue::dropUnanswering(const QByteArray& line) {
  const QByteArray trimmed = line.trimmed();
  if (!lateCopy_.isEmpty() && trimmed == lateCopy_) {
    log_->log(QStringLiteral("rxFlag(): Dropped the late copy of an answer: ") +
              shown(QString::fromLatin1(trimmed)));
    lateCopy_.clear();
    settling_.invalidate();
  } else if (!awaitingReply_) {
    log_->log(QStringLiteral("rxFlag(): Dropped a reply to no command: ") +
              shown(QString::fromLatin1(trimmed)));
  } else if (!answers(line, inFlight_)) {
    log_->log(QStringLiteral("rxFlag(): Dropped a reply that does not answer ") + inFlight_ +
              QStringLiteral(": ") + shown(QString::fromLatin1(trimmed)));
  } else {
    return false;
  }
  ++counters_->discardCount;
  // The next line may go as soon as the pump ticks.
  if (!awaitingReply_ && !commandQueue_.isEmpty() && !settling_.isValid())
    tmrKick.start();
  return true;
}

void CommandQueue::handleLine(const QByteArray& line) {
  ++counters_->messagesIn;
  const QByteArray trimmed = line.trimmed();
  // Neither answers the line written: the relay refused it (the scanner never saw it, so
  // the time-out re-sends it), or the scanner is switching off.
  const bool notice = trimmed == "VTR,NOPERM" || trimmed == "POF" || trimmed.startsWith("POF,");
  if (!notice && dropUnanswering(line))
    return;
  const bool resent = retryCount_ > 0;
  rejected_ = false;
  QPointer<CommandQueue> alive(this);
  Q_EMIT lineReceived(line);
  if (!alive || notice || rejected_)
    return;
  replyHandled();
  if (resent) {
    lateCopy_ = trimmed;
    settling_.start();
  } else {
    lateCopy_.clear();
  }
}

void CommandQueue::detach() {
  tmrProcessQueue.stop();
  tmrKick.stop();
  tmrSerialTimeout.stop();
  if (transport_)
    disconnect(transport_, nullptr, this, nullptr);
  transport_ = nullptr;
}

void CommandQueue::replyHandled() {
  tmrSerialTimeout.stop();
  awaitingReply_ = false;
  inFlight_.clear();
  retryCount_ = 0;
}

void CommandQueue::rejectReply(const QByteArray& line) {
  ++counters_->discardCount;
  tmrSerialTimeout.stop();
  rejected_ = true;
  if (retryCount_ >= kRetries) {
    log_->log(QStringLiteral("rxFlag(): Reply still does not parse after every re-send: ") +
              shown(QString::fromLatin1(line.trimmed())));
    Q_EMIT gaveUp();
    return;
  }
  if (isOnceOnly(inFlight_)) {
    // Asking again could do it twice: the requester hears that the answer was lost.
    log_->log(QStringLiteral("rxFlag(): Reply does not parse for ") + inFlight_ +
              QStringLiteral(", which is not sent twice: ") +
              shown(QString::fromLatin1(line.trimmed())));
    const QString lost = inFlight_;
    replyHandled();
    if (!commandQueue_.isEmpty())
      tmrKick.start();
    Q_EMIT requestUnanswered(lost);
    return;
  }
  log_->log(QStringLiteral("rxFlag(): Reply does not parse for ") + inFlight_ +
            QStringLiteral(": ") + shown(QString::fromLatin1(line.trimmed())));
  resend(QStringLiteral("rxFlag(): Asking again"));
}

void CommandQueue::discardReply(const QByteArray& line) {
  log_->log(QStringLiteral("rxFlag(): **B '") + QString::fromLatin1(line) + QLatin1Char('\''));
  replyHandled();
  ++counters_->discardCount;
}
