#pragma once

// A virtual scanner on a pseudo-terminal at a given baud rate and per-command latency, with
// what the transfer benchmarks measure: every command and reply byte on the wire (ten bits a
// byte, CR included), the commands, and the program's turnaround from a reply leaving the
// scanner to the next command reaching it. The bound the link itself sets is the wire time
// plus the latency once per command.

#include "simfill.h"
#include "simlink.h"
#include "simpty.h"
#include "simscanner.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QTextStream>

// The transfer benchmarks' options: --latency MS (default 20), --systems N (default 500),
// --groups N (default 5), --channels N per group (default 10), --poll MS (0: the link's
// own). One system in five is trunked, with a site of four frequencies.
struct TransferBenchOptions {
  explicit TransferBenchOptions(const QStringList& args) {
    const auto option = [&args](const char* name, int fallback) {
      const qsizetype at = args.indexOf(QLatin1String(name));
      return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    latency = option("--latency", 20);
    systems = option("--systems", 500);
    poll = option("--poll", 0);
    counts.trunked = systems / 5;
    counts.conventional = systems - counts.trunked;
    counts.groups = option("--groups", 5);
    counts.channels = option("--channels", 10);
    counts.sites = 1;
    counts.frequencies = 4;
    capacity = systems * (counts.groups * (counts.channels + 1) + 8) + 100;
  }
  static constexpr int baud = 115200;
  int latency = 20;
  int systems = 500;
  int poll = 0;
  int capacity = 0;
  vsim::FillCounts counts;
};

struct PacedScanner {
  PacedScanner(const vsim::Profile& profile, int baud, int latencyMs)
      : scanner(profile), session(&scanner, vsim::Framing::Serial, {}), baud(baud),
        latency(latencyMs) {
    session.setPacing(baud, latencyMs);
    wall.start();
    session.setTracer([this](const QByteArray& direction, const QByteArray& bytes) {
      if (!counting)
        return;
      // ">>" a command, "<<" a reply, each sent with its CR; "!!" notes of the scanner's own.
      if (direction == ">>") {
        ++commands;
        if (replySent >= 0) {
          turnaroundNs += wall.nsecsElapsed() - replySent;
          ++turnarounds;
          replySent = -1;
        }
      }
      if (direction == ">>" || direction == "<<")
        wireBytes += bytes.size() + (bytes.endsWith('\r') ? 0 : 1);
    });
    QObject::connect(&session, &vsim::LinkSession::write,
                     [this](const QByteArray&) { replySent = wall.nsecsElapsed(); });
  }
  bool open(QString* error) {
    if (!pty.open(error))
      return false;
    pty.attach(&session);
    return true;
  }
  double boundMs() const {
    return double(wireBytes) * 10 * 1000 / baud + double(commands) * latency;
  }
  // "N commands, B bytes ... bound X s, took Y s = R of bound; turnaround T ms a command".
  void report(QTextStream& out, double tookMs) const {
    out << commands << " commands, " << wireBytes << " bytes on the wire at " << baud
        << " baud, latency " << latency << " ms\n"
        << "bound " << QString::number(boundMs() / 1000, 'f', 1) << " s, took "
        << QString::number(tookMs / 1000, 'f', 1)
        << " s = " << QString::number(tookMs / boundMs(), 'f', 3)
        << " of bound; the program's turnaround "
        << QString::number(turnarounds ? double(turnaroundNs) / turnarounds / 1e6 : 0, 'f', 2)
        << " ms a command\n";
  }

  vsim::Scanner scanner;
  vsim::LinkSession session;
  vsim::PtyPort pty;
  int baud;
  int latency;
  bool counting = false;
  qint64 wireBytes = 0;
  qint64 commands = 0;
  QElapsedTimer wall;
  qint64 replySent = -1; // when the last reply left the scanner, in ns on wall
  qint64 turnaroundNs = 0;
  qint64 turnarounds = 0;
};
