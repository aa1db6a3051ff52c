// The commands of the log pages' pop-up menus and keys: delete, find, add to the
// programming, global lockout, tune, copy to a quick VFO preset, play.

#include "app/vantorcore.h"
#include "base/debuglog.h"
#include "base/prompter.h"
#include "files/settings.h"
#include "link/scannerlink.h"
#include "logcontrols.h"
#include "model/programmingbrowser.h"
#include "model/programmingtreemodel.h"
#include "monitor/hitlog.h"
#include "monitor/logcommands.h"
#include "monitor/tuner.h"
#include "monitor/vfopresets.h"
#include "tfrmlogoptions.h"

#include <QMenu>
#include <QMouseEvent>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTreeView>

// Rebuilds the Add To submenu each time from the targets of the selected summary row: each target
// system becomes a submenu and each of its groups an action. Each action keeps the row, system and
// group it was built with, so a trigger adds that row even if the selection moves before the
// click. The submenu is disabled when the target list is empty.
void LogControls::fillAddTo() {
  // Without the clear, the entries built for earlier pop-ups would pile up under the new ones.
  mnuPopupSummaryAddTo->clear();
  const int row = selectedSummaryRow();
  const QVector<LogAddTarget> targets = commands_->addTargets(row);
  for (const LogAddTarget& target : targets) {
    // Names from the programming are shown as they are, never as markup or shortcuts.
    QMenu* system = mnuPopupSummaryAddTo->addMenu(
        QString(target.systemName).replace(u'&', QStringLiteral("&&")));
    for (const auto& [groupIndex, groupName] : target.groups) {
      // Copied into plain locals because a lambda can't capture a structured binding before C++20.
      const qint32 systemIndex = target.systemIndex;
      const qint32 group = groupIndex;
      connect(system->addAction(QString(groupName).replace(u'&', QStringLiteral("&&"))),
              &QAction::triggered, this, [this, row, systemIndex, group] {
                commands_->addToProgramming(row, systemIndex, group);
              });
    }
  }
  mnuPopupSummaryAddTo->setEnabled(!targets.isEmpty());
}

// A summary row gives its Audio column, and a detail entry gives field 6, where QList::value
// yields an empty string if the entry has fewer fields. No selection, or a group line (entry -1),
// gives an empty string.
QString LogControls::selectedAudio(bool fromDetail) const {
  if (!fromDetail) {
    const int row = selectedSummaryRow();
    return row < 0 ? QString() : core_.logs().summary().row(row).columns[SummaryRow::Audio];
  }
  const auto [group, entry] = selectedDetailLine();
  if (group < 0 || entry < 0)
    return {};
  return core_.logs().detail().group(group).entries[entry].fields.value(6);
}

// A middle click on a detail entry plays its recording at once.
bool LogControls::eventFilter(QObject* watched, QEvent* event) {
  // The viewport is only compared by address here and never dereferenced.
  if (watched == detailViewport_ && event->type() == QEvent::MouseButtonRelease) {
    const auto* click = static_cast<QMouseEvent*>(event);
    if (click->button() == Qt::MiddleButton) {
      // The event's position is in viewport coordinates, which is what indexAt expects.
      const QModelIndex at = lstDetLog->indexAt(click->position().toPoint());
      if (at.isValid()) {
        // The clicked line is made current first, so that selectedAudio reads it rather than the
        // old selection.
        lstDetLog->setCurrentIndex(at);
        const QString audio = selectedAudio(true);
        if (!audio.isEmpty())
          Q_EMIT playRequested(audio);
        // The click is consumed on any valid line, even a group line with no audio, so the view
        // never handles a middle click itself.
        return true;
      }
    }
  }
  return QObject::eventFilter(watched, event);
}

int LogControls::selectedSummaryRow() const {
  const QModelIndex at = lstLog->currentIndex();
  // The proxy row is mapped back to the model, so a sorted or filtered view still gives the log's
  // own row; for example, view row 0 might be source row 5.
  return at.isValid() ? summaryView->mapToSource(at).row() : -1;
}

QPair<int, int> LogControls::selectedDetailLine() const {
  const QModelIndex at = detailView->mapToSource(lstDetLog->currentIndex());
  return {DetailLogModel::groupOf(at), DetailLogModel::entryOf(at)};
}

void LogControls::deleteSummaryRow() {
  const int row = selectedSummaryRow();
  if (row >= 0)
    core_.logs().logDelRenumber(row);
}

void LogControls::deleteDetailLine() {
  const auto [group, entry] = selectedDetailLine();
  if (group < 0)
    return;
  // A group line passes entry -1 on to deleteDetail; a failure shows an error only when
  // deleteDetail supplies a message.
  QString error;
  if (!core_.logs().deleteDetail(group, entry, &error) && !error.isEmpty())
    core_.prompter().error(error);
}

void LogControls::findInProgramming() {
  const int row = selectedSummaryRow();
  if (row < 0)
    return;
  // The second member of the result is the group looked up as a Group node in the programming
  // tree.
  const auto found = commands_->findInProgramming(row);
  const QModelIndex node =
      found ? core_.browser().tree().find(ProgrammingTreeModel::NodeKind::Group, found->second)
            : QModelIndex();
  // Reached both when the hit has no match and when the match has no node in the tree.
  if (!node.isValid()) {
    core_.prompter().information(
        QStringLiteral("This hit cannot be found in the Programming tab."));
    return;
  }
  // The page is switched before the node is selected, scrolled to and shown in the browser.
  pages_.setCurrentWidget(programmingPage_);
  programmingTree_->setCurrentIndex(node);
  programmingTree_->scrollTo(node);
  core_.browser().display(node);
}

void LogControls::findOnDetailLog() {
  const int row = selectedSummaryRow();
  if (row < 0)
    return;
  // A summary row finds its detail group through its link value; -1 means no group carries it.
  const int group = core_.logs().detail().groupOfLink(core_.logs().summary().row(row).link);
  if (group < 0) {
    core_.prompter().error(
        QStringLiteral("The selected log entry cannot be found on the Detail log."));
    return;
  }
  const QModelIndex at = detailView->mapFromSource(core_.logs().detail().groupIndex(group));
  pages_.setCurrentWidget(tabDetLog);
  // Expanding the group shows its entries under the selected group line.
  lstDetLog->expand(at);
  lstDetLog->setCurrentIndex(at);
  lstDetLog->scrollTo(at);
}

void LogControls::lockoutSelected(bool fromDetail) {
  QString frequency;
  // From the detail log only an entry line has a frequency, so a group line does nothing. From the
  // summary, even row -1 is handed on, and an empty frequency ends the command quietly.
  if (fromDetail) {
    const auto [group, entry] = selectedDetailLine();
    if (entry < 0)
      return;
    frequency = commands_->detailFrequency(group, entry);
  } else {
    frequency = commands_->summaryFrequency(selectedSummaryRow());
  }
  if (frequency.isEmpty())
    return;
  QString error;
  if (!commands_->logLockout(frequency, &error))
    core_.prompter().error(error);
}

void LogControls::tuneSelected(bool fromDetail) {
  if (!core_.link().radioConnected())
    return;
  const auto [group, entry] = selectedDetailLine();
  // Both paths pass false as the last argument, where copyToPreset passes true.
  const std::optional<LogTuneTarget> target =
      fromDetail ? commands_->detailTune(group, entry, false)
                 : commands_->summaryTune(selectedSummaryRow(), false);
  if (!target)
    return;
  QString error;
  // The step comes from the search settings once they are kept; until then the scanner's own.
  if (!tuner_->tune(target->frequency, target->modulation, 0, 0, &error))
    core_.prompter().error(error);
}

// Needs no scanner connection, because it only changes the stored preset and does not tune.
void LogControls::copyToPreset(bool fromDetail, int preset) {
  const auto [group, entry] = selectedDetailLine();
  const std::optional<LogTuneTarget> target =
      fromDetail ? commands_->detailTune(group, entry, true)
                 : commands_->summaryTune(selectedSummaryRow(), true);
  if (!target)
    return;
  // The log counts presets from 1, so preset 0 is written as vfo 1.
  core_.debugLog().log(
      QStringLiteral("forcing vfo %1 to %2").arg(preset + 1).arg(target->frequency));
  // The current preset is the starting point, so fields not set below, such as its step, keep
  // their values.
  TVTVFO vfo = presets_.preset(preset);
  vfo.Name = target->name;
  vfo.Frequency = target->frequency;
  vfo.Modulation = target->modulation;
  vfo.Attenuation = 0;
  presets_.setPreset(preset, vfo);
}

void LogControls::expandLatest() {
  // Only the top-level rows, the groups, are checked for the latest flag.
  for (int r = 0; r < detailView->rowCount(); ++r) {
    const QModelIndex at = detailView->index(r, 0);
    if (at.data(DetailLogModel::LatestRole).toBool())
      lstDetLog->expand(at);
  }
}

void LogControls::openOptions() {
  // The dialog opens with the current log settings; they change only when it is accepted, and
  // Cancel leaves them as they were.
  frmLogOptions->show(core_.settings().logs(), colouringSuspended_);
  if (frmLogOptions->exec() == QDialog::Accepted)
    core_.settings().setLogs(frmLogOptions->values(core_.settings().logs()));
}
