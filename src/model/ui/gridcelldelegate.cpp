/*
 * Picks each grid cell's editor from the grid's mode, the column and the current model's
 * capabilities. When gridChoices offers values the editor is a combo box, which commits as soon as
 * a value is picked. Otherwise it is a line edit with a validator or length limit for some
 * columns. setModelData writes back only text that differs from the cell.
 */
#include "gridcelldelegate.h"

#include "model/gridrows.h"
#include "model/modelcapabilities.h"

#include <QComboBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {
using C = ProgrammingGridModel::Column;
constexpr int kNameLength = 16;
} // namespace

GridCellDelegate::GridCellDelegate(const ProgrammingGridModel& grid,
                                   std::function<ModelCapabilities()> model, QObject* parent)
    : QStyledItemDelegate(parent), grid_(grid), model_(std::move(model)) {}

QWidget* GridCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                        const QModelIndex& index) const {
  const GridMode mode = grid_.mode();
  const int column = index.column();
  // model_ is called for every new editor, so the choices follow the model in use at that moment.
  const QStringList choices = gridChoices(mode, column, model_());
  if (!choices.isEmpty()) {
    auto* box = new QComboBox(parent);
    box->addItems(choices);
    box->setMaxVisibleItems(20);
    // A choice is taken as soon as it is made.
    connect(box, &QComboBox::activated, this, [this, box] {
      // The lambda keeps the const this of createEditor, so const is cast away to emit the
      // delegate's signals.
      auto* self = const_cast<GridCellDelegate*>(this);
      Q_EMIT self->commitData(box);
      Q_EMIT self->closeEditor(box);
    });
    return box;
  }
  auto* edit = new QLineEdit(parent);
  edit->setFrame(false);
  if (column == C::FrequencyColumn && mode != dtTGID) {
    // Up to four digits, then optionally a point and up to six decimals: 1234.567890 is accepted,
    // while a fifth whole digit, as in 12345, cannot be typed.
    static const QRegularExpression frequency(QStringLiteral("\\d{0,4}(\\.\\d{0,6})?"));
    edit->setValidator(new QRegularExpressionValidator(frequency, edit));
  } else if (column == C::ToneColumn && mode == dtTrunkFreq) {
    // In trunk-frequency mode the tone column takes whole numbers from 0 to 99999.
    edit->setValidator(new QIntValidator(0, 99999, edit));
  } else if (column == C::NameColumn && mode == dtChannel) {
    edit->setMaxLength(kNameLength);
  }
  Q_UNUSED(option)
  return edit;
}

void GridCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* box = qobject_cast<QComboBox*>(editor)) {
    // If the cell's text is not among the choices, findText gives -1 and the box opens with no
    // item selected.
    box->setCurrentIndex(box->findText(text));
    return;
  }
  if (auto* edit = qobject_cast<QLineEdit*>(editor))
    edit->setText(text);
}

void GridCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const {
  QString text;
  if (auto* box = qobject_cast<QComboBox*>(editor))
    text = box->currentText();
  else if (auto* edit = qobject_cast<QLineEdit*>(editor))
    text = edit->text();
  // An edit that changed nothing is no edit: it makes no undo step.
  if (text != index.data(Qt::EditRole).toString())
    model->setData(index, text, Qt::EditRole);
}
