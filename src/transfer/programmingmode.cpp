/*
 * Queues EPG to end programming on a connected scanner and logs it; with postProgramming 0 it also
 * queues KEY,H,P.
 */
#include "programmingmode.h"

#include "base/debuglog.h"
#include "files/settings.h"
#include "link/scannerlink.h"
#include "transfercontext.h"

void leaveProgrammingMode(const TransferContext& c) {
  if (!c.link.radioConnected())
    return;
  c.link.queueCommand(QStringLiteral("EPG"));
  c.log.log(QStringLiteral("PROGRAMMING: Complete."));
  if (c.settings.transfer().postProgramming == 0)
    c.link.queueCommand(QStringLiteral("KEY,H,P"));
}
