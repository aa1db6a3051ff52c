/*
 * Builds file URLs into the shipped HTML help and opens them through a replaceable opener. Every
 * path comes from HelpControls::helpFile, so the dialogs' Help buttons and "help:" links find the
 * same page as the Help menu.
 */
#include "helplink.h"

#include "base/prompter.h"
#include "helpcontrols.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

std::function<bool(const QUrl&)>& helpUrlOpener() {
  // One opener for the whole program; replacing it through the returned reference changes every
  // later open.
  static std::function<bool(const QUrl&)> opener = [](const QUrl& url) {
    return QDesktopServices::openUrl(url);
  };
  return opener;
}

QUrl helpPageUrl(const QString& anchor) {
  const QString path = HelpControls::helpFile();
  if (!QFileInfo::exists(path))
    return {};
  QUrl url = QUrl::fromLocalFile(path);
  // An anchor such as "connect" gives index.html#connect.
  if (!anchor.isEmpty())
    url.setFragment(anchor);
  return url;
}

bool openHelpPage(const QString& anchor, Prompter& prompter) {
  const QUrl url = helpPageUrl(anchor);
  if (url.isEmpty()) {
    prompter.error(QStringLiteral("The help file %1 could not be found.")
                       .arg(QDir::toNativeSeparators(HelpControls::helpFile())));
    return false;
  }
  return helpUrlOpener()(url);
}

void addHelpButton(QDialogButtonBox* box, const QString& anchor, Prompter& prompter) {
  QPushButton* help = box->addButton(QDialogButtonBox::Help);
  help->setToolTip(QObject::tr("See the help file"));
  QObject::connect(help, &QPushButton::clicked, box,
                   [anchor, &prompter] { openHelpPage(anchor, prompter); });
}

void followHelpLinks(QLabel* label, Prompter& prompter) {
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setOpenExternalLinks(false);
  QObject::connect(label, &QLabel::linkActivated, label, [&prompter](const QString& link) {
    if (link.startsWith(QLatin1String("help:")))
      openHelpPage(link.mid(5), prompter);
  });
}
