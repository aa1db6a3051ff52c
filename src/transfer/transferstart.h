#pragma once

// Whether a transfer may start now. Right after a connect the scanner's settings are still
// being read: that is waited for (at most wait) rather than refused. Then another operation
// holding the link, or a programming file being read, keeps the transfer from starting.

#include <QString>
#include <chrono>

class ProgrammingStore;
class ScannerLink;

struct TransferStart {
  enum class Verdict { Go, LinkLost, Busy };
  Verdict verdict = Verdict::Go;
  QString message; // why not, as the user is told
};

TransferStart transferStart(ScannerLink& link, const ProgrammingStore& store, bool running,
                            std::chrono::milliseconds wait);
