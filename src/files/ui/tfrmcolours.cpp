/*
 * The Colours dialog builds two tabs of ColourPanels. addPanel ties each panel to a settings key
 * in settingOf_ and records its creation order in panels_. showSettings loads the colours and the
 * two checkboxes from the settings, at construction and again on each show. A click on a panel
 * runs doPickColour through picker_, and the chosen colour is written to the settings at once.
 * Apply and OK only emit the two signals that tell the remote panel and the log list to read their
 * colours again.
 */
#include "tfrmcolours.h"

#include "colourpanel.h"
#include "files/settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmColours::TfrmColours(Settings* settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
  setObjectName(QStringLiteral("TfrmColours"));
  setWindowTitle(tr("Colours"));
  // The default picker is the standard colour dialog. That dialog returns an invalid colour on
  // cancel, which is mapped to nullopt.
  picker_ = [this](const QColor& initial) -> std::optional<QColor> {
    const QColor chosen = QColorDialog::getColor(initial, this, tr("Choose a colour"));
    return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
  };

  pgcColours = new QTabWidget(this);
  pgcColours->setObjectName(QStringLiteral("pgcColours"));

  tabRadioControl = new QWidget(pgcColours);
  tabRadioControl->setObjectName(QStringLiteral("tabRadioControl"));
  auto* radio = new QFormLayout(tabRadioControl);
  radio->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  cmdRadioLCD = addPanel(tabRadioControl, "cmdRadioLCD", QStringLiteral("ColourRadioLCD"));
  cmdRadioBacklight =
      addPanel(tabRadioControl, "cmdRadioBacklight", QStringLiteral("ColourRadioBacklight"));
  cmdRCDuplexMain =
      addPanel(tabRadioControl, "cmdRCDuplexMain", QStringLiteral("ColourDuplexMain"));
  cmdRCDuplexSplit =
      addPanel(tabRadioControl, "cmdRCDuplexSplit", QStringLiteral("ColourDuplexSplit"));
  radio->addRow(tr("Display:"), cmdRadioLCD);
  radio->addRow(tr("Display with backlight:"), cmdRadioBacklight);
  radio->addRow(tr("Frequency:"), cmdRCDuplexMain);
  radio->addRow(tr("Duplex frequency:"), cmdRCDuplexSplit);

  chkRadioUseSig = new QCheckBox(tr("Colour the display by signal strength"), tabRadioControl);
  chkRadioUseSig->setObjectName(QStringLiteral("chkRadioUseSig"));
  chkSigSquelch = new QCheckBox(tr("Only while the squelch is open"), tabRadioControl);
  chkSigSquelch->setObjectName(QStringLiteral("chkSigSquelch"));
  radio->addRow(chkRadioUseSig);
  // The squelch choice refines the signal colouring, so it sits under it.
  auto* squelchRow = new QHBoxLayout;
  squelchRow->addSpacing(20);
  squelchRow->addWidget(chkSigSquelch);
  radio->addRow(squelchRow);
  auto* levels = new QHBoxLayout;
  // This holds pointers to the five member fields so the loop can assign each one. Level n gets
  // object name "cmdRadioSig<n>" and setting "ColourRadioSig<n>".
  ColourPanel** sig[] = {&cmdRadioSig1, &cmdRadioSig2, &cmdRadioSig3, &cmdRadioSig4, &cmdRadioSig5};
  for (int n = 1; n <= 5; ++n) {
    const QByteArray name = QByteArrayLiteral("cmdRadioSig") + QByteArray::number(n);
    *sig[n - 1] =
        addPanel(tabRadioControl, name.constData(), QStringLiteral("ColourRadioSig%1").arg(n));
    (*sig[n - 1])->setMinimumWidth(36);
    auto* column = new QVBoxLayout;
    auto* label = new QLabel(QString::number(n), tabRadioControl);
    label->setAlignment(Qt::AlignHCenter);
    column->addWidget(*sig[n - 1]);
    column->addWidget(label);
    levels->addLayout(column);
  }
  radio->addRow(tr("Signal levels:"), levels);

  tabLogColours = new QWidget(pgcColours);
  tabLogColours->setObjectName(QStringLiteral("tabLogColours"));
  auto* logs = new QFormLayout(tabLogColours);
  logs->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
  cmdLogsKnown = addPanel(tabLogColours, "cmdLogsKnown", QStringLiteral("ColourLogsKnown"));
  cmdLogsUnknown = addPanel(tabLogColours, "cmdLogsUnknown", QStringLiteral("ColourLogsUnknown"));
  cmdLogsKnownTone =
      addPanel(tabLogColours, "cmdLogsKnownTone", QStringLiteral("ColourLogsUnknownTone"));
  logs->addRow(tr("Known channel:"), cmdLogsKnown);
  logs->addRow(tr("Unknown channel:"), cmdLogsUnknown);
  logs->addRow(tr("Known channel, other tone:"), cmdLogsKnownTone);

  pgcColours->addTab(tabRadioControl, tr("Remote Control"));
  pgcColours->addTab(tabLogColours, tr("Logs"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Close, this);
  cmdOk = buttons->button(QDialogButtonBox::Ok);
  cmdOk->setObjectName(QStringLiteral("cmdOk"));
  cmdApply = buttons->addButton(QDialogButtonBox::Apply);
  cmdApply->setObjectName(QStringLiteral("cmdApply"));
  const auto apply = [this] {
    Q_EMIT remotePanelColoursApplied();
    Q_EMIT logColoursApplied();
  };
  // Close only rejects the dialog. Colours and checkboxes are already saved when they are changed,
  // so closing does not undo them.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  connect(cmdApply, &QPushButton::clicked, this, apply);
  // OK applies and closes.
  connect(buttons, &QDialogButtonBox::accepted, this, [this, apply] {
    apply();
    accept();
  });
  // The checkboxes write their setting on each click instead of waiting for OK or Apply.
  connect(chkRadioUseSig, &QCheckBox::clicked, this,
          [this](bool on) { settings_->setValue(QStringLiteral("ColourRadioSig"), on); });
  connect(chkSigSquelch, &QCheckBox::clicked, this,
          [this](bool on) { settings_->setValue(QStringLiteral("ColourRadioSigSql"), on); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pgcColours);
  layout->addWidget(buttons);
  showSettings();
}

ColourPanel* TfrmColours::addPanel(QWidget* page, const char* name, const QString& setting) {
  auto* panel = new ColourPanel(page);
  panel->setObjectName(QLatin1String(name));
  // The key lookup serves loading and saving. panels_ keeps the creation order that showSettings
  // and panels() follow.
  settingOf_.insert(panel, setting);
  panels_.append(panel);
  // The panel pointer is captured so that each connection picks the colour for its own panel.
  connect(panel, &ColourPanel::clicked, this, [this, panel] { doPickColour(panel); });
  return panel;
}

QString TfrmColours::settingOf(const ColourPanel* panel) const {
  return settingOf_.value(panel);
}

QList<ColourPanel*> TfrmColours::panels() const {
  return panels_;
}

void TfrmColours::showSettings() {
  for (ColourPanel* panel : std::as_const(panels_))
    panel->setColour(colourFromSetting(settings_->integer(settingOf_.value(panel))));
  // The blockers keep the checkboxes from emitting change signals while the stored values are
  // loaded.
  const QSignalBlocker a(chkRadioUseSig);
  const QSignalBlocker b(chkSigSquelch);
  chkRadioUseSig->setChecked(settings_->flag(QStringLiteral("ColourRadioSig")));
  chkSigSquelch->setChecked(settings_->flag(QStringLiteral("ColourRadioSigSql")));
}

void TfrmColours::showEvent(QShowEvent* event) {
  // Reloading on every show picks up settings changed since the dialog was last open.
  showSettings();
  QDialog::showEvent(event);
}

void TfrmColours::doPickColour(ColourPanel* panel) {
  const std::optional<QColor> chosen = picker_(panel->colour());
  // The result is also checked for validity, since a replaced picker may return an invalid colour.
  if (!chosen || !chosen->isValid())
    return;
  panel->setColour(*chosen);
  settings_->setValue(settingOf_.value(panel), colourToSetting(*chosen));
  // Only the remote panel is told to refresh here. The log list refreshes on Apply or OK.
  Q_EMIT remotePanelColoursApplied();
}
