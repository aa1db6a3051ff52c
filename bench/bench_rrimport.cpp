// RadioReference benchmark: a trunked system of 50 sites (ten frequencies each) and 5,000
// talkgroups in 20 groups, fetched from the stand-in feed server on this computer, read and
// imported with the selection limits off. Medians of --rounds N (default 5) for the fetch
// with its reading and for the import.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "feedserver.h"
#include "radioreference/rrfeedclient.h"
#include "radioreference/rrimport.h"
#include "rounds.h"
#include "scriptedprompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds one trunked-system reply as XML text: 50 sites of ten channels each and 5,000 talkgroups
// spread round-robin over 20 groups. Frequencies step 0.025 over all 500 channels in order, so
// site 2 channel 3 is channel 23 and gets 851.0125 + 23 × 0.025 = 851.5875; each display name
// carries an escaped ampersand entity.
QByteArray bigSystem() {
  QByteArray xml =
      "<?xml version=\"1.0\"?><response><trs name=\"Statewide\" sid=\"7\" type=\"1\" "
      "flavor=\"2\"><bandplan base=\"851.0125\" spacing=\"25\" offset=\"380\"/><sites>";
  for (int site = 0; site < 50; ++site) {
    xml += "<site desc=\"Site " + QByteArray::number(site) + "\">";
    for (int c = 0; c < 10; ++c)
      xml += "<channel freq=\"" + QByteArray::number(851.0125 + (site * 10 + c) * 0.025, 'f', 4) +
             "\" lcn=\"" + QByteArray::number(c) + "\"/>";
    xml += "</site>";
  }
  xml += "</sites><talkgroups>";
  for (int t = 0; t < 5000; ++t)
    xml += "<tg dec=\"" + QByteArray::number(1000 + t) + "\" group=\"Group " +
           QByteArray::number(t % 20) + "\" disp=\"TG " + QByteArray::number(t) +
           " &amp; Co\" desc=\"Talkgroup\" mode=\"D\"/>";
  return xml + "</talkgroups></trs></response>";
}

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int rounds = bench::rounds(app.arguments());
  FeedServer server(QStringLiteral("user"), QStringLiteral("pass"));
  const QByteArray xml = bigSystem();
  // The reply is built and stored once, before the rounds, so its construction never falls inside
  // a timed span.
  server.put(QStringLiteral("sid=7"), xml);
  std::vector<double> fetch, import;
  // Each round makes a fresh core and client, so the store checked at the end of the round holds
  // only this round's import.
  for (int r = 0; r < rounds; ++r) {
    ScriptedPrompter prompter;
    VantorCore core(&prompter);
    core.model().selectCommandSet(QStringLiteral("BCD996T"));
    RrFeedClient client;
    RrFeedSettings s;
    s.feedUrl = server.url();
    s.user = QStringLiteral("user");
    s.password = QStringLiteral("pass");
    client.setSettings(s);
    QElapsedTimer t;
    t.start();
    const RrFeedClient::Reply reply = client.fetch(QStringLiteral("sid"), 7);
    // This figure covers the request to the server and the reading of its reply into
    // reply.document together.
    fetch.push_back(double(t.nsecsElapsed()) / 1e6);
    if (!reply.ok())
      return 1;
    RrSelection selection = RrImport::selectionFor(*reply.document);
    // With the limits off, the import is expected to take all 5,000 talkgroups and 50 sites, which
    // the check below demands exactly.
    selection.ignoreLimits = true;
    t.restart();
    RrImport(core.store(), core.model(), core.debugLog(), {})
        .importTrunked(*reply.document, QStringLiteral("MOT2/M82S"), selection);
    import.push_back(double(t.nsecsElapsed()) / 1e6);
    // A short import ends the program with 1 before anything is printed.
    if (core.store().talkgroups.size() != 5000 || core.store().sites.size() != 50)
      return 1;
  }
  // bench::median sorts and takes the element at size / 2, so with an even round count the upper
  // of the two middle values is reported.
  std::printf("reply of %lld bytes: fetch and read %.1f ms, import %.1f ms (50 sites, 500 trunk "
              "frequencies, 5,000 talkgroups)\n",
              static_cast<long long>(xml.size()), bench::median(fetch), bench::median(import));
  return 0;
}
