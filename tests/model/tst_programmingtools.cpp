// The bulk tools on the programming: names aligned, groups split, blocks generated,
// duplicates found, deleted and saved, and duplex look-ups from a split table.

#include "app/vantorcore.h"
#include "base/csv.h"
#include "base/debuglog.h"
#include "model/codes.h"
#include "model/edithistory.h"
#include "model/groupsplit.h"
#include "model/programmingbrowser.h"
#include "model/programmingtools.h"
#include "model/scannermodel.h"
#include "scriptedprompter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Builds a core around a scripted prompter for the given command set, BCD396T unless told
// otherwise, with the debug log switched on and every line it emits collected into logged, so the
// tests can drive the tools and then check both the store and the messages.
struct Fixture {
  ScriptedPrompter prompter;
  // The prompter is declared before the core so it already exists when its address is handed over,
  // and it outlives the core on destruction.
  VantorCore core{&prompter};
  QStringList logged;
  explicit Fixture(const char* model = "BCD396T") {
    core.model().selectCommandSet(QLatin1String(model));
    core.debugLog().setEnabled(true);
    QObject::connect(&core.debugLog(), &DebugLog::lineAdded,
                     [this](const QString& line) { logged << line; });
  }
  ProgrammingStore& store() { return core.store(); }
  ProgrammingTools& tools() { return core.programmingTools(); }
  // Matches on the end of a line after " - ", so whatever each log line carries before that
  // separator is ignored, but the message itself must match exactly, not as a substring.
  bool wasLogged(const QString& message) const {
    return std::any_of(logged.cbegin(), logged.cend(), [&](const QString& l) {
      return l.endsWith(QStringLiteral(" - ") + message);
    });
  }
  // Systems other than conventional ("CNV") also get a trunk record under the same index, matching
  // what a trunked system needs in the store; QuickKey -1 keeps the system off any quick key.
  qint32 system(const QString& type, const QString& name) {
    const qint32 index = store().nextIndex();
    store().systems.append({.Index = index, .Type = type, .Name = name, .QuickKey = -1});
    if (type != QLatin1String("CNV"))
      store().trunks.append({.Index = index});
    return index;
  }
  // The optional deleted flag lets a test plant a group that the tools must ignore along with
  // everything in it.
  qint32 group(qint32 sys, const QString& type, const QString& name, bool deleted = false) {
    const qint32 index = store().nextIndex();
    store().groups.append({.Index = index,
                           .SystemIndex = sys,
                           .Type = type,
                           .Name = name,
                           .QuickKey = -1,
                           .Delete = deleted});
    return index;
  }
  // Every channel gets FM and tone 64, so channels that share a frequency also share a tone;
  // frequencies are passed in the store's eight-digit form, which the duplicate rows show as MHz,
  // for example "01544300" as "154.4300".
  qint32 channel(qint32 sys, qint32 grp, const QString& name, const QString& frequency,
                 bool deleted = false) {
    const qint32 index = store().nextIndex();
    store().channels.append({.Index = index,
                             .GroupIndex = grp,
                             .SystemIndex = sys,
                             .Name = name,
                             .Frequency = frequency,
                             .Modulation = QStringLiteral("FM"),
                             .CTCSSDCS = 64,
                             .Delete = deleted});
    return index;
  }
  // Names run T0, T1, … and TGIDs 1000 + i, so a count of 3 gives TGIDs 1000, 1001 and 1002, each
  // record taking a fresh index.
  void talkgroups(qint32 sys, qint32 grp, int count) {
    for (int i = 0; i < count; ++i)
      store().talkgroups.append({.Index = store().nextIndex(),
                                 .Name = QStringLiteral("T%1").arg(i),
                                 .TGID = QString::number(1000 + i),
                                 .SystemIndex = sys,
                                 .GroupIndex = grp});
  }
  // Live records per group of the system, as "name:count".
  QStringList groupCounts(qint32 sys) {
    QStringList out;
    // Walks the groups in store order, so groups made by a split show after the original, and a
    // "C" group counts channels while any other type counts talkgroups.
    for (int g = 0; g < store().groups.size(); ++g) {
      const TVTGroup& grp = store().groups[g];
      if (grp.SystemIndex == sys)
        out << QStringLiteral("%1:%2").arg(grp.Name).arg(
            grp.Type == QLatin1String("C") ? store().channelsOfGroup(grp.Index)
                                           : store().talkgroupsOfGroup(grp.Index));
    }
    return out;
  }
};

} // namespace

// Each slot ending in _data supplies the rows that QtTest feeds, one at a time, to the slot of the
// same name without the suffix.
class TestProgrammingTools : public QObject {
  Q_OBJECT
private Q_SLOTS:
  void alignment_data();
  void alignment();
  void alignEveryName();
  void groupSplit_data();
  void groupSplit();
  void splitLimits();
  void splitOnAModelWithoutRoom();
  void generateBlock();
  void blockInputCheckedFirst_data();
  void blockInputCheckedFirst();
  void duplicatesByScope();
  void duplicatesDeletedAndSaved();
  void search();
  void duplexTable();
  void shippedSplitsRead();
  void duplexCommands();
};

// Names align within 16 characters after trimming; centre pads each side with (16 - length) / 2
// rounded down, so "abc" gets 6 and 6 and ends at 15 characters, fourteen letters get 1 and 1, and
// fifteen get none; names of 16 or more come back unchanged.
void TestProgrammingTools::alignment_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("how");
  QTest::addColumn<QString>("expected");
  using A = alphatags::Align;
  QTest::newRow("right of three") << "abc" << int(A::Right) << QString(13, u' ') + "abc";
  QTest::newRow("left trims") << "\t abc  " << int(A::Left) << "abc";
  QTest::newRow("centre of three")
      << "abc" << int(A::Centre) << QString(6, u' ') + "abc" + QString(6, u' ');
  QTest::newRow("centre of fifteen") << "abcdefghijklmno" << int(A::Centre) << "abcdefghijklmno";
  QTest::newRow("centre of fourteen") << "abcdefghijklmn" << int(A::Centre) << " abcdefghijklmn ";
  QTest::newRow("sixteen stays") << "abcdefghijklmnop" << int(A::Right) << "abcdefghijklmnop";
  QTest::newRow("longer stays") << "abcdefghijklmnopq" << int(A::Centre) << "abcdefghijklmnopq";
  QTest::newRow("right of a right") << "   abc" << int(A::Right) << QString(13, u' ') + "abc";
}

// The alignment travels as an int in the data table and is cast back to the enum here.
void TestProgrammingTools::alignment() {
  QFETCH(QString, name);
  QFETCH(int, how);
  QFETCH(QString, expected);
  QCOMPARE(alphatags::aligned(name, alphatags::Align(how)), expected);
}

// The site record carries a name only, yet alignAll still reaches it, along with systems, groups
// and talkgroups.
void TestProgrammingTools::alignEveryName() {
  Fixture f;
  const qint32 sys = f.system(QStringLiteral("M82S"), QStringLiteral("Metro"));
  const qint32 grp = f.group(sys, QStringLiteral("T"), QStringLiteral(" Police"));
  f.talkgroups(sys, grp, 1);
  f.store().sites.append(
      {.Index = f.store().nextIndex(), .Name = QStringLiteral("North"), .SystemIndex = sys});
  // Right alignment pads to 16: "Metro" (5) gets 11 spaces, " Police" is trimmed to 6 and gets 10,
  // and "T0" gets 14.
  f.tools().alignAll(alphatags::Align::Right);
  const QString pad(11, u' ');
  QCOMPARE(f.store().systems[0].Name, pad + "Metro");
  QCOMPARE(f.store().groups[0].Name, QString(10, u' ') + "Police");
  QCOMPARE(f.store().sites[0].Name, pad + "North");
  QCOMPARE(f.store().talkgroups[0].Name, QString(14, u' ') + "T0");
  // A single undo puts back the untrimmed group name, leading space included.
  f.core.editHistory().undo();
  QCOMPARE(f.store().groups[0].Name, QStringLiteral(" Police"));
}

// A BCD396T takes 200 talkgroup IDs a group; new groups are named from the first 14 characters of
// the original plus a digit, so "Police Dispatch Ops" yields "Police Dispatc1" and "Police
// Dispatc2", and exactly 400 gives two full groups with no empty third.
void TestProgrammingTools::groupSplit_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<QStringList>("groups");
  QTest::newRow("450") << 450
                       << QStringList{"Police Dispatch Ops:200", "Police Dispatc1:200",
                                      "Police Dispatc2:50"};
  QTest::newRow("400") << 400 << QStringList{"Police Dispatch Ops:200", "Police Dispatc1:200"};
  QTest::newRow("201") << 201 << QStringList{"Police Dispatch Ops:200", "Police Dispatc1:1"};
  QTest::newRow("150") << 150 << QStringList{"Police Dispatch Ops:150"};
  QTest::newRow("empty") << 0 << QStringList{"Police Dispatch Ops:0"};
}

// The split acts on the browser's selection, so the tree must be rebuilt and the group selected
// before the menu call.
void TestProgrammingTools::groupSplit() {
  QFETCH(int, count);
  QFETCH(QStringList, groups);
  Fixture f; // a BCD396T: 200 talkgroup IDs a group
  const qint32 sys = f.system(QStringLiteral("M82S"), QStringLiteral("Metro"));
  const qint32 grp = f.group(sys, QStringLiteral("T"), QStringLiteral("Police Dispatch Ops"));
  f.talkgroups(sys, grp, count);
  f.core.browser().rebuildTree();
  f.core.browser().select(ProgrammingTreeModel::NodeKind::Group, grp);
  // It returns true only when new groups were made, so at 200 or fewer, including an empty group,
  // it returns false, changes nothing and, as checked below, shows no prompt.
  const bool split = f.tools().mnuPopupSplitGroupClick();
  QCOMPARE(split, groups.size() > 1);
  QCOMPARE(f.groupCounts(sys), groups);
  QVERIFY(f.prompter.shown().isEmpty());
  // The records keep their order: the first run stays, the next moves on.
  if (count == 450) {
    QCOMPARE(f.store().talkgroups[199].GroupIndex, grp);
    QCOMPARE(f.store().talkgroups[200].GroupIndex, f.store().groups[1].Index);
    QCOMPARE(f.store().talkgroups[449].GroupIndex, f.store().groups[2].Index);
    // For 450 the log records one extra group needed beyond the original, 450 - 200 = 250 records
    // to move, and a new group started after the 200th and 400th records.
    for (const char* line : {"groupSplit(): group contains 450", "groupSplit(): groups needed 2",
                             "groupSplit(): to move 250", "groupSplit(): max per group 200",
                             "groupSplitNext(): Moving to populate next group, now 200",
                             "groupSplitNext(): Moving to populate next group, now 400"})
      QVERIFY2(f.wasLogged(QLatin1String(line)), line);
    // One undo reverses the whole split, new groups and moved records alike.
    f.core.editHistory().undo();
    QCOMPARE(f.groupCounts(sys), QStringList{"Police Dispatch Ops:450"});
  }
}

// With no command set selected the limit falls back to 200 for talkgroup groups and 1000 for
// channel groups and logs that assumption; once a model is chosen, its own per-group fields are
// returned instead.
void TestProgrammingTools::splitLimits() {
  DebugLog log;
  log.setEnabled(true);
  ScannerModel unknown;
  QCOMPARE(groupsplit::limitFor(unknown, QStringLiteral("T"), log), 200);
  QCOMPARE(groupsplit::limitFor(unknown, QStringLiteral("C"), log), 1000);
  QVERIFY(log.lines()
              .join(QLatin1Char('\n'))
              .contains(QStringLiteral("splitGroupInit(): Assuming 200 per T as no scanner "
                                       "connected.")));
  ScannerModel base;
  base.selectCommandSet(QStringLiteral("BCD996T"));
  QCOMPARE(groupsplit::limitFor(base, QStringLiteral("T"), log), base.tgidsPerGroup);
  QCOMPARE(groupsplit::limitFor(base, QStringLiteral("C"), log), base.channelsPerGroup);
}

// The Ok answer is queued before the call so the refusal message can be dismissed; the split
// returns false and the group keeps all ten records.
void TestProgrammingTools::splitOnAModelWithoutRoom() {
  Fixture f("BC3500XLT"); // holds no talkgroup IDs
  const qint32 sys = f.system(QStringLiteral("M82S"), QStringLiteral("Metro"));
  const qint32 grp = f.group(sys, QStringLiteral("T"), QStringLiteral("Police"));
  f.talkgroups(sys, grp, 10);
  f.core.browser().rebuildTree();
  f.core.browser().select(ProgrammingTreeModel::NodeKind::Group, grp);
  f.prompter.answer(Prompter::Button::Ok);
  QVERIFY(!f.tools().mnuPopupSplitGroupClick());
  QCOMPARE(f.prompter.texts(),
           QStringList{QStringLiteral("This scanner holds no talkgroup IDs in a group, so the "
                                      "group cannot be split.")});
  QCOMPARE(f.groupCounts(sys), QStringList{"Police:10"});
}

// Without a system or group index the block gets a new "BlockSystem" and "BlockGroup", and
// channels are named from the stem plus a running number from 0.
void TestProgrammingTools::generateBlock() {
  Fixture f;
  channelblock::Request r{.start = QStringLiteral("155.0"),
                          .count = QStringLiteral("4"),
                          .step = 5,
                          .stem = QStringLiteral("Blk")};
  // With step 5, each channel is 0.0125 MHz above the last, so 155.0 gives 155.0000, 155.0125,
  // 155.0250 and 155.0375, stored as eight digits.
  QVERIFY(f.tools().generateBlock(r));
  QCOMPARE(f.store().systems[0].Name, QStringLiteral("BlockSystem"));
  QCOMPARE(f.store().groups[0].Name, QStringLiteral("BlockGroup"));
  QStringList made;
  for (int i = 0; i < f.store().channels.size(); ++i)
    made << f.store().channels[i].Name + QLatin1Char(' ') + f.store().channels[i].Frequency;
  QCOMPARE(made, (QStringList{"Blk0 01550000", "Blk1 01550125", "Blk2 01550250", "Blk3 01550375"}));
  QCOMPARE(f.store().channels[0].Modulation, f.store().defaults.channelModulation);

  // Into an existing group, named by frequency, at a step no binary fraction holds: the
  // hundredth channel is start + 99 steps, not the sum of 99 rounded steps.
  r = {.start = QStringLiteral("155.0"),
       .count = QStringLiteral("100"),
       .step = 3,
       .namesAreFrequencies = true,
       .systemIndex = f.store().systems[0].Index,
       .groupIndex = f.store().groups[0].Index};
  QVERIFY(f.tools().generateBlock(r));
  // Given existing indexes, the second block goes into the same group and creates neither a system
  // nor a group.
  QCOMPARE(f.store().groups.size(), 1);
  const TVTChannel& last = f.store().channels[f.store().channels.size() - 1];
  QCOMPARE(last.Frequency, QStringLiteral("01558247"));
  QCOMPARE(last.Name, QStringLiteral("155.8247"));
  QVERIFY(f.wasLogged(QStringLiteral("generateBlock(): Base Frequency: 0155.0000")));
  // One undo removes all 100 channels of the second block at once, leaving the first block's 4.
  f.core.editHistory().undo();
  QCOMPARE(f.store().channels.size(), 4);
}

// Each row holds one bad input and the single message expected for it; for the last, 1299.9 plus
// 999 steps of 0.0125 is 1312.3875, so the end is counted at the last channel, not at start plus
// count steps.
void TestProgrammingTools::blockInputCheckedFirst_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("count");
  QTest::addColumn<QString>("error");
  QTest::newRow("start no number")
      << "abc"
      << "4"
      << "\"abc\" is not a frequency the BCD396T can receive. Enter megahertz from 25 to 1300, "
         "such as 155.2350.";
  QTest::newRow("count no number") << "155.0"
                                   << "four"
                                   << "The number of channels must be a whole number from 1 to "
                                      "1000.";
  QTest::newRow("count zero") << "155.0"
                              << "0"
                              << "The number of channels must be a whole number from 1 to 1000.";
  QTest::newRow("beyond the range")
      << "1299.9"
      << "1000"
      << "The block would end at 1312.3875 MHz, beyond the 1300 MHz the BCD396T can receive.";
}

// Ok is queued to dismiss the message; the call must return false.
void TestProgrammingTools::blockInputCheckedFirst() {
  QFETCH(QString, start);
  QFETCH(QString, count);
  QFETCH(QString, error);
  Fixture f;
  f.prompter.answer(Prompter::Button::Ok);
  QVERIFY(!f.tools().generateBlock(
      {.start = start, .count = count, .step = 5, .stem = QStringLiteral("Blk")}));
  QCOMPARE(f.prompter.texts(), QStringList{error});
  // Nothing was made, not even the new system and group.
  QVERIFY(f.store().isEmpty());
}

// Three live channels share 154.4300 across two groups and are reported; Tac's only matches are a
// deleted channel and one in a deleted group, so it is not reported; talkgroups T1 and Again share
// TGID 1001.
void TestProgrammingTools::duplicatesByScope() {
  Fixture f;
  const qint32 a = f.system(QStringLiteral("CNV"), QStringLiteral("County, North"));
  const qint32 a1 = f.group(a, QStringLiteral("C"), QStringLiteral("Fire, EMS"));
  const qint32 a2 = f.group(a, QStringLiteral("C"), QStringLiteral("Police"));
  const qint32 gone = f.group(a, QStringLiteral("C"), QStringLiteral("Gone"), true);
  f.channel(a, a1, QStringLiteral("Disp \"A\""), QStringLiteral("01544300"));
  f.channel(a, a1, QStringLiteral("Disp B"), QStringLiteral("01544300"));
  f.channel(a, a2, QStringLiteral("Car"), QStringLiteral("01544300"));
  f.channel(a, a2, QStringLiteral("Tac"), QStringLiteral("01551000"));
  f.channel(a, a2, QStringLiteral("Old Tac"), QStringLiteral("01551000"), true);
  f.channel(a, gone, QStringLiteral("Lost Tac"), QStringLiteral("01551000"));
  const qint32 b = f.system(QStringLiteral("M82S"), QStringLiteral("Metro"));
  const qint32 b1 = f.group(b, QStringLiteral("T"), QStringLiteral("Talk"));
  f.talkgroups(b, b1, 3);
  f.store().talkgroups.append({.Index = f.store().nextIndex(),
                               .Name = QStringLiteral("Again"),
                               .TGID = QStringLiteral("1001"),
                               .SystemIndex = b,
                               .GroupIndex = b1});
  f.core.browser().rebuildTree();
  // Selecting group a1 fixes what the current-system and current-group scopes cover: system a and
  // group a1.
  f.core.browser().select(ProgrammingTreeModel::NodeKind::Group, a1);

  // findDups gives an empty optional when it finds nothing to list, and that becomes an empty name
  // list here.
  const auto names = [&](int scope) {
    QStringList out;
    const QList<duplicates::Row> rows =
        f.tools().findDups(scope).value_or(QList<duplicates::Row>());
    for (const duplicates::Row& r : rows)
      out << r.name;
    return out;
  };
  // Deleted records and those of deleted groups are never found.
  QCOMPARE(names(duplicates::AllSystems),
           (QStringList{"T1", "Again", "Disp \"A\"", "Disp B", "Car"}));
  QCOMPARE(names(duplicates::CurrentSystem), (QStringList{"Disp \"A\"", "Disp B", "Car"}));
  QCOMPARE(names(duplicates::CurrentGroup), (QStringList{"Disp \"A\"", "Disp B"}));
  QCOMPARE(names(duplicates::ConventionalSystems), (QStringList{"Disp \"A\"", "Disp B", "Car"}));
  QCOMPARE(names(duplicates::TrunkedSystems), (QStringList{"T1", "Again"}));
  // Rows hold system, group, name, frequency or TGID, tone and index; talkgroups carry "n/a" for
  // the tone, and the index is copied from the result itself because it depends on allocation
  // order.
  const QList<duplicates::Row> all = *f.tools().findDups(duplicates::AllSystems);
  QCOMPARE(all[0], (duplicates::Row{"Metro", "Talk", "T1", "1001", "n/a", all[0].index}));
  QCOMPARE(all[2], (duplicates::Row{"County, North", "Fire, EMS", "Disp \"A\"", "154.4300",
                                    toneName(64), all[2].index}));
  // The window title puts the group name in quotes after the scope's wording; the empty string
  // stands in the system name's place.
  QCOMPARE(duplicates::windowTitle(duplicates::CurrentGroup, QString(), QStringLiteral("Fire")),
           QStringLiteral("Duplicate Channels in Group \"Fire\"..."));
  QCOMPARE(duplicates::listTitle(duplicates::TrunkedSystems), QStringLiteral("Duplicate TGIDs"));
}

// Names with a quote and a comma check that the saved CSV round-trips through csv::records field
// by field, beneath a five-column header.
void TestProgrammingTools::duplicatesDeletedAndSaved() {
  Fixture f;
  const qint32 a = f.system(QStringLiteral("CNV"), QStringLiteral("County, North"));
  const qint32 a1 = f.group(a, QStringLiteral("C"), QStringLiteral("Fire, EMS"));
  f.channel(a, a1, QStringLiteral("Disp \"A\""), QStringLiteral("01544300"));
  f.channel(a, a1, QStringLiteral("Disp, B"), QStringLiteral("01544300"));
  const QList<duplicates::Row> rows = *f.tools().findDups(duplicates::AllSystems);
  QCOMPARE(rows.size(), 2);

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("dups.csv"));
  // The queued text answers the save prompt with the file path.
  f.prompter.answerText(path);
  QVERIFY(f.tools().saveRows(rows));
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QList<QStringList> back = csv::records(QString::fromUtf8(file.readAll()));
  QCOMPARE(back.value(0), (QStringList{"system", "group", "channel", "frequency", "tone"}));
  for (int i = 0; i < rows.size(); ++i)
    QCOMPARE(back.value(i + 1), (QStringList{rows[i].system, rows[i].group, rows[i].name,
                                             rows[i].frequency, rows[i].tone}));
  // An existing file is kept unless the user says otherwise.
  f.prompter.answerText(path);
  f.prompter.answer(Prompter::Button::No);
  QVERIFY(!f.tools().saveRows({}));
  QVERIFY(f.prompter.texts().contains(QStringLiteral("File already exists. Overwrite?")));

  // The prompter is reset so that texts() holds only the messages from the delete calls.
  f.prompter.reset();
  f.prompter.answer(Prompter::Button::Ok);
  // An empty selection is refused with a message before any confirmation is asked.
  QVERIFY(!f.tools().deleteRows({}, true));
  QCOMPARE(f.prompter.texts(),
           QStringList{QStringLiteral("You must select some items to delete first by checking "
                                      "the box to to the left of the system name")});
  // Answering No to the confirmation keeps both channels; Yes removes only the chosen row's
  // record, and one undo brings it back.
  f.prompter.answer(Prompter::Button::No);
  QVERIFY(!f.tools().deleteRows({rows[1]}, true));
  QCOMPARE(f.store().channels.size(), 2);
  f.prompter.answer(Prompter::Button::Yes);
  QVERIFY(f.tools().deleteRows({rows[1]}, true));
  QCOMPARE(f.store().channels.size(), 1);
  QCOMPARE(f.store().channels[0].Name, QStringLiteral("Disp \"A\""));
  f.core.editHistory().undo();
  QCOMPARE(f.store().channels.size(), 2);
}

// The search scope first asks for text ("Search for..."); "disp" finds "Fire Disp" regardless of
// case, and "155.1" finds Tac by its frequency in MHz.
void TestProgrammingTools::search() {
  Fixture f;
  const qint32 a = f.system(QStringLiteral("CNV"), QStringLiteral("County"));
  const qint32 a1 = f.group(a, QStringLiteral("C"), QStringLiteral("Fire"));
  f.channel(a, a1, QStringLiteral("Fire Disp"), QStringLiteral("01544300"));
  f.channel(a, a1, QStringLiteral("Tac"), QStringLiteral("01551000"));
  f.prompter.answerText(QStringLiteral("disp"));
  QCOMPARE(f.tools().findDups(duplicates::Search)->size(), 1);
  f.prompter.answerText(QStringLiteral("155.1"));
  QCOMPARE(f.tools().findDups(duplicates::Search)->value(0).name, QStringLiteral("Tac"));
  // An empty answer gives an empty optional rather than an empty list.
  f.prompter.answerText(QString());
  QVERIFY(!f.tools().findDups(duplicates::Search));
  QCOMPARE(f.prompter.shown().value(0).text, QStringLiteral("Search for..."));
}

// loadText skips the first six lines; the rest are low,high,separation triples, a malformed one is
// logged by its file line (9 here) and dropped, and the blank line adds nothing, leaving three
// entries.
void TestProgrammingTools::duplexTable() {
  DebugLog log;
  log.setEnabled(true);
  DuplexSplits splits;
  splits.loadText(QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix\n"
                                 "144.0,148.0,0.6\n"
                                 "147.0,148.0,-0.6\n"
                                 "not,a,split\n"
                                 "\n"
                                 "851.0,869.0,-45.04\n"),
                  log);
  QCOMPARE(splits.table().size(), 3);
  // The separation -45.04 is read back as -45.0, as this comparison expects.
  QCOMPARE(splits.table()[2], (TVTDuplex{851.0, 869.0, -45.0}));
  QVERIFY(log.lines()
              .join(QLatin1Char('\n'))
              .contains(QStringLiteral("line 9 is not low,high,separation")));
  // Inside two ranges, the later line of the file wins.
  QCOMPARE(*splits.duplexOf(147.3), 146.7);
  QCOMPARE(*splits.duplexOf(146.94), 146.94 + 0.6);
  QVERIFY(!splits.duplexOf(160.0));
  QCOMPARE(splits.dumpLines().value(0), QStringLiteral("->D 144 to 148, sep 0.6"));
  // A failed load returns false and keeps the table already loaded.
  QVERIFY(!splits.load(QStringLiteral("/nonexistent/splits.csv"), log));
  QCOMPARE(splits.table().size(), 3);
}

// SHIPPED_SPLITS must be defined when building the test, with the path of the splits file read
// here; the file must yield at least ten entries and log no malformed line.
void TestProgrammingTools::shippedSplitsRead() {
  DebugLog log;
  log.setEnabled(true);
  DuplexSplits splits;
  QVERIFY(splits.load(QStringLiteral(SHIPPED_SPLITS), log));
  QVERIFY(splits.table().size() >= 10);
  QVERIFY(!log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("is not low,high")));
  // The 800 MHz public-safety pairs and a 70 cm amateur repeater.
  QCOMPARE(*splits.duplexOf(851.0125), 806.0125);
  QCOMPARE(*splits.duplexOf(443.1), 448.1);
}

// Six blank lines fill the skipped header so the single 851–869 split with -45 is the only table
// entry.
void TestProgrammingTools::duplexCommands() {
  Fixture f;
  DebugLog log;
  f.tools().splits().loadText(QStringLiteral("\n\n\n\n\n\n851.0,869.0,-45\n"), log);
  const qint32 a = f.system(QStringLiteral("CNV"), QStringLiteral("County"));
  const qint32 a1 = f.group(a, QStringLiteral("C"), QStringLiteral("Fire"));
  const qint32 repeater =
      f.channel(a, a1, QStringLiteral("Fire Dispatch Main"), QStringLiteral("08512125"));
  const qint32 simplex = f.channel(a, a1, QStringLiteral("Tac"), QStringLiteral("01551000"));
  // Each show command displays one message, so an Ok is queued before each call.
  f.prompter.answer(Prompter::Button::Ok);
  f.tools().mnuPrgDuplexShowClick(repeater);
  f.prompter.answer(Prompter::Button::Ok);
  f.tools().mnuPrgDuplexShowClick(simplex);
  QCOMPARE(f.prompter.texts(), (QStringList{"The duplex of 851.2125 MHz is 806.2125 MHz.",
                                            "This is a simplex frequency."}));
  // The added duplex channel goes into the same group with the same tone; its name is the first 14
  // characters of the original, "Fire Dispatch ", plus " D", giving 16 characters.
  QVERIFY(f.tools().mnuPrgDuplexClick(repeater));
  const TVTChannel& added = f.store().channels[2];
  QCOMPARE(added.Name, QStringLiteral("Fire Dispatch  D"));
  QCOMPARE(added.Frequency, QStringLiteral("08062125"));
  QCOMPARE(added.GroupIndex, a1);
  QCOMPARE(added.CTCSSDCS, 64);
  QVERIFY(f.wasLogged(QStringLiteral("findDuplex(): Duplex frequency is 08062125")));

  // Answers are consumed in order: each Tools call takes a frequency as text and then an Ok for
  // its result message.
  f.prompter.reset();
  f.prompter.answerText(QStringLiteral("860.5"));
  f.prompter.answer(Prompter::Button::Ok);
  f.prompter.answerText(QStringLiteral("abc"));
  f.prompter.answer(Prompter::Button::Ok);
  f.tools().mnuToolsDuplexClick();
  f.tools().mnuToolsDuplexClick();
  // The typed frequency is echoed as entered while the duplex is shown to four decimals, 860.5 -
  // 45 = 815.5000, and an unreadable entry gets its own message.
  QCOMPARE(f.prompter.texts(),
           (QStringList{"Frequency", "The duplex frequency of 860.5 is 815.5000", "Frequency",
                        "abc has no duplex frequency."}));
}

// Runs the test class without a GUI application; the moc include that follows is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestProgrammingTools)
#include "tst_programmingtools.moc"
