#pragma once

// The search settings in the Radio menu: search and close call, close call, custom search,
// service search and broadcast screen bands, each window filled from what the scanner last
// reported and written back on OK.

#include <QObject>

class MainMenu;
class QAction;
class QWidget;
class TfrmBroadcastScreenBands;
class TfrmCloseCall;
class TfrmCustomSearch;
class TfrmSearchCloCallSettings;
class TfrmServiceSearch;
class VantorCore;

class SearchControls : public QObject {
  Q_OBJECT
public:
  SearchControls(VantorCore& core, MainMenu& menu, QWidget* window);

  QAction* mnuRadioSearchSettings;
  QAction* mnuRadioCloseCallSettings;
  QAction* mnuRadioCustomSearch;
  QAction* mnuRadioServiceSearch;
  QAction* mnuRadioBroadcastScreen;
  TfrmSearchCloCallSettings* frmSearchCloCallSettings;
  TfrmCloseCall* frmCloseCall;
  TfrmCustomSearch* frmCustomSearch;
  TfrmServiceSearch* frmServiceSearch;
  TfrmBroadcastScreenBands* frmBroadcastScreenBands;

private:
  void wire();
  VantorCore& core_;
};
