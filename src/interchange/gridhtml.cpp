/*
 * Turns grid models into tables of text and writes them as an HTML page or a PDF. tableOf reads
 * header titles and cell texts for the asked columns. groupTable builds a fresh
 * ProgrammingGridModel over the store for one group and drops the columns hidden for its mode and
 * model. page joins tables into one HTML document with every text escaped. save and savePages
 * write through QSaveFile, so the target is only replaced when commit succeeds; savePdf renders
 * the page's HTML through QTextDocument onto those PDF pages.
 */
#include "gridhtml.h"

#include "model/programminggridmodel.h"
#include "model/programmingstore.h"

#include <QAbstractItemModel>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace gridhtml {

Table tableOf(const QAbstractItemModel& model, const QList<int>& columns, const QString& heading) {
  Table t;
  t.heading = heading;
  for (int c : columns)
    t.titles << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  for (int r = 0; r < model.rowCount(); ++r) {
    QStringList row;
    for (int c : columns) {
      const QModelIndex i = model.index(r, c);
      const QVariant check = i.data(Qt::CheckStateRole);
      // A valid check-state role marks a check column, whose cell is "Yes" when checked and empty
      // otherwise. Other columns give their display text.
      row << (check.isValid() ? (check.toInt() == Qt::Checked ? QStringLiteral("Yes") : QString())
                              : i.data(Qt::DisplayRole).toString());
    }
    t.rows << row;
  }
  return t;
}

QString groupHeading(const QString& group, const QString& system) {
  return QStringLiteral("Group: ") + group.trimmed() + QStringLiteral(" (System: ") +
         system.trimmed() + QLatin1Char(')');
}

Table groupTable(ProgrammingStore& store, const ModelCapabilities& model, int groupPosition) {
  // groupPosition is a position in store.groups, not a group's Index, and it must be in range.
  const TVTGroup& g = store.groups[groupPosition];
  ProgrammingGridModel grid(store);
  // A group of type "T" lists talkgroups; every other type lists channels.
  if (g.Type == QLatin1String("T"))
    grid.showTalkgroups(g.Index);
  else
    grid.showChannels(g.Index);
  const QList<int> hidden = ProgrammingGridModel::hiddenColumns(grid.mode(), model);
  QList<int> columns;
  for (int c = 0; c < ProgrammingGridModel::ColumnCount; ++c)
    if (!hidden.contains(c))
      columns << c;
  // When the group's system is not found the heading carries an empty name, as in "Group: Fire
  // (System: )".
  const int sp = store.findSystem(g.SystemIndex);
  return tableOf(grid, columns, groupHeading(g.Name, sp >= 0 ? store.systems[sp].Name : QString()));
}

QString page(const QString& title, const QList<Table>& tables) {
  QString out =
      QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>") +
      title.toHtmlEscaped() +
      QStringLiteral("</title>\n<style>\nbody { font-family: sans-serif; }\n"
                     "table { border-collapse: collapse; margin-bottom: 1.5em; }\n"
                     "th, td { border: 1px solid #999; padding: 2px 8px; text-align: left; "
                     "white-space: pre; }\nth { background: #e8e8e8; }\n"
                     "</style>\n</head>\n<body>\n<h1>") +
      title.toHtmlEscaped() + QStringLiteral("</h1>\n");
  for (const Table& t : tables) {
    out +=
        QStringLiteral("<h2>") + t.heading.toHtmlEscaped() + QStringLiteral("</h2>\n<table>\n<tr>");
    for (const QString& title : t.titles)
      out += QStringLiteral("<th>") + title.toHtmlEscaped() + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    for (const QStringList& row : t.rows) {
      out += QStringLiteral("<tr>");
      for (const QString& cell : row)
        out += QStringLiteral("<td>") + cell.toHtmlEscaped() + QStringLiteral("</td>");
      out += QStringLiteral("</tr>\n");
    }
    out += QStringLiteral("</table>\n");
  }
  out += QStringLiteral("</body>\n</html>\n");
  return out;
}

bool save(const QString& path, const QString& html, QString* error) {
  QSaveFile file(path);
  const QByteArray bytes = html.toUtf8();
  // A short write or a failed commit leaves the old file untouched, because QSaveFile discards its
  // temporary file when it is destroyed without a commit.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    if (error)
      *error =
          QStringLiteral("Could not write ") + path + QStringLiteral(": ") + file.errorString();
    return false;
  }
  return true;
}

bool savePages(const QString& path, const QString& title,
               const std::function<void(QPagedPaintDevice&)>& draw, QString* error) {
  QSaveFile file(path);
  if (file.open(QIODevice::WriteOnly)) {
    {
      QPdfWriter pdf(&file);
      pdf.setTitle(title);
      pdf.setCreator(QStringLiteral("Vantor"));
      pdf.setPageSize(QPageSize(QPageSize::A4));
      // The 15 mm margins apply to all four sides of each A4 page.
      pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
      draw(pdf);
    }
    if (file.commit())
      return true;
  }
  if (error)
    *error = QStringLiteral("Could not write ") + path + QStringLiteral(": ") + file.errorString();
  return false;
}

bool savePdf(const QString& path, const QString& html, const QString& title, QString* error) {
  // Capturing html by reference is sound because draw runs inside savePages before savePdf
  // returns.
  return savePages(
      path, title,
      [&html](QPagedPaintDevice& device) {
        QTextDocument document;
        document.setHtml(html);
        // print flows the document across as many pages of the device as its length needs.
        document.print(&device);
      },
      error);
}

} // namespace gridhtml
