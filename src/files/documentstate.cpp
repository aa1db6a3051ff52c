#include "documentstate.h"

#include "model/edithistory.h"
#include "model/programmingstore.h"
#include "nativefile.h"

#include <QFileInfo>
#include <QUndoStack>

DocumentState::DocumentState(NativeFile& file, ProgrammingStore& store, EditHistory& history,
                             QObject* parent)
    : QObject(parent), file_(&file), store_(&store) {
  // A read ends unchanged, once its records and the history's reset are in.
  connect(&file, &NativeFile::programmingRead, this, [this] {
    if (file_ && !file_->isScratch())
      set(file_->reloadProgrammingName(), false);
  });
  connect(&file, &NativeFile::programmingWritten, this, [this](const QString& path) {
    if (file_ && !file_->isScratch())
      set(path, false);
  });
  // A conversion's round trip is one change to the programming, whatever it passed through.
  connect(&file, &NativeFile::scratchChanged, this, [this](bool on) {
    if (!on)
      storeChanged();
  });
  connect(&history.stack(), &QUndoStack::indexChanged, this, &DocumentState::storeChanged);
  connect(&store, &ProgrammingStore::treeRebuildRequested, this, &DocumentState::storeChanged);
  connect(&store, &ProgrammingStore::contentsReplaced, this, &DocumentState::storeChanged);
  // A download or an import fills the store while it is busy; it has changed once it is done.
  connect(&store, &ProgrammingStore::busyChanged, this, [this](bool busy) {
    if (!busy)
      storeChanged();
  });
}

QString DocumentState::displayName() const {
  return path_.isEmpty() ? tr("Untitled") : QFileInfo(path_).fileName();
}

void DocumentState::storeChanged() {
  if (!store_ || !file_ || store_->isBusy() || file_->isScratch())
    return;
  // Nothing left is a new programming, whatever file it came from.
  if (store_->isEmpty())
    set(QString(), false);
  else
    set(path_, true);
}

void DocumentState::set(const QString& path, bool modified) {
  if (path == path_ && modified == modified_)
    return;
  path_ = path;
  modified_ = modified;
  Q_EMIT changed();
}
