#pragma once

// The GPS alert locations as the locations tab edits them, one type at a time: points of
// interest, dangerous roads and dangerous crossings. A row holds the shown texts; storing a
// row writes it back to its location at once. A position is converted back to the scanner's
// form only when its text was changed, so a location that is only renamed keeps its position
// exactly.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DebugLog;
class EditHistory;
class ProgrammingStore;
class Prompter;
struct TVTLocation;

class LocationEditor {
public:
  enum Column { Name, Latitude, Longitude, Range, Speed, Head, Lockout, Alert, AlertV, LocN };
  static constexpr int kColumns = LocN + 1;

  // One grid row: the texts of the columns (the lock-out column holds "1" or "0").
  struct Row {
    QStringList cells;
    qint32 index() const;
  };

  LocationEditor(ProgrammingStore& store, Prompter& prompter, DebugLog& log, EditHistory& history);

  // The types by their place in the tree: "POI", "DROAD", "DXING".
  static QString typeOf(int tag);
  // "Editing Points of Interest" and the like.
  static QString caption(const QString& type);
  static QStringList columnCaptions();
  // Range, speed and heading take digits and at most one ".".
  static bool validNumberText(const QString& text);
  // A location keeps its range in tenths: "5" is shown as "0.5", and back.
  static QString shownRange(const QString& stored);
  static QString storedRange(const QString& shown);

  // The live locations of a type, in store order.
  QList<Row> rows(const QString& type) const;
  Row rowOf(const TVTLocation& location) const;

  // Writes a row back to its location (a row without index makes a new one of that type);
  // the row as it is to be shown afterwards.
  Row storeRow(const QString& type, const Row& row);
  // A new location of the type with the defaults; its row.
  Row add(const QString& type);
  // Marks the locations deleted, after asking when warn is set; false when nothing was done.
  bool remove(const QString& type, const QList<qint32>& indexes, bool warn);
  // Swaps the location with the next live one of its type above (-1) or below (+1).
  bool move(const QString& type, qint32 index, int direction);
  // Centres the names on the scanner's 16 characters.
  void centre(const QString& type, const QList<qint32>& indexes);

private:
  int positionOf(qint32 index) const;
  qint32 newIndex() const;

  ProgrammingStore& store_;
  Prompter& prompter_;
  DebugLog& log_;
  EditHistory& history_;
};
