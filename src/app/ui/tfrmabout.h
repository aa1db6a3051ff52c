/*
 * Declares the About dialog, with its version label public.
 */
#pragma once

#include <QDialog>

class QLabel;

class TfrmAbout : public QDialog {
  Q_OBJECT
public:
  explicit TfrmAbout(QWidget* parent = nullptr);
  QLabel* lblVersion = nullptr;
};
