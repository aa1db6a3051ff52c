/*
 * Supplies the menu and tool bar icons, falling back in three steps. entry maps each ActionIcon to
 * a freedesktop theme name and a style picture; actionIcon tries the desktop theme first, then
 * draws its own picture for the entries marked SP_CustomBase, and otherwise takes the current
 * style's standard icon.
 */
#include "actionicon.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {

struct IconEntry {
  const char* themeName;
  // The style's own picture when it has a fitting one; SP_CustomBase means we draw it.
  QStyle::StandardPixmap standard;
};

IconEntry entry(ActionIcon which) {
  switch (which) {
  case ActionIcon::Connect:
    return {"network-connect", QStyle::SP_CustomBase};
  case ActionIcon::Disconnect:
    return {"network-disconnect", QStyle::SP_CustomBase};
  case ActionIcon::ReadFromScanner:
    return {"document-import", QStyle::SP_ArrowDown};
  case ActionIcon::WriteToScanner:
    return {"document-export", QStyle::SP_ArrowUp};
  case ActionIcon::Open:
    return {"document-open", QStyle::SP_DialogOpenButton};
  case ActionIcon::Save:
    return {"document-save", QStyle::SP_DialogSaveButton};
  case ActionIcon::SaveAs:
    return {"document-save-as", QStyle::SP_DialogSaveButton};
  case ActionIcon::New:
    return {"edit-clear", QStyle::SP_DialogResetButton};
  case ActionIcon::NewSystem:
    return {"document-new", QStyle::SP_FileIcon};
  case ActionIcon::NewGroup:
    return {"folder-new", QStyle::SP_FileDialogNewFolder};
  case ActionIcon::Delete:
    return {"edit-delete", QStyle::SP_TrashIcon};
  case ActionIcon::Undo:
    return {"edit-undo", QStyle::SP_ArrowBack};
  case ActionIcon::Redo:
    return {"edit-redo", QStyle::SP_ArrowForward};
  case ActionIcon::Find:
    return {"edit-find", QStyle::SP_FileDialogContentsView};
  case ActionIcon::Refresh:
    return {"view-refresh", QStyle::SP_BrowserReload};
  case ActionIcon::Record:
    return {"media-record", QStyle::SP_CustomBase};
  case ActionIcon::Play:
    return {"media-playback-start", QStyle::SP_MediaPlay};
  case ActionIcon::PlaySelected:
    return {"media-playlist-play", QStyle::SP_MediaSeekForward};
  case ActionIcon::Settings:
    return {"preferences-system", QStyle::SP_FileDialogDetailedView};
  case ActionIcon::Help:
    return {"help-contents", QStyle::SP_DialogHelpButton};
  case ActionIcon::About:
    return {"help-about", QStyle::SP_MessageBoxInformation};
  case ActionIcon::Quit:
    return {"application-exit", QStyle::SP_DialogCloseButton};
  }
  // Reached only for a value outside the cases above; SP_CustomBase here sends actionIcon to
  // drawing when the theme has nothing.
  return {"", QStyle::SP_CustomBase};
}

// A plug for connect; crossed out for disconnect.
void drawPlug(QPainter& p, int size, bool crossed) {
  // Shapes are laid out on a 16-unit square scaled to size: at 32 pixels u is 2, so the body spans
  // 8 to 24 across and 12 to 24 down, the prongs rise to 4 and the cord falls to 30.
  const qreal u = size / 16.0;
  p.setPen(QPen(QColor(0x2e, 0x5c, 0x8a), 1.4 * u, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(QColor(0x4a, 0x86, 0xc5));
  p.drawRoundedRect(QRectF(4 * u, 6 * u, 8 * u, 6 * u), 1.5 * u, 1.5 * u);
  p.drawLine(QPointF(6 * u, 6 * u), QPointF(6 * u, 2 * u));
  p.drawLine(QPointF(10 * u, 6 * u), QPointF(10 * u, 2 * u));
  p.drawLine(QPointF(8 * u, 12 * u), QPointF(8 * u, 15 * u));
  if (crossed) {
    p.setPen(QPen(QColor(0xc0, 0x1c, 0x28), 2 * u, Qt::SolidLine, Qt::RoundCap));
    // The red stroke runs corner to corner, lower left to upper right, across the whole plug.
    p.drawLine(QPointF(2 * u, 14 * u), QPointF(14 * u, 2 * u));
  }
}

QIcon drawn(ActionIcon which) {
  QIcon icon;
  // One pixmap per common size, so the icon is drawn at each size rather than scaled from one.
  for (int size : {16, 22, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (which == ActionIcon::Record) {
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xd0, 0x20, 0x20));
      // The record dot fills the middle 60 percent of the square: at 16 pixels it spans 3.2 to
      // 12.8.
      p.drawEllipse(QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.6));
    } else {
      drawPlug(p, size, which == ActionIcon::Disconnect);
    }
    // Painting ends before the pixmap is given to the icon.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

} // namespace

QString actionIconThemeName(ActionIcon which) {
  return QString::fromLatin1(entry(which).themeName);
}

QIcon actionIcon(ActionIcon which) {
  const IconEntry e = entry(which);
  const QIcon themed = QIcon::fromTheme(QString::fromLatin1(e.themeName));
  if (!themed.isNull())
    return themed;
  // Among the listed entries only Connect, Disconnect and Record are marked this way, so only they
  // reach drawn.
  if (e.standard == QStyle::SP_CustomBase)
    return drawn(which);
  return QApplication::style()->standardIcon(e.standard);
}
