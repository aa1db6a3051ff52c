/*
 * Turns the store's GPS alert locations into grid rows of text and writes edited rows back. rows
 * and rowOf build the texts: positions become decimal text, the range goes from tenths to units, a
 * zero alert shows as "Off" and a zero volume as "Auto". storeRow, add, remove, move and centre
 * each change the store inside an EditHistory::Scope named for the action. centre stores each
 * renamed location through storeRow. Locations are found by their Index field through positionOf.
 */
#include "locationeditor.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "codes.h"
#include "edithistory.h"
#include "gpsposition.h"
#include "programmingstore.h"

#include <QLocale>

using gpsposition::Axis;

namespace {

// Indexed by the tree tag in typeOf; a tag out of range falls back to "POI".
const QStringList kTypes{QStringLiteral("POI"), QStringLiteral("DROAD"), QStringLiteral("DXING")};

// What a new row's empty cells become when it is stored.
const QStringList kNewRowDefaults{QStringLiteral("NewLocation"), QStringLiteral("0.00"),
                                  QStringLiteral("0.00"),        QStringLiteral("0.1"),
                                  QStringLiteral("0"),           QStringLiteral("360"),
                                  QStringLiteral("0"),           QStringLiteral("Off"),
                                  QStringLiteral("Auto"),        QString()};

// Names are cut to this length when stored, and centre pads names up to it.
constexpr int kNameLength = 16;

// Locale-independent text with up to 12 significant digits, so 0.5 gives "0.5" whatever the user's
// locale.
QString number(double v) {
  return QLocale::c().toString(v, 'g', 12);
}

// Text equal to the none word, unparsable text, and values of zero or less all become 0, the
// stored form of "Off"/"Auto"; for example "3" gives 3, "Off" gives 0 and "-2" gives 0.
qint32 numberOr(const QString& text, const QString& none) {
  if (text.trimmed() == none)
    return 0;
  bool ok = false;
  const qint32 v = text.trimmed().toInt(&ok);
  return ok && v > 0 ? v : 0;
}

} // namespace

// -1 when the LocN cell is missing or not a number.
qint32 LocationEditor::Row::index() const {
  bool ok = false;
  const qint32 v = cells.value(LocN).toInt(&ok);
  return ok ? v : -1;
}

LocationEditor::LocationEditor(ProgrammingStore& store, Prompter& prompter, DebugLog& log,
                               EditHistory& history)
    : store_(store), prompter_(prompter), log_(log), history_(history) {}

QString LocationEditor::typeOf(int tag) {
  return kTypes.value(tag, kTypes.first());
}

QString LocationEditor::caption(const QString& type) {
  if (type == QLatin1String("DROAD"))
    return QStringLiteral("Editing Dangerous Roads");
  if (type == QLatin1String("DXING"))
    return QStringLiteral("Editing Dangerous Crossings");
  return QStringLiteral("Editing Points of Interest");
}

QStringList LocationEditor::columnCaptions() {
  return {QStringLiteral("Name"),  QStringLiteral("Latitude"), QStringLiteral("Longitude"),
          QStringLiteral("Range"), QStringLiteral("Speed"),    QStringLiteral("Head"),
          QStringLiteral("L/O"),   QStringLiteral("Alert"),    QStringLiteral("AlertV"),
          QStringLiteral("LocN")};
}

// Accepts only digits and dots, with at most one dot; the empty text passes.
bool LocationEditor::validNumberText(const QString& text) {
  int dots = 0;
  for (QChar c : text) {
    if (c == QLatin1Char('.'))
      ++dots;
    else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
      return false;
  }
  return dots <= 1;
}

// For example, a stored "5" shows as "0.5"; text that does not parse as a number shows as "0".
QString LocationEditor::shownRange(const QString& stored) {
  bool ok = false;
  const double v = QLocale::c().toDouble(stored.trimmed(), &ok);
  return ok ? number(v / 10.0) : QStringLiteral("0");
}

// The reverse of shownRange: "0.5" gives "5". Text that fails to parse, or that holds anything but
// digits and one dot (such as a sign), is stored as "0".
QString LocationEditor::storedRange(const QString& shown) {
  bool ok = false;
  const double v = QLocale::c().toDouble(shown.trimmed(), &ok);
  return ok && validNumberText(shown.trimmed()) ? number(v * 10.0) : QStringLiteral("0");
}

// Cells follow the Column order. Latitude and longitude go through gpsposition::toDecimalText, and
// LocN holds the Index so that the row can find its location again.
LocationEditor::Row LocationEditor::rowOf(const TVTLocation& l) const {
  return {{l.Name, gpsposition::toDecimalText(l.Latitude, Axis::Latitude),
           gpsposition::toDecimalText(l.Longitude, Axis::Longitude), shownRange(l.Range), l.Speed,
           l.Heading, l.Lockout != 0 ? QStringLiteral("1") : QStringLiteral("0"),
           l.Alert == 0 ? QStringLiteral("Off") : QString::number(l.Alert),
           l.AlertVol == 0 ? QStringLiteral("Auto") : QString::number(l.AlertVol),
           QString::number(l.Index)}};
}

QList<LocationEditor::Row> LocationEditor::rows(const QString& type) const {
  log_.log(QStringLiteral("guiDisplayLocation(): Displaying type ") + type);
  QList<Row> out;
  for (const TVTLocation& l : store_.locations) {
    if (l.Delete || l.Type != type)
      continue;
    log_.log(QStringLiteral("guiDisplayLocation(): Considering item ") + l.Name +
             QStringLiteral(", type ") + l.Type);
    out << rowOf(l);
  }
  log_.log(QStringLiteral("guiDisplayLocation(): Complete"));
  return out;
}

int LocationEditor::positionOf(qint32 index) const {
  return store_.locations.findByIndex(index);
}

// One past the highest Index of any location, deleted ones included, so an index is not reused; in
// an empty store the first location gets 1.
qint32 LocationEditor::newIndex() const {
  qint32 highest = 0;
  for (const TVTLocation& l : store_.locations)
    highest = std::max(highest, l.Index);
  return highest + 1;
}

// Pads the row to kColumns cells first, so that a short row can still be indexed by any column.
LocationEditor::Row LocationEditor::storeRow(const QString& type, const Row& given) {
  Row row = given;
  while (row.cells.size() < kColumns)
    row.cells << QString();
  const QString indexText = row.cells[LocN].trimmed();
  bool isNumber = false;
  const qint32 index = indexText.toInt(&isNumber);
  // A LocN text that is not a number cannot be matched: the row is handed back unchanged, and
  // nothing is stored or recorded in the history.
  if (!indexText.isEmpty() && !isNumber) {
    log_.log(QStringLiteral("guiEditLocation: HELP unable to determine row number"));
    return given;
  }
  EditHistory::Scope step(history_, QStringLiteral("Edit Location"));
  // An empty LocN and an index that no location has both lead to a new location.
  int p = indexText.isEmpty() ? -1 : positionOf(index);
  if (p < 0) {
    // A row of its own: a new location, its empty cells given the defaults.
    log_.log(QStringLiteral("editLoc(): Bad index - not present!"));
    for (int c = 0; c < kColumns; ++c)
      if (row.cells[c].trimmed().isEmpty())
        row.cells[c] = kNewRowDefaults[c];
    TVTLocation l;
    l.Index = newIndex();
    l.Type = type;
    l.Latitude = gpsposition::neutral(Axis::Latitude);
    l.Longitude = gpsposition::neutral(Axis::Longitude);
    p = store_.locations.append(l);
  }
  // before holds the stored texts, which are the baseline the position cells are compared with;
  // for a new location it shows the neutral position.
  const Row before = rowOf(store_.locations[p]);
  store_.locations.modify(p, [&](TVTLocation& l) {
    // filterName is applied before the cut, so the 16 characters are counted on the filtered name.
    l.Name = filterName(row.cells[Name]).left(kNameLength);
    // Only a changed position is converted: the decimal text has fewer digits than the
    // scanner's form, and converting it back would move the point. A failed axis alone
    // falls back to the neutral position.
    if (row.cells[Latitude].trimmed() != before.cells[Latitude])
      l.Latitude = gpsposition::toScanner(row.cells[Latitude], Axis::Latitude, &log_)
                       .value_or(gpsposition::neutral(Axis::Latitude));
    if (row.cells[Longitude].trimmed() != before.cells[Longitude])
      l.Longitude = gpsposition::toScanner(row.cells[Longitude], Axis::Longitude, &log_)
                        .value_or(gpsposition::neutral(Axis::Longitude));
    l.Range = storedRange(row.cells[Range]);
    // Speed and heading are stored as trimmed text, not converted.
    l.Speed = row.cells[Speed].trimmed();
    l.Heading = row.cells[Head].trimmed();
    // Any lock-out text other than "1" clears the lock-out.
    l.Lockout = row.cells[Lockout].trimmed() == QLatin1String("1") ? 1 : 0;
    l.Alert = numberOr(row.cells[Alert], QStringLiteral("Off"));
    l.AlertVol = numberOr(row.cells[AlertV], QStringLiteral("Auto"));
  });
  // The row is rebuilt from the stored location, so the caller sees the defaults, the cut name and
  // the range as they were actually stored.
  return rowOf(store_.locations[p]);
}

// The new location shows as "NewLocation" with range "0.1", because its range of 1 is kept in
// tenths.
LocationEditor::Row LocationEditor::add(const QString& type) {
  EditHistory::Scope step(history_, QStringLiteral("New Location"));
  TVTLocation l;
  l.Index = newIndex();
  l.Type = type;
  l.Name = QStringLiteral("NewLocation");
  l.Range = QStringLiteral("1");
  l.Speed = QStringLiteral("0");
  l.Heading = QStringLiteral("360");
  l.Latitude = gpsposition::neutral(Axis::Latitude);
  l.Longitude = gpsposition::neutral(Axis::Longitude);
  const int p = store_.locations.append(l);
  return rowOf(store_.locations[p]);
}

// An empty list returns false before any prompt, and nothing changes when warn is set and the user
// declines. Indexes that are not found are skipped, so the result is true only when at least one
// location was marked deleted.
bool LocationEditor::remove(const QString& type, const QList<qint32>& indexes, bool warn) {
  if (indexes.isEmpty())
    return false;
  if (warn) {
    const bool many = indexes.size() > 1;
    QString what = many ? QStringLiteral("these POIs") : QStringLiteral("this POI");
    if (type == QLatin1String("DROAD"))
      what = many ? QStringLiteral("these dangerous roads") : QStringLiteral("this dangerous road");
    else if (type == QLatin1String("DXING"))
      what = many ? QStringLiteral("these dangerous crossings")
                  : QStringLiteral("this dangerous crossing");
    if (!prompter_.confirm(QStringLiteral("Really delete ") + what + QLatin1Char('?')))
      return false;
  }
  EditHistory::Scope step(history_, QStringLiteral("Delete Location"));
  bool any = false;
  for (qint32 index : indexes) {
    log_.log(QStringLiteral("deleteChannelFromGrid(): Attempting delete..."));
    const int p = positionOf(index);
    if (p < 0) {
      log_.log(QStringLiteral("deleteLocationFromGrid(): Failed"));
      continue;
    }
    // Locations are only flagged Delete, not taken out, so newIndex still counts them.
    store_.locations.modify(p, [](TVTLocation& l) { l.Delete = true; });
    log_.log(QStringLiteral("deleteLocationFromGrid(): Success"));
    any = true;
  }
  return any;
}

// Walks from the location's position in the direction of the sign, passing deleted locations and
// those of other types, and swaps with the first live location of the same type. For example, with
// POIs at positions 2 and 5 and other types at 3 and 4, moving the one at 2 down swaps 2 and 5.
// Returns false when no such location exists or direction is 0.
bool LocationEditor::move(const QString& type, qint32 index, int direction) {
  const int p = positionOf(index);
  if (p < 0 || direction == 0) {
    log_.log(QStringLiteral("moveLocationOnGrid(): Skipping move, not a location"));
    return false;
  }
  const int step = direction < 0 ? -1 : 1;
  for (int q = p + step; q >= 0 && q < store_.locations.size(); q += step) {
    const TVTLocation& other = store_.locations[q];
    if (other.Delete || other.Type != type)
      continue;
    // The history step is opened only once a partner is found, so a move at the edge records
    // nothing.
    EditHistory::Scope scope(history_, QStringLiteral("Move Location"));
    store_.locations.swapRows(p, q);
    return true;
  }
  return false;
}

// Each found location's trimmed name is padded on both sides with half the spare width, rounded
// down, and stored through storeRow. For example, a 7-character name gets 4 spaces on each side,
// 15 characters in all.
void LocationEditor::centre(const QString& type, const QList<qint32>& indexes) {
  EditHistory::Scope step(history_, QStringLiteral("Centre Location Names"));
  for (qint32 index : indexes) {
    const int p = positionOf(index);
    if (p < 0)
      continue;
    Row row = rowOf(store_.locations[p]);
    const QString name = row.cells[Name].trimmed();
    const int pad = name.size() < kNameLength ? int(kNameLength - name.size()) / 2 : 0;
    row.cells[Name] = QString(pad, QLatin1Char(' ')) + name + QString(pad, QLatin1Char(' '));
    storeRow(type, row);
  }
}
