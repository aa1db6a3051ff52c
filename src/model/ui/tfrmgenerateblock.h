#pragma once

// Generate Block: where the channels go, the first frequency, the step, how many and how
// they are named.

#include "model/channelblock.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;

class TfrmGenerateBlock : public QDialog {
  Q_OBJECT
public:
  explicit TfrmGenerateBlock(QWidget* parent = nullptr);

  // Shows the window with the targets; the request made, or nullopt when cancelled. What
  // was typed stays for the next showing, so a refused request can be put right.
  std::optional<channelblock::Request> ask(const QList<channelblock::Target>& targets);
  channelblock::Request request() const;

  QComboBox* cmbSystem;
  QLineEdit* txtStart;
  QComboBox* cmbStep;
  QLineEdit* txtCount;
  QCheckBox* chkFreq;
  QLineEdit* txtName;

private:
  QList<channelblock::Target> targets_;
};
