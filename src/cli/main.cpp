// vantor-cli: Vantor's operations without a window.

#include "base/formats.h"
#include "cli/terminalprompter.h"
#include "app/vantorcore.h"
#include "base/waituntil.h"
#include "cli/settingscommand.h"
#include "files/nativefile.h"
#include "files/storedump.h"
#include "link/commandqueue.h"
#include "cli/linkoptions.h"
#include "link/scannerlink.h"
#include "model/scannermodel.h"
#include "cli/downloadcommand.h"
#include "vantorversion.h"

#include <QCoreApplication>
#include <QTextStream>

#include <chrono>

namespace {

const char* const kUsage = R"usage(Usage: vantor-cli [--help] [--version] <command> [arguments]

Vantor's programming operations without a window.

Commands:
  info FILE [--dump [--relational]]
      Print the command set of a programming file and how many records of each kind it
      holds. --dump lists every record field by field; --relational shows references as
      the position of the record they name instead of raw indexes.
  convert IN OUT [--command-set 1|2] [--zip | --aes] [--yes]
      Rewrite a programming file, converting it to command set 1 ("Basic (Handheld)") or
      2 ("Advanced (Base)") when asked. --zip compresses, --aes compresses and encrypts
      with AES-256. --yes answers yes to questions (such as flattening sites).

  probe LINK
      Connect to the scanner, print its model, firmware and command set, and disconnect.
  settings LINK
      Connect, read the scanner's settings, print what it reported as name=value lines
      (model, firmware, key beep, priority mode, battery save, automatic gain, opening
      message, backlight, APCO mode and threshold, memory used, battery voltage, the
      global lockout list) and disconnect.
  download OUT LINK [--systems NAME,...]
      Read the scanner's programming (all systems, or those named) and save it to OUT,
      telling progress on standard error.

LINK, for every command that talks to a scanner:
  --serial DEVICE [--baud N]      a serial port (also a USB serial adaptor); N is one of
                                  4800, 9600, 19200, 57600, 115200 (the default)
  --relay HOST:PORT --user NAME   a relay server; its password comes from the environment
                                  variable VANTOR_RELAY_PASSWORD or a prompt without echo

Passwords of encrypted files come from the environment variable VANTOR_FILE_PASSWORD
or, on a terminal, from a prompt that does not echo. Never from the command line.

Options:
  -h, --help       Show this help and exit.
  -v, --version    Show the version and exit.
)usage";

const QString kPasswordVariable = QStringLiteral("VANTOR_FILE_PASSWORD");

int fail(const QString& message) {
  QTextStream(stderr) << "vantor-cli: " << message << Qt::endl;
  return 1;
}

// Takes the value after a flag out of args; empty when the flag is absent.
std::optional<QString> takeOption(QStringList& args, const QString& flag) {
  const qsizetype at = args.indexOf(flag);
  if (at < 0)
    return std::nullopt;
  if (at + 1 >= args.size())
    return QString();
  const QString value = args.at(at + 1);
  args.remove(at, 2);
  return value;
}

bool takeFlag(QStringList& args, const QString& flag) { return args.removeAll(flag) > 0; }

// Reads a file into the core's store, in commandSet or, when 0, in the file's own.
// Returns why it failed, or nothing.
std::optional<QString> load(VantorCore& core, TerminalPrompter& prompter, const QString& path,
                            int commandSet) {
  NativeFile& file = core.nativeFile();
  std::optional<VtrDocument> doc = file.loadDocument(path);
  if (!doc)
    return prompter.lastError().isEmpty()
               ? path + QStringLiteral(" is encrypted: set VANTOR_FILE_PASSWORD")
               : prompter.lastError();
  core.model().commandSet =
      commandSet ? commandSet : NativeFile::documentCommandSet(*doc, core.model().commandSet);
  if (!file.readDocument(std::move(*doc)))
    return QStringLiteral("conversion declined (--yes flattens the sites)");
  return std::nullopt;
}

int info(QStringList args, TerminalPrompter& prompter) {
  const bool dump = takeFlag(args, QStringLiteral("--dump"));
  const bool relational = takeFlag(args, QStringLiteral("--relational"));
  if (args.size() != 1)
    return fail(QStringLiteral("info takes one file (try --help)"));
  VantorCore core(&prompter);
  if (const auto error = load(core, prompter, args.first(), 0))
    return fail(*error);
  QTextStream out(stdout);
  const ProgrammingStore& s = core.store();
  const int set = core.model().commandSet;
  out << "command set: " << set << " (" << commandSetName(set) << ")\n"
      << "systems: " << s.systems.size() << '\n'
      << "groups: " << s.groups.size() << '\n'
      << "channels: " << s.channels.size() << '\n'
      << "trunks: " << s.trunks.size() << '\n'
      << "sites: " << s.sites.size() << '\n'
      << "trunk frequencies: " << s.trunkFrequencies.size() << '\n'
      << "talkgroups: " << s.talkgroups.size() << '\n'
      << "bandplans: " << s.bandplans.size() << '\n';
  if (dump)
    for (const QString& line :
         dumpStore(s, relational ? DumpIndexes::Relational : DumpIndexes::Raw))
      out << line << '\n';
  return 0;
}

int convert(QStringList args, TerminalPrompter& prompter) {
  const std::optional<QString> setText = takeOption(args, QStringLiteral("--command-set"));
  const bool zip = takeFlag(args, QStringLiteral("--zip"));
  const bool aes = takeFlag(args, QStringLiteral("--aes"));
  if (args.size() != 2)
    return fail(QStringLiteral("convert takes an input and an output file (try --help)"));
  if (zip && aes)
    return fail(QStringLiteral("choose --zip or --aes, not both"));
  int commandSet = 0;
  if (setText) {
    commandSet = setText->toInt();
    if (commandSet != 1 && commandSet != 2)
      return fail(QStringLiteral("--command-set takes 1 or 2"));
  }

  VantorCore core(&prompter);
  if (const auto error = load(core, prompter, args.at(0), commandSet))
    return fail(*error);
  NativeFile& file = core.nativeFile();
  file.setFileType(aes ? NativeFile::ZippedAes : zip ? NativeFile::Zipped : NativeFile::PlainText);
  if (aes) {
    // An encrypted file without a password would silently come out unencrypted.
    const auto password = prompter.input(QStringLiteral("Encrypt File..."),
                                          QStringLiteral("Password for the new file"), {}, true);
    if (!password || password->isEmpty())
      return fail(QStringLiteral("--aes needs a password (set VANTOR_FILE_PASSWORD)"));
    prompter.presetSecret(*password);
  }
  if (!file.writeVtr(args.at(1), core.model().commandSet))
    return fail(prompter.lastError().isEmpty() ? QStringLiteral("cannot write ") + args.at(1)
                                               : prompter.lastError());
  return 0;
}

// Connects, waits for the answers to MDL and VER, prints them and disconnects.
int probe(QStringList args, TerminalPrompter& prompter) {
  VantorCore core(&prompter);
  TerminalPrompter passwords{QString::fromLatin1(kRelayPasswordVariable)};
  if (const auto error = applyLinkOptions(args, core, passwords))
    return fail(*error);
  if (!args.isEmpty())
    return fail(QStringLiteral("probe takes only the link options (try --help)"));
  ScannerLink& link = core.link();
  if (!link.connectScanner())
    return fail(prompter.lastError().isEmpty()
                    ? QStringLiteral("the relay server refused the log-in")
                    : prompter.lastError());
  // The scanner counts as there once it has answered MDL; the firmware follows. Four
  // re-sends at most before the link gives up by itself.
  const ScannerModel& model = core.model();
  const bool answered = waitUntil(
      [&] { return (link.radioConnected() && !model.firmware.isEmpty()) || !link.isOpen(); },
      std::chrono::seconds(30));
  // The connect sequence enters and leaves programming mode: let it finish, so the
  // scanner is not left in programming mode.
  waitUntil([&] { return !link.queue() || link.queue()->isIdle(); }, std::chrono::seconds(10));
  const bool connected = answered && link.radioConnected();
  if (link.isOpen())
    link.comPort();
  if (!connected)
    return fail(prompter.lastError().isEmpty() ? QStringLiteral("the scanner did not answer")
                                               : prompter.lastError());
  QTextStream out(stdout);
  out << "model: " << model.name << '\n'
      << "firmware: " << model.firmware << '\n'
      << "command set: " << commandSetName(model.commandSet) << '\n';
  return 0;
}

// Reads the scanner's programming into a file.
int download(QStringList args, TerminalPrompter& prompter) {
  VantorCore core(&prompter);
  TerminalPrompter passwords{QString::fromLatin1(kRelayPasswordVariable)};
  if (const auto error = applyLinkOptions(args, core, passwords))
    return fail(*error);
  const std::optional<QString> systems = takeOption(args, QStringLiteral("--systems"));
  if (systems && systems->isEmpty())
    return fail(QStringLiteral("--systems takes NAME,..."));
  if (args.size() != 1)
    return fail(QStringLiteral("download takes one output file and the link options (try --help)"));
  QTextStream progress(stderr);
  const QStringList names = systems ? systems->split(QLatin1Char(',')) : QStringList();
  if (const auto error = downloadToFile(core, args.first(), names, progress))
    return fail(*error);
  return 0;
}

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Orvane"));
  QCoreApplication::setApplicationName(QStringLiteral("Vantor"));
  QCoreApplication::setApplicationVersion(QLatin1String(kVantorVersion));
  fixNumberAndTimeFormats();

  QTextStream out(stdout);
  QStringList args = QCoreApplication::arguments().mid(1);
  if (args.isEmpty() || args.first() == QLatin1String("--help") ||
      args.first() == QLatin1String("-h")) {
    out << QLatin1String(kUsage);
    return args.isEmpty() ? 2 : 0;
  }
  if (args.first() == QLatin1String("--version") || args.first() == QLatin1String("-v")) {
    out << "vantor-cli " << QLatin1String(kVantorVersion) << '\n';
    return 0;
  }
  const QString command = args.takeFirst();
  TerminalPrompter prompter(kPasswordVariable, takeFlag(args, QStringLiteral("--yes")));
  if (command == QLatin1String("info"))
    return info(args, prompter);
  if (command == QLatin1String("convert"))
    return convert(args, prompter);
  if (command == QLatin1String("probe"))
    return probe(args, prompter);
  if (command == QLatin1String("settings"))
    return runSettingsCommand(args, prompter);
  if (command == QLatin1String("download"))
    return download(args, prompter);
  return fail(QStringLiteral("unknown command \"") + command + QStringLiteral("\" (try --help)"));
}
