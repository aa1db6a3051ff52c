#pragma once

// Which file the programming in memory belongs to and whether it has changed since that
// file was read or written: what the window title shows. Opening or saving a file makes the
// programming unchanged; an edit, an undo, a download or an import changes it; emptying the
// store leaves a new, unnamed programming.

#include <QObject>
#include <QPointer>
#include <QString>

class EditHistory;
class NativeFile;
class ProgrammingStore;

class DocumentState : public QObject {
  Q_OBJECT
public:
  DocumentState(NativeFile& file, ProgrammingStore& store, EditHistory& history,
                QObject* parent = nullptr);

  // The full path, empty for programming that was never read from or written to a file.
  QString filePath() const { return path_; }
  // The file's name without its folder, or "Untitled".
  QString displayName() const;
  bool isModified() const { return modified_; }

Q_SIGNALS:
  void changed();

private:
  void storeChanged();
  void set(const QString& path, bool modified);

  // The core may go first at the end, still signalling while its parts are taken down.
  QPointer<NativeFile> file_;
  QPointer<ProgrammingStore> store_;
  QString path_;
  bool modified_ = false;
};
