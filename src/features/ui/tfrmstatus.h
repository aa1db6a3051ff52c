#pragma once

// The status window: the link's message counters and how many records of each kind the
// store holds, refreshed while it is shown.

#include <QDialog>
#include <QTimer>

class QLabel;
class VantorCore;

class TfrmStatus : public QDialog {
  Q_OBJECT
public:
  explicit TfrmStatus(VantorCore& core, QWidget* parent = nullptr);

  void refresh();

  QLabel* lblSerialIn;
  QLabel* lblSerialOut;
  QLabel* lblSerialTimeout;
  QLabel* lblSerialDiscard;
  QLabel* lblMemorySystems;
  QLabel* lblMemoryGroups;
  QLabel* lblMemoryChannels;
  QLabel* lblMemorySites;
  QLabel* lblMemoryTGIDs;
  QLabel* lblMemoryTrunks;
  QLabel* lblMemoryBandplans;
  QLabel* lblMemoryTrunkFreq;
  QLabel* lblModel;
  QLabel* lblVersion;
  QTimer tmrUpdate;

protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

private:
  VantorCore& core_;
};
