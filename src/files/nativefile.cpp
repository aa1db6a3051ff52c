/*
 * Puts the native file together for a path. Writing tidies the store, has VtrWriter build a
 * document, zips it when the file type asks for that (with a prompted password for AES) and saves
 * it through QSaveFile. Reading has VtrLoader load the file and VtrMerge merge it into the store,
 * after optionally taking the file's command set. The message panel's text is saved before each
 * read or write and put back afterwards, and the path is remembered unless scratch mode is on.
 */
#include "nativefile.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "model/integrity.h"
#include "model/modelcapabilities.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "vtrloader.h"
#include "vtrmerge.h"
#include "vtrwriter.h"
#include "zipcontainer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>

NativeFile::NativeFile(ProgrammingStore& store, ScannerModel& model, DebugLog& log,
                       Prompter& prompter, StatusBoard* status, QObject* parent)
    : QObject(parent), store_(store), model_(model), log_(log), prompter_(prompter),
      status_(status) {}

void NativeFile::setFileType(int type) {
  // Values outside 1 to 3 become plain text; saveProgramming() passes 0 here when the chosen
  // filter is not in the list.
  fileType_ = type >= PlainText && type <= ZippedAes ? type : PlainText;
}

QStringList NativeFile::fileFilters() {
  // The order must match FileType minus one: a filter's position plus one is the file type.
  return {QStringLiteral("Vantor programming (*.vtr)"),
          QStringLiteral("Vantor programming, compressed (*.vtr)"),
          QStringLiteral("Vantor programming, compressed and encrypted (*.vtr)")};
}

void NativeFile::setScratch(bool on) {
  if (scratch_ == on)
    return;
  scratch_ = on;
  Q_EMIT scratchChanged(on);
}

void NativeFile::rememberPath(const QString& path) {
  // A round trip through a temporary file must not replace the file the user will reopen at the
  // next start.
  if (scratch_)
    return;
  reloadName_ = path;
  Q_EMIT reloadProgrammingNameChanged(path);
}

void NativeFile::setStatus(const QString& text) {
  if (status_)
    status_->setText(StatusBoard::MessagePanel, text);
}

QString NativeFile::statusText() const {
  return status_ ? status_->text(StatusBoard::MessagePanel) : QString();
}

bool NativeFile::saveBytes(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  // QSaveFile replaces path only on commit, so a failed open, a short write or a failed commit
  // leaves an existing file as it was.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    log_.log(QStringLiteral("writeVtr(): Unable to write ") + path + QStringLiteral(": ") +
             file.errorString());
    prompter_.error(QStringLiteral("The file could not be saved: ") + file.errorString());
    return false;
  }
  return true;
}

VtrDocument NativeFile::buildDocument(int commandSet, const QDateTime& when) {
  return VtrWriter(store_, status_).build(commandSet, when);
}

VtrDocument NativeFile::buildSystemDocument(int systemPosition, const QDateTime& when) {
  return VtrWriter(store_, status_).buildSystem(systemPosition, model_.commandSet, when);
}

bool NativeFile::writeVtr(const QString& path, int commandSet) {
  // The store is purged and its groups checked before the document is built, so the file is
  // written from the store in that state.
  store_.purgePrg();
  IndexIntegrity(store_, &log_).checkGroupIntegrity();
  rememberPath(path);
  const QString oldStatus = statusText();

  QByteArray bytes = buildDocument(commandSet, QDateTime::currentDateTime()).serialize();
  bool ok = true;
  if (fileType_ == Zipped || fileType_ == ZippedAes) {
    setStatus(QStringLiteral("Compressing..."));
    // Lets the event loop paint the new status text before the compression blocks.
    QCoreApplication::processEvents();
    QString password;
    if (fileType_ == ZippedAes)
      password =
          prompter_
              .input(QStringLiteral("Encrypt File..."),
                     QStringLiteral("Enter password to encrypt file using AES-256 encryption"),
                     QString(), true)
              .value_or(QString());
    const auto archive = zipcontainer::build(QFileInfo(path).fileName(), bytes, password);
    if (!archive) {
      log_.log(QStringLiteral("writeVtr(): Unable to compress ") + path);
      prompter_.error(QStringLiteral("The file could not be compressed."));
      ok = false;
    } else {
      bytes = *archive;
    }
  }
  if (ok)
    ok = saveBytes(path, bytes);
  // The old text is restored and the progress bar reset whether or not the write succeeded.
  setStatus(oldStatus);
  if (status_)
    status_->progressSet(0);
  if (ok)
    Q_EMIT programmingWritten(path);
  return ok;
}

bool NativeFile::writeSystemVtr(const QString& path, int systemPosition) {
  if (!store_.systems.value(systemPosition))
    return false;
  const QString oldStatus = statusText();
  const VtrDocument doc = buildSystemDocument(systemPosition, QDateTime::currentDateTime());
  // Always plain text, whatever file type is set; the path is not remembered and
  // programmingWritten is not sent.
  const bool ok = saveBytes(path, doc.serialize());
  setStatus(oldStatus);
  if (status_)
    status_->progressSet(0);
  return ok;
}

std::optional<VtrDocument> NativeFile::loadDocument(const QString& path) {
  return VtrLoader(prompter_, &log_, status_).load(path);
}

std::optional<VtrDocument> NativeFile::documentFromBytes(const QByteArray& bytes,
                                                         const QString& fileName) {
  return VtrLoader(prompter_, &log_, status_).fromBytes(bytes, fileName);
}

int NativeFile::documentCommandSet(const VtrDocument& doc, int fallback) {
  return VtrLoader::commandSet(doc, fallback);
}

bool NativeFile::readDocument(VtrDocument doc) {
  if (followFileCommandSet_) {
    const int set = documentCommandSet(doc, model_.commandSet);
    // Nothing changes when the file does not name a command set, since the fallback is the current
    // one.
    if (set != model_.commandSet) {
      log_.log(QStringLiteral("readVtr(): No scanner connected yet; taking the file's command "
                              "set ") +
               QString::number(set));
      // The first model the table knows with that command set stands in for the scanner.
      for (const ModelCapabilities& c : knownModels())
        if (c.commandSet == set) {
          model_.selectCommandSet(c.name, &log_);
          break;
        }
    }
  }
  return VtrMerge(store_, model_, log_, prompter_, status_).read(std::move(doc));
}

bool NativeFile::readVtr(const QString& path) {
  const QString oldStatus = statusText();
  std::optional<VtrDocument> doc = loadDocument(path);
  setStatus(oldStatus);
  if (!doc)
    return false;
  // Remembered only once the file has loaded, but before the merge, so a merge that returns false
  // still keeps the path.
  rememberPath(path);
  const bool read = readDocument(std::move(*doc));
  if (read)
    Q_EMIT programmingRead();
  return read;
}
