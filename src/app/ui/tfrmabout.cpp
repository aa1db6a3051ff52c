/*
 * Builds the About dialog: a title, a short description, the version label and a single Close
 * button.
 */
#include "tfrmabout.h"

#include "vantorversion.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About Vantor"));
  auto* layout = new QVBoxLayout(this);
  auto* title = new QLabel(QStringLiteral("<h2>Vantor</h2>"), this);
  auto* blurb = new QLabel(tr("Programming, monitoring and recording for Uniden\n"
                              "dynamic-memory scanners."),
                           this);
  // The version is a Latin-1 constant, and the object name lets the label be found by name.
  lblVersion = new QLabel(QStringLiteral("Version: ") + QLatin1String(kVantorVersion), this);
  lblVersion->setObjectName(QStringLiteral("lblVersion"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so clicking it ends exec() with Rejected.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(title);
  layout->addWidget(blurb);
  layout->addWidget(lblVersion);
  layout->addWidget(buttons);
}
