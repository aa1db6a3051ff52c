#pragma once

// What an empty main window shows in place of the programming tree and grid: what to do
// first, with the buttons to do it. The buttons are the menu's own actions, so they are
// offered exactly when the menu offers them.

#include <QList>
#include <QWidget>

class QAction;
class QLabel;

class StartScreen : public QWidget {
  Q_OBJECT
public:
  explicit StartScreen(QWidget* parent = nullptr);

  // One button per action, in order, each with the words shown beside it.
  void addStep(QAction* action, const QString& explanation);

  QLabel* lblHeading;
  QLabel* lblIntro;

private:
  class QGridLayout* steps_;
};
