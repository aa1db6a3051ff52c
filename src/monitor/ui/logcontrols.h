#pragma once

// The logs in the main window: the summary list, the detail tree and the time line as pages,
// the Logging menu, each list's pop-up menu and keys, and the status of auto-save. Scanner
// texts are shown as plain text only.

#include <QObject>
#include <memory>

class ChronoView;
class LogCommands;
class LogFiles;
class MainMenu;
class QAction;
class QMenu;
class QModelIndex;
class QSortFilterProxyModel;
class QStatusBar;
class QTabWidget;
class QTreeView;
class QWidget;
class TfrmLogOptions;
class Tuner;
class VantorCore;
class VfoPresets;

class LogControls : public QObject {
  Q_OBJECT
public:
  // pages: the main window's tabs; programmingPage and programmingTree: where Find in
  // Programming shows a row's group; presets: the quick VFO presets rows are copied to.
  LogControls(VantorCore& core, MainMenu& menu, QStatusBar& statusBar, QTabWidget& pages,
              QWidget* programmingPage, QTreeView* programmingTree, VfoPresets& presets,
              QWidget* window);
  ~LogControls() override;

  QWidget* tabLog = nullptr;
  QWidget* tabDetLog = nullptr;
  QTreeView* lstLog = nullptr;
  QTreeView* lstDetLog = nullptr;
  ChronoView* lstPlan = nullptr;
  QSortFilterProxyModel* summaryView = nullptr;
  QSortFilterProxyModel* detailView = nullptr;

  QAction* mnuLoggingLogging = nullptr;
  QAction* mnuLoggingAutoStore = nullptr;
  QAction* mnuLoggingAutoSaveEnable = nullptr;
  QAction* mnuLoggingSaveSummary = nullptr;
  QAction* mnuLoggingSaveDetail = nullptr;
  QAction* mnuLoggingOpen = nullptr;
  QAction* mnuLoggingClear = nullptr;
  QAction* mnuLoggingOptions = nullptr;

  QMenu* mnuPopupSummary = nullptr;
  QMenu* mnuPopupSummaryAddTo = nullptr;
  QMenu* mnuPopupSummaryVFO = nullptr;
  QMenu* mnuPopupDetail = nullptr;
  QMenu* mnuPopupDetailVFO = nullptr;
  QMenu* mnuPopupChrono = nullptr;
  QAction* mnuPopupSummaryDelete = nullptr;
  QAction* mnuPopupSummaryFind = nullptr;
  QAction* mnuPopupSummaryFindDetail = nullptr;
  QAction* mnuPopupSummaryLockout = nullptr;
  QAction* mnuPopupSummaryTune = nullptr;
  QAction* mnuPopupDetailDelete = nullptr;
  QAction* mnuPopupDetailExpand = nullptr;
  QAction* mnuPopupDetailCollapse = nullptr;
  QAction* mnuPopupDetailExpandLatest = nullptr;
  QAction* mnuPopupDetailLockout = nullptr;
  QAction* mnuPopupDetailTune = nullptr;
  QAction* mnuPopupSummaryPlay = nullptr;
  QAction* mnuPopupDetailPlay = nullptr;
  TfrmLogOptions* frmLogOptions = nullptr;

  // The summary row (in the log's own order) and detail line selected; -1 for none.
  int selectedSummaryRow() const;
  // group, entry (-1 for a group line).
  QPair<int, int> selectedDetailLine() const;

  // The commands, as the menus and keys run them.
  void deleteSummaryRow();
  void deleteDetailLine();
  void findInProgramming();
  void findOnDetailLog();
  void lockoutSelected(bool fromDetail);
  void tuneSelected(bool fromDetail);             // logClick(), dlogClick()
  void copyToPreset(bool fromDetail, int preset); // slogClick(), dlogClick()
  void expandLatest();
  void openOptions();

Q_SIGNALS:
  // The audio field of the line selected in either log ("" for none or a group line).
  void audioSelected(const QString& audio);
  // Play on a log line's pop-up (or a middle click on a detail entry).
  void playRequested(const QString& audio);

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QString selectedAudio(bool fromDetail) const;

  QWidget* buildSummaryPage();
  QWidget* buildDetailPage();
  void buildMenus(MainMenu& menu);
  void buildPopups();
  void fillAddTo();
  void guiState();
  void applySettings();
  void showChrono(bool on);
  void suspendColouring(bool busy);
  void restoreColumnWidths();

  VantorCore& core_;
  QStatusBar& statusBar_;
  QTabWidget& pages_;
  QWidget* programmingPage_;
  QTreeView* programmingTree_;
  VfoPresets& presets_;
  QWidget* window_;
  std::unique_ptr<LogFiles> files_;
  std::unique_ptr<LogCommands> commands_;
  std::unique_ptr<Tuner> tuner_;
  bool colouringSuspended_ = false;
  QObject* detailViewport_ = nullptr; // compared only: it may be going when events come
};
