#pragma once

// The Colours window: the remote panel's display, signal and frequency label colours,
// and the log list's row colours. A click on a panel picks its colour; the colours are
// settings, so they are kept as soon as they are picked.

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QPushButton;
class QTabWidget;
class ColourPanel;
class Settings;

class TfrmColours : public QDialog {
  Q_OBJECT
public:
  explicit TfrmColours(Settings* settings, QWidget* parent = nullptr);

  // Shows the settings' current colours.
  void showSettings();
  // Replaces the colour dialog (tests answer with a fixed colour; nullopt cancels).
  void setColourPicker(std::function<std::optional<QColor>(const QColor&)> picker) {
    picker_ = std::move(picker);
  }
  // Opens the colour dialog for panel and keeps the chosen colour.
  void doPickColour(ColourPanel* panel);
  // The setting a panel shows.
  QString settingOf(const ColourPanel* panel) const;
  QList<ColourPanel*> panels() const;

  QTabWidget* pgcColours = nullptr;
  QWidget* tabRadioControl = nullptr;
  QWidget* tabLogColours = nullptr;
  ColourPanel* cmdRadioLCD = nullptr;
  ColourPanel* cmdRadioBacklight = nullptr;
  ColourPanel* cmdRadioSig1 = nullptr;
  ColourPanel* cmdRadioSig2 = nullptr;
  ColourPanel* cmdRadioSig3 = nullptr;
  ColourPanel* cmdRadioSig4 = nullptr;
  ColourPanel* cmdRadioSig5 = nullptr;
  ColourPanel* cmdRCDuplexMain = nullptr;
  ColourPanel* cmdRCDuplexSplit = nullptr;
  ColourPanel* cmdLogsKnown = nullptr;
  ColourPanel* cmdLogsUnknown = nullptr;
  ColourPanel* cmdLogsKnownTone = nullptr;
  QCheckBox* chkRadioUseSig = nullptr;
  QCheckBox* chkSigSquelch = nullptr;
  QPushButton* cmdApply = nullptr;
  QPushButton* cmdOk = nullptr;

Q_SIGNALS:
  // The remote panel takes its display and label colours again.
  void remotePanelColoursApplied();
  // The log list repaints with its row colours.
  void logColoursApplied();

protected:
  void showEvent(QShowEvent* event) override;

private:
  ColourPanel* addPanel(QWidget* page, const char* name, const QString& setting);

  Settings* settings_;
  QHash<const ColourPanel*, QString> settingOf_;
  QList<ColourPanel*> panels_;
  std::function<std::optional<QColor>(const QColor&)> picker_;
};
