/*
 * Loads a programming file for the file commands and writes imported stores back. loadProgramming
 * reads the document, settles the command set and then converts the document into the store.
 * writeImported writes the store and turns the import report into the exit code.
 */
#include "programmingload.h"

#include "app/vantorcore.h"
#include "cli/clifailure.h"
#include "cli/terminalprompter.h"
#include "files/nativefile.h"
#include "interchange/importreport.h"

#include <cstdio>

std::optional<QString> loadProgramming(VantorCore& core, TerminalPrompter& prompter,
                                       const QString& path, int commandSet) {
  NativeFile& file = core.nativeFile();
  std::optional<VtrDocument> doc = file.loadDocument(path);
  // When loading fails without a prompter error, the message says the file is encrypted.
  if (!doc)
    return prompter.lastError().isEmpty()
               ? path + QStringLiteral(" is encrypted: set VANTOR_FILE_PASSWORD")
               : prompter.lastError();
  // An explicit command set wins. 0 takes the document's own, and the model's current one is the
  // fallback passed to documentCommandSet.
  core.model().commandSet =
      commandSet ? commandSet : NativeFile::documentCommandSet(*doc, core.model().commandSet);
  // A false result is reported as the conversion being declined.
  if (!file.readDocument(std::move(*doc)))
    return QStringLiteral("conversion declined (--yes flattens the sites)");
  return std::nullopt;
}

int writeImported(VantorCore& core, TerminalPrompter& prompter, const QString& path,
                  const ImportReport& report) {
  if (!core.nativeFile().writeVtr(path, core.model().commandSet))
    return cliFailure(prompter.lastError().isEmpty() ? QStringLiteral("cannot write ") + path
                                                     : prompter.lastError());
  std::printf("%s\n", qPrintable(report.summary()));
  // Returns 1 when any line was skipped, even though the file was written.
  return report.skipped.isEmpty() ? 0 : 1;
}
