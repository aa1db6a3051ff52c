#pragma once

// The quick-key cheat sheet: for every live system a block of thirteen rows, three blocks to
// a row of the page, thirty-nine rows to a page. A block's first row is the system's quick
// key and name in bold (empty without a key); then its group quick keys 0 to 9, each with the
// name of the live group on that key or "Not Assigned" in grey italics; two rows stay empty.

#include <QList>
#include <QString>

class DebugLog;
class ProgrammingStore;
class QPagedPaintDevice;
class QPainter;
class QRectF;

class CheatSheet {
public:
  static constexpr int kColumns = 3;
  static constexpr int kBlockRows = 13;
  static constexpr int kRowsPerPage = 39;

  struct Cell {
    QString text;
    bool bold = false;
    bool notAssigned = false;
  };

  explicit CheatSheet(const ProgrammingStore& store, DebugLog* log = nullptr);

  int rowCount() const;
  int pageCount() const;
  Cell cell(int row, int column) const;

  // Draws every page onto the device, a new page for each.
  void render(QPagedPaintDevice& device) const;
  // Writes the sheet as a PDF; false with the reason.
  bool writePdf(const QString& path, QString* error) const;

private:
  struct Block {
    QString title;         // "[1] Fire", or empty
    QList<QString> groups; // by key 0 to 9; empty: not assigned
  };
  void drawPage(QPainter& painter, const QRectF& area, int page) const;

  QList<Block> blocks_;
  DebugLog* log_;
};
