#pragma once

// Which addresses the program fetches from: https, or plain http to this computer (a test
// server). Anything else — other schemes, plain http across the network — is refused, so a
// setting or a file cannot point a fetch at something else.

#include <QUrl>

bool isAllowedFetchAddress(const QUrl& url);
