#pragma once

// The scanner-settings window tests' set-up: the main window connected to an in-process
// virtual scanner, with a way to run steps inside a window opened from the menu.

#include "app/ui/tfrmmain.h"
#include "featurerig.h"
#include "whenready.h"

#include <QDialog>
#include <QScopeGuard>
#include <functional>

namespace featuretest {

struct Main {
  explicit Main(const QString& model) : scanner({}, model) {
    linktest::useSerialPort(w.core(), scanner.device());
  }
  bool settle() { return linktest::settled(w.core()); }
  bool connect() { return linktest::connectAndSettle(w.core()); }
  void program(const QString& command) { featuretest::program(sim(), command); }
  // Opens a window from its menu item and runs steps in it; the window is closed whatever
  // happens.
  void inWindow(QAction* item, QDialog* window, std::function<void()> steps) {
    whenReady([window] { return window->isVisible(); },
              [window, steps] {
                const auto closed = qScopeGuard([window] {
                  if (window->isVisible())
                    window->reject();
                });
                steps();
              });
    item->trigger();
  }
  vsim::Scanner& sim() { return scanner.scanner; }
  linktest::PtyScanner scanner;
  ScriptedPrompter prompter;
  TfrmMain w{&prompter};
};

} // namespace featuretest
