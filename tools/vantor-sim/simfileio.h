#pragma once

// Where --load and --save meet the native programming file. The simulator only needs the
// two operations below; the program's file reader and writer will be wired in behind
// them. Until then nativeFileIo() returns nullptr and both options report that they are
// not available.

#include <QString>
#include <memory>

namespace vsim {

class Scanner;

class MemoryFileIo {
public:
  virtual ~MemoryFileIo() = default;
  // Replaces the scanner's memory with the programming in the file.
  virtual bool load(const QString& path, Scanner& scanner, QString* error) = 0;
  // Writes the scanner's memory as a native programming file.
  virtual bool save(const QString& path, const Scanner& scanner, QString* error) = 0;
};

// PENDING: returns nullptr until the native file reader and writer are in vantor_core.
std::unique_ptr<MemoryFileIo> nativeFileIo();

} // namespace vsim
