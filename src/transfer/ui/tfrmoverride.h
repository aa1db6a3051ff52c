#pragma once

// Settings forced on everything an upload writes: with Override and Attenuation ticked,
// every system, site and channel written carries attenuation.

#include <QDialog>

class QCheckBox;
class QPushButton;

class TfrmOverride : public QDialog {
  Q_OBJECT
public:
  explicit TfrmOverride(QWidget* parent = nullptr);

  QCheckBox* chkEnable;
  QCheckBox* chkAttenuation;
  QPushButton* cmdOK;
  QPushButton* cmdCancel;

private:
  void follow();
};
