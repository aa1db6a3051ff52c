/*
 * Drives the file commands: asks the user for a file and for confirmations, then hands the path to
 * NativeFile. Opening can clear the store or merge into it, and it restores a snapshot of the
 * store when reading fails. Saving picks the file type from the chosen filter and always writes
 * with the model's current command set.
 */
#include "programmingfilecommands.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "nativefile.h"

#include <QFileInfo>

ProgrammingFileCommands::ProgrammingFileCommands(NativeFile& file, ProgrammingStore& store,
                                                 const ScannerModel& model, Prompter& prompter,
                                                 DebugLog& log)
    : file_(file), store_(store), model_(model), prompter_(prompter), log_(log) {}

bool ProgrammingFileCommands::confirmOverwrite(const QString& path) {
  if (!QFileInfo::exists(path))
    return true;
  // The old file stays until the new one is complete, so nothing is deleted up front.
  return prompter_.confirm(QStringLiteral("File already exists. Overwrite?"));
}

// The file first: the programming is cleared only once a file was chosen and read, so a
// cancelled choice or an unreadable file leaves it as it was.
bool ProgrammingFileCommands::openProgramming() {
  const auto path = prompter_.chooseFile(
      Prompter::FileDialog::Open, QStringLiteral("Open programming"),
      NativeFile::fileFilters().join(QStringLiteral(";;")), file_.reloadProgrammingName());
  if (!path)
    return false;
  bool clear = false;
  // With an empty store there is nothing to clear or merge with, so no question is asked.
  if (!store_.systems.isEmpty()) {
    const auto answer = prompter_.ask(
        Prompter::Kind::Confirmation,
        QStringLiteral("Do you want to clear existing programming first? Answering 'no' will "
                       "merge existing programming and the file you select. If you want to save "
                       "existing programming, click 'Cancel' and save it first."),
        Prompter::Buttons(Prompter::Button::Yes) | Prompter::Button::No | Prompter::Button::Cancel);
    if (answer == Prompter::Button::Cancel)
      return false;
    clear = answer == Prompter::Button::Yes;
  }
  // Taken before clearing, so a failed read undoes the clearing as well as anything merged.
  const ProgrammingStore::Snapshot before = store_.snapshot();
  if (clear)
    store_.Free();
  if (file_.readVtr(*path))
    return true;
  store_.restore(before);
  return false;
}

bool ProgrammingFileCommands::saveProgramming() {
  const QStringList filters = NativeFile::fileFilters();
  // Preselects the filter of the current file type; file type 1 is position 0.
  QString filter = filters.value(file_.fileType() - 1);
  const auto path = prompter_.chooseFile(
      Prompter::FileDialog::Save, QStringLiteral("Save programming"),
      filters.join(QStringLiteral(";;")), file_.reloadProgrammingName(), &filter);
  if (!path)
    return false;
  // The chosen filter sets the file type before the overwrite question, so the type stays set even
  // when the user then declines.
  file_.setFileType(int(filters.indexOf(filter)) + 1);
  if (!confirmOverwrite(*path))
    return false;
  return file_.writeVtr(*path, model_.commandSet);
}

bool ProgrammingFileCommands::saveProgrammingOver(const QString& path) {
  // For example, an empty path, as for programming never saved, or a file deleted since, opens the
  // save dialog.
  if (path.isEmpty() || !QFileInfo::exists(path))
    return saveProgramming();
  return file_.writeVtr(path, model_.commandSet);
}

bool ProgrammingFileCommands::saveSystemProgramming(int systemPosition) {
  const TVTSystem* sys = store_.systems.value(systemPosition);
  if (!sys)
    return false;
  log_.log(QStringLiteral("reqSaveSys: %1").arg(systemPosition));
  QString proposed = sys->Name + QStringLiteral(".vtr");
  // A slash in the system name would be read as a folder, so "Fire/EMS" proposes "FireEMS.vtr".
  proposed.remove(QLatin1Char('/'));
  const auto path = prompter_.chooseFile(Prompter::FileDialog::Save, QStringLiteral("Save system"),
                                         NativeFile::fileFilters().first(), proposed);
  if (!path || !confirmOverwrite(*path))
    return false;
  return file_.writeSystemVtr(*path, systemPosition);
}
