/*
 * Lets the user tick which sites and talkgroup groups of a selection to keep, in two checkable
 * lists whose item models mirror shown_ entry for entry. choose() copies the selection into
 * shown_, rebuilds both models in the same order and runs the dialog modally; on OK, current()
 * reads the ticks back by row index. Every tick change, whether a single click or the All and None
 * buttons, ends in recount(). That refreshes the count lines and red warnings, and enables OK only
 * when the selection is acceptable. "Ignore limits" asks for confirmation, then ticks everything
 * and accepts in one step.
 */
#include "tfrmrrimportxmlsites.h"

#include "base/prompter.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStandardItemModel>

namespace {

// Items are checkable but not editable, so a click toggles the tick and the caption stays as it
// was built.
QStandardItem* checkItem(const QString& text, bool ticked) {
  auto* item = new QStandardItem(text);
  item->setCheckable(true);
  item->setEditable(false);
  item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  return item;
}

// An empty style sheet drops the red, so a label goes back to its normal colour once its count is
// within the limit again.
void setWarning(QLabel* label, const QString& text, bool warning) {
  label->setText(text);
  label->setStyleSheet(warning ? QStringLiteral("color: red") : QString());
}

} // namespace

TfrmRRImportXMLSites::TfrmRRImportXMLSites(Prompter& prompter, QWidget* parent)
    : QDialog(parent), prompter_(prompter), sites_(new QStandardItemModel(this)),
      groups_(new QStandardItemModel(this)) {
  setObjectName(QStringLiteral("TfrmRRImportXMLSites"));
  setWindowTitle(tr("Sites and Groups to Import"));
  lstSites = new QListView(this);
  lstSites->setObjectName(QStringLiteral("lstSites"));
  lstSites->setModel(sites_);
  lstGroups = new QListView(this);
  lstGroups->setObjectName(QStringLiteral("lstGroups"));
  lstGroups->setModel(groups_);
  lblSites = new QLabel(this);
  lblGroups = new QLabel(this);
  lblTooMany = new QLabel(this);
  lblTooMany->setStyleSheet(QStringLiteral("color: red"));
  const auto button = [this](const QString& text, const char* name) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    return b;
  };
  QPushButton* all = button(tr("All"), "cmdAll");
  QPushButton* none = button(tr("None"), "cmdNone");
  QPushButton* groupAll = button(tr("All"), "cmdGroupAll");
  QPushButton* groupNone = button(tr("None"), "cmdGroupNone");
  cmdIgnoreLimits = button(tr("Ignore limits"), "cmdIgnoreLimits");
  cmdIgnoreLimits->setToolTip(tr("Take every site, group and talkgroup, beyond what the scanner "
                                 "is known to hold"));
  // Ignore limits sits in the button box beside OK and Cancel; the OK button is kept so recount()
  // can disable it.
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  cmdOK = buttons->button(QDialogButtonBox::Ok);
  buttons->addButton(cmdIgnoreLimits, QDialogButtonBox::ActionRole);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(all, &QPushButton::clicked, this, [this] { tickAll(sites_, true); });
  connect(none, &QPushButton::clicked, this, [this] { tickAll(sites_, false); });
  connect(groupAll, &QPushButton::clicked, this, [this] { tickAll(groups_, true); });
  connect(groupNone, &QPushButton::clicked, this, [this] { tickAll(groups_, false); });
  // Each single tick fires itemChanged, so the counts and OK follow the user's clicks as they
  // happen.
  connect(sites_, &QStandardItemModel::itemChanged, this, &TfrmRRImportXMLSites::recount);
  connect(groups_, &QStandardItemModel::itemChanged, this, &TfrmRRImportXMLSites::recount);
  // The flag is set on shown_ before accepting so choose() can hand it back; declining the
  // confirmation changes nothing.
  connect(cmdIgnoreLimits, &QPushButton::clicked, this, [this] {
    if (!prompter_.confirm(QStringLiteral("Are you sure?")))
      return;
    shown_.ignoreLimits = true;
    tickAll(sites_, true);
    tickAll(groups_, true);
    accept();
  });

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(tr("Sites"), this), 0, 0);
  grid->addWidget(new QLabel(tr("Talkgroup groups"), this), 0, 1);
  grid->addWidget(lstSites, 1, 0);
  grid->addWidget(lstGroups, 1, 1);
  auto* siteButtons = new QHBoxLayout;
  siteButtons->addWidget(all);
  siteButtons->addWidget(none);
  siteButtons->addStretch(1);
  auto* groupButtons = new QHBoxLayout;
  groupButtons->addWidget(groupAll);
  groupButtons->addWidget(groupNone);
  groupButtons->addStretch(1);
  grid->addLayout(siteButtons, 2, 0);
  grid->addLayout(groupButtons, 2, 1);
  grid->addWidget(lblSites, 3, 0);
  grid->addWidget(lblGroups, 3, 1);
  grid->addWidget(lblTooMany, 4, 0, 1, 2);
  grid->addWidget(buttons, 5, 0, 1, 2);
  resize(640, 480);
}

// Starts from shown_ so captions, counts and flags carry over, and overwrites only the ticks; row
// i of each model is entry i of shown_, which holds because choose() appends the rows in the same
// order.
RrSelection TfrmRRImportXMLSites::current() const {
  RrSelection s = shown_;
  for (int i = 0; i < sites_->rowCount(); ++i)
    s.sites[size_t(i)].ticked = sites_->item(i)->checkState() == Qt::Checked;
  for (int i = 0; i < groups_->rowCount(); ++i)
    s.groups[size_t(i)].ticked = groups_->item(i)->checkState() == Qt::Checked;
  return s;
}

void TfrmRRImportXMLSites::recount() {
  const RrSelection s = current();
  const int sites = s.sitesTicked(), groups = s.groupsTicked();
  setWarning(lblSites, s.siteLine(), sites > RrSelection::kMostSites);
  setWarning(lblGroups, s.groupLine(), groups > RrSelection::kMostGroups);
  lblTooMany->setText(s.tooManyLine());
  cmdOK->setEnabled(s.acceptable());
}

// Signals are blocked so ticking a list of n rows does not run recount() n times; layoutChanged
// then makes the views repaint the new ticks, and recount() runs once at the end.
void TfrmRRImportXMLSites::tickAll(QStandardItemModel* model, bool tick) {
  const QSignalBlocker block(model);
  for (int i = 0; i < model->rowCount(); ++i)
    model->item(i)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
  Q_EMIT model->layoutChanged();
  recount();
}

// ignoreLimits is reset so an earlier dialog's choice never carries into this one; clearing both
// models first keeps the rows aligned with the new shown_.
bool TfrmRRImportXMLSites::choose(RrSelection& selection) {
  shown_ = selection;
  shown_.ignoreLimits = false;
  sites_->clear();
  groups_->clear();
  for (const RrSelection::Entry& e : shown_.sites)
    sites_->appendRow(checkItem(e.caption, e.ticked));
  for (const RrSelection::Entry& e : shown_.groups)
    groups_->appendRow(checkItem(tr("%1 (%2)").arg(e.caption).arg(e.count), e.ticked));
  recount();
  // On cancel the caller's selection is left untouched; on OK it receives the ticks and whether
  // the limits were ignored.
  if (exec() != QDialog::Accepted)
    return false;
  selection = current();
  selection.ignoreLimits = shown_.ignoreLimits;
  return true;
}
