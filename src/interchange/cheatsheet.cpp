/*
 * Lays out the quick-key cheat sheet as a grid of text cells and paints it page by page. The
 * constructor gathers one Block per live system, in store order, with a title and ten group slots.
 * cell() maps a grid row and column back to a block and a line within it, and drawPage paints
 * kRowsPerPage rows of those cells. render walks the pages of a paged device, and writePdf hands
 * render to gridhtml::savePages.
 */
#include "cheatsheet.h"

#include "base/debuglog.h"
#include "gridhtml.h"
#include "model/programmingstore.h"

#include <QPagedPaintDevice>
#include <QPainter>

namespace {

constexpr int kGroupKeys = 10;

} // namespace

CheatSheet::CheatSheet(const ProgrammingStore& store, DebugLog* log) : log_(log) {
  for (const TVTSystem& s : store.systems) {
    if (s.Delete)
      continue;
    Block b;
    // A system without a quick key (negative) keeps an empty title, which drawPage skips.
    if (s.QuickKey >= 0)
      b.title = QStringLiteral("[%1] ").arg(s.QuickKey) + s.Name.trimmed();
    // Ten empty slots first, so each group can be placed by its key as an index.
    for (int k = 0; k < kGroupKeys; ++k)
      b.groups << QString();
    for (const TVTGroup& g : store.groups) {
      // Groups of other systems, deleted groups and keys outside 0 to 9 are left out.
      if (g.Delete || g.SystemIndex != s.Index || g.QuickKey < 0 || g.QuickKey >= kGroupKeys)
        continue;
      // The first group on a key names it.
      if (b.groups[g.QuickKey].isEmpty())
        b.groups[g.QuickKey] =
            g.Name.trimmed().isEmpty() ? QStringLiteral("(no name)") : g.Name.trimmed();
    }
    blocks_ << b;
  }
  if (log_) {
    log_->log(QStringLiteral("setting rowcount to %1").arg(rowCount()));
    log_->log(QStringLiteral("setting rowsperpage to %1").arg(kRowsPerPage));
  }
}

int CheatSheet::rowCount() const {
  // Blocks fill rows of three, rounded up: 4 blocks make 2 block rows, so 26 grid rows.
  return kBlockRows * int((blocks_.size() + kColumns - 1) / kColumns);
}

int CheatSheet::pageCount() const {
  // At least one page even with no systems; 26 rows take 1 page of 39, and 40 rows take 2.
  return std::max(1, (rowCount() + kRowsPerPage - 1) / kRowsPerPage);
}

CheatSheet::Cell CheatSheet::cell(int row, int column) const {
  if (row < 0 || column < 0 || column >= kColumns)
    return {};
  const int blockRow = row / kBlockRows;
  const int inBlock = row % kBlockRows;
  const int at = blockRow * kColumns + column;
  if (at >= blocks_.size())
    return {};
  const Block& b = blocks_[at];
  if (inBlock == 0)
    return {b.title, true, false};
  if (inBlock <= kGroupKeys) {
    const int key = inBlock - 1;
    const QString& name = b.groups[key];
    return {QStringLiteral("[%1] ").arg(key) +
                (name.isEmpty() ? QStringLiteral("Not Assigned") : name),
            false, name.isEmpty()};
  }
  return {};
}

void CheatSheet::drawPage(QPainter& p, const QRectF& area, int page) const {
  const double width = area.width() / kColumns;
  const double height = area.height() / kRowsPerPage;
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSizeF(12);
  // A page's rows start at page * 39; the last page stops at rowCount.
  for (int r = 0; r < kRowsPerPage; ++r) {
    const int row = page * kRowsPerPage + r;
    if (row >= rowCount())
      break;
    for (int c = 0; c < kColumns; ++c) {
      const Cell cell = this->cell(row, c);
      if (cell.text.isEmpty())
        continue;
      QFont f = font;
      f.setBold(cell.bold);
      f.setItalic(cell.notAssigned);
      p.setFont(f);
      p.setPen(cell.notAssigned ? QColor(80, 80, 80) : QColor(Qt::black));
      const QRectF box(area.left() + c * width, area.top() + r * height, width, height);
      // Text is inset 4 units on each side and cut with an ellipsis to fit the column.
      p.drawText(box.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                 p.fontMetrics().elidedText(cell.text, Qt::ElideRight, int(width) - 8));
    }
  }
}

void CheatSheet::render(QPagedPaintDevice& device) const {
  QPainter p(&device);
  const QRectF area(QPointF(0, 0), QSizeF(device.width(), device.height()));
  for (int page = 0; page < pageCount(); ++page) {
    // The device starts on its first page, so a new page is begun only before the second and later
    // ones.
    if (page > 0)
      device.newPage();
    drawPage(p, area, page);
  }
}

bool CheatSheet::writePdf(const QString& path, QString* error) const {
  return gridhtml::savePages(
      path, QStringLiteral("Quick-key cheat sheet"),
      [this](QPagedPaintDevice& device) { render(device); }, error);
}
