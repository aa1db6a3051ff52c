/*
 * Tests the two clipboard paste paths on a core filled with sample programming. The first is plain
 * delimited text, read by clipPaste and added as channels through the core's text paste. The
 * second is a copied page for a trunked system, parsed by parseRRPage and imported through the
 * core's page paste. Each test builds a Fixture, which selects a model, fills the sample and
 * rebuilds the browser tree. pasteTargets then lists where a paste may go, with the first entry
 * standing for a new system and group. Several tests dump the store, paste, undo once and expect
 * the same dump, so each paste must be a single edit-history step.
 */
#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "files/storedump.h"
#include "interchange/rrpagepaste.h"
#include "interchange/textpaste.h"
#include "model/edithistory.h"
#include "model/programmingbrowser.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"

#include <QStandardPaths>
#include <QTest>
#include <QUndoStack>

namespace {

// The model is selected before the sample is filled, because the sample is built for that model's
// command set. Each test makes its own fixture, so no store change carries from one test to the
// next.
struct Fixture {
  ScriptedPrompter prompter;
  VantorCore core{&prompter};
  explicit Fixture(const QString& model = QStringLiteral("BCD996T")) {
    core.model().selectCommandSet(model);
    fillSampleProgramming(core.store(), core.model().commandSet);
    core.browser().rebuildTree();
  }
  ProgrammingStore& store() { return core.store(); }
  TextPasteLines read(const QString& text) { return clipPaste(text, core.debugLog()); }
  // Reads the text and pastes it into a new system and group.
  TextPasteResult paste(const QString& text) {
    const TextPasteLines lines = read(text);
    // The first target is the new system and group, whose caption the target test checks.
    return core.textPaste().importCSV(lines.lines, pasteTargets(store()).first());
  }
  // Returns pointers to a group's channels in store order.
  QList<const TVTChannel*> channelsOf(qint32 group) {
    QList<const TVTChannel*> out;
    for (int i = 0; i < store().channels.size(); ++i)
      if (store().channels[i].GroupIndex == group)
        out << &store().channels[i];
    return out;
  }
};

// A trunked system's page as a browser copies it with tabs between the cells.
const QString kTabPage =
    QStringLiteral("System Name:\tCOMMS, Statewide\r\n"
                   "Location:\tOhio\r\n"
                   "System Type:\tMotorola Type II Smartnet\r\n"
                   "\r\n"
                   "Site\tName\tCounty\tFreqs\r\n"
                   "001\tColumbus\tFranklin\t851.0125c\t852.0250\t853.1125a\r\n"
                   "002\tDayton\tMontgomery\t854.2125*\t\t2000.0000\r\n"
                   "\r\n"
                   "All Talkgroups\r\n"
                   "DEC\tHEX\tMode\tAlpha Tag\tDescription\tTag\tCategory\r\n"
                   "1001\t3e9\tD\tFD Disp\tFire Department Dispatch\tFire-Dispatch\tFire\r\n"
                   "1002\t3ea\tD\t \tFire Tactical Two Channel Long\tFire-Tac\tFire\r\n"
                   "2001\t7d1\tA\tPD Main\tPolice Main\tLaw Dispatch\tPolice\r\n"
                   "2002\t7d2\tD\r\n"
                   "3001\t bb9 \tD\r\n");

} // namespace

class TestClipboardPaste : public QObject {
  Q_OBJECT
private Q_SLOTS:
  // Test mode keeps QStandardPaths locations apart from the user's own for anything the core
  // saves.
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void twoLinesBecomeTwoChannels_data();
  void twoLinesBecomeTwoChannels();
  void textThatCannotBeRead_data();
  void textThatCannotBeRead();
  void fieldsAreCorrectedOnTheFirstLine_data();
  void fieldsAreCorrectedOnTheFirstLine();
  void channelsGoIntoAChosenGroupAndBadOnesAreLeftOut();
  void tabPageBecomesATrunkedSystem();
  void handheldPageKeepsItsFrequenciesInAGroup();
  void spacePageReadsItsSiteTable();
};

// Each ending also forms an empty line between the two records, which the reader must skip rather
// than turn into a channel.
void TestClipboardPaste::twoLinesBecomeTwoChannels_data() {
  QTest::addColumn<QString>("end");
  QTest::newRow("LF") << "\n";
  QTest::newRow("CR LF") << "\r\n";
  QTest::newRow("CR") << "\r";
}

void TestClipboardPaste::twoLinesBecomeTwoChannels() {
  QFETCH(QString, end);
  Fixture f;
  const QStringList before = dumpStore(f.store());
  // As stored, 155.2350 becomes 01552350: the point is dropped and a leading zero makes eight
  // digits.
  const QString text = QStringLiteral("155.2350,Dispatch,0,FM") + end + end +
                       QStringLiteral("154.1900,Tac 2,0,NFM") + end;
  const TextPasteResult done = f.paste(text);
  QCOMPARE(done.added, 2);
  QVERIFY(done.refused.isEmpty());
  const TVTGroup& group = f.store().groups[f.store().findGroup(done.groupIndex)];
  QCOMPARE(group.Name, QStringLiteral("Import Group"));
  QCOMPARE(group.Type, QStringLiteral("C"));
  const TVTSystem& system = f.store().systems[f.store().findSystem(group.SystemIndex)];
  QCOMPARE(system.Name, QStringLiteral("Import System"));
  QCOMPARE(system.Type, QStringLiteral("CNV"));
  const QList<const TVTChannel*> c = f.channelsOf(done.groupIndex);
  QCOMPARE(c.size(), 2);
  QCOMPARE(c[0]->Name, QStringLiteral("Dispatch"));
  QCOMPARE(c[0]->Frequency, QStringLiteral("01552350"));
  QCOMPARE(c[0]->Modulation, QStringLiteral("FM"));
  QCOMPARE(c[1]->Name, QStringLiteral("Tac 2"));
  QCOMPARE(c[1]->Frequency, QStringLiteral("01541900"));
  QCOMPARE(c[1]->Modulation, QStringLiteral("NFM"));
  QCOMPARE(c[1]->SystemIndex, system.Index);
  // The paste is one step: undone, the store is as it was.
  QCOMPARE(f.core.editHistory().stack().count(), 1);
  f.core.editHistory().undo();
  QCOMPARE(dumpStore(f.store()), before);
}

// Text with no delimiter gives the parse error, and empty or blank text gives the nothing-to-paste
// error. No lines come back in any case.
void TestClipboardPaste::textThatCannotBeRead_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("error");
  const QString cannot =
      QStringLiteral("Cannot parse data. Please submit a sample to support@vantor.orvane.org.");
  const QString nothing = QStringLiteral("Nothing on the clipboard to paste!");
  QTest::newRow("no delimiter") << "abc" << cannot;
  QTest::newRow("empty") << "" << nothing;
  QTest::newRow("blank lines") << "\r\n \n\r" << nothing;
}

void TestClipboardPaste::textThatCannotBeRead() {
  QFETCH(QString, text);
  QFETCH(QString, error);
  Fixture f;
  const TextPasteLines read = f.read(text);
  QCOMPARE(read.error, error);
  QVERIFY(read.lines.isEmpty());
}

void TestClipboardPaste::fieldsAreCorrectedOnTheFirstLine_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("fields"); // of the last line, as stored in order
  // Lets each expected row be written as a brace list of literals.
  const auto fields = [](std::initializer_list<const char*> f) {
    QStringList out;
    for (const char* s : f)
      out << QLatin1String(s);
    return out;
  };
  // Expected rows show the stored order: name, frequency, modulation, then the rest, ten fields in
  // all. Missing fields are filled with 0, while an empty field stays empty. If the first line
  // starts with a frequency, name and frequency trade places. If its modulation sits elsewhere,
  // that field trades places with the third. The first line decides for every line. In the last
  // row, FM at the twelfth field trades with "2", which then falls past the tenth and is dropped.
  QTest::newRow("already in order")
      << "Dispatch,155.2350,AM,64,1\nTac,154.19,FM"
      << fields({"Tac", "154.19", "FM", "0", "0", "0", "0", "0", "0", "0"});
  QTest::newRow("no modulation keeps the order")
      << "155.2350,Dispatch\n154.1900,Tac,1"
      << fields({"Tac", "154.1900", "1", "0", "0", "0", "0", "0", "0", "0"});
  QTest::newRow("modulation last, decided on the first line")
      << "Dispatch,155.2350,0,0,AUTO\nTac,154.19,64,1,NFM"
      << fields({"Tac", "154.19", "NFM", "1", "64", "0", "0", "0", "0", "0"});
  QTest::newRow("a comma wins over tabs")
      << "Fire\tNorth,155.5,AM\nFire\tSouth,155.6,FM"
      << fields({"Fire\tSouth", "155.6", "FM", "0", "0", "0", "0", "0", "0", "0"});
  QTest::newRow("tabs, spaces trimmed")
      << "  Dispatch \t 155.2350\tFM\t\t1"
      << fields({"Dispatch", "155.2350", "FM", "", "1", "0", "0", "0", "0", "0"});
  QTest::newRow("a field beyond ten")
      << "x,1,2,3,4,5,6,7,8,9,10,FM" << fields({"x", "1", "FM", "3", "4", "5", "6", "7", "8", "9"});
}

void TestClipboardPaste::fieldsAreCorrectedOnTheFirstLine() {
  QFETCH(QString, text);
  QFETCH(QStringList, fields);
  Fixture f;
  const TextPasteLines read = f.read(text);
  QVERIFY(read.error.isEmpty());
  QCOMPARE(read.lines.last(), fields);
}

void TestClipboardPaste::channelsGoIntoAChosenGroupAndBadOnesAreLeftOut() {
  Fixture f;
  QList<PasteTarget> targets = pasteTargets(f.store());
  QCOMPARE(targets.first().caption, QStringLiteral("<New System> / <New Group>"));
  QCOMPARE(targets.value(1).caption, QStringLiteral("  County \"Fire\"   / Dispatch"));
  // A group marked deleted is no target.
  const int groupsShown = int(targets.size());
  f.store().groups.markDeletedWhere([](const TVTGroup& g) { return g.Name == "Tac"; });
  targets = pasteTargets(f.store());
  QCOMPARE(targets.size(), groupsShown - 1);
  // With Tac gone, the second target is taken as the Dispatch group whose caption was checked
  // before the deletion.
  const qint32 dispatch = targets[1].groupIndex;
  const int had = int(f.channelsOf(dispatch).size());
  const TextPasteLines read = f.read(
      QStringLiteral("Engine Company Seven North,155.5,x,64,1,0,1,0,3,y\n,,,\nFar,1400.0,FM\n"));
  const TextPasteResult done = f.core.textPaste().importCSV(read.lines, targets[1]);
  // Of three lines, only the first is added. The all-empty line and the 1400.0 line are refused in
  // line order, and each refusal text starts with the name and frequency as pasted.
  QCOMPARE(done.added, 1);
  QCOMPARE(done.refused.size(), 2);
  QVERIFY(done.refused[1].startsWith(QLatin1String("Far 1400.0: ")));
  const QList<const TVTChannel*> c = f.channelsOf(dispatch);
  QCOMPARE(c.size(), had + 1);
  const TVTChannel& added = *c.last();
  // Checked as a typed row: the name cut to 16, an unknown modulation the default, numbers
  // that are none 0.
  QCOMPARE(added.Name, QStringLiteral("Engine Company S"));
  // 155.5 is filled out to four decimals, which gives 01555000.
  QCOMPARE(added.Frequency, QStringLiteral("01555000"));
  QCOMPARE(added.Modulation, f.store().defaults.channelModulation);
  QCOMPARE(added.CTCSSDCS, 64);
  QCOMPARE(added.ToneLockout, 1);
  QCOMPARE(added.Lockout, 0);
  QCOMPARE(added.Priority, 1);
  QCOMPARE(added.AlertTone, 3);
  QCOMPARE(added.AlertToneLevel, 0);
}

void TestClipboardPaste::tabPageBecomesATrunkedSystem() {
  Fixture f;
  const RrPage page = parseRRPage(kTabPage, f.core.debugLog());
  QVERIFY(!page.spaceSeparated);
  // The comma in the page's system name is dropped, leaving a single space.
  QCOMPARE(page.systemName, QStringLiteral("COMMS Statewide"));
  // All five talkgroup rows are kept, including the two that stop after their mode.
  QCOMPARE(page.talkgroups.size(), 5);
  QCOMPARE(page.talkgroups[0].caption, QStringLiteral("1001"));
  QCOMPARE(
      page.talkgroups[0].subItems,
      QStringList({"3e9", "D", "FD Disp", "Fire Department Dispatch", "Fire-Dispatch", "Fire"}));
  const QStringList before = dumpStore(f.store());
  // importPage returns the index of the system it made. The settings give its name, system type
  // and site type.
  const qint32 system = f.core.rrPagePaste().importPage(
      page, {page.systemName, QStringLiteral("MOT2"), QStringLiteral("M82P"), 2, 0});
  const ProgrammingStore& s = f.store();
  const TVTSystem& sys = s.systems[s.findSystem(system)];
  QCOMPARE(sys.Type, QStringLiteral("MOT2"));
  QCOMPARE(sys.Name, QStringLiteral("COMMS Statewide"));
  qint32 site = -1;
  // On this model all frequencies go under one site named Site, whose index the loop keeps.
  for (int i = 0; i < s.sites.size(); ++i)
    if (s.sites[i].SystemIndex == system) {
      site = s.sites[i].Index;
      QCOMPARE(s.sites[i].Name, QStringLiteral("Site"));
      QCOMPARE(s.sites[i].Type, QStringLiteral("M82P"));
    }
  QStringList frequencies;
  for (int i = 0; i < s.trunkFrequencies.size(); ++i)
    if (s.trunkFrequencies[i].SystemIndex == system) {
      QCOMPARE(s.trunkFrequencies[i].GroupIndex, site);
      QCOMPARE(s.trunkFrequencies[i].Record, 1);
      frequencies << s.trunkFrequencies[i].Frequency;
    }
  // Marks after a frequency go; a county and a frequency out of range are no trunk frequency.
  QCOMPARE(frequencies, QStringList({"08510125", "08520250", "08531125", "08542125"}));
  // A group per category; a row too short to have one lands in a group of its own.
  QHash<QString, QStringList> talkgroups;
  for (int i = 0; i < s.talkgroups.size(); ++i)
    if (s.talkgroups[i].SystemIndex == system) {
      const TVTGroup& g = s.groups[s.findGroup(s.talkgroups[i].GroupIndex)];
      QCOMPARE(g.Type, QStringLiteral("T"));
      talkgroups[g.Name] << s.talkgroups[i].TGID + QLatin1Char('=') + s.talkgroups[i].Name;
    }
  QCOMPARE(talkgroups.size(), 3);
  // Named by the description's last 16 characters.
  QCOMPARE(talkgroups[QStringLiteral("Fire")],
           QStringList({"1001=artment Dispatch", "1002=Two Channel Long"}));
  QCOMPARE(talkgroups[QStringLiteral("Police")], QStringList({"2001=Police Main"}));
  // Rows without a description are named ID followed by their decimal ID.
  QCOMPARE(talkgroups[QStringLiteral("Talkgroups")], QStringList({"2002=ID 2002", "3001=ID 3001"}));
  QCOMPARE(f.core.editHistory().stack().count(), 1);
  f.core.editHistory().undo();
  QCOMPARE(dumpStore(f.store()), before);
}

void TestClipboardPaste::handheldPageKeepsItsFrequenciesInAGroup() {
  // On the second model the same page yields no sites. Its trunk frequencies go into a group named
  // Trunk Frequencies, the one name checkImported lets run past 16 characters.
  Fixture f(QStringLiteral("BCD396T"));
  const RrPage page = parseRRPage(kTabPage, f.core.debugLog());
  const qint32 system = f.core.rrPagePaste().importPage(
      page, {page.systemName, QStringLiteral("M82S"), QString(), 0, 0});
  const ProgrammingStore& s = f.store();
  int sites = 0;
  for (int i = 0; i < s.sites.size(); ++i)
    sites += s.sites[i].SystemIndex == system;
  QCOMPARE(sites, 0);
  int group = -1;
  for (int i = 0; i < s.groups.size(); ++i)
    if (s.groups[i].SystemIndex == system && s.groups[i].Name == "Trunk Frequencies")
      group = s.groups[i].Index;
  QVERIFY(group >= 0);
  int frequencies = 0;
  for (int i = 0; i < s.trunkFrequencies.size(); ++i)
    if (s.trunkFrequencies[i].SystemIndex == system) {
      QCOMPARE(s.trunkFrequencies[i].GroupIndex, group);
      ++frequencies;
    }
  QCOMPARE(frequencies, 4);
  // Named by the alpha tag, an empty one by the ID.
  QStringList names;
  for (int i = 0; i < s.talkgroups.size(); ++i)
    if (s.talkgroups[i].SystemIndex == system)
      names << s.talkgroups[i].Name;
  // An alpha tag of a single space counts as empty, so row 1002 is named by its ID.
  QCOMPARE(names.mid(0, 3), QStringList({"FD Disp", "ID 1002", "PD Main"}));
}

void TestClipboardPaste::spacePageReadsItsSiteTable() {
  Fixture f;
  const RrPage page = parseRRPage(QStringLiteral("System Name: Metro Area\n"
                                                 "Site Name County Frequencies\n"
                                                 "RFSS\n"
                                                 "001 Downtown Wayne 851.0125c 852.0250 x.5\n"
                                                 "Nothing\n"
                                                 "003 Uptown Wayne 853.0000\n"),
                                  f.core.debugLog());
  QVERIFY(page.spaceSeparated);
  QCOMPARE(page.systemName, QStringLiteral("Metro Area"));
  // The line under the header is skipped; a one-cell line ends the table.
  QCOMPARE(page.frequencies, QStringList({"851.0125c", "852.0250"}));
  QVERIFY(page.talkgroups.isEmpty());
  // Text with no system name or table gives an empty page.
  QVERIFY(parseRRPage(QStringLiteral("just some words"), f.core.debugLog()).isEmpty());
}

// QTEST_MAIN supplies main, which creates the application object and runs the private slots in
// declaration order, each data slot feeding the test of the same name.
QTEST_MAIN(TestClipboardPaste)
#include "tst_clipboardpaste.moc"
