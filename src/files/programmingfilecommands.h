#pragma once

// Programming > Open, Programming > Save and the tree's "Save this system...": the
// questions and file choices around the native file.

class NativeFile;
class ProgrammingStore;
class Prompter;
class DebugLog;
class QString;
struct ScannerModel;

class ProgrammingFileCommands {
public:
  ProgrammingFileCommands(NativeFile& file, ProgrammingStore& store, const ScannerModel& model,
                          Prompter& prompter, DebugLog& log);

  bool openProgramming();
  bool saveProgramming();
  // Saves over path, the file the programming came from or went to last; asks for a file
  // as saveProgramming() does when there is none or it is gone.
  bool saveProgrammingOver(const QString& path);
  bool saveSystemProgramming(int systemPosition);

private:
  bool confirmOverwrite(const QString& path);

  NativeFile& file_;
  ProgrammingStore& store_;
  const ScannerModel& model_;
  Prompter& prompter_;
  DebugLog& log_;
};
