/*
 * Turns a RadioReference trunked-system page, pasted as text, into a new trunked system.
 * parseRRPage walks the lines once as a small state machine: before the tables, then the site
 * table, then the talkgroup table. It collects the system name, the frequency cells and the
 * talkgroup rows lined up on the talkgroup header. RrPagePaste::importPage then adds the system, a
 * site or trunk-frequency group to own the frequencies, and one talkgroup group per category, all
 * inside one edit-history scope, and rebuilds the browser tree at the end.
 */
#include "rrpagepaste.h"

#include "base/debuglog.h"
#include "model/codes.h"
#include "model/edithistory.h"
#include "model/gridrows.h"
#include "model/programmingbrowser.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"

#include <QHash>
#include <QRegularExpression>

namespace {

enum State { BeforeTables = 0, SiteTable = 1, TalkgroupTable = 2, AfterTable = 3 };

// Which columns the talkgroup table's header names; rows are lined up on it.
struct TalkgroupHeader {
  bool mode = false;
  bool display = false;
  bool subfleet = false;
  bool hex = false;
  bool alphaTag = false;

  // Each flag is a plain substring test on the header line, so either "HEX" or "AFS" marks the
  // second ID column.
  static TalkgroupHeader of(const QString& line) {
    const auto has = [&line](const char* word) { return line.contains(QLatin1String(word)); };
    return {has("Mode"), has("Display"), has("Subfleet"), has("HEX") || has("AFS"),
            has("Alpha Tag")};
  }
};

QStringList cellsOf(const QString& line, const QString& separator) {
  // Empty pieces are dropped, so runs of the separator give no empty cells, and a cell left blank
  // on the page disappears instead of keeping its place.
  return line.split(separator, Qt::SkipEmptyParts);
}

// A talkgroup row's cells in the order of a page with every column.
RrPageTalkgroup talkgroupRow(QStringList cells, const TalkgroupHeader& header, bool tabs) {
  if (header.subfleet)
    cells.removeFirst();
  RrPageTalkgroup out;
  // The caption is read before any insertion, and insertions start at position 2, so the later
  // steps never shift it.
  out.caption = cells.value(0).trimmed();
  // An empty cell goes in at 2, 3 or 4 for each column the header lacks, clamped to the list's
  // end. Example: a header with HEX but no Mode or Display turns 100, 064, Dispatch, Fire, Ops
  // into 100, 064, "", "", Dispatch, Fire, Ops, giving subItems 064, "", "", Dispatch, Fire, Ops
  // with the category at subItems[5].
  const auto insertEmpty = [&cells](int pos) { cells.insert(qMin(pos, int(cells.size())), {}); };
  if (!header.mode)
    insertEmpty(2);
  if (!header.display)
    insertEmpty(3);
  if (!header.hex)
    insertEmpty(4);
  if (header.alphaTag && cells.size() > 3)
    cells.removeAt(3);
  // Space-separated rows of seven cells or fewer get empties inserted at position 2 until they
  // have eight, which pushes the later cells to the right.
  if (!tabs && cells.size() <= 7)
    while (cells.size() < 8)
      insertEmpty(2);
  for (int i = 1; i < cells.size(); ++i)
    out.subItems << cells[i].trimmed();
  return out;
}

// A site-table cell read as a frequency where spaces separate the cells: a number once its
// last character (a control-channel mark) is taken off.
bool looksLikeFrequency(const QString& cell) {
  // Example: for 851.0125c the dot is found and 851.0125 is tested as a number; a county name with
  // no dot fails at once.
  return cell.contains(QLatin1Char('.')) && isNumber(cell.left(cell.size() - 1));
}

// The megahertz of a site-table entry, without the page's marks after it ("c", "a", "*").
QString frequencyOf(QString text) {
  // Example: 851.0125c becomes 851.0125; text with no digit at all comes back empty.
  while (!text.isEmpty() && !text.back().isDigit())
    text.chop(1);
  return text;
}

// nameCell 1 takes the first 16 characters of subItems[3], 2 the last 16 of subItems[3], 3 the
// first 16 of subItems[4], and any other value the first 16 of subItems[2]. A missing cell reads
// as empty, and an empty name falls back to the ID: caption 100 gives gridName of "ID 100".
QString talkgroupName(const RrPageTalkgroup& tg, int nameCell) {
  const auto cell = [&tg](int i) { return filterName(tg.subItems.value(i)); };
  QString name;
  switch (nameCell) {
  case 1:
    name = cell(3).left(16);
    break;
  case 2:
    name = cell(3).right(16);
    break;
  case 3:
    name = cell(4).left(16);
    break;
  default:
    name = cell(2).left(16);
    break;
  }
  name = name.trimmed();
  return name.isEmpty() ? gridName(QStringLiteral("ID ") + tg.caption) : name;
}

} // namespace

QStringList rrPageNameChoices() {
  return {QStringLiteral("Alpha Tag"), QStringLiteral("Description (first 16 characters)"),
          QStringLiteral("Description (last 16 characters)"), QStringLiteral("Tag")};
}

QStringList rrPageTgidChoices() {
  return {QStringLiteral("DEC (first column)"), QStringLiteral("HEX / AFS (second column)")};
}

RrPage parseRRPage(const QString& text, DebugLog& log) {
  RrPage page;
  // A paste with no tab anywhere is read as space separated, which changes the separator, the
  // site-cell test and the padding of talkgroup rows.
  page.spaceSeparated = !text.contains(QLatin1Char('\t'));
  QString separator = page.spaceSeparated ? QStringLiteral(" ") : QStringLiteral("\t");
  log.log(QStringLiteral("pasteRR: clipboard size %1").arg(text.size()));
  static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
  const QStringList lines = text.split(lineEnd);
  int state = BeforeTables;
  bool siteHeaderAbove = false;
  TalkgroupHeader header;
  for (int n = 0; n < lines.size(); ++n) {
    const QString& line = lines[n];
    const bool blank = line.trimmed().isEmpty();
    if (line.contains(QLatin1String("System Name:"))) {
      page.systemName = gridName(line.section(QLatin1Char(':'), 1, 1).trimmed()).trimmed();
      log.log(QStringLiteral("pasteRR[sysname]: Found system name, %1").arg(page.systemName));
    }
    if (line.contains(QLatin1String("System Type:")))
      log.log(QStringLiteral("pasteRR[systype]: Found system type, %1")
                  .arg(line.section(QLatin1Char(':'), 1, 1).trimmed()));
    // The table blocks run before the header checks below, so the line that switches the state is
    // never read as a row of the new table.
    if (state == TalkgroupTable) {
      // Inside the talkgroup table such a browser keeps single spaces within a cell.
      if (separator == QLatin1String(" "))
        separator = QStringLiteral("  ");
      const QStringList cells = cellsOf(line, separator);
      // A line of three or more cells is either a repeated column header, which resets the lineup,
      // or a talkgroup row. A shorter non-blank line ends the table, and blank lines are passed
      // over.
      if (cells.size() >= 3) {
        const QString first = cells[0].trimmed();
        if (first == QLatin1String("DEC") || first == QLatin1String("Subfleet")) {
          header = TalkgroupHeader::of(line);
        } else {
          page.talkgroups << talkgroupRow(cells, header, !page.spaceSeparated);
          log.log(QStringLiteral("pasteRR[tgid]: tgid %1").arg(page.talkgroups.last().caption));
        }
      } else if (!blank) {
        state = AfterTable;
      }
    }
    if (state == SiteTable) {
      const QStringList cells = cellsOf(line, separator);
      if (cells.size() >= 2) {
        log.log(QStringLiteral("pasteRR[site]: site contains %1").arg(cells.size()));
        for (int i = 2; i < cells.size(); ++i) {
          const QString cell = cells[i].trimmed();
          if (cell.isEmpty())
            continue;
          // A county or a note in the same row is no frequency.
          if (page.spaceSeparated ? looksLikeFrequency(cell) : cell.contains(QLatin1Char('.')))
            page.frequencies << cell;
        }
        log.log(QStringLiteral("pasteRR[site]: Site %1, name %2").arg(cells[0], cells[1]));
      } else if (!blank) {
        state = AfterTable;
      }
    }
    // In space-separated text the header only sets this flag, so the line right after it is
    // skipped and site rows start one line later; tab-separated text starts them on the next line.
    if (siteHeaderAbove) {
      siteHeaderAbove = false;
      state = SiteTable;
      log.log(QStringLiteral("pasteRR[sc]: state (non-tab) changed to site on line %1").arg(n));
    }
    if (line.contains(QStringLiteral("Site") + separator + QStringLiteral("Name"))) {
      if (page.spaceSeparated) {
        siteHeaderAbove = true;
      } else {
        state = SiteTable;
        log.log(QStringLiteral("pasteRR[sc]: state changed to site on line %1").arg(n));
      }
    }
    if (line.contains(QLatin1String("All Talkgroups"))) {
      state = TalkgroupTable;
      log.log(QStringLiteral("pasteRR[sc]: state changed to tgid on line %1").arg(n));
    }
  }
  log.log(QStringLiteral("pasteRR: Done"));
  return page;
}

RrPagePaste::RrPagePaste(ProgrammingStore& store, ProgrammingBrowser& browser,
                         const ScannerModel& model, DebugLog& log, EditHistory& history)
    : store_(store), browser_(browser), model_(model), log_(log), history_(history) {}

qint32 RrPagePaste::importPage(const RrPage& page, const RrPageChoice& choice) {
  const ModelCapabilities model = model_.capabilities();
  // The scope is open until the method returns, so every addition below falls within the one
  // "Paste RadioReference Page" step.
  EditHistory::Scope step(history_, QStringLiteral("Paste RadioReference Page"));
  const qint32 system =
      store_.systems[store_.addSystem(choice.systemType, gridName(choice.systemName).trimmed())]
          .Index;
  qint32 frequencyOwner = -1;
  // Advanced-base models hold trunk frequencies under a site of the chosen type; other models hold
  // them under a group of type code C.
  if (model.commandSet == AdvancedBase) {
    const int pos = store_.addSite(system, QStringLiteral("Site"));
    store_.sites.modify(pos, [&](TVTSite& site) { site.Type = choice.siteType; });
    frequencyOwner = store_.sites[pos].Index;
    log_.log(QStringLiteral("pasteRR: Created new site"));
  } else {
    frequencyOwner = store_
                         .groups[store_.addGroup(system, QStringLiteral("C"),
                                                 QStringLiteral("Trunk Frequencies"))]
                         .Index;
    log_.log(QStringLiteral("pasteRR: Created new group for trunk freqs"));
  }
  // Example: "1 851.0125c" splits into LCN 1 and 851.0125c, which is cut to 851.0125 before
  // gridFrequency checks it against the model. A refused entry is logged and skipped, and an entry
  // with no dot is dropped at once.
  for (const QString& entry : page.frequencies) {
    if (!entry.contains(QLatin1Char('.')))
      continue;
    QString lcn;
    QString text = entry.trimmed();
    if (text.contains(QLatin1Char(' '))) {
      lcn = text.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty).trimmed();
      text = text.section(QLatin1Char(' '), 1, 1, QString::SectionSkipEmpty).trimmed();
      log_.log(QStringLiteral("pasteRR: found site freq with LCN %1, freq %2").arg(lcn, text));
    }
    const std::optional<QString> frequency = gridFrequency(frequencyOf(text), model);
    if (!frequency) {
      log_.log(QStringLiteral("pasteRR: ") + frequencyRefusal(text, model));
      continue;
    }
    TVTTrunkFrequency t;
    t.Index = store_.nextIndex();
    t.Frequency = *frequency;
    t.LCN = digitsOnly(lcn);
    t.SystemIndex = system;
    t.GroupIndex = frequencyOwner;
    t.Lockout = 0;
    t.Record = 1;
    store_.trunkFrequencies.append(std::move(t));
  }
  // Talkgroup groups by the category text that made them.
  QHash<QString, qint32> groups;
  // The hash gives each distinct category text one "T" group: the second row in category Ops
  // reuses the group made for the first.
  for (const RrPageTalkgroup& tg : page.talkgroups) {
    log_.log(QStringLiteral("pasteRR: Converting to TGID..."));
    // A row too short to name its category still lands in a group of its own.
    const QString category = tg.subItems.size() > 5 ? tg.subItems[5] : QStringLiteral("Talkgroups");
    auto found = groups.constFind(category);
    if (found != groups.constEnd()) {
      log_.log(QStringLiteral("pasteRR: ... group found"));
    } else {
      const qint32 group =
          store_.groups[store_.addGroup(system, QStringLiteral("T"), gridName(category))].Index;
      found = groups.insert(category, group);
      log_.log(QStringLiteral("pasteRR: ... group not found, created"));
    }
    const int pos = store_.addTalkgroup(system, *found);
    // tgidCell 1 takes the page's second cell, subItems[0]; any other value takes the decimal
    // caption.
    const QString id = choice.tgidCell == 1 ? tg.subItems.value(0) : tg.caption;
    store_.talkgroups.modify(pos, [&](TVTTalkgroupID& t) {
      t.Name = talkgroupName(tg, choice.nameCell);
      t.TGID = gridTalkgroupId(id);
    });
  }
  browser_.rebuildTree();
  return system;
}
