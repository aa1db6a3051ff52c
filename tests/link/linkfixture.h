#pragma once

// A core and an in-process virtual scanner for the link tests: the scanner answers on a
// pseudo-terminal (as a serial port) or behind a loopback relay server.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/waituntil.h"
#include "features/radiosettings.h"
#include "files/settings.h"
#include "link/linklease.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "link/systemtailprobe.h"
#include "scriptedprompter.h"
#include "simprofile.h"
#include "simpty.h"
#include "simrelay.h"
#include "simscanner.h"

#include <QHostAddress>
#include <memory>

namespace linktest {

inline vsim::Profile profile(const QString& model = "BCD996T") {
  vsim::Profile p;
  if (!vsim::profileFor(model, &p))
    qFatal("unknown model");
  return p;
}

// The scanner on a pseudo-terminal.
struct PtyScanner {
  explicit PtyScanner(const vsim::Faults& faults = {}, const QString& model = "BCD996T")
      : PtyScanner(profile(model), faults) {}
  explicit PtyScanner(const vsim::Profile& profile, const vsim::Faults& faults = {})
      : scanner(profile), session(&scanner, vsim::Framing::Serial, faults) {
    QString error;
    if (!pty.open(&error))
      qFatal("%s", qPrintable(error));
    pty.attach(&session);
  }
  QString device() const { return pty.devicePath(); }
  vsim::Scanner scanner;
  vsim::LinkSession session;
  vsim::PtyPort pty;
};

// The scanner behind a relay server on a free loopback port.
struct RelayScanner {
  explicit RelayScanner(vsim::RelayOptions options, const QString& model = "BCD996T")
      : scanner(profile(model)), server(&scanner, options) {
    QString error;
    if (!server.listen(QHostAddress::LocalHost, 0, &error))
      qFatal("%s", qPrintable(error));
  }
  vsim::Scanner scanner;
  vsim::RelayServer server;
};

// Waits until the scanner has answered everything queued, the connect's settings read and
// its probe are over and no operation holds the link.
inline bool settled(VantorCore& core) {
  ScannerLink& link = core.link();
  return waitUntil(
      [&] {
        return !core.radioSettings().reading() && link.queue() && link.queue()->isIdle() &&
               !core.radioSettings().tailProbe().isActive() && !link.lease().isHeld();
      },
      std::chrono::seconds(30));
}

// Connects with the link settings applied and waits until the connect has settled.
inline bool connectAndSettle(VantorCore& core) {
  return core.link().connectScanner() &&
         waitUntil([&] { return core.link().radioConnected(); }, std::chrono::seconds(20)) &&
         settled(core);
}

// Points a core at the scanner on a pseudo-terminal.
inline void useSerialPort(VantorCore& core, const QString& device, int baud = 115200) {
  core.settings().setValue("ConnectMethod", 0);
  core.settings().setValue("SerialPort", device);
  core.settings().setValue("SerialBaud", QString::number(baud));
  core.applyLinkSettings();
}

// A core with scripted answers, its debug log on.
struct Core {
  Core() {
    core.debugLog().setEnabled(true);
    core.link().setReplyTimeout(2000);
    core.link().setLoginTimeLimit(2000);
    QObject::connect(&core.link(), &ScannerLink::lineReceived,
                     [this](const QByteArray& line) { lines << line; });
  }
  // The link alone: received lines reach no reply dispatcher, so connecting queues only MDL
  // and VER, for tests that count the link's own traffic.
  void linkOnly() { QObject::disconnect(&core.link(), nullptr, &core.dispatcher(), nullptr); }
  void useSerial(const QString& device, int baud = 115200) { useSerialPort(core, device, baud); }
  void useRelay(quint16 port, const QString& user, const QString& password) {
    core.settings().setValue("ConnectMethod", 1);
    core.settings().setValue("ServerIP", "127.0.0.1");
    core.settings().setValue("ServerPort", QString::number(port));
    core.settings().setValue("ServerUser", user);
    core.settings().setSecret("ServerPass", password);
    core.applyLinkSettings();
  }
  // The log's messages without their times.
  QStringList logged() {
    QStringList out;
    for (const QString& line : core.debugLog().lines())
      out << line.section(" - ", 1);
    return out;
  }
  // Waits until n lines have arrived since the last clear; generous, as the machine may be busy.
  bool waitForLines(int n) {
    return waitUntil([&] { return lines.size() >= n; }, std::chrono::seconds(20));
  }
  bool waitIdle() {
    return waitUntil([&] { return core.link().queue() && core.link().queue()->isIdle(); },
                     std::chrono::seconds(20));
  }

  ScriptedPrompter prompter;
  VantorCore core{&prompter};
  QList<QByteArray> lines;
};

} // namespace linktest
