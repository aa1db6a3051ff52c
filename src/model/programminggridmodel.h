#pragma once

// The programming grid: the channels of a group, the talkgroup IDs of a group, or the
// trunk frequencies of a site or system, one row per record without the deleted mark,
// in table order. Column 10 holds the record's Index, which ties a row to its record.

#include <QAbstractTableModel>
#include <vector>

class ProgrammingStore;
struct ModelCapabilities;

enum GridMode { dtChannel, dtTrunkFreq, dtTGID };

class ProgrammingGridModel : public QAbstractTableModel {
  Q_OBJECT
public:
  enum Column {
    NameColumn = 0,
    FrequencyColumn = 1,
    ModulationColumn = 2,
    ToneColumn = 3,
    ToneLockoutColumn = 4,
    LockoutColumn = 5,
    PriorityColumn = 6,
    AttenuationColumn = 7,
    AlertColumn = 8,
    AlertLevelColumn = 9,
    IndexColumn = 10,
    RecordColumn = 11,
    NoteColumn = 12,
    AudioColumn = 13,
    ColumnCount
  };

  explicit ProgrammingGridModel(ProgrammingStore& store, QObject* parent = nullptr);

  // The lists the grid can show; owner is a group, site or system Index.
  void showChannels(qint32 groupIndex);
  void showTalkgroups(qint32 groupIndex);
  void showSiteFrequencies(qint32 siteIndex);
  void showSystemFrequencies(qint32 systemIndex);
  void clear();
  // Reads the rows again for the same owner.
  void refresh();

  GridMode mode() const { return mode_; }
  qint32 owner() const { return owner_; }
  // Position of a row's record in its table.
  int recordPosition(int row) const { return rows_[size_t(row)]; }
  qint32 recordIndex(int row) const;

  // Columns hidden for a mode on a model.
  static QList<int> hiddenColumns(GridMode mode, const ModelCapabilities& model);
  static bool isCheckColumn(int column);
  // Whether the user may change a column in a mode.
  static bool isEditable(GridMode mode, int column);
  // A record of a shown row was changed: the view reads the row again.
  void rowChanged(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  // An edit is handed on through cellEdited(); the receiver commits it to the store.
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // Sorting by a column re-orders the store: see ProgrammingBrowser::sortGrid().
  void sort(int column, Qt::SortOrder order) override;

Q_SIGNALS:
  // Rows sorted in the view; the receiver moves the records into this order.
  void sortRequested(const QList<qint32>& indexesInOrder);
  // A cell was typed into or a box ticked ("1") or cleared ("0").
  void cellEdited(int row, int column, const QString& text);

private:
  enum class Owner { None, Group, Site, System };
  void load(GridMode mode, Owner kind, qint32 owner);
  QString text(int row, int column) const;
  bool checked(int row, int column) const;

  ProgrammingStore& store_;
  GridMode mode_ = dtChannel;
  Owner ownerKind_ = Owner::None;
  qint32 owner_ = -1;
  std::vector<int> rows_;
};
