#pragma once

// The programming grid and the clipboard: copy and cut of rows as tab-separated text, and
// the paste of rows of text as new records of the grid's list. A pasted row is committed
// like a typed one, and a paste or a cut is one step of the edit history.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DebugLog;
class EditHistory;
class ProgrammingBrowser;
class ProgrammingEditor;
class ProgrammingStore;
struct ScannerModel;

struct GridPaste {
  int pasted = 0;
  QStringList refused; // a line per row not pasted, with why
};

class GridClipboard {
public:
  GridClipboard(ProgrammingStore& store, ProgrammingBrowser& browser, ProgrammingEditor& editor,
                const ScannerModel& model, DebugLog& log, EditHistory& history);

  // The rows' shown cells, tab-separated, a line per row (no title row).
  QString copyRows(const QList<int>& rows) const;
  // Copies, then removes the rows' records outright.
  QString cutRows(const QList<int>& rows);
  // New records from the text, or nullopt when the text is no rows of at least two fields
  // (the caller may then paste it into a cell). A row whose value the scanner cannot take
  // (a frequency out of its range) is left out and named in the result.
  std::optional<GridPaste> pasteGrid(const QString& text);

private:
  QList<int> shownColumns() const;

  ProgrammingStore& store_;
  ProgrammingBrowser& browser_;
  ProgrammingEditor& editor_;
  const ScannerModel& model_;
  DebugLog& log_;
  EditHistory& history_;
};
