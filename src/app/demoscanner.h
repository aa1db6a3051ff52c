#pragma once

// The built-in demo: the virtual scanner started on a pseudo-terminal for this run, so a
// first start without a scanner shows a connected one. It ends with Vantor.

#include <QObject>
#include <QProcess>
#include <QString>

class DemoScanner : public QObject {
  Q_OBJECT
public:
  explicit DemoScanner(QObject* parent = nullptr);
  ~DemoScanner() override;

  // Starts "vantor-sim --pty --demo" and waits for its device path; false with the
  // reason when it could not be started.
  bool start(QString* error);
  bool isRunning() const { return process_.state() == QProcess::Running; }
  // The pseudo-terminal the demo scanner answers on.
  QString device() const { return device_; }
  // Where the virtual scanner is looked for: the environment variable VANTOR_SIM, beside
  // the program, in the build tree, then on the search path.
  static QString simulatorPath();

private:
  QProcess process_;
  QString device_;
};
