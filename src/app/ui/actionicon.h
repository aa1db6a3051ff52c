#pragma once

// Icons for the menus and tool bars: the desktop theme's icon where it has one, otherwise
// our own, so the tool bar reads the same on a bare window manager as on a full desktop.

#include <QIcon>

enum class ActionIcon {
  Connect,
  Disconnect,
  ReadFromScanner,
  WriteToScanner,
  Open,
  Save,
  SaveAs,
  New,
  NewSystem,
  NewGroup,
  Delete,
  Undo,
  Redo,
  Find,
  Refresh,
  Record,
  Play,
  PlaySelected,
  Settings,
  Help,
  About,
  Quit,
};

QIcon actionIcon(ActionIcon which);

// The theme name looked up for which (freedesktop icon naming).
QString actionIconThemeName(ActionIcon which);
