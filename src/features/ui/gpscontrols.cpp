/*
 * Opens the location window for the system or site the browser has selected, seeded with that
 * record's name, position, range and GPS flag. Whatever the window holds when it closes is written
 * back into the store as one undo step. Both click handlers go through run, which builds the
 * window with a map from makeMap, and then through showAgain, which redisplays the selected tree
 * entry so the panels show the stored values.
 */
#include "gpscontrols.h"

#include "app/vantorcore.h"
#include "model/edithistory.h"
#include "model/programmingbrowser.h"
#include "model/programmingstore.h"
#include "model/ui/programmingpage.h"
#include "model/ui/propertypanels.h"
#include "tfrmgpsloc.h"
#include "tilemapwidget.h"

#include <QTreeView>

GpsControls::GpsControls(VantorCore& core, ProgrammingPage& page, QWidget* window)
    : QObject(window), core_(core), page_(page), window_(window) {
  // The lambda keeps core by reference, and run calls it once per window, so each window gets a
  // new map.
  makeMap = [&core] { return TileMapWidget::fromSettings(core.settings()); };
  connect(page.grpPrgSystem, &SystemPanel::gpsClicked, this, &GpsControls::cmdSystemGPSClick);
  connect(page.grpPrgSite, &SitePanel::gpsClicked, this, &GpsControls::cmdSiteGPSClick);
}

GpsTarget GpsControls::run(const GpsTarget& target) {
  TfrmGPSLoc window(core_.prompter(), makeMap(), window_);
  window.load(target);
  window.exec();
  return window.result();
}

void GpsControls::showAgain() {
  core_.browser().display(page_.lstPrgSysGrp->currentIndex());
}

void GpsControls::cmdSystemGPSClick() {
  ProgrammingStore& store = core_.store();
  // A negative position, or one past the last system, returns before any window opens.
  const int p = core_.browser().selection().systemPosition;
  if (p < 0 || p >= store.systems.size())
    return;
  const TVTSystem& s = store.systems[p];
  const GpsTarget chosen =
      run({QStringLiteral("Set Location (System: ") + s.Name.trimmed() + QLatin1Char(')'),
           QStringLiteral("GPS Enable"), s.Latitude, s.Longitude, s.Range, s.GPS != 0});
  {
    // The scope gathers the four field writes into one undo step; the braces end it before
    // showAgain redraws the page.
    EditHistory::Scope step(core_.editHistory(), tr("Set System Location"));
    store.systems.modify(p, [&](TVTSystem& r) {
      r.Latitude = chosen.latitude;
      r.Longitude = chosen.longitude;
      r.Range = chosen.range;
      r.GPS = chosen.flag ? 1 : 0;
    });
  }
  showAgain();
}

void GpsControls::cmdSiteGPSClick() {
  ProgrammingStore& store = core_.store();
  const int p = core_.browser().selection().sitePosition;
  // The same guard as for systems, applied to the site position and the store's sites.
  if (p < 0 || p >= store.sites.size())
    return;
  const TVTSite& s = store.sites[p];
  const GpsTarget chosen =
      run({QStringLiteral("Set Location (Site: ") + s.Name.trimmed() + QLatin1Char(')'),
           QStringLiteral("GPS Enable"), s.Latitude, s.Longitude, s.GPSRange, s.GPS != 0});
  {
    EditHistory::Scope step(core_.editHistory(), tr("Set Site Location"));
    store.sites.modify(p, [&](TVTSite& r) {
      r.Latitude = chosen.latitude;
      r.Longitude = chosen.longitude;
      // Sites keep their range in GPSRange, where systems use Range.
      r.GPSRange = chosen.range;
      r.GPS = chosen.flag ? 1 : 0;
    });
  }
  showAgain();
}
