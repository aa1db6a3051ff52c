/*
 * Implements the import dialog: three cascading location boxes filled from the feed through
 * browser_, a list of systems for the chosen state and county, the import options, and a home
 * location kept in stored settings. Every feed request passes through client_, whose busyChanged
 * drives setBusy, so the window is disabled and Stop is enabled while a request waits. run loads
 * the saved options and the country list, then runs the dialog modally. importClick imports the
 * chosen row as one undo step and closes the dialog on success. Failures from any step go through
 * failed.
 */
#include "tfrmrrimportxml.h"

#include "app/ui/screenfit.h"
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/prompter.h"
#include "files/settings.h"
#include "model/edithistory.h"
#include "radioreference/rrsettings.h"
#include "tfrmrrimportxmlsites.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

const QString kHomeCountry = QStringLiteral("RRHomeCountry");
const QString kHomeState = QStringLiteral("RRHomeState");
const QString kHomeCounty = QStringLiteral("RRHomeCounty");

// Returns -1 when nothing is chosen, as after fill; otherwise it returns the id stored as the
// item's data.
qint64 idAt(const QComboBox* box) {
  return box->currentIndex() >= 0 ? box->currentData().toLongLong() : -1;
}

} // namespace

TfrmRRImportXML::TfrmRRImportXML(VantorCore& core, QWidget* parent)
    : QDialog(parent), core_(core), browser_(client_, core.store(), core.model(), core.debugLog()),
      rows_(new QStandardItemModel(0, 3, this)) {
  setObjectName(QStringLiteral("TfrmRRImportXML"));
  setWindowTitle(tr("Import from RadioReference"));
  frmSites = new TfrmRRImportXMLSites(core.prompter(), this);

  grpLocality = new QGroupBox(tr("Location"), this);
  cmbCountry = new QComboBox(grpLocality);
  cmbCountry->setObjectName(QStringLiteral("cmbCountry"));
  cmbState = new QComboBox(grpLocality);
  cmbState->setObjectName(QStringLiteral("cmbState"));
  cmbCounty = new QComboBox(grpLocality);
  cmbCounty->setObjectName(QStringLiteral("cmbCounty"));
  cmdSetHome = new QPushButton(tr("Set as Home"), grpLocality);
  cmdSetHome->setObjectName(QStringLiteral("cmdSetHome"));
  cmdGoHome = new QPushButton(tr("Go Home"), grpLocality);
  cmdGoHome->setObjectName(QStringLiteral("cmdGoHome"));
  auto* where = new QFormLayout(grpLocality);
  where->addRow(tr("Country:"), cmbCountry);
  where->addRow(tr("State:"), cmbState);
  where->addRow(tr("County:"), cmbCounty);
  auto* home = new QHBoxLayout;
  home->addWidget(cmdSetHome);
  home->addWidget(cmdGoHome);
  home->addStretch(1);
  where->addRow(home);

  lstSystems = new QTreeView(this);
  lstSystems->setObjectName(QStringLiteral("lstSystems"));
  lstSystems->setRootIsDecorated(false);
  lstSystems->setModel(rows_);
  lstSystems->setSelectionBehavior(QAbstractItemView::SelectRows);
  lstSystems->setEditTriggers(QAbstractItemView::NoEditTriggers);
  rows_->setHorizontalHeaderLabels({tr("Kind"), tr("Name"), tr("Type")});
  lstSystems->header()->setStretchLastSection(true);

  auto* options = new QGroupBox(tr("Import options"), this);
  chkSkipInput = new QCheckBox(tr("No channels for input frequencies"), options);
  chkSkipInput->setObjectName(QStringLiteral("chkSkipInput"));
  chkLockoutEnc = new QCheckBox(tr("Lock out encrypted talkgroups"), options);
  chkLockoutEnc->setObjectName(QStringLiteral("chkLockoutEnc"));
  chkRecording = new QCheckBox(tr("Record everything imported"), options);
  chkRecording->setObjectName(QStringLiteral("chkRecording"));
  chkUnsupported = new QCheckBox(tr("Hide systems this scanner cannot follow"), options);
  chkUnsupported->setObjectName(QStringLiteral("chkUnsupported"));
  cmbScanSearch = new QComboBox(options);
  cmbScanSearch->setObjectName(QStringLiteral("cmbScanSearch"));
  cmbScanSearch->addItems({tr("ID Scan"), tr("ID Search")});
  cmbAlphaTag = new QComboBox(options);
  cmbAlphaTag->setObjectName(QStringLiteral("cmbAlphaTag"));
  cmbAlphaTag->addItems({tr("Display tag when there is one"), tr("Description")});
  auto* optionForm = new QFormLayout(options);
  optionForm->addRow(chkSkipInput);
  optionForm->addRow(chkLockoutEnc);
  optionForm->addRow(chkRecording);
  optionForm->addRow(chkUnsupported);
  optionForm->addRow(tr("Trunked systems:"), cmbScanSearch);
  optionForm->addRow(tr("Channel names from:"), cmbAlphaTag);

  lblStatus = new QLabel(this);
  lblStatus->setObjectName(QStringLiteral("lblStatus"));
  prgBusy = new QProgressBar(this);
  // A range of 0 to 0 makes the progress bar indeterminate.
  prgBusy->setRange(0, 0);
  prgBusy->setMaximumWidth(160);
  prgBusy->hide();
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  QPushButton* close = buttons->button(QDialogButtonBox::Close);
  cmdImport = buttons->addButton(tr("Import"), QDialogButtonBox::AcceptRole);
  cmdImport->setObjectName(QStringLiteral("cmdImport"));
  // Stops a download and leaves the window open: an action, not the dialog's Cancel.
  cmdCancel = buttons->addButton(tr("Stop"), QDialogButtonBox::ActionRole);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
  cmdCancel->setToolTip(tr("Stop waiting for RadioReference"));
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblStatus, 1);
  bottom->addWidget(prgBusy);
  bottom->addWidget(buttons);

  auto* top = new QHBoxLayout;
  top->addWidget(grpLocality, 1);
  top->addWidget(options, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(lstSystems, 1);
  layout->addLayout(bottom);
  resizeToFit(this, QSize(760, 560));

  connect(cmbCountry, &QComboBox::activated, this, &TfrmRRImportXML::countryChosen);
  connect(cmbState, &QComboBox::activated, this, &TfrmRRImportXML::stateChosen);
  connect(cmbCounty, &QComboBox::activated, this, &TfrmRRImportXML::countyChosen);
  connect(cmdSetHome, &QPushButton::clicked, this, &TfrmRRImportXML::setHome);
  connect(cmdGoHome, &QPushButton::clicked, this, &TfrmRRImportXML::goHome);
  connect(cmdImport, &QPushButton::clicked, this, &TfrmRRImportXML::importClick);
  // Stop goes straight to client_.cancel, which acts only while a fetch is waiting.
  connect(cmdCancel, &QPushButton::clicked, &client_, &RrFeedClient::cancel);
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
  connect(lstSystems->selectionModel(), &QItemSelectionModel::currentChanged, this,
          &TfrmRRImportXML::updateImportButton);
  // Toggling the hide option reloads the list only when a county has been chosen.
  connect(chkUnsupported, &QCheckBox::clicked, this, [this] {
    if (cmbCounty->isEnabled() && idAt(cmbCounty) >= 0)
      countyChosen(cmbCounty->currentIndex());
  });
  connect(&browser_, &RrBrowser::progressText, lblStatus, &QLabel::setText);
  connect(&client_, &RrFeedClient::busyChanged, this, &TfrmRRImportXML::setBusy);
}

// When busy ends, the Import button is re-evaluated from the current row rather than simply
// enabled.
void TfrmRRImportXML::setBusy(bool busy) {
  busy_ = busy;
  prgBusy->setVisible(busy);
  cmdCancel->setEnabled(busy);
  grpLocality->setEnabled(!busy);
  lstSystems->setEnabled(!busy);
  if (busy)
    cmdImport->setEnabled(false);
  else
    updateImportButton();
}

RrImportOptions TfrmRRImportXML::options() const {
  RrImportOptions o;
  o.skipInput = chkSkipInput->isChecked();
  o.lockoutEncrypted = chkLockoutEnc->isChecked();
  o.record = chkRecording->isChecked();
  o.scanSearch = cmbScanSearch->currentIndex();
  // Index 0 of the name box means the display tag, which matches tagMode 0 in importOptionsOf.
  o.tagFromDisplay = cmbAlphaTag->currentIndex() == 0;
  return o;
}

void TfrmRRImportXML::keepOptions() {
  // The settings are read, changed and written back, so the account and proxy settings are kept.
  RadioReferenceSettings rr = core_.settings().radioReference();
  rr.skipInput = chkSkipInput->isChecked();
  rr.lockoutEncrypted = chkLockoutEnc->isChecked();
  rr.record = chkRecording->isChecked();
  rr.hideUnsupported = chkUnsupported->isChecked();
  rr.scanSearch = cmbScanSearch->currentIndex();
  rr.tagMode = cmbAlphaTag->currentIndex();
  core_.settings().setRadioReference(rr);
}

void TfrmRRImportXML::fill(QComboBox* box, const RrBrowser::Entries& entries,
                           const QString& prompt) {
  box->clear();
  for (const RrDocument::Entry& e : entries)
    box->addItem(e.name, e.id);
  // An index of -1 shows the placeholder and makes idAt return -1.
  box->setCurrentIndex(-1);
  box->setPlaceholderText(prompt);
}

void TfrmRRImportXML::failed() {
  // A refused log-in shows a short status. A cancel gets no prompt. Every path ends the busy
  // state.
  lblStatus->setText(browser_.failure() == RrFeedClient::Failure::LoginRefused
                         ? QStringLiteral("RadioReference login refused!")
                         : browser_.error());
  if (browser_.failure() != RrFeedClient::Failure::Cancelled)
    core_.prompter().error(browser_.error());
  setBusy(false);
}

void TfrmRRImportXML::run() {
  const RadioReferenceSettings rr = core_.settings().radioReference();
  // The settings are read on each run, so account changes made since the last run take effect.
  client_.setSettings(feedSettingsOf(rr));
  chkSkipInput->setChecked(rr.skipInput);
  chkLockoutEnc->setChecked(rr.lockoutEncrypted);
  chkRecording->setChecked(rr.record);
  chkUnsupported->setChecked(rr.hideUnsupported);
  // qBound keeps a stored index within the box's items. For example, a stored 5 becomes 1.
  cmbScanSearch->setCurrentIndex(qBound(0, rr.scanSearch, cmbScanSearch->count() - 1));
  cmbAlphaTag->setCurrentIndex(qBound(0, rr.tagMode, cmbAlphaTag->count() - 1));
  cmdImport->setText(tr("Import"));
  cmdSetHome->setEnabled(false);
  cmdCancel->setEnabled(false);
  rows_->removeRows(0, rows_->rowCount());
  systemRows_.clear();
  // The window is shown before the countries are fetched, so it is visible while the request
  // waits. After a failure the dialog still opens, showing the error.
  show();
  RrBrowser::Entries countries;
  if (!browser_.countries(countries)) {
    failed();
    exec();
    return;
  }
  fill(cmbCountry, countries, tr("<Please select a country"));
  fill(cmbState, {}, tr("<Please select a country>"));
  fill(cmbCounty, {}, tr("<Please select a country>"));
  cmbState->setEnabled(false);
  cmbCounty->setEnabled(false);
  lblStatus->setText(QStringLiteral("Please select a country..."));
  exec();
  // Options are saved here only after the normal path. The failure path above returns without
  // saving them.
  keepOptions();
}

void TfrmRRImportXML::countryChosen(int) {
  RrBrowser::Entries states;
  if (!browser_.states(idAt(cmbCountry), states))
    return failed();
  fill(cmbState, states, tr("<Please select a state>"));
  // A new country empties the county box and disables it until a state is chosen.
  fill(cmbCounty, {}, tr("<Please select a state>"));
  cmbState->setEnabled(true);
  cmbCounty->setEnabled(false);
  lblStatus->setText(QStringLiteral("Please select a state..."));
}

void TfrmRRImportXML::stateChosen(int) {
  RrBrowser::Entries counties;
  const qint64 state = idAt(cmbState);
  if (!browser_.counties(state, counties))
    return failed();
  fill(cmbCounty, counties, tr("<Please select a county>"));
  cmbCounty->setEnabled(true);
  std::vector<RrBrowser::SystemRow> rows;
  // Counties are fetched first. If this second fetch fails, the county box is already filled but
  // the list is not replaced.
  if (!browser_.statewide(state, rows))
    return failed();
  showRows(rows, false);
  lblStatus->setText(QStringLiteral("Please select a county to view systems."));
}

void TfrmRRImportXML::countyChosen(int) {
  std::vector<RrBrowser::SystemRow> rows;
  if (!browser_.countySystems(idAt(cmbCounty), chkUnsupported->isChecked(), rows))
    return failed();
  showRows(rows, false);
  lblStatus->setText(QStringLiteral("Please select a system, then click 'Import'."));
  // Set as Home becomes usable only once a county's systems have loaded.
  cmdSetHome->setEnabled(true);
}

void TfrmRRImportXML::showRows(const std::vector<RrBrowser::SystemRow>& rows, bool append) {
  if (!append) {
    rows_->removeRows(0, rows_->rowCount());
    // systemRows_ matches rows_ row for row, so a view row number indexes systemRows_.
    systemRows_.clear();
  }
  for (const RrBrowser::SystemRow& row : rows) {
    QList<QStandardItem*> items{new QStandardItem(row.kind), new QStandardItem(row.name),
                                new QStandardItem(row.type)};
    for (QStandardItem* item : items)
      item->setBackground(row.background());
    rows_->appendRow(items);
    systemRows_.push_back(row);
  }
  lstSystems->resizeColumnToContents(0);
  lstSystems->resizeColumnToContents(1);
  updateImportButton();
}

void TfrmRRImportXML::updateImportButton() {
  const int row = lstSystems->currentIndex().row();
  // Rows typed "Not Supported" cannot be imported.
  cmdImport->setEnabled(!busy_ && row >= 0 && row < int(systemRows_.size()) &&
                        systemRows_[size_t(row)].type != QLatin1String("Not Supported"));
}

void TfrmRRImportXML::importClick() {
  const int row = lstSystems->currentIndex().row();
  Prompter& prompter = core_.prompter();
  // This guards the index into systemRows_.
  if (row < 0 || row >= int(systemRows_.size())) {
    prompter.error(QStringLiteral("Please select a system first."));
    return;
  }
  cmdImport->setText(tr("Wait..."));
  keepOptions();
  bool ok = false;
  {
    // The whole import is one step of Edit > Undo.
    EditHistory::Scope step(core_.editHistory(), QStringLiteral("Import from RadioReference"));
    // The callback lets the import show the sites window on a selection, and the window's answer
    // decides whether the import goes on.
    ok = browser_.importRow(systemRows_[size_t(row)], options(),
                            [this](RrSelection& selection) { return frmSites->choose(selection); });
  }
  cmdImport->setText(tr("Import"));
  if (!ok) {
    failed();
    return;
  }
  // Called off in the selection window: the list stays for another choice.
  if (browser_.importCancelled()) {
    lblStatus->setText(QStringLiteral("Please select a system, then click 'Import'."));
    return;
  }
  lblStatus->setText(QStringLiteral("Import complete."));
  accept();
}

void TfrmRRImportXML::setHome() {
  Settings& s = core_.settings();
  // Ids of -1 are stored for boxes with nothing chosen.
  s.setValue(kHomeCountry, idAt(cmbCountry));
  s.setValue(kHomeState, idAt(cmbState));
  s.setValue(kHomeCounty, idAt(cmbCounty));
  // The three writes happen in order, and || stops at the first failure.
  if (!core_.storeSetting(kHomeCountry) || !core_.storeSetting(kHomeState) ||
      !core_.storeSetting(kHomeCounty)) {
    core_.prompter().error(QStringLiteral("Unable to open registry to store data."));
    return;
  }
  core_.prompter().information(
      QStringLiteral("Home location set to %1, %2, %3")
          .arg(cmbCounty->currentText(), cmbState->currentText(), cmbCountry->currentText()));
}

void TfrmRRImportXML::goHome() {
  const QVariant country = core_.storedSetting(kHomeCountry);
  const QVariant state = core_.storedSetting(kHomeState);
  const QVariant county = core_.storedSetting(kHomeCounty);
  // All three ids must be stored before anything is chosen.
  if (!country.isValid() || !state.isValid() || !county.isValid()) {
    core_.prompter().information(
        QStringLiteral("You need to set a home location first - select a country, state and "
                       "county then click 'Set as Home'."));
    return;
  }
  const auto choose = [](QComboBox* box, const QVariant& id) {
    // A missing id gives -1, which shows the placeholder and stops the chain.
    const int at = box->findData(id.toLongLong());
    box->setCurrentIndex(at);
    return at >= 0;
  };
  if (!choose(cmbCountry, country))
    return;
  // Each step fills the next box, so the state id can only be found after countryChosen has loaded
  // the states.
  countryChosen(cmbCountry->currentIndex());
  if (!choose(cmbState, state))
    return;
  stateChosen(cmbState->currentIndex());
  if (choose(cmbCounty, county))
    countyChosen(cmbCounty->currentIndex());
}
