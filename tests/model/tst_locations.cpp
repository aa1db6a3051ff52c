// GPS positions between the scanner's form and decimal degrees, and the alert locations as
// the locations tab edits them: the defaults of a new location, positions kept exactly unless
// changed, one axis falling back alone, the delete questions, moves within a type and names
// centred on the display.

#include "base/debuglog.h"
#include "model/edithistory.h"
#include "model/gpsposition.h"
#include "model/locationeditor.h"
#include "model/programmingstore.h"
#include "scriptedprompter.h"

#include <QtTest>

using gpsposition::Axis;
using Row = LocationEditor::Row;

// QTest::addColumn needs Axis registered as a metatype before the data rows can carry it.
Q_DECLARE_METATYPE(Axis)

namespace {

// Members are built in declaration order, so the log, store, history and prompter all exist before
// the editor that is given them. The log is switched on so the editor's messages can be checked.
struct Fixture {
  Fixture() { log.setEnabled(true); }
  DebugLog log;
  ProgrammingStore store{&log};
  EditHistory history{store};
  ScriptedPrompter prompter;
  LocationEditor editor{store, prompter, log, history};

  // Appends a location with an index one above the highest in the table, deleted records included,
  // with range 5, speed 0 and heading 360. The position is given in scanner form, by default
  // 33515436S and 151123564E. Returns the table position append gives back.
  int addLocation(const QString& type, const QString& name, const QString& lat = "33515436S",
                  const QString& lon = "151123564E") {
    TVTLocation l;
    qint32 highest = 0;
    for (const TVTLocation& r : store.locations)
      highest = std::max(highest, r.Index);
    l.Index = highest + 1;
    l.Type = type;
    l.Name = name;
    l.Latitude = lat;
    l.Longitude = lon;
    l.Range = "5";
    l.Speed = "0";
    l.Heading = "360";
    return store.locations.append(l);
  }
  // Lists the names of one type in table order, leaving out records marked Delete, which is how
  // removals show before any purge.
  QStringList names(const QString& type) const {
    QStringList out;
    for (const TVTLocation& l : store.locations)
      if (l.Type == type && !l.Delete)
        out << l.Name;
    return out;
  }
};

} // namespace

class TestLocations : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void toScanner_data();
  void toScanner();
  void toDecimal_data();
  void toDecimal();
  void numberTexts_data();
  void numberTexts();
  void newLocationsTakeTheDefaults();
  void positionsChangeOnlyWhenEdited();
  void aRowOfItsOwnBecomesANewLocation();
  void deleteAsksByTypeAndCount_data();
  void deleteAsksByTypeAndCount();
  void movesStayWithinTheirType();
  void namesAreCentred();
};

void TestLocations::toScanner_data() {
  QTest::addColumn<QString>("decimal");
  QTest::addColumn<Axis>("axis");
  QTest::addColumn<QString>("scanner"); // empty: no conversion
  // Scanner form is degrees, minutes and seconds in hundredths, then the hemisphere letter, with
  // two degree digits for latitude and three for longitude. For -33.8651: 0.8651 × 60 = 51.906
  // minutes, and 0.906 × 60 = 54.36 seconds, giving 33 51 5436 S.
  QTest::newRow("south") << "-33.8651" << Axis::Latitude << "33515436S";
  QTest::newRow("east") << "151.2099" << Axis::Longitude << "151123564E";
  QTest::newRow("just west of the meridian") << "-0.1278" << Axis::Longitude << "000074008W";
  // 10.99999999 gives 59 minutes and 59.99996 seconds, which round to 60.00 and carry upward: 11
  // 00 0000 N.
  QTest::newRow("seconds carry into degrees") << "10.99999999" << Axis::Latitude << "11000000N";
  QTest::newRow("north, half a degree") << "0.5" << Axis::Latitude << "00300000N";
  QTest::newRow("the equator") << "0" << Axis::Latitude << "00000000N";
  QTest::newRow("the meridian") << "0.0" << Axis::Longitude << "000000000E";
  // Input out of range or not a number yields no value, read here as an empty string through
  // value_or.
  QTest::newRow("beyond the pole") << "90.5" << Axis::Latitude << "";
  QTest::newRow("beyond the date line") << "-180.01" << Axis::Longitude << "";
  QTest::newRow("no number") << "95:0" << Axis::Longitude << "";
}

void TestLocations::toScanner() {
  QFETCH(QString, decimal);
  QFETCH(Axis, axis);
  QFETCH(QString, scanner);
  QCOMPARE(gpsposition::toScanner(decimal, axis).value_or(QString()), scanner);
}

void TestLocations::toDecimal_data() {
  QTest::addColumn<QString>("scanner");
  QTest::addColumn<Axis>("axis");
  QTest::addColumn<QString>("decimal");
  // Decimal text has three places. Input not in the scanner form, whether empty, one digit short
  // or with an unknown hemisphere letter, becomes "0.00", with two places.
  QTest::newRow("south") << "33515436S" << Axis::Latitude << "-33.865";
  QTest::newRow("east") << "151123564E" << Axis::Longitude << "151.210";
  QTest::newRow("half a degree south") << "00300000S" << Axis::Latitude << "-0.500";
  QTest::newRow("neutral latitude") << "00000000N" << Axis::Latitude << "0.000";
  QTest::newRow("nothing") << "" << Axis::Longitude << "0.00";
  QTest::newRow("not the scanner's form") << "3351543S" << Axis::Latitude << "0.00";
  QTest::newRow("no hemisphere") << "151123564X" << Axis::Longitude << "0.00";
}

void TestLocations::toDecimal() {
  QFETCH(QString, scanner);
  QFETCH(Axis, axis);
  QTEST(gpsposition::toDecimalText(scanner, axis), "decimal");
}

// Only digits with at most one dot pass; an empty text passes, a sign does not.
void TestLocations::numberTexts_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("valid");
  QTest::newRow("digits") << "360" << true;
  QTest::newRow("one dot") << "0.5" << true;
  QTest::newRow("empty") << "" << true;
  QTest::newRow("two dots") << "1.2.3" << false;
  QTest::newRow("a sign") << "-1" << false;
  QTest::newRow("a letter") << "5km" << false;
}

void TestLocations::numberTexts() {
  QFETCH(QString, text);
  QTEST(LocationEditor::validNumberText(text), "valid");
}

void TestLocations::newLocationsTakeTheDefaults() {
  Fixture f;
  const Row added = f.editor.add("DROAD");
  QCOMPARE(f.store.locations.size(), 1);
  // The row shows the range the location keeps.
  QCOMPARE(added.cells, QStringList({"NewLocation", "0.000", "0.000", "0.1", "0", "360", "0", "Off",
                                     "Auto", "1"}));
  // Storing the row unchanged gives it back cell for cell. The shown range 0.1 stands for the
  // stored "1", and Off and Auto stand for stored zeros.
  const Row stored = f.editor.storeRow("DROAD", added);
  QCOMPARE(stored.cells, added.cells);
  const TVTLocation& l = f.store.locations[0];
  QCOMPARE(l.Type, "DROAD");
  QCOMPARE(l.Name, "NewLocation");
  // The default position is zero on both axes, with latitude marked N and longitude marked W.
  QCOMPARE(l.Latitude, "00000000N");
  QCOMPARE(l.Longitude, "000000000W");
  QCOMPARE(l.Range, "1");
  QCOMPARE(l.Speed, "0");
  QCOMPARE(l.Heading, "360");
  QCOMPARE(l.Alert, 0);
  QCOMPARE(l.AlertVol, 0);
  QCOMPARE(l.Lockout, 0);
  // Adding is one step to undo.
  f.history.undo();
  QCOMPARE(f.store.locations.size(), 0);
}

void TestLocations::positionsChangeOnlyWhenEdited() {
  Fixture f;
  const int p = f.addLocation("POI", "Opera House");
  // The cell shows the position rounded to three places, -33.865. Converting that back would store
  // 33 51 5400 S, so an untouched cell must leave the stored 33515436S in place. The comma typed
  // into the name is dropped on storing.
  Row row = f.editor.rows("POI").first();
  QCOMPARE(row.cells[LocationEditor::Latitude], "-33.865");
  row.cells[LocationEditor::Name] = "Opera, House";
  row = f.editor.storeRow("POI", row);
  QCOMPARE(f.store.locations[p].Name, "Opera House");
  QCOMPARE(f.store.locations[p].Latitude, "33515436S");
  QCOMPARE(f.store.locations[p].Longitude, "151123564E");

  // A latitude typed anew is converted, 0 too; a text that cannot be resets its axis only.
  row.cells[LocationEditor::Latitude] = "-33.8568";
  row = f.editor.storeRow("POI", row);
  // -33.8568: 0.8568 × 60 = 51.408 minutes, and 0.408 × 60 = 24.48 seconds, so 33512448S is stored
  // and -33.857 is shown back.
  QCOMPARE(f.store.locations[p].Latitude, "33512448S");
  QCOMPARE(row.cells[LocationEditor::Latitude], "-33.857");
  row.cells[LocationEditor::Latitude] = "0";
  row = f.editor.storeRow("POI", row);
  QCOMPARE(f.store.locations[p].Latitude, "00000000N");
  row.cells[LocationEditor::Latitude] = "-33.8651";
  row.cells[LocationEditor::Longitude] = "east";
  // "east" cannot be converted, so only the longitude falls back to the zero default 000000000W,
  // while the latitude edit in the same row still applies.
  row = f.editor.storeRow("POI", row);
  QCOMPARE(f.store.locations[p].Latitude, "33515436S");
  QCOMPARE(f.store.locations[p].Longitude, "000000000W");

  // Alert and volume shown as "Off" and "Auto" stay 0; the range is kept in tenths.
  row.cells[LocationEditor::Range] = "2.5";
  row = f.editor.storeRow("POI", row);
  QCOMPARE(f.store.locations[p].Range, "25");
  QCOMPARE(f.store.locations[p].Alert, 0);
  QCOMPARE(f.store.locations[p].AlertVol, 0);
  // Alert, volume and lockout values other than the shown defaults are stored as the numbers
  // typed.
  row.cells[LocationEditor::Alert] = "3";
  row.cells[LocationEditor::AlertV] = "7";
  row.cells[LocationEditor::Lockout] = "1";
  f.editor.storeRow("POI", row);
  QCOMPARE(f.store.locations[p].Alert, 3);
  QCOMPARE(f.store.locations[p].AlertVol, 7);
  QCOMPARE(f.store.locations[p].Lockout, 1);
}

void TestLocations::aRowOfItsOwnBecomesANewLocation() {
  Fixture f;
  // A row whose index cell is empty names no stored location. The editor logs the bad index and
  // creates a location from the typed name, with speed, heading and range taken from the
  // new-location defaults, and hands back a row carrying the new index.
  Row typed{{"Crossing 1", "", "", "", "", "", "0", "", "", ""}};
  const Row stored = f.editor.storeRow("DXING", typed);
  QCOMPARE(f.store.locations.size(), 1);
  const TVTLocation& l = f.store.locations[0];
  QCOMPARE(l.Name, "Crossing 1");
  QCOMPARE(l.Type, "DXING");
  QCOMPARE(l.Speed, "0");
  QCOMPARE(l.Heading, "360");
  QCOMPARE(l.Range, "1");
  QCOMPARE(stored.index(), l.Index);
  QVERIFY(f.log.lines().join('\n').contains("editLoc(): Bad index - not present!"));
  // A row whose index is not a number is left alone.
  typed.cells[LocationEditor::LocN] = "x";
  f.editor.storeRow("DXING", typed);
  QCOMPARE(f.store.locations.size(), 1);
}

void TestLocations::deleteAsksByTypeAndCount_data() {
  QTest::addColumn<QString>("type");
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("question");
  QTest::newRow("one POI") << "POI" << 1 << "Really delete this POI?";
  QTest::newRow("POIs") << "POI" << 2 << "Really delete these POIs?";
  QTest::newRow("one road") << "DROAD" << 1 << "Really delete this dangerous road?";
  QTest::newRow("roads") << "DROAD" << 2 << "Really delete these dangerous roads?";
  QTest::newRow("one crossing") << "DXING" << 1 << "Really delete this dangerous crossing?";
  QTest::newRow("crossings") << "DXING" << 2 << "Really delete these dangerous crossings?";
}

void TestLocations::deleteAsksByTypeAndCount() {
  QFETCH(QString, type);
  QFETCH(int, count);
  QFETCH(QString, question);
  Fixture f;
  QList<qint32> chosen;
  for (int i = 0; i < count; ++i)
    chosen << f.store.locations[f.addLocation(type, QString("L%1").arg(i))].Index;
  // The prompter answers the next question with the button set here. No leaves every chosen record
  // in place, and Yes marks them all deleted. The question's wording depends on both the type and
  // the number of records.
  f.prompter.answer(Prompter::Button::No);
  QVERIFY(!f.editor.remove(type, chosen, true));
  QCOMPARE(f.names(type).size(), count);
  f.prompter.answer(Prompter::Button::Yes);
  QVERIFY(f.editor.remove(type, chosen, true));
  QCOMPARE(f.names(type), QStringList());
  QCOMPARE(f.prompter.texts(), QStringList({question, question}));
  // Without the warning nothing is asked.
  f.prompter.reset();
  const qint32 another = f.store.locations[f.addLocation(type, "Quiet")].Index;
  // With the last argument false, no question is put and the removal goes ahead.
  QVERIFY(f.editor.remove(type, {another}, false));
  QCOMPARE(f.prompter.texts(), QStringList());
}

void TestLocations::movesStayWithinTheirType() {
  Fixture f;
  f.addLocation("POI", "A");
  f.addLocation("DROAD", "Road");
  const qint32 b = f.store.locations[f.addLocation("POI", "B")].Index;
  // B moves up one place among POIs only: the road lying between them in the table does not count,
  // and the road's own order is unchanged.
  QVERIFY(f.editor.move("POI", b, -1));
  QCOMPARE(f.names("POI"), QStringList({"B", "A"}));
  QCOMPARE(f.names("DROAD"), QStringList{"Road"});
  // Nothing above the first.
  QVERIFY(!f.editor.move("POI", b, -1));
}

void TestLocations::namesAreCentred() {
  Fixture f;
  const int p = f.addLocation("POI", "  Fire ");
  // Centring trims the spaces, then pads to sixteen characters. "Fire" has 4, so 6 spaces go on
  // each side; only the name changes.
  f.editor.centre("POI", {f.store.locations[p].Index});
  QCOMPARE(f.store.locations[p].Name, "      Fire      ");
  QCOMPARE(f.store.locations[p].Latitude, "33515436S");
}

QTEST_MAIN(TestLocations)
#include "tst_locations.moc"
