/*
 * Turns RadioReference feed replies into lists for a browser. Countries, states and counties come
 * back as name and id entries; a county's systems, or a state's statewide agencies, come back as
 * system rows. Every query goes through fetch(), which records the reply's failure and message, so
 * after a failed query error() and failure() describe it. Each agency costs one more query, whose
 * categories are appended as Agency rows. importRow() fetches the chosen row's document and hands
 * it to RrImport as conventional or trunked by the row's type.
 */
#include "rrbrowser.h"

#include "base/debuglog.h"
#include "model/scannermodel.h"
#include "rrconvert.h"

#include <algorithm>

namespace {

// A missing attribute reads as "-1", and text that is not a whole number also gives -1.
qint64 idOf(const RrDocument::Element& e, const QString& key) {
  bool ok = false;
  const qint64 id = e.attribute(key, QStringLiteral("-1")).trimmed().toLongLong(&ok);
  return ok ? id : -1;
}

} // namespace

// Agency rows, Conv rows and all other rows each get their own fixed colour.
QColor RrBrowser::SystemRow::background() const {
  if (kind == QLatin1String("Agency"))
    return QColor(0xFF, 0xFB, 0xF0);
  if (kind == QLatin1String("Conv"))
    return QColor(0xC0, 0xDC, 0xC0);
  return QColor(0xA6, 0xCA, 0xF0);
}

RrBrowser::RrBrowser(RrFeedClient& client, ProgrammingStore& store, const ScannerModel& model,
                     DebugLog& log, QObject* parent)
    : QObject(parent), client_(client), store_(store), model_(model), log_(log) {}

std::optional<RrDocument> RrBrowser::fetch(const QString& key, qint64 id) {
  RrFeedClient::Reply reply = client_.fetch(key, id);
  failure_ = reply.failure;
  error_ = reply.message;
  return std::move(reply.document);
}

bool RrBrowser::entries(const QString& fetching, const QString& key, qint64 id,
                        const QString& idAttribute, Entries& out) {
  Q_EMIT progressText(fetching);
  const auto doc = fetch(key, id);
  if (!doc)
    return false;
  out = doc->namedEntries(idAttribute);
  return true;
}

bool RrBrowser::countries(Entries& out) {
  return entries(QStringLiteral("Fetching list of countries from RadioReference..."),
                 QStringLiteral("ol"), 1, QStringLiteral("coid"), out);
}

bool RrBrowser::states(qint64 country, Entries& out) {
  return entries(QStringLiteral("Fetching list of states from RadioReference..."),
                 QStringLiteral("sl"), country, QStringLiteral("stid"), out);
}

bool RrBrowser::counties(qint64 state, Entries& out) {
  return entries(QStringLiteral("Fetching list of counties from RadioReference..."),
                 QStringLiteral("cl"), state, QStringLiteral("ctid"), out);
}

bool RrBrowser::addAgency(qint64 aid, std::vector<SystemRow>& out) {
  Q_EMIT progressText(QStringLiteral("Fetching agency information from RadioReference..."));
  const auto doc = fetch(QStringLiteral("aid"), aid);
  if (!doc)
    return false;
  // Every subcat element anywhere in the reply becomes a row. Rows are appended and never cleared,
  // so several agencies can fill one list.
  for (int at : doc->completedOrder()) {
    const RrDocument::Element& e = doc->started()[size_t(at)];
    if (e.name == QLatin1String("subcat"))
      out.push_back({QStringLiteral("Agency"), idOf(e, QStringLiteral("scid")),
                     e.attribute(QStringLiteral("name")), QStringLiteral("Conventional")});
  }
  return true;
}

bool RrBrowser::statewide(qint64 state, std::vector<SystemRow>& out) {
  Q_EMIT progressText(QStringLiteral("Fetching list of statewide systems from RadioReference..."));
  out.clear();
  const auto doc = fetch(QStringLiteral("stid"), state);
  if (!doc)
    return false;
  for (int at : doc->completedOrder()) {
    const RrDocument::Element& e = doc->started()[size_t(at)];
    // One failed agency query stops the walk. The rows of earlier agencies stay in out, and the
    // caller gets false.
    if (e.name == QLatin1String("agency") && !addAgency(idOf(e, QStringLiteral("aid")), out))
      return false;
  }
  return true;
}

bool RrBrowser::countySystems(qint64 county, bool hideUnsupported, std::vector<SystemRow>& out) {
  Q_EMIT progressText(QStringLiteral("Fetching list of systems from RadioReference..."));
  out.clear();
  const auto doc = fetch(QStringLiteral("ctid"), county);
  if (!doc)
    return false;
  for (int at : doc->completedOrder()) {
    const RrDocument::Element& e = doc->started()[size_t(at)];
    if (e.name == QLatin1String("trs")) {
      // With hideUnsupported off, an unsupported system stays listed as "Not Supported", so
      // importRow() can refuse it with a message. A type the conversion does not know comes back
      // empty and is kept, and importRow() refuses that too.
      const QString type =
          convertRRtoUniden(e.attribute(QStringLiteral("type")).toInt(),
                            e.attribute(QStringLiteral("flavor")).toInt(), model_.commandSet, &log_)
              .type;
      if (hideUnsupported && type == QLatin1String("NSP"))
        continue;
      out.push_back({QStringLiteral("Trunk"), idOf(e, QStringLiteral("sid")),
                     e.attribute(QStringLiteral("name")),
                     type == QLatin1String("NSP") ? QStringLiteral("Not Supported") : type});
    } else if (e.name == QLatin1String("subcat")) {
      out.push_back({QStringLiteral("Conv"), idOf(e, QStringLiteral("scid")),
                     e.attribute(QStringLiteral("name")), QStringLiteral("Conventional")});
      log_.log(QStringLiteral("Found SCID ") + e.attribute(QStringLiteral("name")));
    } else if (e.name == QLatin1String("agency")) {
      const qint64 aid = idOf(e, QStringLiteral("aid"));
      log_.log(QStringLiteral("Requesting AID %1").arg(aid));
      if (!addAgency(aid, out))
        return false;
    }
  }
  // Kinds sort as text: Agency, Conv, Trunk. The sort is stable, so rows of one kind keep the
  // feed's order.
  std::stable_sort(out.begin(), out.end(),
                   [](const SystemRow& a, const SystemRow& b) { return a.kind < b.kind; });
  return true;
}

bool RrBrowser::importRow(const SystemRow& row, const RrImportOptions& options,
                          const std::function<bool(RrSelection&)>& choose) {
  // Both are reset so that a failure or cancel from an earlier import is not reported again.
  error_.clear();
  cancelled_ = false;
  if (row.type == QLatin1String("Not Supported") || row.type.isEmpty()) {
    error_ = QStringLiteral("The system you have selected is not supported by your scanner.");
    return false;
  }
  RrImport import(store_, model_, log_, options);
  Q_EMIT progressText(QStringLiteral("Fetching system information, please wait..."));
  if (row.type == QLatin1String("Conventional")) {
    log_.log(QStringLiteral("importRRXML(): Conventional"));
    const auto doc = fetch(QStringLiteral("scid"), row.id);
    if (!doc)
      return false;
    if (const auto problem = import.importConventional(*doc, row.name)) {
      error_ = *problem;
      return false;
    }
    return true;
  }
  log_.log(QStringLiteral("importRRXML(): Trunk"));
  // With command set 2 the type reads like "MOT2/M82S" and is logged as sys MOT2, site M82S. A
  // type without a slash is logged with no site.
  if (row.type.contains(QLatin1Char('/')))
    log_.log(
        QStringLiteral("importRRXML(): sys: %1, site: %2")
            .arg(row.type.section(QLatin1Char('/'), 0, 0), row.type.section(QLatin1Char('/'), 1)));
  else
    log_.log(QStringLiteral("importRRXML(): sys: %1, site: N/A").arg(row.type));
  const auto doc = fetch(QStringLiteral("sid"), row.id);
  if (!doc)
    return false;
  RrSelection selection = RrImport::selectionFor(*doc);
  // choose() may narrow the selection in place. A false answer is a cancel, not an error: the
  // method returns true with importCancelled() set and nothing imported.
  if (!choose(selection)) {
    cancelled_ = true;
    return true;
  }
  import.importTrunked(*doc, row.type, selection);
  return true;
}
