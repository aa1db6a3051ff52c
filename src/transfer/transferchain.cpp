/*
 * Turns the dispatcher's record replies into chain state and store entries. The constructor wires
 * one handler per reply signal. Each read record is appended to the store and announced by
 * programmingReceived, with systems only when they pass the filter. Most read records also move a
 * next-index cursor to their FwdIndex. Write replies set lastWriteResult to 1 or 2, and creation
 * replies record the index the scanner handed out. The handlers are tied to this object and stop
 * when it is destroyed.
 */
#include "transferchain.h"

#include "base/debuglog.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "model/programmingstore.h"

TransferChain::TransferChain(ScannerLink& link, ResponseDispatcher& replies,
                             ProgrammingStore& store, DebugLog& debugLog, QObject* parent)
    : QObject(parent), link_(link), replies_(replies), store_(store), log_(debugLog) {
  using R = ResponseDispatcher;
  connect(&replies_, &R::systemCountReceived, this, [this](int n) { chain.systemCount = n; });
  connect(&replies_, &R::indexHeadReceived, this, [this](qint32 h) { chain.indexHead = h; });
  connect(&replies_, &R::systemReceived, this, [this](const TVTSystem& s) {
    // The cursor moves even when the filter rejects the system, so a listing pass still walks the
    // whole system chain.
    chain.nextSystemIndex = s.FwdIndex;
    if (!systemFilter || systemFilter(s)) {
      store_.systems.append(s);
      Q_EMIT programmingReceived();
    }
    // Any system reply sets the write result to 2, whether or not the system was stored.
    chain.lastWriteResult = 2;
    log(QStringLiteral("gotSer(): System updated."));
  });
  connect(&replies_, &R::recordRefused, this, [this](const QString& code) {
    // Only a refused SIN sets the write result to 1; refusals with other codes are ignored here.
    if (code != QLatin1String("SIN"))
      return;
    chain.lastWriteResult = 1;
    log(QStringLiteral("gotSer(): System updated."));
  });
  connect(&replies_, &R::groupReceived, this, [this](const TVTGroup& g) {
    store_.groups.append(g);
    log(QStringLiteral("newGroup(") + g.Type + QStringLiteral("): ") + QString::number(g.FwdIndex));
    chain.nextGroupIndex = g.FwdIndex;
    Q_EMIT programmingReceived();
  });
  connect(&replies_, &R::channelReceived, this, [this](const TVTChannel& c) {
    chain.nextChannelIndex = c.FwdIndex;
    store_.channels.append(c);
    Q_EMIT programmingReceived();
  });
  // Talkgroups, trunk frequencies and locations all share the channel cursor with channels.
  connect(&replies_, &R::talkgroupReceived, this, [this](const TVTTalkgroupID& t) {
    chain.nextChannelIndex = t.FwdIndex;
    store_.talkgroups.append(t);
    Q_EMIT programmingReceived();
  });
  // A trunk frequency moves both the channel cursor and the site-frequency cursor to the same
  // FwdIndex.
  connect(&replies_, &R::trunkFrequencyReceived, this, [this](const TVTTrunkFrequency& t) {
    chain.nextChannelIndex = t.FwdIndex;
    chain.nextSiteFrequencyIndex = t.FwdIndex;
    store_.trunkFrequencies.append(t);
    Q_EMIT programmingReceived();
  });
  connect(&replies_, &R::siteReceived, this, [this](const TVTSite& s) {
    store_.sites.append(s);
    log(QStringLiteral("gotSite(): Got details for new site."));
    // The site's bandplan comes next, ahead of the rest of the chain.
    replies_.setLastRequest(QStringLiteral("MBP"), s.Index);
    link_.queueCommand(QStringLiteral("MBP,") + QString::number(s.Index));
    // A site moves the group cursor rather than a cursor of its own.
    chain.nextGroupIndex = s.FwdIndex;
    Q_EMIT programmingReceived();
  });
  // Trunk and bandplan records are stored without moving any cursor.
  connect(&replies_, &R::trunkReceived, this, [this](const TVTTrunk& t) {
    store_.trunks.append(t);
    log(QStringLiteral("gotTrunk(): Got details for new trunk."));
    Q_EMIT programmingReceived();
  });
  connect(&replies_, &R::bandplanReceived, this, [this](const TVTBandplan& p) {
    store_.bandplans.append(p);
    Q_EMIT programmingReceived();
  });
  connect(&replies_, &R::quickGroupsReceived, this, [this](qint32 index, const QString& keys) {
    // The keys go onto the already stored system with that index. If that system was filtered out
    // or never read, the reply is dropped, and nothing is emitted in either case.
    const int pos = store_.systems.findByIndex(index);
    if (pos >= 0)
      store_.systems.modify(pos, [&](TVTSystem& s) { s.QK = keys; });
  });
  connect(&replies_, &R::locationReceived, this, [this](const TVTLocation& l) {
    chain.nextChannelIndex = l.FwdIndex;
    store_.locations.append(l);
    Q_EMIT programmingReceived();
  });
  connect(&replies_, &R::writeAnswered, this, [this](const QString& code, bool accepted) {
    // Any write answer sets the result, 2 when accepted and 1 when refused; the code only picks
    // the log line.
    chain.lastWriteResult = accepted ? 2 : 1;
    if (code == QLatin1String("GIN"))
      log(QStringLiteral("gotSer(): Group updated."));
    else
      log(accepted ? QStringLiteral("gotSer(): Channel updated.")
                   : QStringLiteral("gotSer(): Channel - last request FAILED"));
  });
  connect(&replies_, &R::indexCreated, this,
          [this](const QString& code, qint32 index, bool refused) {
            // CSY and AST record their index even when refused, while a refused reply with any
            // other code changes nothing. For example, a refused ACC leaves nextChannelIndex as it
            // was. AGC and AGT both feed the group cursor.
            if (code == QLatin1String("CSY"))
              chain.nextSystemIndex = index;
            else if (code == QLatin1String("AST"))
              chain.createdSiteIndex = index;
            else if (refused)
              return;
            else if (code == QLatin1String("AGC") || code == QLatin1String("AGT"))
              chain.nextGroupIndex = index;
            else if (code == QLatin1String("ACT"))
              chain.createdTgidIndex = index;
            else if (code == QLatin1String("ACC"))
              chain.nextChannelIndex = index;
          });
}

// Sends chain messages to the debug log given at construction.
void TransferChain::log(const QString& message) {
  log_.log(message);
}
