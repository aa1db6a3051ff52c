#pragma once

// Conventional channels pasted as delimited text (a spreadsheet's or a web page's rows):
// reading the text, the groups it may go into, and adding the channels there as one step
// of the edit history.

#include <QList>
#include <QString>
#include <QStringList>

class DebugLog;
class EditHistory;
class ProgrammingBrowser;
class ProgrammingStore;
struct ScannerModel;

// The lines of a paste, each cut into ten fields in the order name, frequency, modulation,
// tone code, tone lockout, lockout, priority, attenuation, alert tone, alert level.
struct TextPasteLines {
  QList<QStringList> lines;
  QString error; // why the text cannot be read; empty when it can
};

// Reads the text: the delimiter, whether name and frequency come the wrong way round, and
// where the modulation is, all decided on the first line.
TextPasteLines clipPaste(const QString& text, DebugLog& log);

// Where pasted channels may go: a new system and group, or an existing group.
struct PasteTarget {
  QString caption;
  qint32 systemIndex = -1;
  qint32 groupIndex = -1; // -1: a new system and group
};
// The new one first, then every group not marked deleted, in store order.
QList<PasteTarget> pasteTargets(const ProgrammingStore& store);

struct TextPasteResult {
  qint32 groupIndex = -1; // the group the channels went into
  int added = 0;
  QStringList refused; // a line per channel not added, with why
};

class TextPaste {
public:
  TextPaste(ProgrammingStore& store, ProgrammingBrowser& browser, const ScannerModel& model,
            DebugLog& log, EditHistory& history);

  // Adds a channel per line to target, each committed like a typed grid row. A line whose
  // frequency the scanner cannot take is left out and named in the result.
  TextPasteResult importCSV(const QList<QStringList>& lines, const PasteTarget& target);

private:
  ProgrammingStore& store_;
  ProgrammingBrowser& browser_;
  const ScannerModel& model_;
  DebugLog& log_;
  EditHistory& history_;
};
