#pragma once

// A zip archive holding one programming document, optionally encrypted with
// WinZip-compatible AES-256. Archives are built and read in memory.

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace zipcontainer {

// An archive with one deflated member; a non-empty password encrypts it with AES-256.
// nullopt when the archive could not be built.
std::optional<QByteArray> build(const QString& memberName, const QByteArray& content,
                                const QString& password);

enum class ReadStatus {
  Ok,
  NotAnArchive,  // not a zip archive at all
  NoSuchMember,  // an archive, but without a member of that name
  Cancelled,     // a password was needed and none was given
  WrongPassword, // the password does not fit the member
  Damaged,       // the member could not be read whole
};

struct ReadResult {
  ReadStatus status = ReadStatus::NotAnArchive;
  QByteArray content;
};

// Asked at most once, when the member is encrypted; nullopt cancels.
using PasswordSource = std::function<std::optional<QString>()>;

ReadResult readMember(const QByteArray& archive, const QString& memberName,
                      const PasswordSource& password);

} // namespace zipcontainer
