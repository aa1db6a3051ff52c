#pragma once

// Browsing the RadioReference database: countries, states, counties and the systems of a
// county or state, each one query to the feed, and the import of the system chosen.

#include "rrfeedclient.h"
#include "rrimport.h"

#include <QColor>
#include <QObject>
#include <functional>
#include <vector>

class DebugLog;
class ProgrammingStore;
struct ScannerModel;

class RrBrowser : public QObject {
  Q_OBJECT
public:
  // A row of the system list.
  struct SystemRow {
    QString kind; // "Agency", "Conv" or "Trunk"
    qint64 id = -1;
    QString name;
    QString type; // "Conventional", the scanner's type ("MOT2/M82S"), or "Not Supported"
    QColor background() const;
  };
  using Entries = std::vector<RrDocument::Entry>;

  RrBrowser(RrFeedClient& client, ProgrammingStore& store, const ScannerModel& model, DebugLog& log,
            QObject* parent = nullptr);

  // Each returns false with the reason in error() when the feed could not give it.
  bool countries(Entries& out);
  bool states(qint64 country, Entries& out);
  bool counties(qint64 state, Entries& out);
  // The statewide agencies' categories of a state.
  bool statewide(qint64 state, std::vector<SystemRow>& out);
  // The trunked systems, conventional categories and agencies of a county, sorted by kind.
  bool countySystems(qint64 county, bool hideUnsupported, std::vector<SystemRow>& out);

  // Imports a row. A trunked system first asks choose() which sites and groups to take
  // (false: cancelled, nothing added). False with error() when it could not be done.
  bool importRow(const SystemRow& row, const RrImportOptions& options,
                 const std::function<bool(RrSelection&)>& choose);

  QString error() const { return error_; }
  // The last import was called off in the selection window: nothing was added.
  bool importCancelled() const { return cancelled_; }
  RrFeedClient::Failure failure() const { return failure_; }

Q_SIGNALS:
  void progressText(const QString& text);

private:
  std::optional<RrDocument> fetch(const QString& key, qint64 id);
  // A country, state or county list: the named elements of one query.
  bool entries(const QString& fetching, const QString& key, qint64 id, const QString& idAttribute,
               Entries& out);
  bool addAgency(qint64 aid, std::vector<SystemRow>& out);

  RrFeedClient& client_;
  ProgrammingStore& store_;
  const ScannerModel& model_;
  DebugLog& log_;
  QString error_;
  bool cancelled_ = false;
  RrFeedClient::Failure failure_ = RrFeedClient::Failure::None;
};
