/*
 * Carries out programming menu commands on the store: splitting a group, generating a channel
 * block, finding, deleting and saving duplicates, and duplex-frequency look-ups. Each command that
 * changes the store holds an EditHistory::Scope named after it for the span of the change. It then
 * asks the browser to rebuild the tree and, where one group is affected, emits groupChanged() for
 * it. Questions and messages go through Prompter, and the duplex commands read the table that
 * loadDuplex() puts into splits_.
 */
#include "programmingtools.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "codes.h"
#include "edithistory.h"
#include "groupsplit.h"
#include "programmingbrowser.h"
#include "programmingstore.h"
#include "scannermodel.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>
#include <QSet>

namespace {

// The most channels one generated block may hold, passed to channelblock::check().
constexpr int kMostBlockChannels = 1000;
const QString kSimplex = QStringLiteral("This is a simplex frequency.");

// A frequency in megahertz as the grid shows it, to the scanner's 100 Hz.
QString display(double mhz) {
  return scannerToDisplayFreq(unitsToScannerFreq(frequencyUnits(mhz)));
}

// Parsed in the C locale, so the decimal point is '.' whatever the user's locale. Text that
// doesn't parse gives 0.
double megahertz(const QString& scannerFrequency) {
  return QLocale::c().toDouble(scannerToDisplayFreq(scannerFrequency));
}

} // namespace

ProgrammingTools::ProgrammingTools(ProgrammingStore& store, ProgrammingBrowser& browser,
                                   const ScannerModel& model, Prompter& prompter, DebugLog& log,
                                   StatusBoard& status, EditHistory& history, QObject* parent)
    : QObject(parent), store_(store), browser_(browser), model_(model), prompter_(prompter),
      log_(log), status_(status), history_(history) {}

// The scope is opened even when nothing changes. The tree is rebuilt only when alignAll() reports
// a positive count.
void ProgrammingTools::alignAll(alphatags::Align how) {
  EditHistory::Scope step(history_, QStringLiteral("Align Names"));
  if (alphatags::alignAll(store_, how) > 0)
    browser_.rebuildTree(ProgrammingStore::TreeRebuild::ReexpandSelected);
}

// With no selected group, findGroup() gives -1, value() yields null and the user is told to select
// one. The limit depends on the scanner model and the group type. A refusal text, or no new
// groups, returns false without a rebuild.
bool ProgrammingTools::mnuPopupSplitGroupClick() {
  const qint32 group = browser_.selection().groupIndex;
  const TVTGroup* g = store_.groups.value(store_.findGroup(group));
  if (!g) {
    prompter_.error(QStringLiteral("Select a group to split first."));
    return false;
  }
  const int limit = groupsplit::limitFor(model_, g->Type, log_);
  EditHistory::Scope step(history_, QStringLiteral("Split Group"));
  const groupsplit::Result done = groupsplit::groupSplit(store_, group, limit, log_);
  if (!done.refusal.isEmpty()) {
    prompter_.error(done.refusal);
    return false;
  }
  if (done.newGroups.isEmpty())
    return false;
  browser_.rebuildTree(ProgrammingStore::TreeRebuild::ReexpandSelected);
  Q_EMIT groupChanged(group);
  return true;
}

// The request is checked before the scope opens, so a rejected request records no history step.
// The group the block went into is reported through groupChanged().
bool ProgrammingTools::generateBlock(const channelblock::Request& request) {
  QString error;
  const auto checked =
      channelblock::check(request, model_.capabilities(), kMostBlockChannels, &error);
  if (!checked) {
    prompter_.error(error);
    return false;
  }
  EditHistory::Scope step(history_, QStringLiteral("Generate Block"));
  const qint32 group = channelblock::generateBlock(store_, request, *checked, log_);
  browser_.rebuildTree();
  Q_EMIT groupChanged(group);
  return true;
}

// In Search scope, a cancelled or empty entry returns std::nullopt, which tells the caller nothing
// was searched. A search with no hits returns an empty list. Other scopes pass the selected system
// and group to findDups().
std::optional<QList<duplicates::Row>> ProgrammingTools::findDups(int scope) {
  if (scope == duplicates::Search) {
    const auto text = prompter_.input(QStringLiteral("Search"), QStringLiteral("Search for..."),
                                      QString(), false);
    if (!text || text->isEmpty())
      return std::nullopt;
    status_.setText(StatusBoard::MessagePanel,
                    QStringLiteral("Searching for channels, please wait..."));
    QList<duplicates::Row> rows = duplicates::search(store_, *text);
    status_.setText(StatusBoard::MessagePanel, QStringLiteral("Ready"));
    return rows;
  }
  status_.setText(StatusBoard::MessagePanel,
                  QStringLiteral("Searching for duplicate items, please wait..."));
  const ProgrammingSelection& sel = browser_.selection();
  QList<duplicates::Row> rows =
      duplicates::findDups(store_, scope, sel.systemIndex, sel.groupIndex, log_);
  status_.setText(StatusBoard::MessagePanel, QStringLiteral("Ready"));
  return rows;
}

// Rows are split into channel and talkgroup Index sets, so a row listed twice is marked once.
// purgePrg() then also removes any record that was already marked, along with the channels of
// marked groups.
bool ProgrammingTools::deleteRows(const QList<duplicates::Row>& rows, bool warnFirst) {
  if (rows.isEmpty()) {
    prompter_.error(QStringLiteral("You must select some items to delete first by checking the "
                                   "box to to the left of the system name"));
    return false;
  }
  if (warnFirst && !prompter_.confirm(QStringLiteral("Really delete the selected items(s)?")))
    return false;
  QSet<qint32> channels, talkgroups;
  for (const duplicates::Row& r : rows)
    (r.isTalkgroup() ? talkgroups : channels).insert(r.index);
  EditHistory::Scope step(history_, QStringLiteral("Delete Duplicates"));
  store_.channels.markDeletedWhere([&](const TVTChannel& c) { return channels.contains(c.Index); });
  store_.talkgroups.markDeletedWhere(
      [&](const TVTTalkgroupID& t) { return talkgroups.contains(t.Index); });
  store_.purgePrg();
  browser_.rebuildTree(ProgrammingStore::TreeRebuild::ReexpandSelected);
  return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed or
// short write leaves an existing file untouched.
bool ProgrammingTools::saveRows(const QList<duplicates::Row>& rows) {
  const auto path =
      prompter_.chooseFile(Prompter::FileDialog::Save, QStringLiteral("Save Duplicates"),
                           QStringLiteral("CSV Files (*.csv)"), QString());
  if (!path)
    return false;
  if (QFile::exists(*path) && !prompter_.confirm(QStringLiteral("File already exists. Overwrite?")))
    return false;
  const QByteArray bytes = duplicates::csvOf(rows);
  QSaveFile file(*path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    prompter_.error(QStringLiteral(
        "The file could not be saved. Please ensure the file is not already in use."));
    return false;
  }
  return true;
}

void ProgrammingTools::loadDuplex(const QString& path) {
  splits_.load(path, log_);
}

// The copy keeps the source's group, system and settings. It gets a fresh Index, is marked as
// neither written nor read from the scanner, and loses its links, notes and audio type. The name
// is cut to 14 characters before " D" is added, giving at most 16: "County Fire Dispatch" becomes
// "County Fire Di D".
bool ProgrammingTools::mnuPrgDuplexClick(qint32 channelIndex) {
  const int pos = store_.findChannel(channelIndex);
  if (pos < 0)
    return false;
  const TVTChannel source = store_.channels[pos];
  const auto duplex = splits_.duplexOf(megahertz(source.Frequency));
  if (!duplex) {
    prompter_.information(kSimplex);
    return false;
  }
  const QString frequency = unitsToScannerFreq(frequencyUnits(*duplex));
  log_.log(QStringLiteral("findDuplex(): Duplex frequency is %1").arg(frequency));
  EditHistory::Scope step(history_, QStringLiteral("Add Duplex Channel"));
  TVTChannel added = source;
  added.Index = store_.nextIndex();
  added.Name = source.Name.left(14) + QStringLiteral(" D");
  added.Frequency = frequency;
  added.written = false;
  added.readFromScanner = false;
  added.previousIndex = 0;
  added.RevIndex = 0;
  added.FwdIndex = 0;
  added.Notes.clear();
  added.AudioType = 0;
  store_.channels.append(std::move(added));
  browser_.rebuildTree(ProgrammingStore::TreeRebuild::ReexpandSelected);
  Q_EMIT groupChanged(source.GroupIndex);
  return true;
}

// Only reports: the store is not changed and no history step is opened.
void ProgrammingTools::mnuPrgDuplexShowClick(qint32 channelIndex) {
  const TVTChannel* c = store_.channels.value(store_.findChannel(channelIndex));
  if (!c)
    return;
  const double mhz = megahertz(c->Frequency);
  const auto duplex = splits_.duplexOf(mhz);
  prompter_.information(duplex ? QStringLiteral("The duplex of %1 MHz is %2 MHz.")
                                     .arg(scannerToDisplayFreq(c->Frequency), display(*duplex))
                               : kSimplex);
}

// The entry is trimmed and parsed in the C locale. Text that doesn't parse gets the same "no
// duplex" message as a simplex frequency.
void ProgrammingTools::mnuToolsDuplexClick() {
  const auto typed = prompter_.input(QStringLiteral("Enter frequency"), QStringLiteral("Frequency"),
                                     QStringLiteral("25.0000"), false);
  if (!typed)
    return;
  bool ok = false;
  const double mhz = QLocale::c().toDouble(typed->trimmed(), &ok);
  const auto duplex = ok ? splits_.duplexOf(mhz) : std::nullopt;
  prompter_.information(
      duplex ? QStringLiteral("The duplex frequency of %1 is %2").arg(*typed, display(*duplex))
             : QStringLiteral("%1 has no duplex frequency.").arg(*typed));
}
