#pragma once

// Leaving programming mode the way every transfer does: EPG, then, unless the user chose to
// stay where the scanner was, a press of the hold key that sets it scanning again. Nothing
// is queued while the link is down.

struct TransferContext;

void leaveProgrammingMode(const TransferContext& context);
