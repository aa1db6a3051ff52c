#pragma once

// Where --load and --save meet the native programming file. Loading reads the file with
// the program's own reader (converting a file made for the other command set) and creates
// its programming through the scanner's create and set commands, as an upload does;
// saving walks every chain with get commands, as a download does, and writes what it
// found with the program's writer, in the model's command set as plain text.

#include <QString>
#include <memory>

class ProgrammingStore;

namespace vsim {

class Scanner;

class MemoryFileIo {
public:
  virtual ~MemoryFileIo() = default;
  // Replaces the scanner's memory with the programming in the file. False, with error
  // saying why, when the file cannot be read (memory is then untouched) or its programming
  // cannot be created (memory is then left empty rather than half loaded).
  virtual bool load(const QString& path, Scanner& scanner, QString* error) = 0;
  // Writes the scanner's memory as a native programming file. Reading goes through the
  // command interpreter, so the scanner is taken into programming mode (and out of an open
  // menu) for the walk and put back as it was afterwards.
  virtual bool save(const QString& path, Scanner& scanner, QString* error) = 0;
};

std::unique_ptr<MemoryFileIo> nativeFileIo();

// Reads the scanner's memory into an empty store by walking every chain with get commands,
// as a download does, the fields named by the scanner's own reply layouts; records keep the
// scanner's indexes and links, and baseIndex is the highest index met. The scanner is taken
// into programming mode (and out of an open menu) for the walk and put back as it was.
void readMemory(Scanner& scanner, ProgrammingStore& store);

} // namespace vsim
