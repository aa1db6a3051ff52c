/*
 * Dialog that maps a delimited text file onto destination fields. The left pane sets how lines are
 * split, the target and system type, and a source column for each field; the right pane previews
 * the lines as they would be read. load sets everything from the file's lines and targets and then
 * lets rebuildDestinations make one mapping row per field; choose runs the dialog and returns
 * current(). While widgets are changed in code, loading_ is raised so their change signals do not
 * start rebuilds or previews half-way through, and each bulk change ends with a single preview.
 */
#include "tfrmimporttext.h"

#include "app/ui/helplink.h"
#include "app/ui/screenfit.h"
#include "base/prompter.h"
#include "model/codes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace {

using namespace mappedtext;

// The same filter is used by the save and the load dialogs.
const QString kTemplateFilter = QStringLiteral("Import Templates (*.ini)");

// The source cell of a mapping row: a drop-down list of the file's columns.
class SourceDelegate : public QStyledItemDelegate {
public:
  // choices_ is called each time an editor opens, so the list reflects sources_ at that moment.
  SourceDelegate(std::function<QStringList()> choices, QObject* parent)
      : QStyledItemDelegate(parent), choices_(std::move(choices)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex&) const override {
    auto* box = new QComboBox(parent);
    box->addItems(choices_());
    // A choice is taken as soon as it is made, not when the cell loses the focus.
    connect(box, &QComboBox::activated, this, [this, box] {
      // createEditor is const, but the signals are not, so the const is cast away to emit them.
      auto* self = const_cast<SourceDelegate*>(this);
      Q_EMIT self->commitData(box);
      Q_EMIT self->closeEditor(box);
    });
    return box;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    // A text not among the choices leaves the combo on its first entry.
    static_cast<QComboBox*>(editor)->setCurrentText(index.data().toString());
  }
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override {
    model->setData(index, static_cast<QComboBox*>(editor)->currentText());
  }

private:
  std::function<QStringList()> choices_;
};

// Used by load to tell a line of column names from a line of data.
bool hasNumber(const QStringList& fields) {
  for (const QString& f : fields)
    if (isNumber(f))
      return true;
  return false;
}

} // namespace

TfrmImportText::TfrmImportText(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), mapping_(new QStandardItemModel(this)),
      preview_(new QStandardItemModel(this)) {
  setObjectName(QStringLiteral("TfrmImportText"));
  setWindowTitle(tr("Import Text File"));
  const auto named = [](QWidget* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
  };
  cmbDelimiter = new QComboBox(this);
  named(cmbDelimiter, "cmbDelimiter");
  cmbDelimiter->addItems(delimiterNames());
  chkSkipFirst = new QCheckBox(tr("First line holds the column names"), this);
  named(chkSkipFirst, "chkSkipFirst");
  chkIgnoreConsecutive = new QCheckBox(tr("Treat delimiters in a row as one"), this);
  named(chkIgnoreConsecutive, "chkIgnoreConsecutive");
  cmbSystemGroup = new QComboBox(this);
  named(cmbSystemGroup, "cmbSystemGroup");
  cmbType = new QComboBox(this);
  named(cmbType, "cmbType");

  mapping_->setHorizontalHeaderLabels({tr("Field"), tr("Taken from")});
  lstMapping = new QTableView(this);
  named(lstMapping, "lstMapping");
  lstMapping->setModel(mapping_);
  // Only the source column gets the drop-down; the field names in column 0 are made non-editable
  // when rows are built.
  lstMapping->setItemDelegateForColumn(1, new SourceDelegate([this] { return sources_; }, this));
  // Any trigger, including a single click, opens the drop-down.
  lstMapping->setEditTriggers(QAbstractItemView::AllEditTriggers);
  lstMapping->verticalHeader()->hide();
  lstMapping->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  lstMapping->horizontalHeader()->setStretchLastSection(true);
  lstMapping->setSelectionMode(QAbstractItemView::SingleSelection);

  btnPreview = new QPushButton(tr("&Preview"), this);
  named(btnPreview, "btnPreview");
  btnLoadTemplate = new QPushButton(tr("&Load Template..."), this);
  named(btnLoadTemplate, "btnLoadTemplate");
  btnSaveTemplate = new QPushButton(tr("&Save Template..."), this);
  named(btnSaveTemplate, "btnSaveTemplate");
  lblPreview = new QLabel(this);
  named(lblPreview, "lblPreview");
  lstPreview = new QTableView(this);
  named(lstPreview, "lstPreview");
  lstPreview->setModel(preview_);
  lstPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lstPreview->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  addHelpButton(buttons, QStringLiteral("import"), prompter_);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* reading = new QFormLayout;
  reading->addRow(tr("&Delimiter:"), cmbDelimiter);
  reading->addRow(QString(), chkSkipFirst);
  reading->addRow(QString(), chkIgnoreConsecutive);
  reading->addRow(tr("&Import into:"), cmbSystemGroup);
  reading->addRow(tr("System &type:"), cmbType);
  auto* templates = new QHBoxLayout;
  templates->addWidget(btnLoadTemplate);
  templates->addWidget(btnSaveTemplate);
  templates->addStretch();
  templates->addWidget(btnPreview);
  auto* left = new QVBoxLayout;
  left->addLayout(reading);
  left->addWidget(lstMapping, 1);
  left->addLayout(templates);
  auto* right = new QVBoxLayout;
  right->addWidget(lblPreview);
  right->addWidget(lstPreview, 1);
  auto* panes = new QHBoxLayout;
  panes->addLayout(left, 2);
  panes->addLayout(right, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(panes, 1);
  layout->addWidget(buttons);
  resizeToFit(this, QSize(1040, 560));

  // A change in how lines are split changes the source columns, so the choices are rebuilt.
  const auto reread = [this] {
    if (!loading_)
      rebuildSources();
  };
  connect(cmbDelimiter, &QComboBox::currentIndexChanged, this, reread);
  connect(chkSkipFirst, &QCheckBox::toggled, this, reread);
  connect(chkIgnoreConsecutive, &QCheckBox::toggled, this, reread);
  // This connection has no loading_ guard, but targetChanged only sets and locks the type box,
  // whose own connection checks loading_.
  connect(cmbSystemGroup, &QComboBox::currentIndexChanged, this, &TfrmImportText::targetChanged);
  connect(cmbType, &QComboBox::currentIndexChanged, this, [this] {
    if (!loading_)
      rebuildDestinations();
  });
  // A source picked in a cell refreshes the preview at once.
  connect(mapping_, &QStandardItemModel::itemChanged, this, [this] {
    if (!loading_)
      btnPreviewClick();
  });
  connect(btnPreview, &QPushButton::clicked, this, &TfrmImportText::btnPreviewClick);
  connect(btnSaveTemplate, &QPushButton::clicked, this, &TfrmImportText::btnSaveTemplateClick);
  connect(btnLoadTemplate, &QPushButton::clicked, this, &TfrmImportText::btnLoadTemplateClick);
}

bool TfrmImportText::conventional() const {
  // Position 0, or -1 on an empty combo, counts as conventional.
  return cmbType->currentIndex() <= 0;
}

Mapping TfrmImportText::readOptions() const {
  Mapping how;
  how.delimiter = delimiterOf(cmbDelimiter->currentIndex());
  how.skipFirst = chkSkipFirst->isChecked();
  how.ignoreConsecutive = chkIgnoreConsecutive->isChecked();
  return how;
}

QString TfrmImportText::sourceOf(int row) const {
  const QStandardItem* item = mapping_->item(row, 1);
  return item ? item->text() : QString();
}

void TfrmImportText::setSource(int row, const QString& source) {
  if (QStandardItem* item = mapping_->item(row, 1))
    item->setText(source);
}

// Finds the entry whose column number equals column; a negative column or no match gives the skip
// entry, so a row left on column 5 falls back to skip once the split yields only three columns.
QString TfrmImportText::sourceForColumn(int column) const {
  for (const QString& s : sources_)
    if (column >= 0 && sourceColumn(s) == column)
      return s;
  return skipField();
}

TfrmImportText::Choice TfrmImportText::current() const {
  Choice out;
  out.mapping = readOptions();
  for (int row = 0; row < mapping_->rowCount(); ++row)
    out.mapping.columns << sourceColumn(sourceOf(row));
  // Position 0 and any position outside targets_ take no stored target; the target then carries
  // only the system type chosen in cmbType.
  const int chosen = cmbSystemGroup->currentIndex();
  if (chosen > 0 && chosen < targets_.size())
    out.target = targets_[chosen].target;
  else
    out.target.systemType = systemTypeCode(commandSet_, cmbType->currentIndex());
  return out;
}

// Column numbers are read from the old texts before sources_ changes, and each row gets the new
// entry with the same number, so a row stays on column 3 even when that column's label changes.
void TfrmImportText::rebuildSources() {
  QList<int> columns;
  for (int row = 0; row < mapping_->rowCount(); ++row)
    columns << sourceColumn(sourceOf(row));
  sources_ = sourceChoices(lines_.value(0), readOptions());
  // Keeps each setSource from firing a preview; one preview runs at the end.
  loading_ = true;
  for (int row = 0; row < mapping_->rowCount(); ++row)
    setSource(row, sourceForColumn(columns[row]));
  loading_ = false;
  btnPreviewClick();
}

void TfrmImportText::rebuildDestinations() {
  // A field of both layouts (the name, the lockout, ...) keeps the column it was given.
  QHash<QString, QString> kept;
  // Each row has two items from the moment it is built, so the field item is there to read.
  for (int row = 0; row < mapping_->rowCount(); ++row)
    kept.insert(mapping_->item(row, 0)->text(), sourceOf(row));
  loading_ = true;
  mapping_->removeRows(0, mapping_->rowCount());
  const QStringList fields = destinationFields(conventional());
  const Mapping how = readOptions();
  // Column names are looked up only when the first line is marked as holding them.
  const QStringList header = how.skipFirst
                                 ? splitLine(lines_.value(0), how.delimiter, how.ignoreConsecutive)
                                 : QStringList();
  for (const QString& field : fields) {
    auto* name = new QStandardItem(field);
    name->setEditable(false);
    QString source = kept.value(field);
    if (source.isEmpty()) {
      // A column named like the field is taken for it.
      source = skipField();
      // The loop does not stop at a match, so the last column with the field's name wins:
      // "Name,Freq,name" gives the Name field column 2.
      for (int c = 0; c < header.size(); ++c)
        if (header[c].trimmed().compare(field, Qt::CaseInsensitive) == 0)
          source = sourceForColumn(c);
    }
    mapping_->appendRow({name, new QStandardItem(source)});
  }
  // clear() also drops the headers, so the preview takes the labels of the new field list.
  preview_->clear();
  preview_->setHorizontalHeaderLabels(fields);
  loading_ = false;
  btnPreviewClick();
}

void TfrmImportText::targetChanged(int position) {
  // An existing target fixes the system type: cmbType is set to it and locked. Position 0 unlocks
  // it, and the index change reaches rebuildDestinations when not loading.
  if (position > 0 && position < targets_.size()) {
    cmbType->setCurrentIndex(systemTypePosition(commandSet_, targets_[position].target.systemType));
    cmbType->setEnabled(false);
  } else {
    cmbType->setEnabled(true);
  }
}

// The caption and rows come from mappedtext::preview over all of lines_; old rows are removed, and
// the header labels stay.
void TfrmImportText::btnPreviewClick() {
  const Choice now = current();
  const Preview shown = preview(lines_, now.mapping);
  lblPreview->setText(shown.caption);
  preview_->removeRows(0, preview_->rowCount());
  for (const QStringList& values : shown.rows) {
    QList<QStandardItem*> row;
    for (const QString& v : values)
      row << new QStandardItem(v);
    preview_->appendRow(row);
  }
}

void TfrmImportText::load(const QStringList& lines, const QList<TargetChoice>& targets,
                          int commandSet) {
  // Held through setup so that the delimiter, checkbox and combo changes below do not each
  // rebuild.
  loading_ = true;
  lines_ = lines;
  targets_ = targets;
  commandSet_ = commandSet;
  cmbDelimiter->setCurrentIndex(delimiterPosition(guessDelimiter(lines.value(0))));
  // Read after the guessed delimiter is set, so the header check splits by it; a one-line file is
  // never taken to have column names.
  const Mapping how = readOptions();
  // A first line without numbers above one with them is taken for the column names.
  chkSkipFirst->setChecked(
      lines.size() > 1 &&
      !hasNumber(splitLine(lines.value(0), how.delimiter, how.ignoreConsecutive)) &&
      hasNumber(splitLine(lines.value(1), how.delimiter, how.ignoreConsecutive)));
  chkIgnoreConsecutive->setChecked(false);
  cmbType->clear();
  cmbType->addItems(systemTypeNames(commandSet));
  cmbType->setEnabled(true);
  cmbSystemGroup->clear();
  for (const TargetChoice& t : targets)
    cmbSystemGroup->addItem(t.caption);
  // Selecting position 0 fires targetChanged, which re-enables the type box.
  cmbSystemGroup->setCurrentIndex(0);
  // Set before rebuildDestinations, which turns matching column names into source entries through
  // sourceForColumn.
  sources_ = sourceChoices(lines_.value(0), readOptions());
  // Emptied so that rebuildDestinations keeps no columns from an earlier file.
  mapping_->removeRows(0, mapping_->rowCount());
  // rebuildDestinations raises and clears the flag itself and ends with the first preview.
  loading_ = false;
  rebuildDestinations();
}

std::optional<TfrmImportText::Choice> TfrmImportText::choose(const QStringList& lines,
                                                             const QList<TargetChoice>& targets,
                                                             int commandSet) {
  load(lines, targets, commandSet);
  if (exec() != QDialog::Accepted)
    return std::nullopt;
  return current();
}

// A template stores each row's source text in row order, the splitting options and the system type
// code.
void TfrmImportText::btnSaveTemplateClick() {
  const auto path = prompter_.chooseFile(
      Prompter::FileDialog::Save, QStringLiteral("Save Template"), kTemplateFilter, QString());
  if (!path)
    return;
  const Choice now = current();
  MappingTemplate t;
  for (int row = 0; row < mapping_->rowCount(); ++row)
    t.rows << sourceOf(row);
  t.delimiter = now.mapping.delimiter;
  t.skipFirst = now.mapping.skipFirst;
  t.ignoreConsecutive = now.mapping.ignoreConsecutive;
  t.systemType = systemTypeCode(commandSet_, cmbType->currentIndex());
  const QByteArray bytes = templateText(t).toUtf8();
  // QSaveFile replaces the target only on commit, so a failed write leaves an existing file as it
  // was.
  QSaveFile file(*path);
  // A short write counts as a failure, like a failed open or commit.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
    prompter_.error(QStringLiteral("The template could not be saved to %1.").arg(*path));
}

void TfrmImportText::btnLoadTemplateClick() {
  const auto path = prompter_.chooseFile(
      Prompter::FileDialog::Open, QStringLiteral("Load Template"), kTemplateFilter, QString());
  if (!path)
    return;
  QFile file(*path);
  if (!file.open(QIODevice::ReadOnly)) {
    prompter_.error(QStringLiteral("Could not open %1").arg(*path));
    return;
  }
  QString error;
  // At most 1 << 20 bytes (1 MiB) are read; anything beyond that is not parsed.
  const auto t = parseTemplate(QString::fromUtf8(file.read(1 << 20)), &error);
  if (!t) {
    prompter_.error(error);
    return;
  }
  applyTemplate(*t);
}

// Only options the template holds override the dialog; the type changes only when its box is not
// locked by a chosen target and the code is known for this command set.
void TfrmImportText::applyTemplate(const MappingTemplate& t) {
  loading_ = true;
  if (t.delimiter)
    cmbDelimiter->setCurrentIndex(delimiterPosition(*t.delimiter));
  if (t.skipFirst)
    chkSkipFirst->setChecked(*t.skipFirst);
  if (t.ignoreConsecutive)
    chkIgnoreConsecutive->setChecked(*t.ignoreConsecutive);
  if (cmbType->isEnabled() && !t.systemType.isEmpty() &&
      systemTypeCodes(commandSet_).contains(t.systemType))
    cmbType->setCurrentIndex(systemTypePosition(commandSet_, t.systemType));
  // The choices are recomputed with the template's splitting before the rows are rebuilt against
  // them.
  sources_ = sourceChoices(lines_.value(0), readOptions());
  loading_ = false;
  // The rows are rebuilt for the type first; the template's columns then overwrite every row.
  rebuildDestinations();
  loading_ = true;
  // The rows are taken by their column numbers: the same layout may name its columns
  // differently from file to file.
  const QList<int> columns = templateColumns(t);
  for (int row = 0; row < mapping_->rowCount(); ++row)
    setSource(row, row < columns.size() ? sourceForColumn(columns[row]) : skipField());
  loading_ = false;
  btnPreviewClick();
}
