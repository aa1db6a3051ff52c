#pragma once

// The native programming file (".vtr"): the whole store, or one system, as sectioned
// key/value text, saved plain, zipped, or zipped and encrypted with AES-256. Reading
// merges into the store with fresh indexes and converts between the command sets.
// The pieces: VtrWriter builds the document, VtrLoader loads one, VtrMerge reads one into
// the store; this puts them together for a path, with the status texts and the password.

#include "vtrdocument.h"

#include <QObject>
#include <QString>
#include <optional>

class DebugLog;
class ProgrammingStore;
class Prompter;
class StatusBoard;
struct ScannerModel;

class NativeFile : public QObject {
  Q_OBJECT
public:
  // The save dialog's file types, by position.
  enum FileType { PlainText = 1, Zipped = 2, ZippedAes = 3 };

  NativeFile(ProgrammingStore& store, ScannerModel& model, DebugLog& log, Prompter& prompter,
             StatusBoard* status, QObject* parent = nullptr);

  // Reads path into the store. False when the user declined a conversion or the file
  // held no programming (the user is told); the store is then left as it was.
  bool readVtr(const QString& path);
  // Writes the whole store with commandSet in the header, in the current file type.
  // False when the file could not be written; an existing file is then left intact.
  bool writeVtr(const QString& path, int commandSet);
  // Writes one system with everything that belongs to it, as plain text.
  bool writeSystemVtr(const QString& path, int systemPosition);

  int fileType() const { return fileType_; }
  void setFileType(int type);
  // The file last read or written, to reopen at the next start.
  QString reloadProgrammingName() const { return reloadName_; }

  // The filters of the open and save dialogs, in file-type order.
  static QStringList fileFilters();

  // The document that writeVtr() would save, without saving it.
  VtrDocument buildDocument(int commandSet, const QDateTime& when);
  VtrDocument buildSystemDocument(int systemPosition, const QDateTime& when);

  // Loads the document behind a file (see VtrLoader).
  std::optional<VtrDocument> loadDocument(const QString& path);
  std::optional<VtrDocument> documentFromBytes(const QByteArray& bytes, const QString& fileName);
  // The command set a document was made for, or fallback when it does not say.
  static int documentCommandSet(const VtrDocument& doc, int fallback);
  // Reads a loaded document into the store (see VtrMerge).
  bool readDocument(VtrDocument doc);
  // Until a scanner has been connected once there is no command set to convert to: a file
  // read then opens in its own, and the program takes it.
  void setFollowFileCommandSet(bool follow) { followFileCommandSet_ = follow; }
  // A round trip through a temporary file (a command-set conversion): the file remembered
  // stays the user's, and what the store goes through meanwhile is one change to it.
  void setScratch(bool on);
  bool isScratch() const { return scratch_; }

Q_SIGNALS:
  void reloadProgrammingNameChanged(const QString& path);
  // A programming file was read into the store (in place of what it held, or merged).
  void programmingRead();
  // The whole programming was saved to path.
  void programmingWritten(const QString& path);
  void scratchChanged(bool on);

private:
  bool saveBytes(const QString& path, const QByteArray& bytes);
  void rememberPath(const QString& path);
  void setStatus(const QString& text);
  QString statusText() const;

  ProgrammingStore& store_;
  ScannerModel& model_;
  bool followFileCommandSet_ = false;
  bool scratch_ = false;
  DebugLog& log_;
  Prompter& prompter_;
  StatusBoard* status_;
  int fileType_ = PlainText;
  QString reloadName_;
};
