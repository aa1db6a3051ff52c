/*
 * Provides the dialog base for the search settings windows: a grid for each window's own controls
 * above an OK, Cancel, Help and Refresh row. OK and Refresh call the write and read functions
 * assigned to the window, and any failure reason goes to the prompter. The helpers make named
 * controls owned by the dialog, and the two frequency functions convert between the scanner's
 * eight-digit form and the text the boxes show.
 */
#include "searchwindow.h"

#include "app/ui/helplink.h"
#include "base/prompter.h"
#include "model/codes.h"
#include "model/gridrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

SearchWindow::SearchWindow(Prompter& prompter, const char* name, const QString& title,
                           QWidget* parent)
    : QDialog(parent), prompter_(prompter), grid_(new QGridLayout) {
  setObjectName(QLatin1String(name));
  setWindowTitle(title);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  addHelpButton(buttons, QStringLiteral("search"), prompter_);
  cmdOK = buttons->button(QDialogButtonBox::Ok);
  cmdRefresh = buttons->addButton(tr("&Refresh"), QDialogButtonBox::ActionRole);
  cmdRefresh->setObjectName(QStringLiteral("cmdRefresh"));
  connect(buttons, &QDialogButtonBox::accepted, this, &SearchWindow::ok);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // An unset read makes Refresh do nothing; a failed read only shows its reason and leaves the
  // boxes as they are.
  connect(cmdRefresh, &QPushButton::clicked, this, [this] {
    QString why;
    if (read && !read(&why))
      prompter_.error(why);
  });
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid_);
  layout->addStretch();
  layout->addWidget(buttons);
}

void SearchWindow::ok() {
  QString why;
  // With no write assigned, OK just closes; on a failed write the dialog stays open so the entries
  // can be corrected.
  if (write && !write(&why)) {
    prompter_.error(why);
    return;
  }
  accept();
}

void SearchWindow::tableHeads(const QStringList& heads) {
  for (int c = 0; c < heads.size(); ++c)
    grid_->addWidget(new QLabel(heads[c], this), 0, c + 1);
  // Rows are labelled by their grid row, so the label 10 stands beside entry 0, where rowOfEntry
  // places it.
  for (int n = 1; n <= 10; ++n)
    grid_->addWidget(new QLabel(QString::number(n), this), n, 0);
}

QCheckBox* SearchWindow::check(const QString& name, const QString& text) {
  auto* box = new QCheckBox(text, this);
  box->setObjectName(name);
  return box;
}

QLineEdit* SearchWindow::line(const QString& name, int width) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  edit->setMaximumWidth(width);
  return edit;
}

QComboBox* SearchWindow::combo(const QString& name, const QStringList& items) {
  auto* box = new QComboBox(this);
  box->setObjectName(name);
  box->addItems(items);
  return box;
}

QString SearchWindow::displayFrequency(const QString& scannerForm) {
  const QString t = scannerForm.trimmed();
  // Both a blank and the all-zero form show as an empty box, which scannerFrequency turns back
  // into "00000000".
  if (t.isEmpty() || t == QLatin1String("00000000"))
    return QString();
  return scannerToDisplayFreq(t);
}

std::optional<QString>
SearchWindow::scannerFrequency(const QString& text, const ModelCapabilities& model, QString* why) {
  const QString t = text.trimmed();
  // Any numeric zero, such as "0" or "0.000", counts as no frequency; any other text must pass
  // gridFrequency for this model.
  if (t.isEmpty() || (isNumber(t) && t.toDouble() == 0))
    return QStringLiteral("00000000");
  if (const std::optional<QString> f = gridFrequency(t, model))
    return f;
  if (why)
    *why = frequencyRefusal(t, model);
  return std::nullopt;
}
