#pragma once

// Reading the scanner's programming into the store. dnldPrg() enters programming mode,
// lists the systems along the scanner's system chain, lets the user choose, then getPrg()
// fetches every chain of the chosen systems one request at a time. Every wait ends on its
// condition, on a disconnect, on cancel() or at a time limit; whatever ends the download,
// the store keeps only the whole records that arrived and the scanner leaves programming
// mode while the link is up.

#include "systemselection.h"
#include "transfercontext.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <memory>

class TransferChain;

class Downloader : public QObject {
  Q_OBJECT
public:
  enum class Result { Fetched, Empty, Cancelled, Failed, NotConnected, Busy };

  explicit Downloader(const TransferContext& context, QObject* parent = nullptr);
  ~Downloader() override;

  // The choice: edits the selection and returns true for OK. Unset, every system is taken
  // and the local programming cleared.
  std::function<bool(SystemSelection&)> choose;

  // The whole download: listing, choice, fetching, finish.
  Result dnldPrg();
  // Ends the running download at its next wait.
  void cancel() { cancelled_ = true; }
  bool isRunning() const { return running_; }
  // Why the last download failed or was cancelled; empty after a clean one.
  QString message() const { return message_; }
  // The local programming kept over a download (always plain text).
  static QString tempFile();

  // The longest a single reply is waited for beyond the link's own re-sends.
  void setStepLimit(std::chrono::milliseconds limit) { stepLimit_ = limit; }

Q_SIGNALS:
  // The busy window's text.
  void busyText(const QString& text);
  void busyShown(bool shown);
  // Records arrived from the scanner.
  void programmingReceived();

private:
  bool getPrg(const QStringList& wanted);
  bool listSystems(SystemSelection* selection);
  // Queues code + "," + index with var set to 0, waits until the reply changed it; false
  // when the link went, the user cancelled, the reply brought no record or time ran out.
  bool request(const QString& code, qint32 index, qint32& var);
  // Follows a chain from head, one request per record, until its end (-1) or a failure;
  // every index is asked for once, so a chain that comes back on itself fails. before()
  // runs ahead of each request, after() behind each answered one.
  bool walk(const QString& code, qint32 head, qint32& var,
            const std::function<void(qint32 index)>& before = {},
            const std::function<void()>& after = {});
  bool waitFor(const std::function<bool()>& done);
  bool alive() const;
  void enterProgramming();
  void leaveProgramming();
  void fail(const QString& text);
  bool keepInTempFile(const QByteArray& programming);
  void reloadKept();
  void log(const QString& text);
  std::chrono::milliseconds limit() const;

  TransferContext c_;
  TransferChain* chain_ = nullptr; // while a download runs
  bool cancelled_ = false;
  bool running_ = false;
  bool failed_ = false;
  QString message_;
  std::chrono::milliseconds stepLimit_{std::chrono::seconds(2)};
};
