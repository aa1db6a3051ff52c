/*
 * Decides whether a transfer may start, returning Go with an empty message or a refusal carrying
 * the text for the user.
 */
#include "transferstart.h"

#include "base/waituntil.h"
#include "link/linklease.h"
#include "link/scannerlink.h"
#include "model/programmingstore.h"

TransferStart transferStart(ScannerLink& link, const ProgrammingStore& store, bool running,
                            std::chrono::milliseconds wait) {
  LinkLease& lease = link.lease();
  // The wait happens only while the connect-time read holds the lease. It ends early if the link
  // drops, and the connection is checked afterwards either way.
  if (lease.holder() == kConnectReadHolder)
    waitUntil([&] { return lease.holder() != kConnectReadHolder || !link.radioConnected(); }, wait);
  if (!link.radioConnected())
    return {TransferStart::Verdict::LinkLost, QStringLiteral("The link to the scanner was lost.")};
  // Another operation (another transfer included) talks to the scanner now.
  if (running || lease.isHeld())
    return {TransferStart::Verdict::Busy, lease.busyMessage()};
  if (store.isBusy())
    return {TransferStart::Verdict::Busy,
            QStringLiteral("A programming file is being read. Try again when it has been read.")};
  return {};
}
