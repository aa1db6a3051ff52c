/*
 * Adds the five search menu items, creates their dialogs, and wires each dialog to SearchSettings.
 * For each dialog, wire sets up the same pattern: a show function that fills the dialog from the
 * stored settings, a connection that reruns it whenever those settings change, read and write
 * callbacks the dialog calls, and a menu action that shows and then runs the dialog. Every item is
 * enabled only while the link reports the radio connected.
 */
#include "searchcontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/prompter.h"
#include "features/searchsettings.h"
#include "link/scannerlink.h"
#include "model/scannermodel.h"
#include "tfrmbroadcastscreenbands.h"
#include "tfrmclosecall.h"
#include "tfrmcustomsearch.h"
#include "tfrmsearchclocallsettings.h"
#include "tfrmservicesearch.h"

#include <QAction>

SearchControls::SearchControls(VantorCore& core, MainMenu& menu, QWidget* window)
    : QObject(window), core_(core) {
  const auto item = [this, &menu](const QString& text, const char* name) {
    return menu.add(MainMenu::Place::RadioSearch, MainMenu::action(this, text, name));
  };
  mnuRadioSearchSettings = item(tr("&Search Settings..."), "mnuRadioSearchSettings");
  mnuRadioCloseCallSettings = item(tr("Close &Call Settings..."), "mnuRadioCloseCallSettings");
  mnuRadioCustomSearch = item(tr("C&ustom Search..."), "mnuRadioCustomSearch");
  mnuRadioServiceSearch = item(tr("Ser&vice Search..."), "mnuRadioServiceSearch");
  mnuRadioBroadcastScreen = item(tr("&Broadcast Screen Bands..."), "mnuRadioBroadcastScreen");
  Prompter& prompter = core.prompter();
  frmSearchCloCallSettings = new TfrmSearchCloCallSettings(prompter, window);
  frmCloseCall = new TfrmCloseCall(prompter, window);
  frmCustomSearch = new TfrmCustomSearch(prompter, window);
  frmServiceSearch = new TfrmServiceSearch(prompter, window);
  frmBroadcastScreenBands = new TfrmBroadcastScreenBands(prompter, window);
  // wire uses the dialog pointers, so it must run after they are created.
  wire();
  ScannerLink& link = core.link();
  const auto follow = [this, &link] {
    for (QAction* a : {mnuRadioSearchSettings, mnuRadioCloseCallSettings, mnuRadioCustomSearch,
                       mnuRadioServiceSearch, mnuRadioBroadcastScreen})
      a->setEnabled(link.radioConnected());
  };
  // follow runs once now and again on every link state change, setting all five items alike.
  connect(&link, &ScannerLink::stateChanged, this, follow);
  follow();
}

void SearchControls::wire() {
  SearchSettings& s = core_.searchSettings();
  const ScannerModel& model = core_.model();
  // After a save, the settings the scanner refused are listed in one error message; an empty list
  // means every setting was taken, and nothing is shown.
  connect(&s, &SearchSettings::writeAnswered, this, [this](const QStringList& refused) {
    if (!refused.isEmpty())
      core_.prompter().error(tr("The scanner did not take these settings:") +
                             QStringLiteral("\n\n") + refused.join(QLatin1Char('\n')));
  });
  // why copies SearchSettings' refusal into out when a caller passes one, and always returns
  // false. So "call() || why(out)" returns the call's own result, and the reason is filled in only
  // when the call failed.
  const auto why = [&s](QString* out) {
    if (out)
      *out = s.refusal();
    return false;
  };

  // Search and close call.
  const auto showSearch = [this, &s, &model] {
    frmSearchCloCallSettings->show(s.search(), model.capabilities());
  };
  connect(&s, &SearchSettings::searchChanged, this, showSearch);
  frmSearchCloCallSettings->read = [&s, why](QString* out) { return s.readSearch() || why(out); };
  frmSearchCloCallSettings->write = [this, &s, why](QString* out) {
    // When values returns no value, write returns false without calling SearchSettings; out goes
    // to values, so the dialog itself supplies the reason.
    const std::optional<SearchCloseCallSettings> v = frmSearchCloCallSettings->values(out);
    return v && (s.writeSearch(*v) || why(out));
  };
  connect(mnuRadioSearchSettings, &QAction::triggered, this, [this, showSearch] {
    // The dialog is filled again before each exec, not only when the stored settings change.
    showSearch();
    frmSearchCloCallSettings->exec();
  });

  // Close call.
  const auto showCloseCall = [this, &s, &model] {
    frmCloseCall->show(s.closeCall(), model.capabilities());
  };
  connect(&s, &SearchSettings::closeCallChanged, this, showCloseCall);
  frmCloseCall->read = [&s, why](QString* out) { return s.readCloseCall() || why(out); };
  frmCloseCall->write = [this, &s, why](QString* out) {
    // Close call values are not optional, so a write always reaches SearchSettings.
    return s.writeCloseCall(frmCloseCall->values()) || why(out);
  };
  connect(mnuRadioCloseCallSettings, &QAction::triggered, this, [this, showCloseCall] {
    showCloseCall();
    frmCloseCall->exec();
  });

  // Custom searches.
  const auto showCustom = [this, &s, &model] {
    frmCustomSearch->show(s.customSearches(), model.capabilities());
  };
  connect(&s, &SearchSettings::customSearchesChanged, this, showCustom);
  frmCustomSearch->read = [&s, why](QString* out) { return s.readCustomSearches() || why(out); };
  frmCustomSearch->write = [this, &s, &model, why](QString* out) {
    // values gets the model's capabilities here, as it does for the broadcast bands.
    const auto v = frmCustomSearch->values(model.capabilities(), out);
    return v && (s.writeCustomSearches(*v) || why(out));
  };
  connect(mnuRadioCustomSearch, &QAction::triggered, this, [this, showCustom] {
    showCustom();
    frmCustomSearch->exec();
  });

  // Service searches.
  const auto showService = [this, &s, &model] {
    frmServiceSearch->show(s.serviceSearches(), model.capabilities());
  };
  connect(&s, &SearchSettings::serviceSearchesChanged, this, showService);
  frmServiceSearch->read = [&s, why](QString* out) { return s.readServiceSearches() || why(out); };
  frmServiceSearch->write = [this, &s, why](QString* out) {
    // values starts from the service searches currently stored, and the dialog's fields are taken
    // on top of them.
    return s.writeServiceSearches(frmServiceSearch->values(s.serviceSearches())) || why(out);
  };
  connect(mnuRadioServiceSearch, &QAction::triggered, this, [this, showService] {
    showService();
    frmServiceSearch->exec();
  });

  // Broadcast screen bands.
  const auto showBands = [this, &s] { frmBroadcastScreenBands->show(s.screenBands()); };
  connect(&s, &SearchSettings::screenBandsChanged, this, showBands);
  frmBroadcastScreenBands->read = [&s, why](QString* out) {
    return s.readScreenBands() || why(out);
  };
  frmBroadcastScreenBands->write = [this, &s, &model, why](QString* out) {
    const auto v = frmBroadcastScreenBands->values(model.capabilities(), out);
    return v && (s.writeScreenBands(*v) || why(out));
  };
  connect(mnuRadioBroadcastScreen, &QAction::triggered, this, [this, showBands] {
    showBands();
    frmBroadcastScreenBands->exec();
  });
}
