/*
 * Adds the Weather Alerts and Tone-Out items to the Radio alerts menu and creates a window for
 * each. Each window's read and write callbacks call its settings object and pass back the refusal
 * text. The settings' change signals fill the window again. Both settings objects send their
 * writeAnswered signal to one handler, which lists the refused lines in an error message.
 */
#include "weathercontrols.h"

#include "app/ui/mainmenu.h"
#include "app/vantorcore.h"
#include "base/prompter.h"
#include "features/toneoutsettings.h"
#include "features/weathersettings.h"
#include "model/scannermodel.h"
#include "tfrmtoneout.h"
#include "tfrmweather.h"

#include <QAction>
#include <QPushButton>

WeatherControls::WeatherControls(VantorCore& core, MainMenu& menu, QWidget* window)
    : QObject(window), core_(core) {
  // Adds an action with the given text and object name at the RadioAlerts place in the menu.
  const auto item = [this, &menu](const QString& text, const char* name) {
    return menu.add(MainMenu::Place::RadioAlerts, MainMenu::action(this, text, name));
  };
  mnuRadioWeather = item(tr("&Weather Alerts..."), "mnuRadioWeather");
  mnuRadioToneOut = item(tr("&Tone-Out..."), "mnuRadioToneOut");
  mnuRadioWeather->setToolTip(tr("The weather settings and the SAME alert groups"));
  mnuRadioToneOut->setToolTip(tr("The paging-tone detectors"));
  frmWeather = new TfrmWeather(core.prompter(), window);
  frmToneOut = new TfrmToneOut(core.prompter(), window);
  wireWeather();
  wireToneOut();
}

void WeatherControls::writeAnswered(const QStringList& refused) {
  // An empty list means the scanner took every line, and nothing is shown.
  if (!refused.isEmpty())
    core_.prompter().error(tr("The scanner did not take these settings:") + QStringLiteral("\n\n") +
                           refused.join(QLatin1Char('\n')));
}

void WeatherControls::wireWeather() {
  WeatherSettings& w = core_.weatherSettings();
  connect(&w, &WeatherSettings::writeAnswered, this, &WeatherControls::writeAnswered);
  // Called on every options or groups change. The weather window keeps the group being edited as
  // the one shown, so a refill while editing does not move to another group.
  const auto showWeather = [this, &w] {
    frmWeather->show(w.options(), w.groups(), w.priorityOnly());
  };
  connect(&w, &WeatherSettings::optionsChanged, this, showWeather);
  connect(&w, &WeatherSettings::groupsChanged, this, showWeather);
  frmWeather->read = [this, &w](QString* why) {
    // Switches to group 1 before the read, so the replies that come in are shown starting from
    // group 1.
    frmWeather->showGroup(1);
    if (w.read())
      return true;
    if (why)
      *why = w.refusal();
    return false;
  };
  frmWeather->write = [this, &w](QString* why) {
    // The write receives the options as shown and all five groups. When it fails, its refusal text
    // is passed back through why.
    if (w.write(frmWeather->options(), frmWeather->groups()))
      return true;
    if (why)
      *why = w.refusal();
    return false;
  };
  connect(mnuRadioWeather, &QAction::triggered, this, [this, showWeather] {
    // Opening from the menu always starts on group 1, filled from the last values read, and then
    // runs the window modally.
    frmWeather->showGroup(1);
    showWeather();
    frmWeather->exec();
  });
}

void WeatherControls::wireToneOut() {
  ToneOutSettings& t = core_.toneOutSettings();
  connect(&t, &ToneOutSettings::writeAnswered, this, &WeatherControls::writeAnswered);
  const auto showToneOut = [this, &t] {
    // The second argument is true only when the connected model's command set is AdvancedBase.
    frmToneOut->show(t.entries(), core_.model().commandSet == AdvancedBase);
  };
  connect(&t, &ToneOutSettings::entriesChanged, this, showToneOut);
  frmToneOut->read = [&t](QString* why) {
    if (t.read())
      return true;
    if (why)
      *why = t.refusal();
    return false;
  };
  frmToneOut->write = [this, &t](QString* why) {
    const std::optional<ToneOutSettings::Entries> v =
        frmToneOut->values(core_.model().capabilities(), why);
    // values() has already filled why when it fails, so nothing is written and the settings'
    // refusal is not asked for.
    if (!v)
      return false;
    if (t.write(*v))
      return true;
    if (why)
      *why = t.refusal();
    return false;
  };
  connect(mnuRadioToneOut, &QAction::triggered, this, [this, showToneOut] {
    showToneOut();
    frmToneOut->exec();
  });
}
