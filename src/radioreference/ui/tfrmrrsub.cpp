/*
 * Edits the RadioReference account in a modal form. edit() fills the three fields from the stored
 * settings. On OK it writes the trimmed user name and feed address back to the settings, and hands
 * the password separately to the core under the key RRPassword.
 */
#include "tfrmrrsub.h"

#include "app/vantorcore.h"
#include "files/settings.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

TfrmRRSub::TfrmRRSub(VantorCore& core, QWidget* parent) : QDialog(parent), core_(core) {
  setObjectName(QStringLiteral("TfrmRRSub"));
  setWindowTitle(tr("RadioReference Account"));
  txtUsername = new QLineEdit(this);
  txtUsername->setObjectName(QStringLiteral("txtUsername"));
  txtPassword = new QLineEdit(this);
  txtPassword->setObjectName(QStringLiteral("txtPassword"));
  txtPassword->setEchoMode(QLineEdit::Password);
  txtFeedUrl = new QLineEdit(this);
  txtFeedUrl->setObjectName(QStringLiteral("txtFeedUrl"));
  txtFeedUrl->setToolTip(tr("The address of the RadioReference XML feed. Your log-in is sent "
                            "only there, and only over https."));
  auto* note = new QLabel(tr("A RadioReference premium subscription gives access to the feed. "
                             "The password is kept in the system's keychain."),
                          this);
  note->setWordWrap(true);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* form = new QFormLayout(this);
  form->addRow(note);
  form->addRow(tr("User name:"), txtUsername);
  form->addRow(tr("Password:"), txtPassword);
  form->addRow(tr("Feed address:"), txtFeedUrl);
  form->addRow(buttons);
}

bool TfrmRRSub::edit() {
  // Works on a copy of the settings, so a cancel leaves the stored account unchanged.
  RadioReferenceSettings rr = core_.settings().radioReference();
  txtUsername->setText(rr.user);
  txtPassword->setText(rr.password);
  txtFeedUrl->setText(rr.feedUrl);
  if (exec() != QDialog::Accepted)
    return false;
  // Only the user name and feed address are trimmed; the password goes on as typed, so leading or
  // trailing spaces stay part of it.
  rr.user = txtUsername->text().trimmed();
  rr.feedUrl = txtFeedUrl->text().trimmed();
  core_.settings().setRadioReference(rr);
  core_.setPassword(QStringLiteral("RRPassword"), txtPassword->text());
  return true;
}
