#pragma once

// The object that owns a running Vantor: the programming store, the scanner model,
// the debug log and the error list. The main window, the command-line tool and the
// tests each own one and talk to the user through the Prompter they hand it.

#include "model/errorlistmodel.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"

#include <QHash>
#include <QObject>

class DebugLog;
class NativeFile;
class Prompter;

class VantorCore : public QObject {
  Q_OBJECT
public:
  // Status bar panels 0 to 3.
  enum StatusPanel { ConnectionPanel = 0, LinkPanel = 1, ModelPanel = 2, MessagePanel = 3 };

  explicit VantorCore(Prompter* prompter, QObject* parent = nullptr);
  ~VantorCore() override;

  DebugLog& debugLog() { return *log_; }
  ProgrammingStore& store() { return *store_; }
  const ProgrammingStore& store() const { return *store_; }
  ScannerModel& model() { return model_; }
  const ScannerModel& model() const { return model_; }
  ErrorListModel& errorList() { return errors_; }
  NativeFile& nativeFile() { return *nativeFile_; }
  Prompter& prompter() { return *prompter_; }

  void log(const QString& message);

  // Programming > Clear: asks first; true when the programming was cleared.
  bool clearProgramming();
  // The limits check: fills the error list; true when it found problems.
  bool checkPrgLimits();

  // Set while a file is being read into the store: views and monitoring keep away.
  bool isProgrammingBusy() const { return programmingBusy_; }
  void setProgrammingBusy(bool busy);

  // Status texts and the progress bars.
  void setStatusText(int panel, const QString& text);
  QString statusText(int panel) const { return statusTexts_.value(panel); }
  void progressMax(int maximum);
  void progressStep();
  void progressSet(int value);
  int progressValue() const { return progressValue_; }
  int progressMaximum() const { return progressMax_; }

  // Where the debug log, dumps and other program files go.
  static QString dataFolder();
  // Writes the debug log into the data folder; false when it could not be written.
  bool saveDebugLog();
  // Lists the store into "vtdump.txt" in the data folder, repairing broken groups as it
  // goes; returns the file's path, or empty when it could not be written.
  QString writeIntegrityDump(const QString& caption);

Q_SIGNALS:
  void statusTextChanged(int panel, const QString& text);
  void progressChanged(int value, int maximum);
  void propertyPanelsHidden();
  void programmingBusyChanged(bool busy);
  void errorsFound();

private:
  Prompter* prompter_;
  DebugLog* log_;
  ProgrammingStore* store_;
  ScannerModel model_;
  ErrorListModel errors_;
  NativeFile* nativeFile_;
  QHash<int, QString> statusTexts_;
  bool programmingBusy_ = false;
  int progressValue_ = 0;
  int progressMax_ = 0;
};
