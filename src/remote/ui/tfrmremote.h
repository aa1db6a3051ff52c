#pragma once

// The remote control panel: a window that mirrors the scanner's front panel (its display
// lines, the frequency, signal and P25 bars, the levels) with a button for every key. Its
// controls are placed freely so the layout can be edited, saved and loaded at run time.

#include "monitor/displaydecoder.h"
#include "remote/panellayout.h"

#include <QFont>
#include <QHash>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class DebugLog;
class LayoutDesigner;
class MacroRecorder;
class Prompter;
class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class RemotePanel;
class SettingsBackend;
class TfrmRuntimeProperties;

class TfrmRemote : public QWidget {
  Q_OBJECT
public:
  using BackendOpener = std::function<std::unique_ptr<SettingsBackend>()>;
  TfrmRemote(RemotePanel& panel, MacroRecorder& recorder, Prompter& prompter, DebugLog& log,
             BackendOpener settings, QWidget* parent = nullptr);
  ~TfrmRemote() override;

  std::array<QLabel*, 8> lines{};
  QLabel* lblFreq;
  QLabel* lblDuplex;
  QProgressBar* barSignal;
  QProgressBar* barP25;
  QLabel* lblVol;
  QLabel* lblSql;
  std::array<QPushButton*, 10> cmdDigit{};
  QPushButton* cmdHold;
  QPushButton* cmdLO;
  QPushButton* cmdScan;
  QPushButton* cmdMenu;
  QPushButton* cmdYes;
  QPushButton* cmdNo;
  QPushButton* cmdClick;
  QPushButton* cmdFuncH;
  QPushButton* cmdUp;
  QPushButton* cmdDown;
  QPushButton* cmdVolUp;
  QPushButton* cmdVolDown;
  QPushButton* cmdSqlUp;
  QPushButton* cmdSqlDown;
  QPushButton* cmdMute;
  QPushButton* cmdMonitor;
  QPushButton* cmdPowerLight;
  QPushButton* cmdOnTop;
  QPushButton* cmdMacro;
  QMenu* popup;
  QMenu* macroMenu;
  QMenu* mnuMacroRun;
  QAction* mnuMacroRecord;
  QAction* mnuMacroEdit;
  QAction* mnuLayoutEdit;
  QAction* mnuLayoutEnd;
  QAction* chkGridSnap;
  TfrmRuntimeProperties* frmRuntimeProperties;

  // The names a layout file may use.
  QStringList controlNames() const;
  QStringList handlerNames() const;
  QWidget* control(const QString& name) const;

  PanelLayout currentLayout() const;
  void applyLayout(const PanelLayout& layout);
  // One property of one control, checked; false when either is unknown or the value bad.
  bool setControlProperty(const QString& name, const QString& property, const QVariant& value);
  QVariantMap controlProperties(const QString& name) const;

  // Layout files; false with the user told when one could not be written or read.
  bool saveLayout(const QString& path);
  bool loadLayout(const QString& path);
  void loadPreset(int n);
  // Where the preset layouts are (presets/ among the shared data); empty when not found.
  void setPresetFolder(const QString& folder) { presetFolder_ = folder; }
  // The layout file last saved, loaded or chosen (shown to the settings).
  QString layoutPath() const { return layoutPath_; }
  void setLayoutPath(const QString& path) { layoutPath_ = path; }

  bool isEditing() const { return editing_; }
  void startEditing();
  void endEditing();
  LayoutDesigner& designer() { return *designer_; }

  void setModelName(const QString& model);
  void setDisplayColours(const QColor& background, const QColor& frequency, const QColor& duplex);
  void setBoldLines(bool bold) { boldLines_ = bold; }
  void setFontColour(const QColor& colour);

  // What monitoring shows.
  void showLine(int line, const QString& text, display::Style style);
  void showFrequency(const QString& frequency, const QString& duplex);
  void showIndicators(int signal, bool held, int p25ErrorRate);

  // The macro menu's commands.
  void mnuMacroRecordClick();
  void rebuildRunMenu();
  void runMacro(int key);

Q_SIGNALS:
  // lblFreq (false) or lblDuplex (true) was clicked.
  void tuneRequested(bool duplex);
  // Pop-up "Save to preset n" (1..5).
  void savePresetRequested(int n);
  void macroEditorRequested();
  void closed();

protected:
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QPushButton* button(const char* name, const QString& caption, const QString& hint);
  QLabel* label(const char* name);
  void buildControls();
  void buildMenus();
  void placeDefault();
  void wireHandler(QAbstractButton* b, const QString& handler);
  void applyProperties(QWidget* w, const QVariantMap& props);
  // Back to how the panel was built, before a layout is applied over it.
  void resetControls();
  void refreshLevels(int volume, int squelch);
  void refreshFunction(bool held);
  void setColoured(QPushButton* b, const QColor& colour);

  RemotePanel& panel_;
  MacroRecorder& recorder_;
  Prompter& prompter_;
  DebugLog& log_;
  BackendOpener settings_;
  LayoutDesigner* designer_;
  QHash<QString, std::function<void()>> handlers_;
  QHash<QString, QString> onClick_;    // button name to its handler's name
  QHash<QString, QVariantMap> edited_; // the properties a layout or the editor set
  struct Original {
    QString caption;
    QString hint;
    QFont font;
    bool hidden = false;
    bool autoFill = false;
  };
  QHash<QString, Original> originals_;
  QString presetFolder_;
  QString layoutPath_;
  QString modelName_;
  bool editing_ = false;
  bool boldLines_ = false;
  QColor displayColour_;
  QStringList savedLines_;
};
