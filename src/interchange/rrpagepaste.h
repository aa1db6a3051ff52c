#pragma once

// A RadioReference trunked-system page, copied from a web browser in its "List all in one
// table" view and pasted as text: its system name, the site table's trunk frequencies and the
// talkgroup table, then a new trunked system made of them as one step of the edit history.

#include <QList>
#include <QString>
#include <QStringList>

class DebugLog;
class EditHistory;
class ProgrammingBrowser;
class ProgrammingStore;
struct ScannerModel;

struct RrPageTalkgroup {
  QString caption;      // the first cell (the decimal ID)
  QStringList subItems; // the further cells, lined up on the page's header
};

struct RrPage {
  QString systemName;
  bool spaceSeparated = false; // copied by a browser that turns cells into spaces
  QStringList frequencies;     // the site table's cells that may be frequencies
  QList<RrPageTalkgroup> talkgroups;

  bool isEmpty() const {
    return systemName.isEmpty() && frequencies.isEmpty() && talkgroups.isEmpty();
  }
};

RrPage parseRRPage(const QString& text, DebugLog& log);

// What the confirmation window settles.
struct RrPageChoice {
  QString systemName;
  QString systemType; // a system type code
  QString siteType;   // a site type code (command set 2)
  int nameCell = 0;   // 0 alpha tag, 1 description's start, 2 description's end, 3 tag
  int tgidCell = 0;   // 0 the decimal ID, 1 the second cell (hex)
};

// The cmbName and cmbTGID entries, in position order.
QStringList rrPageNameChoices();
QStringList rrPageTgidChoices();

class RrPagePaste {
public:
  RrPagePaste(ProgrammingStore& store, ProgrammingBrowser& browser, const ScannerModel& model,
              DebugLog& log, EditHistory& history);

  // Adds the system, its site (command set 2) or trunk-frequency group (1), its trunk
  // frequencies and a talkgroup group per category; returns the new system's Index.
  qint32 importPage(const RrPage& page, const RrPageChoice& choice);

private:
  ProgrammingStore& store_;
  ProgrammingBrowser& browser_;
  const ScannerModel& model_;
  DebugLog& log_;
  EditHistory& history_;
};
