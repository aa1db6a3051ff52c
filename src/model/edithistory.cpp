#include "edithistory.h"

#include "programmingstore.h"

#include <QHash>
#include <QSet>
#include <QUndoStack>
#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace edithistory_detail {

auto tablesOf(ProgrammingStore& s) {
  return std::tie(s.systems, s.trunks, s.sites, s.groups, s.channels, s.trunkFrequencies,
                  s.talkgroups, s.bandplans, s.locations);
}

// One table as it stood: serial numbers and records in table order.
template <class T> struct TableState {
  std::vector<quint64> uids;
  std::vector<T> records;

  explicit TableState(const RecordTable<T>& table) {
    uids.reserve(size_t(table.size()));
    records.reserve(size_t(table.size()));
    for (int i = 0; i < table.size(); ++i) {
      uids.push_back(table.uidAt(i));
      records.push_back(table[i]);
    }
  }
};

// What an edit did to one table: the order before and after, the records it changed or
// removed (as they were) and the ones it changed or added (as they became).
template <class T> struct TableChange {
  bool changed = false;
  std::vector<quint64> beforeOrder, afterOrder;
  QHash<quint64, T> before, after;
  QSet<quint64> added, removed;

  TableChange() = default;
  TableChange(TableState<T>&& was, const RecordTable<T>& table) {
    TableState<T> now(table);
    if (was.uids == now.uids && was.records == now.records)
      return;
    changed = true;
    QHash<quint64, size_t> wasAt;
    wasAt.reserve(qsizetype(was.uids.size()));
    for (size_t i = 0; i < was.uids.size(); ++i)
      wasAt.insert(was.uids[i], i);
    QSet<quint64> kept;
    for (size_t i = 0; i < now.uids.size(); ++i) {
      const quint64 uid = now.uids[i];
      const auto it = wasAt.constFind(uid);
      if (it == wasAt.cend()) {
        added.insert(uid);
        after.insert(uid, now.records[i]);
        continue;
      }
      kept.insert(uid);
      if (!(was.records[*it] == now.records[i])) {
        before.insert(uid, was.records[*it]);
        after.insert(uid, now.records[i]);
      }
    }
    for (size_t i = 0; i < was.uids.size(); ++i)
      if (!kept.contains(was.uids[i])) {
        removed.insert(was.uids[i]);
        before.insert(was.uids[i], was.records[i]);
      }
    beforeOrder = std::move(was.uids);
    afterOrder = std::move(now.uids);
  }
};

// Brings a table to an edit's side (before for undo, after for redo): records the edit
// made go, records it took away come back, changed records take that side's contents and
// the edit's records stand in that side's order. Records that came or went since, through
// something other than this edit, are left as they are: a newcomer stays behind the record
// it followed.
template <class T>
void bringTo(RecordTable<T>& table, const std::vector<quint64>& order,
             const QHash<quint64, T>& contents, const QSet<quint64>& drop) {
  QHash<quint64, qint64> rank;
  rank.reserve(qsizetype(order.size()));
  for (size_t i = 0; i < order.size(); ++i)
    rank.insert(order[i], qint64(i));
  struct Entry {
    qint64 major;
    qint64 minor;
    quint64 uid;
    T record;
  };
  std::vector<Entry> rows;
  rows.reserve(size_t(table.size()) + size_t(contents.size()));
  QSet<quint64> present;
  qint64 lastMajor = -1, minor = 0;
  for (int pos = 0; pos < table.size(); ++pos) {
    const quint64 uid = table.uidAt(pos);
    if (drop.contains(uid))
      continue;
    present.insert(uid);
    const auto content = contents.constFind(uid);
    const T& record = content != contents.cend() ? *content : table[pos];
    const auto r = rank.constFind(uid);
    if (r != rank.cend()) {
      lastMajor = *r;
      minor = 0;
      rows.push_back({*r, 0, uid, record});
    } else {
      rows.push_back({lastMajor, ++minor, uid, record});
    }
  }
  for (auto it = contents.cbegin(); it != contents.cend(); ++it)
    if (!present.contains(it.key()) && rank.contains(it.key()))
      rows.push_back({rank.value(it.key()), 0, it.key(), it.value()});
  std::stable_sort(rows.begin(), rows.end(), [](const Entry& a, const Entry& b) {
    return a.major != b.major ? a.major < b.major : a.minor < b.minor;
  });
  table.clear();
  for (Entry& e : rows)
    table.appendWithUid(std::move(e.record), e.uid);
}

template <template <class> class Of> struct PerTable {
  std::tuple<Of<TVTSystem>, Of<TVTTrunk>, Of<TVTSite>, Of<TVTGroup>, Of<TVTChannel>,
             Of<TVTTrunkFrequency>, Of<TVTTalkgroupID>, Of<TVTBandplan>, Of<TVTLocation>>
      tables;
};

} // namespace edithistory_detail

// Every table of the store, as an edit began.
struct StoreState {
  edithistory_detail::PerTable<edithistory_detail::TableState> state;
  qint32 baseIndex = 0;
};

namespace {

using namespace edithistory_detail;

constexpr size_t kTables = std::tuple_size_v<decltype(PerTable<TableState>::tables)>;

struct StoreChange {
  PerTable<TableChange> change;
  qint32 baseBefore = 0, baseAfter = 0;
};

StoreState captureState(ProgrammingStore& store) {
  auto tables = tablesOf(store);
  return std::apply(
      [&](auto&... t) {
        return StoreState{{std::tuple{TableState(t)...}}, store.baseIndex};
      },
      tables);
}

std::optional<StoreChange> changeSince(StoreState&& was, ProgrammingStore& store) {
  StoreChange result;
  bool any = false;
  auto tables = tablesOf(store);
  [&]<size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          auto& c = std::get<I>(result.change.tables);
          using Change = std::remove_reference_t<decltype(c)>;
          c = Change(std::move(std::get<I>(was.state.tables)), std::get<I>(tables));
          any = any || c.changed;
        }(),
        ...);
  }
  (std::make_index_sequence<kTables>{});
  StoreChange& change = result;
  change.baseBefore = was.baseIndex;
  change.baseAfter = store.baseIndex;
  if (!any && change.baseBefore == change.baseAfter)
    return std::nullopt;
  return change;
}

void applyChange(const StoreChange& change, ProgrammingStore& store, bool undo) {
  auto tables = tablesOf(store);
  [&]<size_t... I>(std::index_sequence<I...>) {
    (
        [&] {
          const auto& c = std::get<I>(change.change.tables);
          if (!c.changed)
            return;
          if (undo)
            bringTo(std::get<I>(tables), c.beforeOrder, c.before, c.added);
          else
            bringTo(std::get<I>(tables), c.afterOrder, c.after, c.removed);
        }(),
        ...);
  }
  (std::make_index_sequence<kTables>{});
  store.baseIndex = undo ? change.baseBefore : change.baseAfter;
  store.requestTreeRebuild(ProgrammingStore::TreeRebuild::Plain);
}

class StoreEditCommand : public QUndoCommand {
public:
  StoreEditCommand(ProgrammingStore& store, EditHistory& history, StoreChange change,
                   const QString& text)
      : QUndoCommand(text), store_(store), history_(history), change_(std::move(change)) {}

  void undo() override {
    applyChange(change_, store_, true);
    Q_EMIT history_.applied();
  }
  void redo() override {
    // The edit itself has already changed the store when the step is pushed.
    if (std::exchange(pushed_, false))
      return;
    applyChange(change_, store_, false);
    Q_EMIT history_.applied();
  }

private:
  ProgrammingStore& store_;
  EditHistory& history_;
  StoreChange change_;
  bool pushed_ = true;
};

} // namespace

EditHistory::EditHistory(ProgrammingStore& store, QObject* parent)
    : QObject(parent), store_(store), stack_(new QUndoStack(this)) {
  stack_->setUndoLimit(kLimit);
  // The steps name records of the store that was replaced.
  connect(&store_, &ProgrammingStore::contentsReplaced, this, &EditHistory::clear);
}

EditHistory::~EditHistory() = default;

EditHistory::Scope::Scope(EditHistory& history, const QString& text)
    : history_(history), outermost_(history.depth_ == 0) {
  ++history_.depth_;
  if (outermost_)
    history_.open(text);
}

EditHistory::Scope::~Scope() {
  --history_.depth_;
  if (outermost_)
    history_.close();
}

void EditHistory::open(const QString& text) {
  text_ = text;
  before_ = std::make_unique<StoreState>(captureState(store_));
}

void EditHistory::close() {
  if (!before_)
    return;
  std::optional<StoreChange> change = changeSince(std::move(*before_), store_);
  before_.reset();
  if (change)
    stack_->push(new StoreEditCommand(store_, *this, std::move(*change), text_));
}

bool EditHistory::canUndo() const {
  return stack_->canUndo();
}

bool EditHistory::canRedo() const {
  return stack_->canRedo();
}

void EditHistory::undo() {
  if (depth_ == 0)
    stack_->undo();
}

void EditHistory::redo() {
  if (depth_ == 0)
    stack_->redo();
}

void EditHistory::clear() {
  // An edit under way keeps going; it just has nothing of the old store to record.
  if (depth_ > 0)
    before_.reset();
  stack_->clear();
}
