#pragma once

// The state of a transfer walking the scanner's record chains: where each chain goes next,
// the indexes the scanner hands out, and the result of the last write. It takes the
// dispatcher's record replies while it lives: read records go into the store (systems only
// when the filter takes them), a site's bandplan is asked for as soon as the site arrives.
// The download owns one for its run (and the upload will).

#include <QObject>
#include <functional>

class DebugLog;
class ProgrammingStore;
class ResponseDispatcher;
class ScannerLink;
struct TVTSystem;

class TransferChain : public QObject {
  Q_OBJECT
public:
  TransferChain(ScannerLink& link, ResponseDispatcher& replies, ProgrammingStore& store,
                DebugLog& log, QObject* parent = nullptr);

  struct Chain {
    int systemCount = 0;
    qint32 indexHead = -1;
    qint32 nextSystemIndex = -1;
    qint32 nextGroupIndex = -1;
    qint32 nextChannelIndex = -1;
    qint32 nextSiteFrequencyIndex = -1;
    qint32 createdSiteIndex = -1;
    qint32 createdTgidIndex = -1;
    int lastWriteResult = 0; // 1 failed, 2 written
  };
  Chain chain;

  // Asked for every system a SIN reply brings: false keeps the record out of the store (the
  // download lists systems before it fetches the chosen ones). Unset: every system is stored.
  std::function<bool(const TVTSystem&)> systemFilter;

Q_SIGNALS:
  // Records were added to the store.
  void programmingReceived();

private:
  void log(const QString& message);

  ScannerLink& link_;
  ResponseDispatcher& replies_;
  ProgrammingStore& store_;
  DebugLog& log_;
};
