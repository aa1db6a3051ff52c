#pragma once

// The programming grid as an HTML page: a heading and a table of the columns asked for, with
// their titles, every text escaped; the page says it is UTF-8. Written atomically: a failed
// write leaves the old file in place and says why.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ProgrammingStore;
class QAbstractItemModel;
class QPagedPaintDevice;
struct ModelCapabilities;

namespace gridhtml {

// One table: a heading, the column titles and the rows' texts.
struct Table {
  QString heading;
  QStringList titles;
  QList<QStringList> rows;
};

// The texts of a model's columns, in the order given (a check box is "Yes" or empty).
Table tableOf(const QAbstractItemModel& model, const QList<int>& columns, const QString& heading);
// A group's grid as the programming page shows it on that model: its channels or talkgroup
// IDs with the columns the page shows, headed by the group's and its system's names.
Table groupTable(ProgrammingStore& store, const ModelCapabilities& model, int groupPosition);
// The heading of a group's table.
QString groupHeading(const QString& group, const QString& system);
// The page of one or more tables.
QString page(const QString& title, const QList<Table>& tables);
// Writes the page as UTF-8; false with the reason.
bool save(const QString& path, const QString& html, QString* error);
// Writes a PDF of A4 pages drawn by draw, atomically; false with the reason.
bool savePages(const QString& path, const QString& title,
               const std::function<void(QPagedPaintDevice&)>& draw, QString* error);
// Writes the page as a PDF of A4 pages; false with the reason.
bool savePdf(const QString& path, const QString& html, const QString& title, QString* error);

} // namespace gridhtml
