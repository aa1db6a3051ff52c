// The location window and its map: positions reported by the map are taken only when they
// are two numbers within range, and reach the scanner's form with their precision; positions
// not touched stay exactly as stored; the tile map fetches the right tiles of a local tile
// service with the program's User-Agent, keeps them on disk, reports a click as the place
// under it and percent-encodes an address search.

#include "app/ui/tfrmmain.h"
#include "app/vantorcore.h"
#include "features/mapgeometry.h"
#include "features/ui/gpscontrols.h"
#include "features/ui/locationspage.h"
#include "features/ui/mapview.h"
#include "features/ui/tfrmgpsloc.h"
#include "features/ui/tilemapwidget.h"
#include "model/locationgridmodel.h"
#include "model/programmingbrowser.h"
#include "model/programmingstore.h"
#include "model/programmingtreemodel.h"
#include "scriptedprompter.h"
#include "tileserver.h"
#include "whenready.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

namespace {

// A map that only remembers what it was asked.
struct StubMap : MapView {
  // The map's own widget is a bare QWidget kept in the stub, so the form can embed it without any
  // real map behind it.
  QWidget* widget() override { return &w; }
  void createMapMarker(double latitude, double longitude, const QString& label) override {
    // Four decimals make markers comparable as exact text, e.g. -33.8651 and 151.2099 become
    // "-33.8651:151.2099 Hello!".
    markers << QString("%1:%2 %3").arg(latitude, 0, 'f', 4).arg(longitude, 0, 'f', 4).arg(label);
  }
  void findAddress(const QString& address) override { searches << address; }
  // Clearing is logged in the same list as the markers, so a test can see whether a clear came
  // before or after a marker.
  void clearMap() override { markers << "clear"; }
  void setRange(double metres) override { range = metres; }
  QWidget w;
  QStringList markers;
  QStringList searches;
  double range = 0;
};

// The fields as the tests read them back: window title, check-box text, stored latitude, stored
// longitude, range text and check state.
GpsTarget opera() {
  return {"Set Location (Location: Opera House - POI)",
          "Lockout",
          "33515436S",
          "151123564E",
          "0.5",
          true};
}

// Counts regular files in every subfolder, so cached tiles are found however the cache nests them.
int fileCount(const QString& folder) {
  int n = 0;
  for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext(); it.next())
    ++n;
  return n;
}

// A tolerance of 1e-4 degrees absorbs the rounding of a pixel-to-position round trip and of the
// four-decimal report text.
bool near(double a, double b) {
  return std::fabs(a - b) < 1e-4;
}

} // namespace

class TestGpsMap : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void reportsTakenOnlyWhenSound_data();
  void reportsTakenOnlyWhenSound();
  void untouchedPositionsStayExact();
  void findAsksForAnAddress();
  void tilesFetchedCachedAndClicked();
  void addressSearchIsEncoded();
  void locationsPageMap();
  void systemAndSiteButtons();
};

// Each row gives a "latitude:longitude" report and the stored texts expected afterwards. Rows that
// should be refused expect the texts from opera() unchanged.
void TestGpsMap::reportsTakenOnlyWhenSound_data() {
  QTest::addColumn<QString>("report");
  QTest::addColumn<QString>("latitude"); // stored afterwards
  QTest::addColumn<QString>("longitude");
  QTest::newRow("a place") << "-33.8651:151.2099"
                           << "33515436S"
                           << "151123564E";
  // Zero latitude and negative longitude must be taken like any other place, not treated as "no
  // position".
  QTest::newRow("the equator and the meridian are places") << "0.5:-0.1278"
                                                           << "00300000N"
                                                           << "000074008W";
  // Latitude 95 is out of range, so the whole report is dropped, longitude included.
  QTest::newRow("beyond the pole") << "95:0"
                                   << "33515436S"
                                   << "151123564E";
  QTest::newRow("three numbers") << "1:2:3"
                                 << "33515436S"
                                 << "151123564E";
  QTest::newRow("not a number") << "nan:0"
                                << "33515436S"
                                << "151123564E";
  QTest::newRow("words") << "here:there"
                         << "33515436S"
                         << "151123564E";
}

// The stub is moved into the window, so the test keeps a reference to it to read what the window
// asked of the map.
void TestGpsMap::reportsTakenOnlyWhenSound() {
  QFETCH(QString, report);
  ScriptedPrompter prompter;
  auto stub = std::make_unique<StubMap>();
  StubMap& map = *stub;
  TfrmGPSLoc w(prompter, std::move(stub));
  w.load(opera());
  QCOMPARE(w.windowTitle(), "Set Location (Location: Opera House - POI)");
  QCOMPARE(w.chkGPS->text(), "Lockout");
  // Loading a target places a marker at the stored position, so the window must convert the stored
  // texts to decimal degrees first.
  QCOMPARE(map.markers, QStringList{"-33.8651:151.2099 Hello!"});
  // The range text is taken as miles: 0.5 × 1609.344 gives 804.672 metres.
  QVERIFY(std::fabs(map.range - 0.5 * 1609.344) < 0.01);
  map.positionReported(report);
  QTEST(w.result().latitude, "latitude");
  QTEST(w.result().longitude, "longitude");
}

// The form shows latitude rounded to three decimals ("-33.865"). If the user leaves it alone, the
// stored text must come back as it was, not rebuilt from the rounded display.
void TestGpsMap::untouchedPositionsStayExact() {
  ScriptedPrompter prompter;
  TfrmGPSLoc w(prompter, std::make_unique<StubMap>());
  w.load(opera());
  QCOMPARE(w.txtLat->text(), "-33.865");
  GpsTarget r = w.result();
  QCOMPARE(r.latitude, "33515436S");
  QCOMPARE(r.longitude, "151123564E");
  QCOMPARE(r.range, "0.5");
  QVERIFY(r.flag);
  // A latitude that cannot be converted resets that axis alone.
  w.txtLat->setText("north");
  w.chkGPS->setChecked(false);
  r = w.result();
  QCOMPARE(r.latitude, "00000000N");
  QCOMPARE(r.longitude, "151123564E");
  QVERIFY(!r.flag);
}

// The first answer is only spaces, so no search is made, but the user is still asked. That gives
// two prompts and one search.
void TestGpsMap::findAsksForAnAddress() {
  ScriptedPrompter prompter;
  auto stub = std::make_unique<StubMap>();
  StubMap& map = *stub;
  TfrmGPSLoc w(prompter, std::move(stub));
  w.load(opera());
  prompter.answerText(QString("  "));
  w.cmdFindClick();
  prompter.answerText(QString("Bennelong Point, Sydney"));
  w.cmdFindClick();
  QCOMPARE(map.searches, QStringList{"Bennelong Point, Sydney"});
  QCOMPARE(prompter.texts(),
           QStringList({"Please enter an address...", "Please enter an address..."}));
  // Jump places a marker labelled "Point" at the typed numbers, shown to four decimals.
  w.txtLat->setText("-33.86");
  w.txtLon->setText("151.21");
  w.cmdJumpClick();
  QCOMPARE(map.markers.last(), "-33.8600:151.2100 Point");
}

// The first map lives inside its own block, so it is destroyed before the second map is made over
// the same cache folder.
void TestGpsMap::tilesFetchedCachedAndClicked() {
  TileServer server;
  QTemporaryDir cache;
  const mapgeometry::Position opera{-33.8651, 151.2099};
  {
    TileMapWidget map(server.tileUrl(), server.geocoderUrl(), cache.path());
    map.resize(512, 512);
    map.setZoom(12);
    map.createMapMarker(opera.latitude, opera.longitude, "Hello!");
    map.setRange(800);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    // Waits until every tile the map asked for has arrived, so the checks below see the whole set
    // of requests.
    QTRY_VERIFY_WITH_TIMEOUT(
        !map.requested().isEmpty() && map.tilesLoaded() == int(map.requested().size()), 10000);
    // The tile under the marker and only tiles of zoom 12 around it.
    const QPointF pixel = mapgeometry::toPixel(opera, 12);
    // The tile index on each axis is the marker's pixel at zoom 12 divided by the tile size, using
    // integer division.
    const QString under = QString("/tiles/12/%1/%2.png")
                              .arg(int(pixel.x()) / mapgeometry::kTileSize)
                              .arg(int(pixel.y()) / mapgeometry::kTileSize);
    QVERIFY2(server.paths.contains(under), qPrintable(server.paths.join('\n')));
    for (const QString& path : server.paths)
      QVERIFY(path.startsWith("/tiles/12/"));
    // A 512×512 view needs at most a 3-by-3 block of tiles, so more than nine requests would mean
    // tiles outside the view or repeats.
    QVERIFY(server.paths.size() <= 9);
    for (const QString& agent : server.userAgents)
      QVERIFY(agent.startsWith("Vantor/"));
    QVERIFY(fileCount(cache.path()) > 0);

    // A click in the middle reports the marker's place.
    QString reported;
    map.positionReported = [&](const QString& r) { reported = r; };
    // The map is centred on the marker, so a click at (256, 256), the middle of the 512-pixel
    // view, must report the marker's own position.
    QTest::mouseClick(&map, Qt::LeftButton, {}, QPoint(256, 256));
    const std::optional<mapgeometry::Position> at = mapgeometry::parseReport(reported);
    QVERIFY2(at && near(at->latitude, opera.latitude) && near(at->longitude, opera.longitude),
             qPrintable(reported));
    // The rendered map is saved to the temp folder only so it can be looked at. Nothing is checked
    // against it.
    map.grab().save(QDir::temp().filePath("vantor-map.png"));
  }
  // Another map over the same cache asks the service for nothing.
  const qsizetype asked = server.paths.size();
  TileMapWidget again(server.tileUrl(), server.geocoderUrl(), cache.path());
  again.resize(512, 512);
  again.setZoom(12);
  again.createMapMarker(opera.latitude, opera.longitude, "Again");
  again.show();
  QVERIFY(QTest::qWaitForWindowExposed(&again));
  QTRY_VERIFY_WITH_TIMEOUT(
      again.tilesLoaded() > 0 && again.tilesLoaded() == int(again.requested().size()), 10000);
  // Every tile must come from the disk cache: the server's list of paths has not grown since the
  // first map.
  QCOMPARE(server.paths.size(), asked);
}

// The query holds a comma, spaces and an ampersand. Unless the query is percent-encoded, the "&"
// would split it, and the server's decoded "q" would not match the answer put in.
void TestGpsMap::addressSearchIsEncoded() {
  TileServer server;
  QTemporaryDir cache;
  server.put("Opera House, Sydney & Co",
             R"([{"lat":"-33.8568","lon":"151.2153","display_name":"Opera House"}])");
  TileMapWidget map(server.tileUrl(), server.geocoderUrl(), cache.path());
  QString problem;
  map.problem = [&](const QString& text) { problem = text; };
  map.findAddress("Opera House, Sydney & Co");
  QTRY_VERIFY_WITH_TIMEOUT(near(map.centre().latitude, -33.8568), 10000);
  QVERIFY(near(map.centre().longitude, 151.2153));
  const QString asked = server.paths.filter("/search").value(0);
  QVERIFY2(asked.contains("q=Opera%20House%2C%20Sydney%20%26%20Co"), qPrintable(asked));
  // The server answers an unknown query with "[]", and the map must report that through problem
  // rather than moving.
  map.findAddress("Nowhere at all");
  QTRY_COMPARE_WITH_TIMEOUT(problem, QString("The address was not found."), 10000);
}

// The answer runs inside the modal window, so it is set up with whenReady before the menu item
// opens that window.
void TestGpsMap::locationsPageMap() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  ProgrammingStore& store = w.core().store();
  TVTLocation l;
  l.Index = 1;
  l.Type = "POI";
  l.Name = "Opera House";
  l.Latitude = "33515436S";
  l.Longitude = "151123564E";
  l.Range = "5";
  store.locations.append(l);
  LocationsPage& page = *w.tabLocations;
  page.showType(0);
  QString title;
  page.makeMap = [] { return std::make_unique<StubMap>(); };
  whenReady([] { return qobject_cast<TfrmGPSLoc*>(QApplication::activeModalWidget()) != nullptr; },
            [&] {
              auto* gps = qobject_cast<TfrmGPSLoc*>(QApplication::activeModalWidget());
              title = gps->windowTitle();
              // The stored range "5" shows as "0.5", and the "1.5" entered below is stored as
              // "15": stored ranges are ten times the form's value.
              QCOMPARE(gps->txtRange->text(), "0.5");
              gps->map().positionReported("-33.8568:151.2153");
              gps->txtRange->setText("1.5");
              gps->chkGPS->setChecked(true);
              gps->reject();
            });
  // The checks that follow expect the edits to be in the store and in the grid even though the
  // window was closed with reject().
  page.mnuLocationPopupMap->trigger();
  QCOMPARE(title, "Set Location (Location: Opera House - POI)");
  QCOMPARE(store.locations[0].Latitude, "33512448S");
  QCOMPARE(store.locations[0].Longitude, "151125508E");
  QCOMPARE(store.locations[0].Range, "15");
  QCOMPARE(store.locations[0].Lockout, 1);
  QCOMPARE(page.lstAlertData->model()->index(0, 3).data().toString(), "1.5");
}

void TestGpsMap::systemAndSiteButtons() {
  ScriptedPrompter prompter;
  TfrmMain w(&prompter);
  VantorCore& core = w.core();
  ProgrammingStore& store = core.store();
  // Unlike a location, a system's range is shown as stored ("5.5"), as the first expected title
  // shows.
  const int sp = store.addSystem("MOT", "Metro");
  store.systems.modify(sp, [](TVTSystem& s) {
    s.Latitude = "33515436S";
    s.Longitude = "151123564E";
    s.Range = "5.5";
  });
  const int site = store.addSite(store.systems[sp].Index, "North Tower");
  w.gpsControls->makeMap = [] { return std::make_unique<StubMap>(); };
  QStringList titles;
  // Each call arms a one-shot answer for the next location window. The report is captured by value
  // because the lambda runs after answer() has returned.
  const auto answer = [&](const QString& report, bool gps) {
    whenReady(
        [] { return qobject_cast<TfrmGPSLoc*>(QApplication::activeModalWidget()) != nullptr; },
        [&titles, report, gps] {
          auto* g = qobject_cast<TfrmGPSLoc*>(QApplication::activeModalWidget());
          titles << g->windowTitle() + " / " + g->chkGPS->text() + " / " + g->txtRange->text();
          g->map().positionReported(report);
          g->chkGPS->setChecked(gps);
          g->reject();
        });
  };
  // The buttons act on the node selected in the browser, so a system or site has to be selected
  // before each click.
  core.browser().select(ProgrammingTreeModel::NodeKind::TrunkedSystem, store.systems[sp].Index);
  answer("-33.8568:151.2153", true);
  w.gpsControls->cmdSystemGPSClick();
  core.browser().select(ProgrammingTreeModel::NodeKind::Site, store.sites[site].Index);
  answer("-33.8651:151.2099", true);
  w.gpsControls->cmdSiteGPSClick();
  QCOMPARE(titles, QStringList({"Set Location (System: Metro) / GPS Enable / 5.5",
                                "Set Location (Site: North Tower) / GPS Enable / "}));
  QCOMPARE(store.systems[sp].Latitude, "33512448S");
  QCOMPARE(store.systems[sp].GPS, 1);
  // The site had no position, and the report of -33.8651:151.2099 is stored as the same text the
  // system held before its own edit.
  QCOMPARE(store.sites[site].Latitude, "33515436S");
  QCOMPARE(store.sites[site].Longitude, "151123564E");
  QCOMPARE(store.sites[site].GPS, 1);
}

QTEST_MAIN(TestGpsMap)
#include "tst_gpsmap.moc"
