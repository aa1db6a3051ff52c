// The command queue and the line framing on a transport the test controls: one line out
// per reply, re-sends that lose nothing, giving up, the hold-off, the trace and the lines
// it refuses.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "link/commandqueue.h"
#include "link/transport.h"
#include "scriptedprompter.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Tests the command queue and line framer against FakeTransport, which records every written line,
// counts purges, can fail writes on demand and pushes replies in through its lineReceived signal.
// Each test builds a Fixture whose CommandQueue is wired to that transport, a LinkCounters and a
// DebugLog with serial tracing on, so log lines and counters can be checked. Sending is driven by
// calling the pump tick directly and timeouts by calling serialTimeout() by hand, so no real timer
// has to fire. Each reply is emitted from inside reply(), and the tests check the queue's state as
// soon as it returns.
class FakeTransport : public Transport {
public:
  // Sets isOpen_ and returns that same value; the error-string pointer is never written.
  bool open(QString*) override { return isOpen_ = true; }
  void close() override { isOpen_ = false; }
  bool isOpen() const override { return isOpen_; }
  // The line is recorded even when failWrites is set, so a test can see that a failed write was
  // still attempted; only the return value reports the failure.
  bool writeLine(const QByteArray& line) override {
    written << line;
    return !failWrites;
  }
  // Only counts calls, so a test can check that a timeout purged the link exactly once.
  void purge() override { ++purges; }
  QString where() const override { return "fake"; }
  // Test-side entry for incoming lines; the checks that follow rely on the queue having handled
  // the line before this returns.
  void reply(const QByteArray& line) { Q_EMIT lineReceived(line); }

  // Public so a test can close the link without going through close().
  bool isOpen_ = true;
  bool failWrites = false;
  int purges = 0;
  QList<QByteArray> written;
};

struct Fixture {
  Fixture() {
    log.setEnabled(true);
    log.setTraceSerial(true);
  }
  // Runs the pump until it stops writing.
  void pump() {
    // Ten ticks is an upper bound, not a count of lines: the queue sends only one line per reply,
    // so the extra ticks while a reply is awaited must write nothing.
    for (int i = 0; i < 10; ++i)
      queue.tmrProcessQueueTimer();
  }
  // section(" - ", 1) drops everything up to the first " - " and keeps the rest, so "<stamp> - S>>
  // MDL" is returned as "S>> MDL"; lines without that separator give an empty section and never
  // match.
  QStringList logged(const QString& prefix) const {
    QStringList out;
    for (const QString& line : log.lines())
      if (line.section(" - ", 1).startsWith(prefix))
        out << line.section(" - ", 1);
    return out;
  }
  DebugLog log;
  FakeTransport transport;
  LinkCounters counters;
  // Declared after log, transport and counters, so those exist when the queue takes their
  // addresses and outlive it when the fixture is destroyed.
  CommandQueue queue{&transport, &counters, &log};
};

} // namespace

class TestCommandQueue : public QObject {
  Q_OBJECT
private slots:
  void framing_data();
  void framing();
  void oneLineOutPerReply();
  void lineQueuedWhenIdleLeavesBeforeTheTick();
  void refusedLines_data();
  void refusedLines();
  void closedLinkQueuesNothing();
  void timeoutResendsTheUnansweredLineAndKeepsTheRest();
  void eachLineTakesItsOwnReply_data();
  void eachLineTakesItsOwnReply();
  void lateCopyAfterTheNextLineIsDropped();
  void rejectedReplyIsAskedAgain();
  void givesUpAtTheFifthTimeout();
  void holdOff();
  void onceOnlyLines();
  void relayRefusalEndsNoWait();
  void traceLeavesOutPolling_data();
  void traceLeavesOutPolling();
  void writeFailure();
  void latin1BothWays();
  void macroCaptureTakesKeysOnly();
  void progressBarsRefuseWhatTheyCannotShow();
};

// The relay flag picks the framer mode; reads are fed in order, lines are the expected output and
// left is what the framer still holds at the end.
void TestCommandQueue::framing_data() {
  QTest::addColumn<bool>("relay");
  QTest::addColumn<QList<QByteArray>>("reads");
  QTest::addColumn<QList<QByteArray>>("lines");
  QTest::addColumn<QByteArray>("left");
  using L = QList<QByteArray>;
  QTest::newRow("serial, one reply")
      << false << L{"MDL,BCD996T\r"} << L{"MDL,BCD996T"} << QByteArray();
  QTest::newRow("serial, split over reads")
      << false << L{"MDL,BC", "D996T\r"} << L{"MDL,BCD996T"} << QByteArray();
  QTest::newRow("serial, two in one read")
      << false << L{"VOL,8\rSQL,3\r"} << L{"VOL,8", "SQL,3"} << QByteArray();
  QTest::newRow("serial, a line and a half")
      << false << L{"VOL,8\rSQ"} << L{"VOL,8"} << QByteArray("SQ");
  // In CR mode a LF is ordinary data and stays inside the line.
  QTest::newRow("serial, LF is data") << false << L{"A\nB\r"} << L{"A\nB"} << QByteArray();
  // A bare CR yields one empty line rather than nothing.
  QTest::newRow("serial, empty line kept") << false << L{"\r"} << L{""} << QByteArray();
  // In relay mode CR LF ends a single line; no empty line appears between VOL,8 and SQL,3.
  QTest::newRow("relay, CR LF") << true << L{"VOL,8\r\nSQL,3\r\n"} << L{"VOL,8", "SQL,3"}
                                << QByteArray();
  // The CR and LF arrive in separate reads and still give no empty line, so the framer has to
  // remember the CR across feed() calls.
  QTest::newRow("relay, CR LF split between reads")
      << true << L{"VOL,8\r", "\nSQL,3\r\n"} << L{"VOL,8", "SQL,3"} << QByteArray();
  QTest::newRow("relay, LF alone") << true << L{"VOL,8\nSQL"} << L{"VOL,8"} << QByteArray("SQL");
  // Without a terminator nothing is emitted and every byte stays pending.
  QTest::newRow("relay, no terminator") << true << L{"VOL,8"} << L{} << QByteArray("VOL,8");
}

void TestCommandQueue::framing() {
  QFETCH(bool, relay);
  QFETCH(QList<QByteArray>, reads);
  QFETCH(QList<QByteArray>, lines);
  QFETCH(QByteArray, left);
  LineFramer framer(relay ? LineFramer::Mode::AnyEnd : LineFramer::Mode::Cr);
  QList<QByteArray> got;
  for (const QByteArray& read : reads)
    got += framer.feed(read);
  QCOMPARE(got, lines);
  QCOMPARE(framer.pending(), left);
}

void TestCommandQueue::oneLineOutPerReply() {
  Fixture f;
  QSignalSpy handed(&f.queue, &CommandQueue::lineReceived);
  QVERIFY(f.queue.queueCommand("MDL"));
  QVERIFY(f.queue.queueCommand("VER"));
  f.pump();
  // Ten ticks with two lines queued still write only MDL: VER waits for MDL's answer.
  QCOMPARE(f.transport.written, QList<QByteArray>{"MDL"});
  QVERIFY(f.queue.awaitingReply());
  QVERIFY(f.queue.isReplyTimerActive());
  f.transport.reply("MDL,BCD996T");
  QCOMPARE(handed.count(), 1);
  QCOMPARE(handed[0][0].toByteArray(), QByteArray("MDL,BCD996T"));
  // The answer stops the reply timer as it is handed on.
  QVERIFY(!f.queue.isReplyTimerActive());
  f.pump();
  QCOMPARE(f.transport.written, (QList<QByteArray>{"MDL", "VER"}));
  f.transport.reply("VER,Version 1.00.00");
  QVERIFY(f.queue.isIdle());
  // Both directions are counted per line: two written, two read.
  QCOMPARE(f.counters.messagesOut, 2);
  QCOMPARE(f.counters.messagesIn, 2);
  QCOMPARE(f.queue.lastCommand(), QString("VER"));
}

void TestCommandQueue::lineQueuedWhenIdleLeavesBeforeTheTick() {
  Fixture f;
  // The pump's own ticks never come during the test.
  f.queue.setPollRate(3600 * 1000);
  f.queue.startPump();
  QVERIFY(f.queue.queueCommand("MDL"));
  QVERIFY(f.transport.written.isEmpty()); // never from inside queueCommand()
  QCoreApplication::processEvents();
  // The idle queue sends from the event loop, so processEvents() is enough to get MDL out.
  QCOMPARE(f.transport.written, QList<QByteArray>{"MDL"});
  // Within a poll interval of the last line the next one waits for the pump.
  f.transport.reply("MDL,BCD996T");
  QVERIFY(f.queue.queueCommand("VER"));
  QCoreApplication::processEvents();
  // After a reply, processEvents() alone sends nothing more; VER needs a tick.
  QCOMPARE(f.transport.written.size(), 1);
  f.queue.tmrProcessQueueTimer();
  QCOMPARE(f.transport.written, (QList<QByteArray>{"MDL", "VER"}));
  // A stopped pump (a menu being escaped) sends nothing.
  f.transport.reply("VER,Version 1.00.00");
  f.queue.stopPump();
  // A zero poll rate takes away the interval wait, so only the stopped pump can account for VOL
  // staying unsent.
  f.queue.setPollRate(0);
  QVERIFY(f.queue.queueCommand("VOL"));
  QCoreApplication::processEvents();
  QCOMPARE(f.transport.written.size(), 2);
}

void TestCommandQueue::refusedLines_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QString>("logged");
  // The logged column shows each refused control byte as its hex code in angle brackets.
  QTest::newRow("CR") << QString("CIN,1,A\rEPG") << "CIN,1,A<d>EPG";
  QTest::newRow("LF") << QString("CIN,1,A\nB") << "CIN,1,A<a>B";
  // QChar(0) is appended on its own because a narrow string literal would end at the NUL.
  QTest::newRow("NUL") << QString("CIN,1,A") + QChar(0) + "B"
                       << "CIN,1,A<0>B";
}

void TestCommandQueue::refusedLines() {
  QFETCH(QString, line);
  QFETCH(QString, logged);
  Fixture f;
  // A refused line leaves the queue empty and lastCommand() unset, and only the one log line below
  // is written.
  QVERIFY(!f.queue.queueCommand(line));
  QCOMPARE(f.queue.count(), 0);
  QCOMPARE(f.queue.lastCommand(), QString());
  f.pump();
  QVERIFY(f.transport.written.isEmpty());
  QCOMPARE(f.logged("queueCommand()"),
           QStringList{"queueCommand(): Refused a command holding CR, LF or NUL: " + logged});
}

void TestCommandQueue::closedLinkQueuesNothing() {
  Fixture f;
  f.transport.isOpen_ = false;
  // A closed link refuses the line outright instead of holding it to send later.
  QVERIFY(!f.queue.queueCommand("MDL"));
  QCOMPARE(f.queue.count(), 0);
  QCOMPARE(f.queue.lastCommand(), QString());
}

void TestCommandQueue::timeoutResendsTheUnansweredLineAndKeepsTheRest() {
  Fixture f;
  for (const char* c : {"SIN,1", "SIN,2", "SIN,3"})
    f.queue.queueCommand(c);
  f.pump();
  // The first timeout logs attempt 0, purges the link once, counts one timeout and sets
  // retryCount() to 1.
  f.queue.serialTimeout();
  QCOMPARE(f.logged("serialTimeout()"),
           QStringList{"serialTimeout(): Resending last command [attempt 0 of 3 (SIN,1)"});
  // The unanswered line stays at the head of the queue, so nothing behind it is lost or reordered.
  QCOMPARE(f.queue.commands(), (QStringList{"SIN,1", "SIN,2", "SIN,3"}));
  QCOMPARE(f.transport.purges, 1);
  QCOMPARE(f.counters.timeoutCount, 1);
  QCOMPARE(f.queue.retryCount(), 1);
  f.pump();
  f.transport.reply("SIN,first");
  // An answer to the re-sent line resets the retry count to 0.
  QCOMPARE(f.queue.retryCount(), 0);
  // Both sends may be answered: the next line waits for the other answer...
  f.pump();
  // Still two writes, both SIN,1: SIN,2 stays queued until the second answer is dropped.
  QCOMPARE(f.transport.written.size(), 2);
  // ...which is dropped when it comes, and the next line goes.
  f.transport.reply("SIN,first");
  QCOMPARE(f.logged("rxFlag()"),
           QStringList{"rxFlag(): Dropped the late copy of an answer: SIN,first"});
  f.pump();
  f.transport.reply("SIN,second");
  f.pump();
  f.transport.reply("SIN,third");
  // One copy of SIN,1 re-sent and each other line written once.
  QCOMPARE(f.transport.written, (QList<QByteArray>{"SIN,1", "SIN,1", "SIN,2", "SIN,3"}));
  QVERIFY(f.queue.isIdle());
}

// Each line written takes exactly one reply; what answers nothing is dropped and the wait
// for the real answer goes on.
void TestCommandQueue::eachLineTakesItsOwnReply_data() {
  // Each row's replies are fed in order, with a pump before each one.
  QTest::addColumn<QList<QByteArray>>("replies"); // after "SIN,7" and "GIN,8" are queued
  QTest::addColumn<QList<QByteArray>>("handed");
  QTest::addColumn<QList<QByteArray>>("written");
  QTest::addColumn<int>("dropped");
  QTest::newRow("in order") << QList<QByteArray>{"SIN,a", "GIN,b"}
                            << QList<QByteArray>{"SIN,a", "GIN,b"}
                            << QList<QByteArray>{"SIN,7", "GIN,8"} << 0;
  // EPG,OK does not match the awaited SIN code, so it is dropped, counted as a discard, and the
  // wait goes on.
  QTest::newRow("another command's code")
      << QList<QByteArray>{"EPG,OK", "SIN,a", "GIN,b"} << QList<QByteArray>{"SIN,a", "GIN,b"}
      << QList<QByteArray>{"SIN,7", "GIN,8"} << 1;
  // A bare ERR is handed on and ends the wait for SIN,7 without a discard.
  QTest::newRow("bare error answers")
      << QList<QByteArray>{"ERR", "GIN,b"} << QList<QByteArray>{"ERR", "GIN,b"}
      << QList<QByteArray>{"SIN,7", "GIN,8"} << 0;
  // POF is handed on but SIN,7 is still awaited; SIN,a then answers it, and nothing is re-sent.
  QTest::newRow("power-off ends no wait")
      << QList<QByteArray>{"POF", "SIN,a", "GIN,b"} << QList<QByteArray>{"POF", "SIN,a", "GIN,b"}
      << QList<QByteArray>{"SIN,7", "GIN,8"} << 0;
  // The second SIN,a arrives while GIN,8 is awaited and is dropped as the one discard.
  QTest::newRow("two answers in a row")
      << QList<QByteArray>{"SIN,a", "SIN,a", "GIN,b"} << QList<QByteArray>{"SIN,a", "GIN,b"}
      << QList<QByteArray>{"SIN,7", "GIN,8"} << 1;
}

void TestCommandQueue::eachLineTakesItsOwnReply() {
  QFETCH(QList<QByteArray>, replies);
  Fixture f;
  QSignalSpy handed(&f.queue, &CommandQueue::lineReceived);
  f.queue.queueCommand("SIN,7");
  f.queue.queueCommand("GIN,8");
  for (const QByteArray& r : replies) {
    f.pump();
    f.transport.reply(r);
  }
  // A last pump lets any line still queued go out before the checks.
  f.pump();
  QList<QByteArray> got;
  for (const auto& args : handed)
    got << args[0].toByteArray();
  QTEST(got, "handed");
  QTEST(f.transport.written, "written");
  QTEST(f.counters.discardCount, "dropped");
  QVERIFY(f.queue.isIdle());
}

// After a re-send the other answer can come late, when the next line of the same code is
// already out: it is still recognised and dropped.
void TestCommandQueue::lateCopyAfterTheNextLineIsDropped() {
  Fixture f;
  // Unlike timeoutResendsTheUnansweredLineAndKeepsTheRest, SIN,2 leaves before the second copy of
  // SIN,one arrives.
  f.queue.setReplyTimeout(0); // no settling: the next line goes at once
  QSignalSpy handed(&f.queue, &CommandQueue::lineReceived);
  f.queue.queueCommand("SIN,1");
  f.queue.queueCommand("SIN,2");
  f.pump();
  f.queue.serialTimeout();
  f.pump();
  f.transport.reply("SIN,one");
  f.pump();
  QCOMPARE(f.transport.written, (QList<QByteArray>{"SIN,1", "SIN,1", "SIN,2"}));
  // Although SIN,2 has the same code and is awaited, this copy is dropped and the wait for SIN,2
  // goes on.
  f.transport.reply("SIN,one");
  QVERIFY(f.queue.awaitingReply());
  f.transport.reply("SIN,two");
  // Only the first SIN,one and SIN,two reach lineReceived.
  QCOMPARE(handed.count(), 2);
  QCOMPARE(handed[1][0].toByteArray(), QByteArray("SIN,two"));
  QVERIFY(f.queue.isIdle());
}

// A reply its reader cannot parse sends the request again at once, within the re-send
// limit; past it the link gives up.
void TestCommandQueue::rejectedReplyIsAskedAgain() {
  Fixture f;
  QSignalSpy gaveUp(&f.queue, &CommandQueue::gaveUp);
  // Without a context object this connection lasts as long as f.queue; it rejects any line holding
  // "bad" from inside the signal.
  connect(&f.queue, &CommandQueue::lineReceived, [&f](const QByteArray& line) {
    if (line.contains("bad"))
      f.queue.rejectReply(line);
  });
  f.queue.queueCommand("SIN,1");
  f.pump();
  f.transport.reply("SIN,bad");
  // A rejected reply stops the reply timer; the re-send waits only for the next tick.
  QVERIFY(!f.queue.isReplyTimerActive());
  f.pump();
  QCOMPARE(f.transport.written, (QList<QByteArray>{"SIN,1", "SIN,1"}));
  QCOMPARE(f.counters.discardCount, 1);
  // Rejections two to five: the first three each bring one more write (3, 4, 5), and the fifth
  // rejection gives up instead of writing a sixth time.
  for (int i = 0; i < 4; ++i) {
    f.transport.reply("SIN,bad");
    f.pump();
  }
  QCOMPARE(gaveUp.count(), 1);
  QCOMPARE(f.transport.written.size(), 5);
}

void TestCommandQueue::givesUpAtTheFifthTimeout() {
  Fixture f;
  QSignalSpy gaveUp(&f.queue, &CommandQueue::gaveUp);
  f.queue.queueCommand("MDL");
  f.queue.queueCommand("VER");
  // Each round writes MDL once and times out; the timeouts log attempts 0 to 3 and count four
  // timeouts without giving up.
  for (int i = 0; i < 4; ++i) {
    f.pump();
    f.queue.serialTimeout();
  }
  QCOMPARE(gaveUp.count(), 0);
  f.pump();
  // The fifth timeout gives up; it logs no resend and adds no timeout count, and VER is never
  // written.
  f.queue.serialTimeout();
  QCOMPARE(gaveUp.count(), 1);
  QCOMPARE(f.transport.written, QList<QByteArray>(5, "MDL"));
  QStringList expected;
  for (int i = 0; i < 4; ++i)
    expected << QString("serialTimeout(): Resending last command [attempt %1 of 3 (MDL)").arg(i);
  QCOMPARE(f.logged("serialTimeout()"), expected);
  QCOMPARE(f.counters.timeoutCount, 4);
}

void TestCommandQueue::holdOff() {
  Fixture f;
  f.queue.queueCommand("CSY,CNV");
  f.pump();
  QVERIFY(f.queue.isReplyTimerActive());
  // Set while a line is out: the armed timer only logs.
  f.queue.setHoldOffTimeout(true);
  f.queue.serialTimeout();
  f.queue.serialTimeout();
  QCOMPARE(f.logged("serialTimeout()"),
           QStringList(2, "serialTimeout(): Scanner not responded yet, but not expecting timeout "
                          "so holding off restart."));
  // The timer stays armed and nothing is re-sent or counted as a timeout.
  QVERIFY(f.queue.isReplyTimerActive());
  QCOMPARE(f.transport.written.size(), 1);
  QCOMPARE(f.counters.timeoutCount, 0);
  // Creates written while it is set arm no timer; a write still does, as sending it twice
  // is harmless.
  f.transport.reply("CSY,12");
  f.queue.queueCommand("AGC,12");
  f.pump();
  QCOMPARE(f.transport.written.size(), 2);
  // AGC,12 goes out once the CSY answer is in, with no reply timer armed.
  QVERIFY(!f.queue.isReplyTimerActive());
  f.transport.reply("AGC,13");
  f.queue.queueCommand("GIN,13,Engines,.,0");
  f.pump();
  QCOMPARE(f.transport.written.size(), 3);
  // GIN goes out with the reply timer armed again.
  QVERIFY(f.queue.isReplyTimerActive());
}

// A create or delete is never sent twice: the scanner may have done it although its answer
// was lost or garbled.
void TestCommandQueue::onceOnlyLines() {
  Fixture f;
  QSignalSpy lost(&f.queue, &CommandQueue::requestUnanswered);
  f.queue.queueCommand("ACC,12");
  f.pump();
  f.queue.serialTimeout();
  // Two timeouts neither re-send ACC,12 nor add to the timeout count.
  f.queue.serialTimeout();
  QCOMPARE(f.transport.written.size(), 1);
  QCOMPARE(f.counters.timeoutCount, 0);
  // An answer that does not parse ends the wait without a second try.
  f.queue.rejectReply("AC\x7f"
                      "C,1");
  QCOMPARE(lost.count(), 1);
  // requestUnanswered carries the line that was sent, not the rejected reply.
  QCOMPARE(lost.first().first().toString(), QString("ACC,12"));
  QVERIFY(!f.queue.awaitingReply());
  // A line given up on lets the next one go; its late answer is dropped.
  f.queue.queueCommand("ACC,12");
  f.queue.queueCommand("EPG");
  f.pump();
  // Gives up on the second ACC,12 so the next tick can send EPG; the three writes are two ACC,12
  // and EPG.
  f.queue.abandonInFlight();
  f.pump();
  QCOMPARE(f.transport.written.size(), 3);
  QCOMPARE(f.transport.written.last(), QByteArray("EPG"));
}

void TestCommandQueue::relayRefusalEndsNoWait() {
  Fixture f;
  QSignalSpy handed(&f.queue, &CommandQueue::lineReceived);
  f.queue.queueCommand("PRG");
  f.queue.queueCommand("EPG");
  f.pump();
  // The padded refusal is handed on but ends no wait: the timer stays armed and EPG is not
  // written.
  f.transport.reply(" VTR,NOPERM ");
  QCOMPARE(handed.count(), 1);
  QVERIFY(f.queue.awaitingReply());
  QVERIFY(f.queue.isReplyTimerActive());
  f.pump();
  QCOMPARE(f.transport.written.size(), 1);
}

void TestCommandQueue::traceLeavesOutPolling_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("traced");
  QTest::newRow("MDL") << "MDL" << true;
  QTest::newRow("GLG") << "GLG" << false;
  QTest::newRow("STS") << "STS" << false;
  QTest::newRow("GID") << "GID" << false;
  // A polling code anywhere in the line, not only at its start, keeps the line out of the trace.
  QTest::newRow("STS inside a line") << "CIN,1,XSTSX" << false;
  QTest::newRow("GLG inside a line") << "KEY,GLG,P" << false;
}

void TestCommandQueue::traceLeavesOutPolling() {
  QFETCH(QString, line);
  QFETCH(bool, traced);
  Fixture f;
  f.queue.queueCommand(line);
  f.pump();
  // A traced line gives exactly one "S>> " entry holding the line as queued.
  QCOMPARE(f.logged("S>> "), traced ? QStringList{"S>> " + line} : QStringList{});
  // Without the serial switch nothing is traced.
  Fixture quiet;
  // Tracing is switched off after the fixture turned it on, before anything is sent.
  quiet.log.setTraceSerial(false);
  quiet.queue.queueCommand("MDL");
  quiet.pump();
  QVERIFY(quiet.logged("S>> ").isEmpty());
}

void TestCommandQueue::writeFailure() {
  Fixture f;
  QSignalSpy failed(&f.queue, &CommandQueue::writeFailed);
  f.queue.startPump();
  f.transport.failWrites = true;
  f.queue.queueCommand("MDL");
  f.pump();
  // One failed write raises writeFailed once, stops the pump and leaves no reply timer armed.
  QCOMPARE(failed.count(), 1);
  QVERIFY(!f.queue.isPumping());
  QVERIFY(!f.queue.isReplyTimerActive());
  // The failed attempt still counts as a message out.
  QCOMPARE(f.counters.messagesOut, 1);
}

void TestCommandQueue::latin1BothWays() {
  Fixture f;
  QSignalSpy handed(&f.queue, &CommandQueue::lineReceived);
  f.queue.queueCommand(QString::fromLatin1("CIN,1,Caf\xe9"));
  f.pump();
  // Each Latin-1 character goes out as one byte, not as a multi-byte sequence.
  QCOMPARE(f.transport.written, QList<QByteArray>{"CIN,1,Caf\xe9"});
  f.transport.reply("CIN,\x80\xff");
  // High bytes in a reply reach lineReceived unchanged.
  QCOMPARE(handed[0][0].toByteArray(), QByteArray("CIN,\x80\xff"));
}

void TestCommandQueue::macroCaptureTakesKeysOnly() {
  Fixture f;
  QStringList macro;
  f.queue.queueCommand("KEY,M,P");
  // Only lines queued while a capture list is set are offered to it.
  f.queue.setMacroCapture(&macro);
  f.queue.queueCommand("KEY,1,P");
  f.queue.queueCommand("VOL,3");
  f.queue.queueCommand("KEY,E,L");
  // Cleared so the queue keeps no pointer to macro, which is destroyed before f.
  f.queue.setMacroCapture(nullptr);
  f.queue.queueCommand("KEY,2,P");
  // Of the three lines queued during capture only the two KEY lines are kept.
  QCOMPARE(macro, (QStringList{"KEY,1,P", "KEY,E,L"}));
  // Capture copies lines; all five stay queued.
  QCOMPARE(f.queue.count(), 5);
}

void TestCommandQueue::progressBarsRefuseWhatTheyCannotShow() {
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  core.debugLog().setEnabled(true);
  QSignalSpy progress(&core.status(), &StatusBoard::progressChanged);
  core.status().progressMax(3);
  core.status().progressSet(2);
  core.status().progressMax(0);
  core.status().progressSet(4);
  QCOMPARE(core.status().progressMaximum(), 3);
  QCOMPARE(core.status().progressValue(), 2);
  // Only progressMax(3) and progressSet(2) emit progressChanged; the zero maximum and the value 4,
  // above the kept maximum 3, change nothing.
  QCOMPARE(progress.count(), 2);
  // The zero maximum is the only call that logs; the out-of-range value is refused silently.
  QCOMPARE(core.debugLog().lines().size(), 1);
  QVERIFY(core.debugLog().lines()[0].endsWith(" - cannot set 0 as max size for progress bars."));
}

// A core application without a GUI is enough, and it gives processEvents() an event loop to run.
QTEST_GUILESS_MAIN(TestCommandQueue)
#include "tst_commandqueue.moc"
