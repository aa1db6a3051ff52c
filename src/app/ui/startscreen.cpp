/*
 * Builds the panel shown while there is no programming: a bold heading, a word-wrapped intro with
 * a help link, and a two-column grid. addStep appends one row to that grid for each call, holding
 * an action's tool button and its explanation. The constructor must run before any addStep,
 * because addStep writes into steps_, which only the constructor creates.
 */
#include "startscreen.h"

#include <QAction>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

StartScreen::StartScreen(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("StartScreen"));
  lblHeading = new QLabel(tr("No programming yet"), this);
  QFont heading = lblHeading->font();
  // The heading is half as large again as the label's default font; a 10-point default becomes 15
  // points.
  heading.setPointSizeF(heading.pointSizeF() * 1.5);
  heading.setBold(true);
  lblHeading->setFont(heading);
  lblIntro =
      new QLabel(tr("Vantor keeps a scanner's whole programming here. Start with one of these; "
                    "<a href=\"help:start\">see the help file</a> for a first walk-through."),
                 this);
  lblIntro->setObjectName(QStringLiteral("lblStartIntro"));
  lblIntro->setWordWrap(true);
  // steps_ has no parent until it is added to the panel's layout below.
  steps_ = new QGridLayout;
  steps_->setHorizontalSpacing(16);
  // Column 1 takes all the spare width, so explanations wrap while the buttons keep their width.
  steps_->setColumnStretch(1, 1);

  // The panel keeps a readable width in the middle of a wide window.
  auto* panel = new QWidget(this);
  panel->setMaximumWidth(620);
  auto* inner = new QVBoxLayout(panel);
  inner->addWidget(lblHeading);
  inner->addWidget(lblIntro);
  inner->addSpacing(12);
  inner->addLayout(steps_);
  auto* outer = new QVBoxLayout(this);
  outer->addStretch(1);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  // The stretch factors 1:4:1 give the panel up to two thirds of the row, and setMaximumWidth
  // still caps it at 620 pixels.
  row->addWidget(panel, 4);
  row->addStretch(1);
  outer->addLayout(row);
  // A stretch of 1 above and 2 below places the panel about a third of the way down.
  outer->addStretch(2);
}

void StartScreen::addStep(QAction* action, const QString& explanation) {
  auto* button = new QToolButton(this);
  button->setDefaultAction(action);
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setIconSize(QSize(24, 24));
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // The button's name follows its action's name; an action named mnuProgrammingOpen gives
  // start_mnuProgrammingOpen.
  button->setObjectName(QStringLiteral("start_") + action->objectName());
  auto* words = new QLabel(explanation, this);
  words->setWordWrap(true);
  // Each call takes the next row, so steps appear in the order addStep is called.
  const int row = steps_->rowCount();
  steps_->addWidget(button, row, 0);
  steps_->addWidget(words, row, 1);
}
