// vantor-cli convert: rewrites a programming file, in another command set or container.

#include "app/vantorcore.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/programmingload.h"
#include "cli/terminalprompter.h"
#include "files/nativefile.h"

#include <QCommandLineParser>

namespace {

void addOptions(QCommandLineParser& parser) {
  parser.addOption({QStringLiteral("command-set"),
                    QStringLiteral("Convert to command set 1 (\"Basic (Handheld)\") or 2 "
                                   "(\"Advanced (Base)\")."),
                    QStringLiteral("1|2")});
  parser.addOption({QStringLiteral("zip"), QStringLiteral("Compress the new file.")});
  parser.addOption(
      {QStringLiteral("aes"), QStringLiteral("Compress and encrypt the new file with AES-256.")});
}

// The arguments and options are all checked before a core is built, so a usage error fails at once
// and nothing is loaded or prompted for.
int run(const QCommandLineParser& parser, const QStringList& args, TerminalPrompter& prompter) {
  const bool zip = parser.isSet(QStringLiteral("zip"));
  const bool aes = parser.isSet(QStringLiteral("aes"));
  if (args.size() != 2)
    return cliFailure(QStringLiteral("convert takes an input and an output file (try --help)"));
  if (zip && aes)
    return cliFailure(QStringLiteral("choose --zip or --aes, not both"));
  // Stays 0 when --command-set is absent. A value that is not a number also gives 0 from toInt:
  // for example --command-set=x gives 0 and fails the 1-or-2 check below.
  int commandSet = 0;
  if (parser.isSet(QStringLiteral("command-set"))) {
    commandSet = parser.value(QStringLiteral("command-set")).toInt();
    if (commandSet != 1 && commandSet != 2)
      return cliFailure(QStringLiteral("--command-set takes 1 or 2"));
  }

  VantorCore core(&prompter);
  if (const auto error = loadProgramming(core, prompter, args.at(0), commandSet))
    return cliFailure(*error);
  NativeFile& file = core.nativeFile();
  // --aes wins over --zip here, though both together were already refused above. With neither flag
  // the file is written as plain text.
  file.setFileType(aes ? NativeFile::ZippedAes : zip ? NativeFile::Zipped : NativeFile::PlainText);
  if (aes) {
    // An encrypted file without a password would silently come out unencrypted.
    const auto password = prompter.input(QStringLiteral("Encrypt File..."),
                                         QStringLiteral("Password for the new file"), {}, true);
    // A cancelled prompt (no value) and an empty answer are both refused, so an AES file is never
    // written without a password.
    if (!password || password->isEmpty())
      return cliFailure(QStringLiteral("--aes needs a password (set VANTOR_FILE_PASSWORD)"));
    // The core was built on this same prompter, so the secret preset here is the one the core's
    // file write can draw on.
    prompter.presetSecret(*password);
  }
  // The file is written in the model's command set as it stands after loading, so a requested
  // conversion takes effect through that value. If the prompter recorded no reason, a generic
  // message naming the output file is used.
  if (!file.writeVtr(args.at(1), core.model().commandSet))
    return cliFailure(prompter.lastError().isEmpty() ? QStringLiteral("cannot write ") + args.at(1)
                                                     : prompter.lastError());
  return 0;
}

} // namespace

// The false field marks a command that does not talk to a scanner, so usage shows no LINK after
// it.
CliCommand convertCommand() {
  return {QStringLiteral("convert"),
          QStringLiteral("IN OUT"),
          QStringLiteral("Rewrite a programming file, converting it to another command set or "
                         "container when asked."),
          false,
          addOptions,
          run};
}
