#pragma once

// The RadioReference commands in the Tools menu: import, the account, the web site.

#include <QObject>

class MainMenu;
class QAction;
class QWidget;
class TfrmRRImportXML;
class TfrmRRSub;
class VantorCore;

class RadioReferenceControls : public QObject {
  Q_OBJECT
public:
  RadioReferenceControls(VantorCore& core, MainMenu& menu, QWidget* window);

  QAction* mnuToolsImportRR;
  QAction* mnuToolsRRSub;
  QAction* mnuToolsRRWeb;
  TfrmRRSub* frmRRSub;
  TfrmRRImportXML* frmRRImportXML;

  void mnuToolsImportRRClick();

private:
  VantorCore& core_;
};
