/*
 * Builds a form for one named control of the remote panel, with one editor per editable property,
 * and sends each edit straight back to the panel. inspect() clears the old rows, reads the
 * control's current values from the panel, skips properties its kind lacks, and picks an editor by
 * property kind: spin box for integers, check box for flags, combo box for fixed choices, line
 * edit otherwise. Each editor's signal calls commit(), which hands the value to the panel's
 * checked setter.
 */
#include "tfrmruntimeproperties.h"

#include "remote/panellayout.h"
#include "tfrmremote.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Integer properties; Font.Size is limited to 4..96, the others to -4000..4000.
const QStringList kIntegers{QStringLiteral("Left"), QStringLiteral("Top"), QStringLiteral("Width"),
                            QStringLiteral("Height"), QStringLiteral("Font.Size")};
const QStringList kFlags{QStringLiteral("Visible"),     QStringLiteral("fsBold"),
                         QStringLiteral("fsItalic"),    QStringLiteral("fsUnderline"),
                         QStringLiteral("fsStrikeout"), QStringLiteral("Transparent")};
// Properties with a fixed list of values, shown in a combo box in this order.
const QHash<QString, QStringList> kChoices{
    {QStringLiteral("Alignment"),
     {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}},
    {QStringLiteral("FillType"), {QStringLiteral("Solid"), QStringLiteral("Gradient")}},
    {QStringLiteral("Orientation"), {QStringLiteral("Horizontal"), QStringLiteral("Vertical")}}};

} // namespace

TfrmRuntimeProperties::TfrmRuntimeProperties(TfrmRemote& panel, QWidget* parent)
    : QWidget(parent, Qt::Tool), panel_(panel) {
  setObjectName(QStringLiteral("TfrmRuntimeProperties"));
  setWindowTitle(tr("Properties"));
  caption_ = new QLabel(this);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption_);
  form_ = new QFormLayout;
  layout->addLayout(form_);
  layout->addStretch();
}

void TfrmRuntimeProperties::inspect(const QString& control) {
  control_ = control;
  // removeRow deletes each row's editor, so editors_ is cleared with them and never keeps pointers
  // to deleted widgets.
  while (form_->rowCount() > 0)
    form_->removeRow(0);
  editors_.clear();
  QWidget* w = panel_.control(control);
  caption_->setText(w ? control : tr("Select a control on the panel."));
  if (!w)
    return;
  const bool isLabel = qobject_cast<QLabel*>(w) != nullptr;
  const bool hasCaption = isLabel || qobject_cast<QAbstractButton*>(w);
  const QVariantMap props = panel_.controlProperties(control);
  for (const QString& p : panellayout::editableProperties()) {
    // Transparent and Alignment are offered only for labels; Caption only for labels and buttons.
    if ((p == QLatin1String("Transparent") || p == QLatin1String("Alignment")) && !isLabel)
      continue;
    if (p == QLatin1String("Caption") && !hasCaption)
      continue;
    QWidget* editor = nullptr;
    const QVariant value = props.value(p);
    if (kIntegers.contains(p)) {
      auto* spin = new QSpinBox(this);
      spin->setRange(p == QLatin1String("Font.Size") ? 4 : -4000,
                     p == QLatin1String("Font.Size") ? 96 : 4000);
      spin->setValue(value.toInt());
      // Committing on editingFinished rather than on each value change keeps a half-typed number,
      // such as the 1 of 120, from being applied.
      connect(spin, &QSpinBox::editingFinished, this,
              [this, p, spin] { commit(p, spin->value()); });
      editor = spin;
    } else if (kFlags.contains(p)) {
      auto* check = new QCheckBox(this);
      check->setChecked(value.toBool());
      connect(check, &QCheckBox::toggled, this, [this, p](bool on) { commit(p, on); });
      editor = check;
    } else if (kChoices.contains(p)) {
      auto* combo = new QComboBox(this);
      combo->addItems(kChoices.value(p));
      // An unknown stored value gives indexOf -1, which qMax turns into 0, so the first choice
      // shows.
      combo->setCurrentIndex(qMax(0, kChoices.value(p).indexOf(value.toString())));
      connect(combo, &QComboBox::currentTextChanged, this,
              [this, p](const QString& text) { commit(p, text); });
      editor = combo;
    } else {
      auto* line = new QLineEdit(value.toString(), this);
      if (p.endsWith(QLatin1String("Color")))
        line->setPlaceholderText(QStringLiteral("#rrggbb"));
      connect(line, &QLineEdit::editingFinished, this,
              [this, p, line] { commit(p, line->text()); });
      editor = line;
    }
    editor->setObjectName(p);
    editors_.insert(p, editor);
    form_->addRow(p, editor);
  }
}

void TfrmRuntimeProperties::commit(const QString& property, const QVariant& value) {
  // With no control inspected, an edit goes nowhere.
  if (!control_.isEmpty())
    panel_.setControlProperty(control_, property, value);
}
