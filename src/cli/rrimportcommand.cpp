// vantor-cli rr-import: one trunked system or conventional category from the RadioReference
// feed into a programming file.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "cli/clicommand.h"
#include "cli/clifailure.h"
#include "cli/terminalprompter.h"
#include "files/nativefile.h"
#include "files/secretstore.h"
#include "files/settings.h"
#include "model/edithistory.h"
#include "radioreference/rrconvert.h"
#include "radioreference/rrsettings.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {

// Checked first for the password and also named in the prompter and in the failure message.
constexpr char kPasswordVariable[] = "VANTOR_RR_PASSWORD";

// --sid and --scid choose what is fetched; run accepts exactly one of them.
void addOptions(QCommandLineParser& parser) {
  parser.addOption(
      {QStringLiteral("sid"), QStringLiteral("The trunked system's id."), QStringLiteral("N")});
  parser.addOption({QStringLiteral("scid"), QStringLiteral("The conventional category's id."),
                    QStringLiteral("N")});
  parser.addOption({QStringLiteral("user"), QStringLiteral("The RadioReference user name."),
                    QStringLiteral("NAME")});
  parser.addOption({QStringLiteral("feed-url"),
                    QStringLiteral("Another address of the feed (https://, or http:// to this "
                                   "computer)."),
                    QStringLiteral("URL")});
  parser.addOption({QStringLiteral("name"),
                    QStringLiteral("The name of the conventional system (default: the "
                                   "category's id)."),
                    QStringLiteral("NAME")});
  parser.addOption({QStringLiteral("command-set"),
                    QStringLiteral("Import for command set 1 or 2 (default 1)."),
                    QStringLiteral("1|2")});
}

int run(const QCommandLineParser& parser, const QStringList& args, TerminalPrompter& prompter) {
  if (args.size() != 1)
    return cliFailure(QStringLiteral("rr-import takes one programming file to write (try --help)"));
  // Comparing the two isSet results catches both given and neither given.
  const bool sid = parser.isSet(QStringLiteral("sid"));
  if (sid == parser.isSet(QStringLiteral("scid")))
    return cliFailure(QStringLiteral("give either --sid or --scid"));
  bool ok = false;
  // Parsed as a 64-bit number; zero, negative and non-numeric ids fail.
  const qint64 id =
      parser.value(sid ? QStringLiteral("sid") : QStringLiteral("scid")).toLongLong(&ok);
  if (!ok || id <= 0)
    return cliFailure(QStringLiteral("the id is a positive number"));
  const QString user = parser.value(QStringLiteral("user"));
  if (user.isEmpty())
    return cliFailure(QStringLiteral("rr-import needs --user NAME"));

  // The core is made only after the argument checks, so bad arguments fail before any settings are
  // touched.
  VantorCore core(&prompter);
  if (parser.isSet(QStringLiteral("command-set"))) {
    // toInt gives 0 for non-numeric text, which fails the 1-or-2 check. Without the option the
    // model keeps the core's command set.
    const int cs = parser.value(QStringLiteral("command-set")).toInt();
    if (cs != 1 && cs != 2)
      return cliFailure(QStringLiteral("--command-set takes 1 or 2"));
    core.model().selectCommandSet(cs == 2 ? QStringLiteral("BCD996T") : QStringLiteral("BCD396T"));
  }
  // A copy of the saved settings; the user, feed address and password changed below are not
  // written back here.
  RadioReferenceSettings rr = core.settings().radioReference();
  rr.user = user;
  if (parser.isSet(QStringLiteral("feed-url")))
    rr.feedUrl = parser.value(QStringLiteral("feed-url"));
  // The password: the environment, the keychain, or asked for without echo.
  TerminalPrompter passwords{QString::fromLatin1(kPasswordVariable)};
  // The password comes from the environment first. Next is the secret store entry "RRPassword",
  // used only when read with status Ok and not empty. Last is a prompt without echo, where a
  // cancel gives an empty string.
  if (qEnvironmentVariableIsSet(kPasswordVariable)) {
    rr.password = qEnvironmentVariable(kPasswordVariable);
  } else {
    const SecretStore::Result kept = core.secrets().read(QStringLiteral("RRPassword"));
    if (kept.status == SecretStore::Status::Ok && !kept.value.isEmpty())
      rr.password = kept.value;
    else
      rr.password = passwords
                        .input(QStringLiteral("RadioReference"),
                               QStringLiteral("Password for ") + user, QString(), true)
                        .value_or(QString());
  }
  // An empty password from any source fails before the network is used.
  if (rr.password.isEmpty())
    return cliFailure(QStringLiteral("RadioReference needs a password (set ") +
                      QLatin1String(kPasswordVariable) + QLatin1Char(')'));

  RrFeedClient client;
  client.setSettings(feedSettingsOf(rr));
  // Asks for "sid" or "scid" with the id; a failed reply ends with its message.
  const RrFeedClient::Reply reply =
      client.fetch(sid ? QStringLiteral("sid") : QStringLiteral("scid"), id);
  if (!reply.ok())
    return cliFailure(reply.message);
  RrImport import(core.store(), core.model(), core.debugLog(), importOptionsOf(rr));
  // The system type comes from the attributes "type" and "flavor" of the first "trs" element,
  // converted for the current command set.
  if (sid) {
    // The type comes from the system's own element in the reply.
    QString type;
    for (const RrDocument::Element& e : reply.document->started())
      if (e.name == QLatin1String("trs")) {
        type = convertRRtoUniden(e.attribute(QStringLiteral("type")).toInt(),
                                 e.attribute(QStringLiteral("flavor")).toInt(),
                                 core.model().commandSet, &core.debugLog())
                   .type;
        break;
      }
    // An empty type (no "trs" element was found) or "NSP" means the scanner cannot take this
    // system.
    if (type.isEmpty() || type == QLatin1String("NSP"))
      return cliFailure(QStringLiteral("The system you have selected is not supported by your "
                                       "scanner."));
    import.importTrunked(*reply.document, type, RrImport::selectionFor(*reply.document));
  } else {
    // The name defaults to the id as text, for example 1234 gives "1234".
    const QString name = parser.isSet(QStringLiteral("name")) ? parser.value(QStringLiteral("name"))
                                                              : QString::number(id);
    if (const auto error = import.importConventional(*reply.document, name))
      return cliFailure(*error);
  }
  // Written in the model's command set; the prompter's error is preferred over the generic
  // message.
  if (!core.nativeFile().writeVtr(args.at(0), core.model().commandSet))
    return cliFailure(prompter.lastError().isEmpty() ? QStringLiteral("cannot write ") + args.at(0)
                                                     : prompter.lastError());
  const ProgrammingStore& s = core.store();
  // The counts are those of the whole store after the import.
  std::printf("imported %d systems, %d sites, %d groups, %d channels, %d trunk frequencies, %d "
              "talkgroups\n",
              s.systems.size(), s.sites.size(), s.groups.size(), s.channels.size(),
              s.trunkFrequencies.size(), s.talkgroups.size());
  return 0;
}

} // namespace

CliCommand rrImportCommand() {
  return {QStringLiteral("rr-import"),
          QStringLiteral("(--sid N | --scid N) OUT.vtr --user NAME"),
          QStringLiteral("Import a trunked system (--sid) or a conventional category (--scid) from "
                         "the RadioReference feed into a new programming file. The password comes "
                         "from VANTOR_RR_PASSWORD, the keychain, or a prompt without echo; every "
                         "site and talkgroup group is taken."),
          false,
          addOptions,
          run};
}
