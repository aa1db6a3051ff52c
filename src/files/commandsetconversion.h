#pragma once

// Programming loaded for one command set, converted to the connected scanner's: written to
// a plain temporary file in the old set and read back in the new one, as a file of the
// other set would be opened. Whatever happens, the programming is not lost: a file that
// cannot be written leaves it unconverted, and a declined or failed read brings it back
// as it was.

#include <QString>

class DebugLog;
class NativeFile;
class ProgrammingStore;
class Settings;
class StatusBoard;
struct ScannerModel;

class CommandSetConversion {
public:
  CommandSetConversion(NativeFile& file, ProgrammingStore& store, ScannerModel& model,
                       Settings& settings, StatusBoard& status, DebugLog& log);

  // The store holds programming of previousSet; the model has the new set already.
  void convert(int previousSet);

  // The temporary file, in the system's temporary folder.
  static QString conversionFile();

private:
  NativeFile& file_;
  ProgrammingStore& store_;
  ScannerModel& model_;
  Settings& settings_;
  StatusBoard& status_;
  DebugLog& log_;
};
