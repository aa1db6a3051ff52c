#pragma once

// Writing the store's chosen systems to the scanner. sendPrg() checks the programming
// against the model's limits, lets the user choose the systems and options, reads the
// scanner's list of systems, deletes there the systems of the same name (or all of them),
// then creates every chosen system with its sites, groups, trunk frequencies, talkgroups
// and channels, writing each record as soon as the scanner has handed out its index. The
// store takes the scanner's indexes as they come.
//
// Every wait ends on the answer to its own line, a disconnect, cancel() or a time limit.
// A create the scanner refuses (an error, -1 for a full memory) or does not answer ends
// the upload with a message naming what was written, what was deleted on the scanner and
// not written again, and what was skipped; a refused write line is counted and the upload
// goes on. Whatever ends it, the scanner leaves programming mode while the link is up and
// the link's writing and hold-off flags are cleared.

#include "model/limitscheck.h"
#include "model/records.h"
#include "systemselection.h"
#include "transfercontext.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

class CommandLine;
class UploadIndexes;

class Uploader : public QObject {
  Q_OBJECT
public:
  enum class Result {
    Written,             // everything chosen is on the scanner
    WrittenWithProblems, // done, but lines were refused or records skipped
    NothingToSend,       // the store is empty
    LimitErrors,         // the programming does not fit the model
    Cancelled,           // the choice was cancelled or nothing was chosen
    Failed,              // the upload stopped part way
    NotConnected,
    Busy,
  };

  explicit Uploader(const TransferContext& context, QObject* parent = nullptr);
  ~Uploader() override;

  // The choice of systems and options: edits the selection and returns true for OK.
  // Unset, every system is sent with the selection's default options.
  std::function<bool(SystemSelection&)> choose;

  Result sendPrg();
  // Ends the running upload at its next wait.
  void cancel() { cancelled_ = true; }
  bool isRunning() const { return running_; }
  // What the user was told at the end (empty after a clean upload).
  QString message() const { return message_; }
  // Write lines the scanner refused and records skipped in the last upload.
  int refusedLines() const { return refused_; }
  const QStringList& skippedRecords() const { return skipped_; }
  const QStringList& writtenSystems() const { return written_; }

  // How long the upload waits with no line from the scanner before it gives up.
  void setStepLimit(std::chrono::milliseconds limit) { stepLimit_ = limit; }

Q_SIGNALS:
  void busyText(const QString& text);
  void busyShown(bool shown);
  // The programming does not fit the connected model: the error list shows why.
  void limitProblems(const QList<LimitProblem>& problems);

private:
  // One line queued by the upload whose answer is waited for or checked.
  struct Pending {
    QString line;
    bool awaited = false; // a create or a read: its answer is kept
    QString what;         // the record, as the report names it
  };
  struct Answer {
    bool arrived = false;
    bool unreadable = false;
    QString code;
    QString payload;
  };
  struct RemoteSystem {
    QString name;
    qint32 index = -1;
  };

  Result run(SystemSelection& selection);
  bool prepare(const SystemSelection& selection);
  void checkIdx();
  bool listScannerSystems();
  bool deleteOnScanner(const SystemSelection& selection);
  void prgVfg();
  bool writeSystems(const SystemSelection& selection);
  bool writeSites();
  bool writeGroups();
  bool writeLeaves();
  void writeQuickKeys(const SystemSelection& selection);
  void tidyUp(bool completed);
  void purgeDeleted();
  // False (with the reason recorded) once the upload must stop: cancelled, link lost or
  // failed.
  bool proceed();
  void writeTrunk(int systemPos, const TVTSystem& system);

  // Queues a line whose answer is checked as it comes; false when the link refused it.
  bool post(const CommandLine& line, const QString& what);
  // Queues a line and waits for its answer; nullopt (with the failure recorded) when the
  // upload must stop.
  std::optional<Answer> ask(const QString& line, const QString& what);
  // Creates a record: the index the scanner handed out, or nullopt with the failure.
  std::optional<qint32> create(const CommandLine& line, const QString& what);
  // Waits until the scanner has answered everything queued.
  bool drain();
  bool waitFor(const std::function<bool()>& done);
  bool alive() const;
  void requestAnswered(const QString& request, const QString& code, const QString& payload);
  void requestUnanswered(const QString& request);
  void stop(const QString& reason);
  void skip(const QString& what, const CommandLine& line);
  void stepProgress(int count, int every, const QString& what);
  QString report(const QString& headline) const;
  void log(const QString& text);

  TransferContext c_;
  std::unique_ptr<UploadIndexes> indexes_;
  QList<Pending> pending_;
  Answer answer_;
  bool cancelled_ = false;
  bool running_ = false;
  QString failure_;
  QString message_;
  int refused_ = 0;
  QStringList refusedLines_;
  QStringList skipped_;
  QStringList written_;
  QStringList deletedOnScanner_;
  int notWritten_ = 0;
  int systemCount_ = 0;
  QList<RemoteSystem> remote_;
  QString oldStatus_;
  int totalRecords_ = 0;
  bool forceAttenuation_ = false;
  QString quickSystemLockouts_;
  std::vector<bool> createdSystem_;
  std::vector<bool> writtenSite_;
  std::vector<bool> writtenGroup_;
  std::vector<qint32> autoGroup_; // per system position, -1 when none
  std::vector<bool> reuseSite_;
  std::vector<bool> reuseGroup_;
  int recordsWritten_ = 0;
  std::chrono::milliseconds stepLimit_{std::chrono::seconds(5)};
};
