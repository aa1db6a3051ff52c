/*
 * Tests the grid clipboard of a VantorCore. Each test builds a Fixture that selects a scanner
 * model, fills in the sample programming, rebuilds the tree and then selects a group so the grid
 * shows that group's records. It then drives copyRows, cutRows or pasteGrid. Results are checked
 * in the store's record tables, in the edit history's undo stack, and by comparing a dump of the
 * whole store before and after. Every paste goes through Fixture::paste, which turns the optional
 * result into a row count and keeps the lines that were refused.
 */
#include "app/vantorcore.h"
#include "files/storedump.h"
#include "interchange/gridclipboard.h"
#include "model/edithistory.h"
#include "model/programmingbrowser.h"
#include "sampleprogramming.h"
#include "scriptedprompter.h"

#include <QStandardPaths>
#include <QTest>
#include <QUndoStack>

using NodeKind = ProgrammingTreeModel::NodeKind;

namespace {

// The sample programming's indexes (tests/fixtures/sampleprogramming.h).
constexpr qint32 kDispatch = 2, kTac = 3, kPolice = 12;

// One core per test, so nothing pasted or cut leaks into the next test; the default model is
// BCD996T, and pastedTextIsCheckedLikeTypedText passes BCD396T instead.
struct Fixture {
  ScriptedPrompter prompter;
  // Declared after prompter, so the prompter already exists when its address is handed to the
  // core.
  VantorCore core{&prompter};
  // The sample is filled for the command set just selected, and the tree is rebuilt only once the
  // records exist, so show() can find the group nodes.
  explicit Fixture(const QString& model = QStringLiteral("BCD996T")) {
    core.model().selectCommandSet(model);
    fillSampleProgramming(core.store(), core.model().commandSet);
    core.browser().rebuildTree();
  }
  ProgrammingStore& store() { return core.store(); }
  GridClipboard& clipboard() { return core.gridClipboard(); }
  // Selects a group node by its record Index; the grid then lists that group's records, which
  // copyRows and cutRows address by row.
  void show(qint32 group) { core.browser().select(NodeKind::Group, group); }
  // The rows pasted, or -1 when the text was not taken as rows.
  int paste(const QString& text) {
    // An empty optional means the text was not read as rows; refused is cleared then, so a refusal
    // from an earlier paste never lingers.
    const std::optional<GridPaste> done = core.gridClipboard().pasteGrid(text);
    refused = done ? done->refused : QStringList();
    return done ? done->pasted : -1;
  }
  // The lines the last paste turned down, each as its text followed by a reason.
  QStringList refused;
};

} // namespace

class TestGridClipboard : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
  void talkgroupRowsAreSwappedWhenTheIdComesFirst();
  void copyThenPasteKeepsEveryField();
  void cutThenUndoRestoresTheRows();
  void pastedTextIsCheckedLikeTypedText();
  void textThatIsNoRowsIsNotPasted_data();
  void textThatIsNoRowsIsNotPasted();
};

// A number in the first field marks the row as a talkgroup, so the fields are swapped into TGID
// and Name, and the blank line between the rows adds nothing. The table held two talkgroups
// before, so the new rows land at 2 and 3. Both rows form a single undo step.
void TestGridClipboard::talkgroupRowsAreSwappedWhenTheIdComesFirst() {
  Fixture f;
  f.show(kPolice);
  QCOMPARE(f.paste(QStringLiteral("1234\tFire Disp\r\n\r\n4321\tFire Tac\r\n")), 2);
  const RecordTable<TVTTalkgroupID>& t = f.store().talkgroups;
  QCOMPARE(t.size(), 4);
  QCOMPARE(t[2].TGID, QStringLiteral("1234"));
  QCOMPARE(t[2].Name, QStringLiteral("Fire Disp"));
  QCOMPARE(t[3].TGID, QStringLiteral("4321"));
  QCOMPARE(t[2].GroupIndex, kPolice);
  QCOMPARE(f.core.editHistory().stack().count(), 1);
}

// Two rows copied from dispatch are pasted into tac. The store held three channels before, so the
// copies are at 3 and 4 and are compared field by field with their sources at 0 and 1.
void TestGridClipboard::copyThenPasteKeepsEveryField() {
  Fixture f;
  f.show(kDispatch);
  const QString text = f.clipboard().copyRows({0, 1});
  // One line break per row: the last row ends with one too.
  QCOMPARE(text.count(QLatin1Char('\n')), 2);
  f.show(kTac);
  QCOMPARE(f.paste(text), 2);
  const RecordTable<TVTChannel>& c = f.store().channels;
  QCOMPARE(c.size(), 5);
  for (int i = 0; i < 2; ++i) {
    TVTChannel copy = c[3 + i];
    const TVTChannel& was = c[i];
    QCOMPARE(copy.GroupIndex, kTac);
    // Index and GroupIndex are assigned by the paste, so they are set back before the whole-record
    // comparison.
    copy.Index = was.Index;
    copy.GroupIndex = was.GroupIndex;
    // A name is a typed name again: it loses what the scanner cannot show.
    copy.Name = was.Name;
    QCOMPARE(copy, was);
  }
  QCOMPARE(c[3].Name, QStringLiteral("Main"));
  QCOMPARE(c[4].Name, QStringLiteral("Caf \"2\""));
}

// The copied name keeps its padding spaces. Only one of the three channels remains and the
// dispatch grid is empty, so both cut rows came from there. A single undo brings the store back
// exactly as dumped.
void TestGridClipboard::cutThenUndoRestoresTheRows() {
  Fixture f;
  f.show(kDispatch);
  const QStringList before = dumpStore(f.store());
  const QString text = f.clipboard().cutRows({0, 1});
  QVERIFY(text.startsWith(QLatin1String("  Main  \t155.2350\tNFM\t")));
  // Cut takes the records away at once.
  QCOMPARE(f.store().channels.size(), 1);
  QCOMPARE(f.core.browser().grid().rowCount(), 0);
  f.core.editHistory().undo();
  QCOMPARE(dumpStore(f.store()), before);
}

// Of four lines, two are pasted. The first is cut to 16 characters and loses the fields past the
// last column. The quoted comma leaves the second name. The third is refused. The one-field line
// is neither pasted nor listed as refused.
void TestGridClipboard::pastedTextIsCheckedLikeTypedText() {
  Fixture f(QStringLiteral("BCD396T"));
  f.show(kTac);
  // More fields than columns, a name too long and with a comma inside quotes, a frequency out
  // of range, and a short row.
  QCOMPARE(f.paste(QStringLiteral(
               "Station 12 North Side\t155.0\tFM\tNone\t0\t1\t0\t0\tOff\tAuto\t1\tnote\tx\ty\n"
               "\"Fire, Dept\"\t155.5\tAM\n"
               "Far away\t1400.0\tFM\n"
               "lonely\n")),
           2);
  const RecordTable<TVTChannel>& c = f.store().channels;
  QCOMPARE(c.size(), 5);
  QCOMPARE(c[3].Name, QStringLiteral("Station 12 North"));
  // The frequency is stored as eight digits: 155.0 becomes 01550000, and 155.5 becomes 01555000.
  QCOMPARE(c[3].Frequency, QStringLiteral("01550000"));
  QCOMPARE(c[3].Lockout, 1);
  QCOMPARE(c[3].Notes, QStringLiteral("note"));
  QCOMPARE(c[4].Name, QStringLiteral("Fire Dept"));
  QCOMPARE(c[4].Frequency, QStringLiteral("01555000"));
  QCOMPARE(c[4].Modulation, QStringLiteral("AM"));
  // The frequency the scanner cannot receive is not kept as a made-up 25 MHz channel.
  QCOMPARE(f.refused.size(), 1);
  // A refusal is the line as pasted, then ": " and the reason.
  QVERIFY(f.refused[0].startsWith(QLatin1String("Far away\t1400.0\tFM: ")));
}

// Texts that give no row: a single field, empty text, and line breaks alone.
void TestGridClipboard::textThatIsNoRowsIsNotPasted_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("one field") << "just a name";
  QTest::newRow("nothing") << "";
  QTest::newRow("blank lines") << "\r\n\n";
}

// Each is rejected outright: paste returns -1, the store dump is unchanged, and no undo step is
// recorded.
void TestGridClipboard::textThatIsNoRowsIsNotPasted() {
  QFETCH(QString, text);
  Fixture f;
  f.show(kDispatch);
  const QStringList before = dumpStore(f.store());
  QCOMPARE(f.paste(text), -1);
  QCOMPARE(dumpStore(f.store()), before);
  QVERIFY(!f.core.editHistory().canUndo());
}

QTEST_MAIN(TestGridClipboard)
#include "tst_gridclipboard.moc"
