/*
 * Turns a programming file into a checked document. load reads the whole file and passes its bytes
 * to fromBytes, which tries them as plain text first and, when the header has no DateTime key, as
 * a zip archive member that may need a password. Whatever is parsed must then pass a header check.
 * Each refusal, except a cancelled password prompt, shows the user an error.
 */
#include "vtrloader.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "base/statusboard.h"
#include "vtrheader.h"
#include "vtrsections.h"
#include "zipcontainer.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

using namespace vtrheader;

namespace {

const QString kCouldNotOpen = QStringLiteral("The file could not be opened");
const QString kWrongPassword = QStringLiteral("Incorrect password! The file cannot be opened.");

} // namespace

VtrLoader::VtrLoader(Prompter& prompter, DebugLog* log, StatusBoard* status)
    : prompter_(prompter), log_(log), status_(status) {}

void VtrLoader::log(const QString& message) {
  if (log_)
    log_->log(message);
}

std::optional<VtrDocument> VtrLoader::load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    log(QStringLiteral("readVtr(): Unable to open ") + path + QStringLiteral(": ") +
        file.errorString());
    prompter_.error(kCouldNotOpen);
    return std::nullopt;
  }
  const QByteArray bytes = file.readAll();
  file.close();
  // Only the bare file name goes on, and the archive reader is given it to find the member.
  return fromBytes(bytes, QFileInfo(path).fileName());
}

std::optional<VtrDocument> VtrLoader::fromBytes(const QByteArray& bytes, const QString& fileName) {
  VtrDocument doc = VtrDocument::parse(bytes);
  if (!doc.value(kHeader, "DateTime")) {
    if (status_)
      status_->setText(StatusBoard::MessagePanel, QStringLiteral("Decompressing..."));
    QCoreApplication::processEvents();
    // The failed plain parse is dropped; when the member cannot be read, this empty document fails
    // the header check below.
    doc = VtrDocument();
    const auto member = zipcontainer::readMember(bytes, fileName, [this] {
      return prompter_.input(
          QStringLiteral("Decrypt File..."),
          QStringLiteral("This file is encrypted. Please enter the password to open it."),
          QString(), true);
    });
    switch (member.status) {
    case zipcontainer::ReadStatus::Ok:
      doc = VtrDocument::parse(member.content);
      break;
    case zipcontainer::ReadStatus::WrongPassword:
      prompter_.error(kWrongPassword);
      [[fallthrough]];
    default:
      log(QStringLiteral("fileLoadMem(): Unable to decompress. Possibly not a zip file? "
                         "Continuing to open it and see..."));
      break;
    }
    if (member.status == zipcontainer::ReadStatus::WrongPassword ||
        member.status == zipcontainer::ReadStatus::Cancelled)
      return std::nullopt; // the user knows already
  }

  // A programming file has a header whose counts name sections that are all there.
  bool sound = doc.hasSection(kHeader);
  for (const CountKey& c : kCounts) {
    if (!sound)
      break;
    const qint32 count = vtrvalues::integerAt(doc, kHeader, c.key, -1);
    if (qstrcmp(c.section, "location") == 0)
      continue; // locations are not read back
    // A missing or unreadable count reads as -1, meaning no sections. A count at least as large as
    // the document's whole section count cannot be met, so it is refused before the loop.
    if (count < -1 || count >= kLargestCount || count >= doc.sectionCount()) {
      sound = false;
      break;
    }
    // Each section from 0 up to the count must exist: TrunkCount 2 needs trunk0, trunk1 and
    // trunk2.
    for (int n = 0; n <= count && sound; ++n)
      sound = doc.hasSection(sectionName(c.section, n));
  }
  if (!sound) {
    log(QStringLiteral("readVtr(): ") + fileName + QStringLiteral(" holds no programming."));
    prompter_.error(kCouldNotOpen);
    return std::nullopt;
  }
  return doc;
}

int VtrLoader::commandSet(const VtrDocument& doc, int fallback) {
  return vtrvalues::integerAt(doc, kHeader, "CommandSet", fallback);
}
