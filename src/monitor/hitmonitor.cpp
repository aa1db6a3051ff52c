/*
 * Turns parsed scanner replies into one hit record, hit_, which is started, updated and ended as
 * replies arrive. receptionReply() checks and parses a nine-field reception reply and passes it to
 * radioMonitoring(). That method opens a hit through radioLive(), or keeps the open hit current
 * and ends it with logHit() when system, group, channel or frequency change. trunkReply(),
 * statusReply() and p25Reply() add talkgroup, display, signal, hold and P25 data to the same
 * record and to shared fields. A one-second timer armed in radioLive() lets stopRecordingTick()
 * cut an overlong hit and press a scanner key, and reset() clears everything without emitting.
 */
#include "hitmonitor.h"

#include "base/debuglog.h"
#include "link/scannerlink.h"
#include "model/codes.h"
#include "model/scannermodel.h"

namespace {

// A reply field as a number; a field that is none fails the reply.
int integer(const QString& field) {
  bool ok = false;
  // Spaces are trimmed first, so " 3" reads 3; an empty or non-numeric field leaves ok false and
  // throws.
  const int v = field.trimmed().toInt(&ok);
  if (!ok)
    throw std::invalid_argument("not a number");
  return v;
}

} // namespace

HitMonitor::HitMonitor(ScannerLink& link, const ScannerModel& model, DebugLog& log, QObject* parent)
    : QObject(parent), link_(link), model_(model), log_(log) {
  // The timer is armed only by radioLive() and stopped by logHit(), reset() and
  // stopRecordingTick(); the one-second period is how late a deadline can be noticed.
  tmrStopRecording.setInterval(1000);
  connect(&tmrStopRecording, &QTimer::timeout, this, &HitMonitor::stopRecordingTick);
}

void HitMonitor::log(const QString& message) {
  log_.log(message);
}

void HitMonitor::receptionReply(const QStringList& received) {
  // Copied because the extra trailing field may be removed below; the caller's list is not
  // changed.
  QStringList fields = received;
  // The UBC800XLT adds a last field of its own.
  if (model_.capabilities().receptionFields > 9 && fields.size() > 9) {
    log(QStringLiteral("preproc800(): Stripping data (count pre: %1, now: %2")
            .arg(fields.size() - 1)
            .arg(fields.size() - 2));
    // Only one field is dropped, so a ten-field reply becomes the nine checked next, while an
    // eleven-field reply still counts as a runt.
    fields.removeLast();
  }
  // A reply with an empty first field or the wrong field count closes any open hit; logHit() does
  // nothing when no hit is open.
  if (fields.value(0).isEmpty() || fields.size() != 9) {
    // Only a runt that has a first field is written to the debug log; an empty first field ends
    // the hit silently.
    if (fields.size() != 9 && !fields.value(0).isEmpty())
      log(QStringLiteral("processRequest(): A runt GLG message arrived (") +
          fields.join(QLatin1Char(',')) + QLatin1Char(')'));
    logHit();
    return;
  }
  // Every number is read before anything changes: a reply that does not parse leaves the
  // hit as it was.
  const int attenuation = integer(fields[2]);
  const int tone = integer(fields[3]);
  const int squelch = integer(fields[7]);
  const int mute = integer(fields[8]);
  // With log mode 1, field 7 is compared as raw text, and anything but "1" ends the hit instead of
  // continuing it.
  if (settings_.logMode == 1 && fields[7] != QLatin1String("1")) {
    logHit();
    return;
  }
  // Fields 4, 5 and 6 arrive as name1, name2 and name3, so field 4 becomes the system, 5 the group
  // and 6 the channel.
  radioMonitoring(fields[0], fields[1], mute, squelch, fields[6], fields[5], fields[4], tone,
                  attenuation);
}

void HitMonitor::radioMonitoring(const QString& frequency, const QString& modulation, int mute,
                                 int squelch, const QString& name3, const QString& name2,
                                 const QString& name1, int tone, int attenuation) {
  // Mute and squelch both at 1 drop the reply without ending an open hit, and its Last time is not
  // advanced.
  if (mute == 1 && squelch == 1) {
    log(QStringLiteral("radioMonitoring(): Skipping hit because radio squelch is muted."));
    return;
  }
  QString system = name1;
  // A search shows its range name alone.
  if (!name1.isEmpty() && name2.isEmpty() && name3.isEmpty())
    system = QStringLiteral("(Search) ") + name1;
  // Only the BasicHandheld command set is converted to display form here; other sets keep the
  // frequency as sent.
  const QString freq =
      model_.commandSet == BasicHandheld ? scannerToDisplayFreq(frequency) : frequency;
  // Any difference in these four joined parts from the previous reply is taken as a new
  // transmission.
  const QString identity =
      system + QLatin1Char('|') + name2 + QLatin1Char('|') + name3 + QLatin1Char('|') + freq;
  // An open hit with a new identity is ended first, so the branch below starts a fresh hit for
  // this reply.
  if (hit_.Active && identity != lastIdentity_)
    logHit();
  if (!hit_.Active) {
    radioLive(freq, modulation, tone, system, name2, name3);
  } else if (tone > 0 && tone != hit_.Tone) {
    hit_.Tone = tone;
    Q_EMIT statusTexts(QStringLiteral("Receive Status: ") + system + QStringLiteral(" / ") + name2 +
                           QStringLiteral(" / ") + name3,
                       radioStatus(freq, modulation, tone));
    Q_EMIT hitToneChanged(hit_);
  }
  // These fields are refreshed on every usable reply, so Last follows the latest reply and the
  // ended hit carries the final values.
  lastIdentity_ = identity;
  hit_.Frequency = freq;
  hit_.Modulation = modulation;
  hit_.Attenuation = attenuation;
  hit_.SystemName = system;
  hit_.GroupName = name2;
  hit_.ChannelName = name3;
  hit_.Squelch = squelch;
  hit_.Mute = mute;
  // Signal and the P25 rate come from the latest status and P25 replies, not from this reception
  // reply.
  hit_.Signal = quint32(signal_);
  hit_.P25ErrorRate = p25ErrorRate_;
  hit_.Last = now();
  hit_.Active = true;
}

QString HitMonitor::radioStatus(const QString& frequency, const QString& modulation,
                                int tone) const {
  // The unit is picked from the display form of the frequency, and the tone is shown by name
  // through toneName().
  return QStringLiteral("Radio Status: Tuned to ") + scannerToDisplayFreq(frequency) +
         frequencyUnit(scannerToDisplayFreq(frequency)) + QStringLiteral(" (") + modulation +
         QStringLiteral(") (Tone: ") + toneName(tone) + QLatin1Char(')');
}

void HitMonitor::radioLive(const QString& frequency, const QString& modulation, int tone,
                           const QString& name1, const QString& name2, const QString& name3) {
  // Start is stamped before any recording begins, so the deadline below counts from it.
  hit_.Start = now();
  hit_.Tone = tone;
  log(QStringLiteral("radioLive(): Radio tuned - new hit"));
  Q_EMIT statusTexts(QStringLiteral("Receive Status: ") + name1 + QStringLiteral(" / ") + name2 +
                         QStringLiteral(" / ") + name3,
                     radioStatus(frequency, modulation, tone));
  // An empty std::function skips recording, and the hit then stays not Recorded.
  if (startRecording) {
    QString file;
    QString error;
    // A recording that cannot start leaves the hit unrecorded, never unlogged. No reason
    // means hits are simply not being recorded now.
    if (startRecording(&file, &error)) {
      hit_.Recorded = true;
      hit_.AudioFile = file;
    } else if (!error.isEmpty()) {
      log(QStringLiteral("radioLive(): Recording could not start: ") + error);
      // The user is told only once; the flag is cleared only by reset(), so later failures go to
      // the debug log alone.
      if (!recordingFailureTold_) {
        recordingFailureTold_ = true;
        Q_EMIT recordingFailed(QStringLiteral("Hits cannot be recorded: ") + error +
                               QStringLiteral(" They are logged without audio."));
      }
    }
  }
  // The maximum duration cuts a recorded hit, and an unrecorded one when asked to.
  if (settings_.maxDurationSeconds > 0 && (hit_.Recorded || settings_.stopLog)) {
    // For example, a Start of 10:00:00 and 120 seconds gives a deadline of 10:02:00, which
    // stopRecordingTick() checks each second.
    deadline_ = hit_.Start.addSecs(settings_.maxDurationSeconds);
    tmrStopRecording.start();
  }
  hit_.Frequency = frequency;
  hit_.Modulation = modulation;
  hit_.SystemName = name1;
  hit_.GroupName = name2;
  hit_.ChannelName = name3;
  hit_.Last = hit_.Start;
  hit_.Active = true;
  Q_EMIT hitStarted(hit_);
}

// Emits a copy of the hit with Last stamped now, then clears the per-hit flags and texts; fields
// not cleared stay in hit_ until later replies set them.
void HitMonitor::logHit() {
  if (!hit_.Active)
    return;
  // The deadline timer stops here, so a hit ended by a new identity is not cut later by its old
  // deadline.
  tmrStopRecording.stop();
  hit_.Last = now();
  // The copy is taken before the clearing below, so the signal carries the finished hit's values.
  const TVTLogHit ended = hit_;
  hit_.Active = false;
  hit_.Tone = 0;
  hit_.IsP25 = false;
  hit_.P25ErrorRate = 0;
  hit_.Recorded = false;
  hit_.AudioFile.clear();
  hit_.Tgid.clear();
  lastIdentity_.clear();
  Q_EMIT hitEnded(ended);
  Q_EMIT statusTexts(QStringLiteral("Receive Status: Idle"),
                     QStringLiteral("Radio Status: Idle/Scanning"));
}

void HitMonitor::reset() {
  // Unlike logHit(), this emits nothing: the open hit is dropped, and the held, signal and
  // failure-notice state starts over.
  tmrStopRecording.stop();
  hit_ = TVTLogHit();
  lastIdentity_.clear();
  held_ = false;
  signal_ = 0;
  recordingFailureTold_ = false;
}

// Writes the talkgroup reply into hit_ whether or not a hit is open; a reply with an empty first
// field is ignored.
void HitMonitor::trunkReply(const QStringList& fields) {
  if (fields.value(0).isEmpty())
    return;
  log(QStringLiteral("newLogTrunk(entering)"));
  log(QStringLiteral("newLogTrunk(): ") + fields.value(0) + QStringLiteral(", ") + fields.value(1) +
      QStringLiteral(", ") + fields.value(2) + QStringLiteral(", ") + fields.value(3) +
      QLatin1Char('/') + fields.value(4) + QLatin1Char('/') + fields.value(5));
  hit_.Tgid = fields.value(1);
  hit_.SiteType = fields.value(0);
  // A non-numeric field reads as 0 here, whereas the reception reply throws on one.
  hit_.IdSearch = fields.value(2).trimmed().toInt();
  // These names replace those from the reception reply until the next reception reply writes them
  // again.
  hit_.SystemName = fields.value(3);
  hit_.GroupName = fields.value(4);
  hit_.ChannelName = fields.value(5).trimmed();
}

void HitMonitor::p25Reply(const QString& /*mode*/, int threshold, int errorRate) {
  p25Threshold_ = threshold;
  // A negative rate keeps the last known rate, while the threshold is always stored as given.
  if (errorRate >= 0)
    p25ErrorRate_ = errorRate;
}

void HitMonitor::statusReply(const QStringList& fields) {
  const int lines = int(fields.value(0).size());
  for (int n = 1; n <= 8; ++n) {
    const QString text = fields.value(2 * n - 1);
    const QString attribute = fields.value(2 * n);
    if (n == 4) {
      const display::P25 p25 = display::p25Shown(text);
      if (p25 != display::P25::None) {
        log(p25 == display::P25::Clear
                ? QStringLiteral("readDisplayP25Status(): this is a p25 hit")
                : QStringLiteral("readDisplayP25Status(): this is an encrypted p25 hit"));
        hit_.P25ErrorRate = p25ErrorRate_;
        hit_.IsP25 = true;
      }
    } else if (n == 1) {
      held_ = display::showsHold(text);
      signal_ = display::signalLevel(text);
    }
    // Lines beyond the display's length are blank.
    const bool shown = lines >= 8 || n <= lines;
    Q_EMIT displayLine(n, shown ? display::readable(text) : QString(),
                       shown ? display::styleOf(attribute) : display::Style{});
  }
  // The P25 rate is reported only while the current hit is marked P25; otherwise 0 is reported.
  Q_EMIT indicatorsChanged(signal_, held_, hit_.IsP25 ? p25ErrorRate_ : 0);
  if (settings_.autoCC && fields.value(3).contains(QLatin1String("CC Found!"))) {
    log(QStringLiteral("autoCC(): New CC hit, pressing key..."));
    if (link_.radioConnected())
      link_.queueCommand(QStringLiteral("KEY,1,P"));
  }
}

void HitMonitor::stopRecordingTick() {
  // If the deadline is invalid or not yet reached, the method returns and the timer keeps ticking.
  if (!deadline_.isValid() || now() < deadline_)
    return;
  // When stopping is skipped for a held scanner, the timer stops and the hit is not cut again,
  // because only radioLive() rearms the timer.
  if (settings_.stopLogHeld && held_) {
    log(QStringLiteral("REC: Maximum record/log time reached, but configured to ignore as "
                       "scanner is held."));
    tmrStopRecording.stop();
    return;
  }
  tmrStopRecording.stop();
  log(QStringLiteral("REC: Maximum record/log time reached, stopping recording/hit. (") +
      hit_.AudioFile + QLatin1Char(')'));
  // With no connection, the timer is stopped but the hit stays open.
  if (!link_.radioConnected())
    return;
  logHit();
  static const QStringList actions{QStringLiteral("KEY,L,P"), QStringLiteral("KEY,H,P"),
                                   QStringLiteral("KEY,>,P"), QStringLiteral("KEY,<,P")};
  // afterMaximum indexes the key list: 0 gives KEY,L,P, 1 KEY,H,P, 2 KEY,>,P and 3 KEY,<,P; any
  // other value sends nothing.
  int action = settings_.afterMaximum;
  // Reversed buttons swap the two scroll directions.
  if (settings_.reverseButtons && (action == 2 || action == 3))
    action = 5 - action;
  if (action >= 0 && action < actions.size())
    link_.queueCommand(actions[action]);
}
