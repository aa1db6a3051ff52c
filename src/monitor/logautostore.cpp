#include "logautostore.h"

#include "base/debuglog.h"
#include "loghit.h"
#include "logtext.h"
#include "model/codes.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"

namespace {

const QString kAutoStore = QStringLiteral("AutoStore");


} // namespace

LogAutoStore::LogAutoStore(ProgrammingStore& store, const ScannerModel& model, DebugLog& log,
                           QObject* parent)
    : QObject(parent), store_(store), model_(model), log_(log) {}

int LogAutoStore::system() {
  int at = store_.findSystemByName(kAutoStore);
  if (at >= 0 && store_.systems[at].Delete) {
    store_.purgePrg();
    at = store_.findSystemByName(kAutoStore);
  }
  if (at < 0)
    at = store_.addSystem(QStringLiteral("CNV"), kAutoStore);
  return at;
}

int LogAutoStore::group(qint32 systemIndex, const QString& name) {
  int at = store_.findGroupByName(systemIndex, name);
  if (at >= 0 && store_.groups[at].Delete) {
    store_.purgePrg();
    at = store_.findGroupByName(systemIndex, name);
  }
  if (at < 0)
    at = store_.addGroup(systemIndex, QStringLiteral("C"), name);
  return at;
}

void LogAutoStore::logAutoStore(const TVTLogHit& hit, bool isNew, int known) {
  if (hit.isTrunked() || logtext::isTalkgroup(logtext::frequency(hit))) {
    log_.log(QStringLiteral("logAutoStore(): Trunked hit, skipping auto store"));
    return;
  }
  if (!settings_.autoStore || !isNew)
    return;
  // A file read or a transfer owns the programming: a channel added now would be lost or
  // sent half made.
  if (store_.isBusy()) {
    log_.log(QStringLiteral("logAutoStore(): Programming busy, skipping auto store"));
    return;
  }
  const StoreBusyScope busy(store_);
  const int sys = system();
  const qint32 systemIndex = store_.systems[sys].Index;
  static const QString names[] = {QStringLiteral("Unknown"), QStringLiteral("Known"),
                                  QStringLiteral("NewTone")};
  const int grp = group(systemIndex, names[qBound(0, known, 2)]);
  // The purge of a deleted group may have moved the system.
  const int sysAt = store_.findSystem(systemIndex);
  store_.systems.modify(sysAt, [](TVTSystem& s) { s.Delete = false; });
  store_.groups.modify(grp, [](TVTGroup& g) { g.Delete = false; });
  const qint32 groupIndex = store_.groups[grp].Index;
  const QString frequency = logtext::frequency(hit);
  const int ch = store_.addChannel(systemIndex, groupIndex);
  // The programming keeps the scanner's eight digits whatever the command set; a channel
  // kept in display form would be written wrongly by the next upload.
  const QString scannerForm = displayToScannerFreq(frequency, model_.capabilities());
  store_.channels.modify(ch, [&](TVTChannel& channel) {
    channel.Name = hit.ChannelName.isEmpty() ? frequency : hit.ChannelName;
    channel.Frequency = scannerForm;
    channel.Modulation = hit.Modulation;
    channel.CTCSSDCS = hit.Tone;
  });
  store_.requestTreeRebuild(ProgrammingStore::TreeRebuild::ReexpandSelected);
  Q_EMIT channelStored(groupIndex);
}
