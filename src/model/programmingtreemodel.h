#pragma once

// The programming tree: systems with their sites (or a "Trunk Frequencies" node) and
// groups, built from the store. Every node carries the Index of one record.

#include <QAbstractItemModel>
#include <functional>
#include <vector>

class ProgrammingStore;

class ProgrammingTreeModel : public QAbstractItemModel {
  Q_OBJECT
public:
  enum class NodeKind { ConventionalSystem, TrunkedSystem, Site, TrunkFrequencies, Group };
  Q_ENUM(NodeKind)
  enum Role { NodeKindRole = Qt::UserRole + 1, RecordIndexRole };
  enum class Sort { Unsorted, Alphabetical, QuickKey };

  explicit ProgrammingTreeModel(ProgrammingStore& store, QObject* parent = nullptr);

  // Builds every node again from the store.
  void rebuild();
  // Orders the systems, and the groups of each system, by name or quick key; sites and the
  // "Trunk Frequencies" node stay ahead of the groups in their own order.
  void sortNodes(Sort mode, bool descending, const std::function<void(const QString&)>& log);
  // Recomputes captions (names, quick keys, counts) without changing the structure.
  void refreshCaptions();

  // The icon shown for a kind of node; the desktop sets it, the core has none.
  void setIconProvider(std::function<QVariant(NodeKind)> provider);

  NodeKind kind(const QModelIndex& index) const;
  qint32 recordIndex(const QModelIndex& index) const;
  QString caption(const QModelIndex& index) const;
  // The first node of that kind carrying that Index, or an invalid index.
  QModelIndex find(NodeKind kind, qint32 recordIndex) const;
  // Every node in display order (parents before their children).
  QList<QModelIndex> allNodes() const;

  // "3 systems, 12 groups, 840 channels."
  QString countsLine() const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
  struct Node {
    NodeKind kind;
    qint32 index;
    QString caption;
    int parent; // node id, -1 for a system
    int row;
    std::vector<int> children;
  };

  QString captionOf(const Node& node) const;
  const Node* node(const QModelIndex& index) const;
  int addNode(NodeKind kind, qint32 index, int parent);

  ProgrammingStore& store_;
  std::vector<Node> nodes_;
  std::vector<int> roots_;
  std::function<QVariant(NodeKind)> icons_;
};
