#pragma once

// The bulk tools on the programming: name alignment, group split, channel blocks,
// duplicates and search, and duplex look-ups. Each change is one step of the edit history
// and ends with the tree rebuilt; every question and message goes through the prompter.

#include "alphatags.h"
#include "channelblock.h"
#include "duplexsplits.h"
#include "duplicates.h"

#include <QObject>

class DebugLog;
class EditHistory;
class ProgrammingBrowser;
class ProgrammingStore;
class Prompter;
class StatusBoard;
struct ScannerModel;

class ProgrammingTools : public QObject {
  Q_OBJECT
public:
  ProgrammingTools(ProgrammingStore& store, ProgrammingBrowser& browser, const ScannerModel& model,
                   Prompter& prompter, DebugLog& log, StatusBoard& status, EditHistory& history,
                   QObject* parent = nullptr);

  // Tools > Left, Right and Centre Alpha Tags.
  void alignAll(alphatags::Align how);

  // Splits the selected group when it holds more than the model takes; false when nothing
  // was done (told why when the model's limit is 0 or no group is selected).
  bool mnuPopupSplitGroupClick();

  // Adds a checked block; false, with the reason told, when the request is not sound.
  bool generateBlock(const channelblock::Request& request);

  // The rows of a duplicates scope or, for the search scope, of the text (nullopt when the
  // search was cancelled or empty).
  std::optional<QList<duplicates::Row>> findDups(int scope);
  // Marks the records of the rows deleted and purges them; false when the user declined.
  bool deleteRows(const QList<duplicates::Row>& rows, bool warnFirst);
  // Writes the rows as CSV, asking for the file; false when nothing was written.
  bool saveRows(const QList<duplicates::Row>& rows);

  // The split table and its file.
  DuplexSplits& splits() { return splits_; }
  void loadDuplex(const QString& path);
  // The current grid channel's duplex: added as a channel beside it, or told.
  bool mnuPrgDuplexClick(qint32 channelIndex);
  void mnuPrgDuplexShowClick(qint32 channelIndex);
  // Asks for a frequency and tells its duplex.
  void mnuToolsDuplexClick();

Q_SIGNALS:
  // The group a tool filled or split, to be shown.
  void groupChanged(qint32 groupIndex);

private:
  ProgrammingStore& store_;
  ProgrammingBrowser& browser_;
  const ScannerModel& model_;
  Prompter& prompter_;
  DebugLog& log_;
  StatusBoard& status_;
  EditHistory& history_;
  DuplexSplits splits_;
};
