// Editing benchmark on a 25,000-channel store (with talkgroups, sites and trunk frequencies
// in proportion): deleting a system of 5,000 channels from the tree and undoing it, and
// adding 1,000 channels to a group at once (what the add-several window does) and undoing
// that. Each time covers the whole command as the user waits for it: the change, its undo
// step and the views brought up to date. Medians of --rounds N (default 5).

#include "app/vantorcore.h"
#include "generate.h"
#include "model/edithistory.h"
#include "model/programmingbrowser.h"
#include "model/programmingeditor.h"
#include "rounds.h"
#include "scriptedprompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

double timed(const std::function<void()>& work) {
  QElapsedTimer t;
  t.start();
  work();
  return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  const int rounds = bench::rounds(app.arguments());

  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  core.model().selectCommandSet(QStringLiteral("BCD996T"));
  ProgrammingStore& s = core.store();
  bench::generate(s, 20000);
  // A system of 5,000 channels in five groups.
  const qint32 big = s.nextIndex();
  s.systems.append(
      {.Index = big, .Type = QStringLiteral("CNV"), .Name = QStringLiteral("Big"), .QuickKey = -1});
  qint32 firstGroup = -1;
  for (int g = 0; g < 5; ++g) {
    const qint32 gi = s.nextIndex();
    if (firstGroup < 0)
      firstGroup = gi;
    s.groups.append({.Index = gi,
                     .SystemIndex = big,
                     .Type = QStringLiteral("C"),
                     .Name = QStringLiteral("Big %1").arg(g)});
    for (int c = 0; c < 1000; ++c)
      s.channels.append({.Index = s.nextIndex(),
                         .GroupIndex = gi,
                         .SystemIndex = big,
                         .Name = QStringLiteral("Ch %1").arg(c),
                         .Frequency = QStringLiteral("01552350"),
                         .Modulation = QStringLiteral("NFM")});
  }
  ProgrammingBrowser& browser = core.browser();
  ProgrammingEditor& editor = core.editor();
  EditHistory& history = core.editHistory();
  browser.rebuildTree();
  std::printf("store: %d channels, %d talkgroups, %d systems, %d groups\n", s.channels.size(),
              s.talkgroups.size(), s.systems.size(), s.groups.size());

  using NodeKind = ProgrammingTreeModel::NodeKind;
  std::vector<double> del, delUndo, add, addUndo;
  for (int r = 0; r < rounds; ++r) {
    const QModelIndex node = browser.tree().find(NodeKind::ConventionalSystem, big);
    del.push_back(timed([&] { editor.deleteNode(node); }));
    if (s.channelsOfSystem(big) != 0)
      return 1;
    delUndo.push_back(timed([&] { history.undo(); }));
    if (s.channelsOfSystem(big) != 5000)
      return 1;
    browser.select(NodeKind::Group, firstGroup);
    add.push_back(timed([&] { editor.addSeveral(1000); }));
    if (s.channelsOfGroup(firstGroup) != 2000)
      return 1;
    addUndo.push_back(timed([&] { history.undo(); }));
    if (s.channelsOfGroup(firstGroup) != 1000)
      return 1;
  }
  std::printf("delete a system of 5,000 channels: %.1f ms\n", bench::median(del));
  std::printf("  undo it:                         %.1f ms\n", bench::median(delUndo));
  std::printf("add 1,000 channels to a group:     %.1f ms\n", bench::median(add));
  std::printf("  undo it:                         %.1f ms\n", bench::median(addUndo));
  return 0;
}
