#include "programminggridmodel.h"

#include "codes.h"
#include "programmingstore.h"
#include "scannermodel.h"

#include <QCollator>
#include <algorithm>

namespace {

QString alertText(qint32 tone) {
  return tone <= 0 ? QStringLiteral("Off") : QString::number(tone);
}
QString levelText(qint32 level) {
  return level <= 0 ? QStringLiteral("Auto") : QString::number(level);
}
QString audioText(qint32 type) {
  switch (type) {
  case 1:
    return QStringLiteral("Analogue");
  case 2:
    return QStringLiteral("Digital");
  default:
    return QStringLiteral("All");
  }
}

} // namespace

ProgrammingGridModel::ProgrammingGridModel(ProgrammingStore& store, QObject* parent)
    : QAbstractTableModel(parent), store_(store) {}

void ProgrammingGridModel::load(GridMode mode, Owner kind, qint32 owner) {
  beginResetModel();
  mode_ = mode;
  ownerKind_ = kind;
  owner_ = owner;
  rows_.clear();
  const ProgrammingStore& s = store_;
  switch (kind) {
  case Owner::None:
    break;
  case Owner::Group:
    if (mode == dtChannel) {
      for (int i = 0; i < s.channels.size(); ++i)
        if (!s.channels[i].Delete && s.channels[i].GroupIndex == owner)
          rows_.push_back(i);
    } else {
      for (int i = 0; i < s.talkgroups.size(); ++i)
        if (!s.talkgroups[i].Delete && s.talkgroups[i].GroupIndex == owner)
          rows_.push_back(i);
    }
    break;
  case Owner::Site:
    for (int i = 0; i < s.trunkFrequencies.size(); ++i)
      if (!s.trunkFrequencies[i].Delete && s.trunkFrequencies[i].GroupIndex == owner)
        rows_.push_back(i);
    break;
  case Owner::System:
    for (int i = 0; i < s.trunkFrequencies.size(); ++i)
      if (!s.trunkFrequencies[i].Delete && s.trunkFrequencies[i].SystemIndex == owner)
        rows_.push_back(i);
    break;
  }
  endResetModel();
}

void ProgrammingGridModel::showChannels(qint32 groupIndex) {
  load(dtChannel, Owner::Group, groupIndex);
}
void ProgrammingGridModel::showTalkgroups(qint32 groupIndex) {
  load(dtTGID, Owner::Group, groupIndex);
}
void ProgrammingGridModel::showSiteFrequencies(qint32 siteIndex) {
  load(dtTrunkFreq, Owner::Site, siteIndex);
}
void ProgrammingGridModel::showSystemFrequencies(qint32 systemIndex) {
  load(dtTrunkFreq, Owner::System, systemIndex);
}
void ProgrammingGridModel::clear() {
  load(mode_, Owner::None, -1);
}
void ProgrammingGridModel::refresh() {
  load(mode_, ownerKind_, owner_);
}

qint32 ProgrammingGridModel::recordIndex(int row) const {
  const int pos = rows_[size_t(row)];
  switch (mode_) {
  case dtChannel:
    return store_.channels[pos].Index;
  case dtTrunkFreq:
    return store_.trunkFrequencies[pos].Index;
  case dtTGID:
    return store_.talkgroups[pos].Index;
  }
  return -1;
}

QList<int> ProgrammingGridModel::hiddenColumns(GridMode mode, const ModelCapabilities& model) {
  QList<int> hidden;
  switch (mode) {
  case dtChannel:
    if (!model.p25Sites)
      hidden << AudioColumn;
    break;
  case dtTrunkFreq:
    hidden << ModulationColumn << ToneLockoutColumn << PriorityColumn << AttenuationColumn
           << AlertColumn << AlertLevelColumn << AudioColumn;
    break;
  case dtTGID:
    hidden << ModulationColumn << ToneColumn << ToneLockoutColumn << PriorityColumn
           << AttenuationColumn << AudioColumn;
    break;
  }
  hidden << IndexColumn;
  if (model.isSmallHandheld() && !hidden.contains(AlertLevelColumn))
    hidden << AlertLevelColumn;
  std::sort(hidden.begin(), hidden.end());
  return hidden;
}

bool ProgrammingGridModel::isCheckColumn(int column) {
  switch (column) {
  case ToneLockoutColumn:
  case LockoutColumn:
  case PriorityColumn:
  case AttenuationColumn:
  case RecordColumn:
    return true;
  default:
    return false;
  }
}

int ProgrammingGridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : int(rows_.size());
}

int ProgrammingGridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : ColumnCount;
}

QString ProgrammingGridModel::text(int row, int column) const {
  const int pos = rows_[size_t(row)];
  switch (mode_) {
  case dtChannel: {
    const TVTChannel& c = store_.channels[pos];
    switch (column) {
    case NameColumn:
      return c.Name;
    case FrequencyColumn:
      return scannerToDisplayFreq(c.Frequency);
    case ModulationColumn:
      return c.Modulation;
    case ToneColumn:
      return toneName(c.CTCSSDCS);
    case AlertColumn:
      return alertText(c.AlertTone);
    case AlertLevelColumn:
      return levelText(c.AlertToneLevel);
    case IndexColumn:
      return QString::number(c.Index);
    case NoteColumn:
      return c.Notes;
    case AudioColumn:
      return audioText(c.AudioType);
    default:
      return {};
    }
  }
  case dtTrunkFreq: {
    const TVTTrunkFrequency& t = store_.trunkFrequencies[pos];
    switch (column) {
    case NameColumn:
      return QStringLiteral("Trunk Freq %1").arg(row + 1);
    case FrequencyColumn:
      return scannerToDisplayFreq(t.Frequency);
    case ToneColumn:
      return t.LCN;
    case IndexColumn:
      return QString::number(t.Index);
    case NoteColumn:
      return t.Notes;
    default:
      return {};
    }
  }
  case dtTGID: {
    const TVTTalkgroupID& t = store_.talkgroups[pos];
    switch (column) {
    case NameColumn:
      return t.Name;
    case FrequencyColumn:
      return t.TGID;
    case AlertColumn:
      return alertText(t.AlertTone);
    case AlertLevelColumn:
      return levelText(t.AlertToneLevel);
    case IndexColumn:
      return QString::number(t.Index);
    case NoteColumn:
      return t.Notes;
    default:
      return {};
    }
  }
  }
  return {};
}

bool ProgrammingGridModel::checked(int row, int column) const {
  const int pos = rows_[size_t(row)];
  switch (mode_) {
  case dtChannel: {
    const TVTChannel& c = store_.channels[pos];
    switch (column) {
    case ToneLockoutColumn:
      return c.ToneLockout == 1;
    case LockoutColumn:
      return c.Lockout == 1;
    case PriorityColumn:
      return c.Priority == 1;
    case AttenuationColumn:
      return c.Attenuation == 1;
    case RecordColumn:
      return c.Record == 1;
    default:
      return false;
    }
  }
  case dtTrunkFreq: {
    const TVTTrunkFrequency& t = store_.trunkFrequencies[pos];
    return column == LockoutColumn ? t.Lockout == 1 : column == RecordColumn && t.Record == 1;
  }
  case dtTGID: {
    const TVTTalkgroupID& t = store_.talkgroups[pos];
    return column == LockoutColumn ? t.Lockout == 1 : column == RecordColumn && t.Record == 1;
  }
  }
  return false;
}

QVariant ProgrammingGridModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid))
    return {};
  const int column = index.column();
  if (isCheckColumn(column)) {
    if (role == Qt::CheckStateRole)
      return checked(index.row(), column) ? Qt::Checked : Qt::Unchecked;
    return {};
  }
  if (role == Qt::DisplayRole || (role == Qt::ToolTipRole && column == NoteColumn))
    return text(index.row(), column);
  return {};
}

QVariant ProgrammingGridModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  static const char* const channel[] = {"Channel", "Freq", "Mod",  "Tone",  "T/O",
                                        "L/O",     "Pri",  "Att",  "Alert", "AlertV",
                                        "ChnN",    "Rec",  "Note", "Audio"};
  static const char* const trunk[] = {"Number", "Frequency", "", "LCN",  "",    "L/O",  "",
                                      "",       "",          "", "ChnN", "Rec", "Note", ""};
  static const char* const tgid[] = {"Name", "TGID",  "",       "",      "",    "L/O",  "",
                                     "",     "Alert", "AlertV", "TGIDN", "Rec", "Note", ""};
  if (section < 0 || section >= ColumnCount)
    return {};
  const char* const* titles = mode_ == dtChannel ? channel : mode_ == dtTrunkFreq ? trunk : tgid;
  return QLatin1String(titles[section]);
}

void ProgrammingGridModel::sort(int column, Qt::SortOrder order) {
  if (column < 0 || column >= ColumnCount || rows_.empty())
    return;
  // Sort the rows as the view shows them: numbers by value, text naturally, ticks by state.
  QCollator collator;
  collator.setNumericMode(true);
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<int> order_(rows_.size());
  for (size_t i = 0; i < order_.size(); ++i)
    order_[i] = int(i);
  const bool ticks = isCheckColumn(column);
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
    int c = 0;
    if (ticks) {
      c = int(checked(a, column)) - int(checked(b, column));
    } else {
      const QString ta = text(a, column), tb = text(b, column);
      bool na = false, nb = false;
      const double va = ta.toDouble(&na), vb = tb.toDouble(&nb);
      c = na && nb ? (va < vb ? -1 : va > vb ? 1 : 0) : collator.compare(ta, tb);
    }
    return order == Qt::AscendingOrder ? c < 0 : c > 0;
  });
  QList<qint32> indexes;
  indexes.reserve(qsizetype(order_.size()));
  for (int row : order_)
    indexes.append(recordIndex(row));
  Q_EMIT sortRequested(indexes);
}
