/*
 * Builds and reads one-member zip archives entirely in memory through libzip. build makes an empty
 * growable buffer source, opens an archive over it, adds the content as a deflated member,
 * encrypted with AES-256 when a password is given, and closes the archive so it is written into
 * the buffer, which drain then copies out. readMember wraps the given bytes as a source, finds the
 * member by name, asks the password callback only for an encrypted member, and reads it whole,
 * turning each libzip failure into a ReadStatus. The unique_ptr deleters release sources, archives
 * and member files on the early returns.
 */
#include "zipcontainer.h"

#include <memory>
#include <zip.h>

namespace zipcontainer {

namespace {

// Stored as the member's external attributes, under the DOS host system, in build.
constexpr zip_uint32_t kDosArchiveAttribute = 0x20;

// Deleters for unique_ptr: a source is freed (one reference dropped), an archive still open is
// discarded without writing, and a member file is closed.
struct SourceFree {
  void operator()(zip_source_t* s) const { zip_source_free(s); }
};
struct ArchiveDiscard {
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileClose {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceFree>;
using ArchivePtr = std::unique_ptr<zip_t, ArchiveDiscard>;
using FilePtr = std::unique_ptr<zip_file_t, FileClose>;

// Reads everything a (closed) source holds.
std::optional<QByteArray> drain(zip_source_t* src) {
  // The size must be known before opening so the output is allocated once; a source without a
  // valid size gives nullopt.
  zip_stat_t st;
  zip_stat_init(&st);
  if (zip_source_stat(src, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) || zip_source_open(src) != 0)
    return std::nullopt;
  QByteArray out(qsizetype(st.size), Qt::Uninitialized);
  // One read of the whole size; a short read gives nullopt rather than partial bytes.
  const zip_int64_t got = zip_source_read(src, out.data(), st.size);
  // Closed before the size check so the source is closed on both the good and the failing path.
  zip_source_close(src);
  if (got < 0 || zip_uint64_t(got) != st.size)
    return std::nullopt;
  return out;
}

} // namespace

std::optional<QByteArray> build(const QString& memberName, const QByteArray& content,
                                const QString& password) {
  zip_error_t error;
  zip_error_init(&error);
  // An empty buffer source that grows as zip_close writes the archive into it.
  SourcePtr buffer(zip_source_buffer_create(nullptr, 0, 0, &error));
  zip_error_fini(&error);
  if (!buffer)
    return std::nullopt;
  zip_source_keep(buffer.get()); // the archive takes one reference, we keep ours
  zip_error_init(&error);
  zip_t* raw = zip_open_from_source(buffer.get(), ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  // With the extra reference from zip_source_keep dropped here, SourcePtr is left holding the last
  // one.
  if (!raw) {
    zip_source_free(buffer.get());
    return std::nullopt;
  }
  ArchivePtr archive(raw);

  // The member's data must outlive zip_close(), which is when it is compressed.
  zip_source_t* data =
      zip_source_buffer(archive.get(), content.constData(), zip_uint64_t(content.size()), 0);
  if (!data)
    return std::nullopt;
  const QByteArray name = memberName.toUtf8();
  const zip_int64_t index =
      zip_file_add(archive.get(), name.constData(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
  // zip_file_add takes over the data source only on success, so on failure it is freed here.
  if (index < 0) {
    zip_source_free(data);
    return std::nullopt;
  }
  const auto idx = zip_uint64_t(index);
  // Deflate at the highest level, 9; if this or the attributes fail, ArchivePtr discards the
  // unclosed archive.
  if (zip_set_file_compression(archive.get(), idx, ZIP_CM_DEFLATE, 9) != 0 ||
      zip_file_set_external_attributes(archive.get(), idx, 0, ZIP_OPSYS_DOS,
                                       kDosArchiveAttribute) != 0)
    return std::nullopt;
  // An empty password leaves the member unencrypted.
  if (!password.isEmpty()) {
    const QByteArray pass = password.toUtf8();
    if (zip_file_set_encryption(archive.get(), idx, ZIP_EM_AES_256, pass.constData()) != 0)
      return std::nullopt;
  }
  // zip_close compresses, encrypts and writes the archive into buffer; when it fails the archive
  // stays open and ArchivePtr discards it.
  if (zip_close(archive.get()) != 0)
    return std::nullopt;
  (void)archive.release(); // closed: nothing left to discard
  // buffer now holds the finished archive, and drain copies it out before SourcePtr drops the last
  // reference.
  return drain(buffer.get());
}

ReadResult readMember(const QByteArray& bytes, const QString& memberName,
                      const PasswordSource& password) {
  // Starts as NotAnArchive, which every return before the archive opens keeps.
  ReadResult result;
  zip_error_t error;
  zip_error_init(&error);
  // With freep 0 the source neither copies nor frees bytes, so bytes must outlive the archive,
  // which lives only inside this call.
  SourcePtr src(zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error));
  zip_error_fini(&error);
  if (!src)
    return result;
  zip_error_init(&error);
  // ZIP_CHECKCONS makes libzip check the archive's consistency on opening, so a malformed archive
  // ends as NotAnArchive.
  zip_t* raw = zip_open_from_source(src.get(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
  zip_error_fini(&error);
  if (!raw)
    return result;     // NotAnArchive; the source is still ours
  (void)src.release(); // the archive owns the source now
  ArchivePtr archive(raw);

  const QByteArray name = memberName.toUtf8();
  // ZIP_FL_ENC_GUESS lets libzip guess the encoding of names stored without the UTF-8 flag.
  const zip_int64_t index = zip_name_locate(archive.get(), name.constData(), ZIP_FL_ENC_GUESS);
  if (index < 0) {
    result.status = ReadStatus::NoSuchMember;
    return result;
  }
  zip_stat_t st;
  zip_stat_init(&st);
  // The size must be known to allocate the buffer; a member claiming more than 536,870,912 bytes
  // (512 MiB) counts as Damaged rather than being allocated.
  if (zip_stat_index(archive.get(), zip_uint64_t(index), 0, &st) != 0 ||
      !(st.valid & ZIP_STAT_SIZE) || st.size > zip_uint64_t(512) * 1024 * 1024) {
    result.status = ReadStatus::Damaged;
    return result;
  }

  FilePtr file;
  // The callback is called only here, for an encrypted member; a missing callback counts as a
  // cancel.
  if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
    const std::optional<QString> pass = password ? password() : std::nullopt;
    if (!pass) {
      result.status = ReadStatus::Cancelled;
      return result;
    }
    // The temporary UTF-8 array lives until the end of the full expression, so the pointer stays
    // valid for the call.
    file.reset(zip_fopen_index_encrypted(archive.get(), zip_uint64_t(index), 0,
                                         pass->toUtf8().constData()));
    if (!file) {
      const int code = zip_error_code_zip(zip_get_error(archive.get()));
      result.status = code == ZIP_ER_WRONGPASSWD ? ReadStatus::WrongPassword : ReadStatus::Damaged;
      return result;
    }
  } else {
    file.reset(zip_fopen_index(archive.get(), zip_uint64_t(index), 0));
    if (!file) {
      result.status = ReadStatus::Damaged;
      return result;
    }
  }

  // A loop, because zip_fread may return fewer bytes than asked; 0 or an error stops it and leaves
  // filled short.
  QByteArray content(qsizetype(st.size), Qt::Uninitialized);
  qsizetype filled = 0;
  while (filled < content.size()) {
    const zip_int64_t got =
        zip_fread(file.get(), content.data() + filled, zip_uint64_t(content.size() - filled));
    if (got <= 0)
      break;
    filled += qsizetype(got);
  }
  // A wrong password for AES is caught when opening; for traditional encryption or a
  // damaged member it shows as a short read or a CRC failure here.
  char extra;
  const bool complete = filled == content.size();
  // With the whole size read, one more read must return 0, the end of the member; a short read
  // skips this read and takes -1.
  const zip_int64_t tail = complete ? zip_fread(file.get(), &extra, 1) : -1;
  if (!complete || tail != 0) {
    const int code = zip_error_code_zip(zip_file_get_error(file.get()));
    // WinZip AE-2 entries carry no CRC (their check is the AES authentication code), and
    // this libzip compares the CRC of such entries with 0 at the end: a whole member whose
    // only complaint is the CRC is sound.
    const bool aeTwo =
        (st.valid & ZIP_STAT_CRC) && st.crc == 0 && (st.valid & ZIP_STAT_ENCRYPTION_METHOD) &&
        st.encryption_method != ZIP_EM_NONE && st.encryption_method != ZIP_EM_TRAD_PKWARE;
    // Only a complete member whose sole error is a CRC failure on an AE-2 entry gets through, e.g.
    // a whole AES member stored with CRC 0.
    if (!(complete && code == ZIP_ER_CRC && aeTwo)) {
      result.status = code == ZIP_ER_WRONGPASSWD ? ReadStatus::WrongPassword : ReadStatus::Damaged;
      return result;
    }
  }
  result.status = ReadStatus::Ok;
  result.content = std::move(content);
  return result;
}

} // namespace zipcontainer
