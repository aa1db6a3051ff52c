/*
 * Builds a two-level Qt tree of systems over their sites, trunk-frequency node and groups, with
 * every node held in one flat vector and each QModelIndex carrying that node's position as its
 * internal id. rebuild() fills nodes_ and roots_ from the live store records. sortNodes() reorders
 * only the id lists and renumbers rows. refreshCaptions() rewrites only the cached text. The Qt
 * overrides answer straight from these vectors, so rebuild() and sortNodes() change them only
 * between beginResetModel() and endResetModel().
 */
#include "programmingtreemodel.h"

#include "programmingstore.h"

#include <QCollator>
#include <algorithm>

namespace {

// A negative key gives no prefix; key 3 gives "[3] " with blank set and "[3]" without it, the form
// sites use.
QString quickKeyPrefix(qint32 quickKey, bool blank) {
  if (quickKey < 0)
    return {};
  return QLatin1Char('[') + QString::number(quickKey) +
         (blank ? QStringLiteral("] ") : QStringLiteral("]"));
}

const QString kTrunkFrequencies = QStringLiteral("Trunk Frequencies");

} // namespace

ProgrammingTreeModel::ProgrammingTreeModel(ProgrammingStore& store, QObject* parent)
    : QAbstractItemModel(parent), store_(store) {}

void ProgrammingTreeModel::setIconProvider(std::function<QVariant(NodeKind)> provider) {
  icons_ = std::move(provider);
}

// The node's id is its position in nodes_ and its row is its position among its siblings, so a
// parent must be added before its children. The caption is computed once here and again only by
// refreshCaptions().
int ProgrammingTreeModel::addNode(NodeKind kind, qint32 index, int parent) {
  const int id = int(nodes_.size());
  nodes_.push_back({kind, index, {}, parent, 0, {}});
  // Look the siblings up only now: the push may have moved every node.
  std::vector<int>& siblings = parent < 0 ? roots_ : nodes_[size_t(parent)].children;
  nodes_.back().row = int(siblings.size());
  siblings.push_back(id);
  nodes_.back().caption = captionOf(nodes_.back());
  return id;
}

// Only records without the deleted mark get nodes; a system whose Type is not "CNV" counts as
// trunked.
void ProgrammingTreeModel::rebuild() {
  beginResetModel();
  nodes_.clear();
  roots_.clear();
  const ProgrammingStore& s = store_;

  // Groups and sites by their system, in table order, so the build stays linear.
  QHash<qint32, QList<int>> groupsOf, sitesOf;
  for (int i = 0; i < s.groups.size(); ++i)
    if (!s.groups[i].Delete)
      groupsOf[s.groups[i].SystemIndex].append(i);
  for (int i = 0; i < s.sites.size(); ++i)
    if (!s.sites[i].Delete)
      sitesOf[s.sites[i].SystemIndex].append(i);
  // Every group is scanned here, deleted or not, and a later "C" group of the same system
  // overwrites an earlier one.
  QHash<qint32, qint32> trunkFrequencyGroup; // the last "C" group of each system
  for (const TVTGroup& g : s.groups)
    if (g.Type == QLatin1String("C"))
      trunkFrequencyGroup.insert(g.SystemIndex, g.Index);

  for (const TVTSystem& sys : s.systems) {
    if (sys.Delete)
      continue;
    const bool trunked = sys.Type != QLatin1String("CNV");
    const int id =
        addNode(trunked ? NodeKind::TrunkedSystem : NodeKind::ConventionalSystem, sys.Index, -1);
    if (trunked) {
      const QList<int> sites = sitesOf.value(sys.Index);
      for (int pos : sites)
        addNode(NodeKind::Site, s.sites[pos].Index, id);
      // A trunked system with no sites gets one Trunk Frequencies node instead, carrying -1 when
      // the system has no "C" group.
      if (sites.isEmpty())
        addNode(NodeKind::TrunkFrequencies, trunkFrequencyGroup.value(sys.Index, -1), id);
    }
    for (int pos : groupsOf.value(sys.Index)) {
      // A conventional system keeps only its "C" groups and a trunked system only its other
      // groups.
      const bool conventionalGroup = s.groups[pos].Type == QLatin1String("C");
      if (conventionalGroup != trunked)
        addNode(NodeKind::Group, s.groups[pos].Index, id);
    }
  }
  endResetModel();
}

void ProgrammingTreeModel::sortNodes(Sort mode, bool descending,
                                     const std::function<void(const QString&)>& log) {
  // Unsorted leaves the build order and skips the model reset entirely.
  if (mode == Sort::Unsorted)
    return;
  const ProgrammingStore& s = store_;
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  const auto isSystem = [](const Node& n) {
    return n.kind == NodeKind::ConventionalSystem || n.kind == NodeKind::TrunkedSystem;
  };
  const auto nameOf = [&](const Node& n) {
    if (isSystem(n)) {
      const TVTSystem* r = s.systems.value(s.findSystem(n.index));
      return r ? r->Name : QString();
    }
    const TVTGroup* r = s.groups.value(s.findGroup(n.index));
    return r ? r->Name : QString();
  };
  // Quick key 0 comes after 9; no quick key comes first.
  const auto keyRank = [&](const Node& n) {
    qint32 key = -1;
    if (isSystem(n)) {
      if (const TVTSystem* r = s.systems.value(s.findSystem(n.index)))
        key = r->QuickKey;
    } else if (const TVTGroup* r = s.groups.value(s.findGroup(n.index))) {
      key = r->QuickKey;
    }
    return key == 0 ? 10 : key < 0 ? -1 : key;
  };
  // Quick-key ties fall back to the record Index. Descending flips a strict comparison, so equal
  // nodes still keep their build order under stable_sort.
  const auto before = [&](int a, int b) {
    const Node& x = nodes_[size_t(a)];
    const Node& y = nodes_[size_t(b)];
    int c = 0;
    if (mode == Sort::Alphabetical) {
      c = collator.compare(nameOf(x), nameOf(y));
    } else {
      c = keyRank(x) - keyRank(y);
      if (c == 0)
        c = x.index < y.index ? -1 : x.index > y.index ? 1 : 0;
    }
    return descending ? c > 0 : c < 0;
  };

  beginResetModel();
  std::stable_sort(roots_.begin(), roots_.end(), before);
  for (size_t r = 0; r < roots_.size(); ++r) {
    Node& system = nodes_[size_t(roots_[r])];
    system.row = int(r);
    // Only Group children are sorted. Sites and the Trunk Frequencies node are split off and put
    // back ahead of the groups in their original order.
    std::vector<int> leading, groups;
    for (int child : system.children)
      (nodes_[size_t(child)].kind == NodeKind::Group ? groups : leading).push_back(child);
    std::stable_sort(groups.begin(), groups.end(), before);
    // In QuickKey mode, each leading node of a system that has groups writes one log line naming
    // it and the first sorted group.
    if (mode == Sort::QuickKey && !groups.empty())
      for (int child : leading)
        log(QStringLiteral("doSort(): Overridden compare from %1 to %2")
                .arg(nodes_[size_t(child)].caption, nodes_[size_t(groups.front())].caption));
    leading.insert(leading.end(), groups.begin(), groups.end());
    system.children = std::move(leading);
    // Rows must be renumbered because index(), parent() and find() build indexes from the stored
    // row.
    for (size_t c = 0; c < system.children.size(); ++c)
      nodes_[size_t(system.children[c])].row = int(c);
  }
  endResetModel();
}

// Rows and ids are unchanged here, so a dataChanged per node for DisplayRole replaces a model
// reset.
void ProgrammingTreeModel::refreshCaptions() {
  for (Node& n : nodes_)
    n.caption = captionOf(n);
  for (const QModelIndex& i : allNodes())
    Q_EMIT dataChanged(i, i, {Qt::DisplayRole});
}

// A system with quick key 2, name X, 4 groups, 30 channels and 10 talkgroups reads "[2] X {4/40}".
// A record no longer found in the store gives an empty caption.
QString ProgrammingTreeModel::captionOf(const Node& node) const {
  const ProgrammingStore& s = store_;
  switch (node.kind) {
  case NodeKind::ConventionalSystem:
  case NodeKind::TrunkedSystem: {
    const TVTSystem* sys = s.systems.value(s.findSystem(node.index));
    if (!sys)
      return {};
    return quickKeyPrefix(sys->QuickKey, true) + sys->Name +
           QStringLiteral(" {%1/%2}")
               .arg(s.groupsOfSystem(sys->Index))
               .arg(s.channelsOfSystem(sys->Index) + s.talkgroupsOfSystem(sys->Index));
  }
  case NodeKind::Site: {
    const TVTSite* site = s.sites.value(s.findSite(node.index));
    if (!site)
      return {};
    return quickKeyPrefix(site->QuickKey, false) + site->Name +
           QStringLiteral(" {%1}").arg(s.trunkFrequenciesOf(site->Index));
  }
  case NodeKind::TrunkFrequencies:
    return kTrunkFrequencies;
  case NodeKind::Group: {
    const TVTGroup* grp = s.groups.value(s.findGroup(node.index));
    if (!grp)
      return {};
    return quickKeyPrefix(grp->QuickKey, true) + grp->Name +
           QStringLiteral(" {%1}").arg(s.channelsOfGroup(grp->Index) +
                                       s.talkgroupsOfGroup(grp->Index));
  }
  }
  return {};
}

// Talkgroups are added to channels, as in the system and group captions.
QString ProgrammingTreeModel::countsLine() const {
  const ProgrammingStore& s = store_;
  return QStringLiteral("%1 systems, %2 groups, %3 channels.")
      .arg(s.liveSystemCount())
      .arg(s.liveGroupCount())
      .arg(s.liveChannelCount() + s.liveTalkgroupCount());
}

// Rejects invalid indexes, indexes of another model and ids beyond nodes_; the internal id is the
// node's position in nodes_.
const ProgrammingTreeModel::Node* ProgrammingTreeModel::node(const QModelIndex& index) const {
  if (!index.isValid() || index.model() != this || index.internalId() >= nodes_.size())
    return nullptr;
  return &nodes_[size_t(index.internalId())];
}

// Group is returned for an index with no node, so callers cannot tell that case from a real group
// by kind alone.
ProgrammingTreeModel::NodeKind ProgrammingTreeModel::kind(const QModelIndex& index) const {
  const Node* n = node(index);
  return n ? n->kind : NodeKind::Group;
}

qint32 ProgrammingTreeModel::recordIndex(const QModelIndex& index) const {
  const Node* n = node(index);
  return n ? n->index : -1;
}

QString ProgrammingTreeModel::caption(const QModelIndex& index) const {
  const Node* n = node(index);
  return n ? n->caption : QString();
}

// The scan runs in node id order, which is build order rather than sorted display order.
QModelIndex ProgrammingTreeModel::find(NodeKind kind, qint32 recordIndex) const {
  for (size_t id = 0; id < nodes_.size(); ++id)
    if (nodes_[id].kind == kind && nodes_[id].index == recordIndex)
      return createIndex(nodes_[id].row, 0, quintptr(id));
  return {};
}

// Walks the two levels only, each system followed by its children.
QList<QModelIndex> ProgrammingTreeModel::allNodes() const {
  QList<QModelIndex> out;
  out.reserve(qsizetype(nodes_.size()));
  for (int root : roots_) {
    out.append(createIndex(nodes_[size_t(root)].row, 0, quintptr(root)));
    for (int child : nodes_[size_t(root)].children)
      out.append(createIndex(nodes_[size_t(child)].row, 0, quintptr(child)));
  }
  return out;
}

// The row addresses the parent's children, or roots_ for an invalid parent; the index's internal
// id is the node id found there.
QModelIndex ProgrammingTreeModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0)
    return {};
  const std::vector<int>* siblings = &roots_;
  if (parent.isValid()) {
    const Node* p = node(parent);
    if (!p)
      return {};
    siblings = &p->children;
  }
  if (row >= int(siblings->size()))
    return {};
  return createIndex(row, 0, quintptr((*siblings)[size_t(row)]));
}

// Systems have parent -1 and so return the invalid root index.
QModelIndex ProgrammingTreeModel::parent(const QModelIndex& child) const {
  const Node* n = node(child);
  if (!n || n->parent < 0)
    return {};
  return createIndex(nodes_[size_t(n->parent)].row, 0, quintptr(n->parent));
}

int ProgrammingTreeModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid())
    return int(roots_.size());
  // Only column 0 has children, matching columnCount().
  if (parent.column() != 0)
    return 0;
  const Node* n = node(parent);
  return n ? int(n->children.size()) : 0;
}

int ProgrammingTreeModel::columnCount(const QModelIndex&) const {
  return 1;
}

// DecorationRole stays empty until setIconProvider() is called; NodeKindRole wraps the kind and
// RecordIndexRole gives the record Index.
QVariant ProgrammingTreeModel::data(const QModelIndex& index, int role) const {
  const Node* n = node(index);
  if (!n)
    return {};
  switch (role) {
  case Qt::DisplayRole:
    return n->caption;
  case Qt::DecorationRole:
    return icons_ ? icons_(n->kind) : QVariant();
  case NodeKindRole:
    return QVariant::fromValue(n->kind);
  case RecordIndexRole:
    return n->index;
  default:
    return {};
  }
}
