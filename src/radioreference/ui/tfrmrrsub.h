#pragma once

// The RadioReference account: user name, password and the feed's address.

#include <QDialog>

class QLineEdit;
class VantorCore;

class TfrmRRSub : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRRSub(VantorCore& core, QWidget* parent = nullptr);
  // Shows the stored account; on OK keeps what was typed (the password in the keychain).
  bool edit();

  QLineEdit* txtUsername;
  QLineEdit* txtPassword;
  QLineEdit* txtFeedUrl;

private:
  VantorCore& core_;
};
