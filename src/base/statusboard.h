#pragma once

// What the status bar shows: four panel texts and one progress bar. Operations write here
// and the windows follow the signals, so nothing below the windows needs one.

#include <QObject>
#include <QString>
#include <array>

class DebugLog;

class StatusBoard : public QObject {
  Q_OBJECT
public:
  // Status bar panels 0 to 3.
  enum Panel { ConnectionPanel = 0, LinkPanel = 1, ModelPanel = 2, MessagePanel = 3 };
  static constexpr int kPanels = 4;

  explicit StatusBoard(DebugLog* log, QObject* parent = nullptr);

  void setText(int panel, const QString& text);
  QString text(int panel) const;

  // The progress bars: a maximum starts them at 0; steps stop at the maximum.
  void progressMax(int maximum);
  void progressStep();
  void progressSet(int value);
  int progressValue() const { return progressValue_; }
  int progressMaximum() const { return progressMax_; }

Q_SIGNALS:
  void textChanged(int panel, const QString& text);
  void progressChanged(int value, int maximum);

private:
  DebugLog* log_;
  std::array<QString, kPanels> texts_;
  int progressValue_ = 0;
  int progressMax_ = 0;
};
