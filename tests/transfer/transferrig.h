#pragma once

// A core connected over a pseudo-terminal to an in-process virtual scanner of a given model
// (with faults where asked), for the transfer tests. connect() waits until the connect's own
// reads are done and stops the battery polling, so that only the transfer talks.

#include "features/radiosettings.h"
#include "linkfixture.h"
#include "simmemory.h"

namespace transfertest {

struct Rig {
  explicit Rig(const QString& model, const vsim::Faults& faults = {}) : scanner(faults, model) {
    c.useSerial(scanner.device());
  }
  bool connect() {
    using namespace std::chrono_literals;
    ScannerLink& link = c.core.link();
    if (!link.connectScanner())
      return false;
    const bool ok = waitUntil([&] { return link.radioConnected(); }, 20s) && c.waitIdle();
    // Polling would put commands of its own between the transfer's.
    c.core.radioSettings().tmrBatteryStatus.stop();
    return ok && c.waitIdle();
  }
  vsim::Scanner& sim() { return scanner.scanner; }
  vsim::Memory& memory() { return scanner.scanner.memory(); }
  ProgrammingStore& store() { return c.core.store(); }
  linktest::PtyScanner scanner;
  linktest::Core c;
};

// Wires a main window's own core to the rig's scanner and connects; true once ready() holds
// (an action the connection enables).
template <typename Window, typename Ready> bool connectWindow(Window& w, Rig& rig, Ready ready) {
  using namespace std::chrono_literals;
  VantorCore& core = w.core();
  core.settings().setValue("ConnectMethod", 0);
  core.settings().setValue("SerialPort", rig.scanner.device());
  core.settings().setValue("SerialBaud", "115200");
  core.applyLinkSettings();
  return core.link().connectScanner() && waitUntil(ready, 20s);
}

} // namespace transfertest
