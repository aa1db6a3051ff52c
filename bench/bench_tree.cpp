// Programming page benchmark: from a loaded 25,000-channel store (with talkgroups, sites
// and trunk frequencies in proportion) to a complete tree in a real tree view, and to a
// filled grid for a group of 1,000 channels.

#include "app/vantorcore.h"
#include "generate.h"
#include "model/programmingbrowser.h"
#include "scriptedprompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTreeView>
#include <algorithm>
#include <cstdio>

int main(int argc, char* argv[]) {
  // The offscreen platform has to be chosen before QApplication is constructed, so the views can
  // be shown and laid out without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ScriptedPrompter prompter;
  VantorCore core(&prompter);
  core.model().selectCommandSet(QStringLiteral("BCD996T"));
  bench::generate(core.store(), 25000);
  ProgrammingStore& s = core.store();
  // One group of 1,000 channels.
  const qint32 big = s.nextIndex();
  s.groups.append({.Index = big,
                   .SystemIndex = s.systems[0].Index,
                   .Type = QStringLiteral("C"),
                   .Name = QStringLiteral("Big")});
  for (int i = 0; i < 1000; ++i)
    s.channels.append({.Index = s.nextIndex(),
                       .GroupIndex = big,
                       .SystemIndex = s.systems[0].Index,
                       .Name = QStringLiteral("Ch %1").arg(i),
                       .Frequency = QStringLiteral("01552350"),
                       .Modulation = QStringLiteral("NFM"),
                       .CTCSSDCS = 70});

  ProgrammingBrowser& browser = core.browser();
  QTreeView tree;
  tree.setUniformRowHeights(true);
  tree.setModel(&browser.tree());
  tree.resize(300, 700);
  tree.show();
  QTableView grid;
  grid.setModel(&browser.grid());
  grid.resize(900, 700);
  grid.show();
  // Lets the first show and layout finish before timing, so they are not counted in the first run.
  QApplication::processEvents();

  // Only the fastest of the five runs is kept for each figure.
  double treeBest = 1e9, gridBest = 1e9;
  for (int run = 0; run < 5; ++run) {
    QElapsedTimer t;
    t.start();
    browser.rebuildTree();
    tree.expandAll();
    // Forces the layout now instead of leaving it to a later event, so it falls inside the timed
    // span.
    tree.doItemsLayout();
    QApplication::processEvents();
    treeBest = std::min(treeBest, double(t.nsecsElapsed()) / 1e6);

    // The group's node is looked up anew after each rebuild; a model index taken before the
    // rebuild may no longer be valid.
    const QModelIndex node = browser.tree().find(ProgrammingTreeModel::NodeKind::Group, big);
    t.restart();
    browser.display(node);
    grid.doItemsLayout();
    QApplication::processEvents();
    gridBest = std::min(gridBest, double(t.nsecsElapsed()) / 1e6);
  }
  std::printf("store: %d systems, %d groups, %d channels, %d talkgroups\n", s.systems.size(),
              s.groups.size(), s.channels.size(), s.talkgroups.size());
  std::printf("tree rebuilt, expanded and laid out: %7.1f ms (%d nodes)\n", treeBest,
              int(browser.tree().allNodes().size()));
  // The printed row count shows how many channels the grid actually shows for the big group.
  std::printf("grid of %d channels shown:          %7.1f ms\n", browser.grid().rowCount(),
              gridBest);
  return 0;
}
