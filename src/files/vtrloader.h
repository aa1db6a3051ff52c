#pragma once

// Loads the document behind a programming file: plain text, or the member named like the
// file inside a zip archive, asking for the password of an encrypted one. A file that holds
// no programming is refused, and the user is told why.

#include "vtrdocument.h"

#include <QString>
#include <optional>

class DebugLog;
class Prompter;
class StatusBoard;

class VtrLoader {
public:
  VtrLoader(Prompter& prompter, DebugLog* log, StatusBoard* status);

  // nullopt when the file holds no programming (the user has been told why, or cancelled).
  std::optional<VtrDocument> load(const QString& path);
  // The same for bytes already read; fileName names the archive member to look for.
  std::optional<VtrDocument> fromBytes(const QByteArray& bytes, const QString& fileName);
  // The command set a document was made for, or fallback when it does not say.
  static int commandSet(const VtrDocument& doc, int fallback);

private:
  void log(const QString& message);

  Prompter& prompter_;
  DebugLog* log_;
  StatusBoard* status_;
};
