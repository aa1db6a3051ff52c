#pragma once

// What a transfer between the program and the scanner works with: the link and its
// replies, the programming with the model it is for, the file that keeps local programming
// over a download, and the user. The program's core hands one to every transfer.

class DebugLog;
class NativeFile;
class ProgrammingStore;
class Prompter;
class ResponseDispatcher;
class ScannerLink;
class Settings;
class StatusBoard;
struct ScannerModel;

struct TransferContext {
  ScannerLink& link;
  ResponseDispatcher& replies;
  ProgrammingStore& store;
  ScannerModel& model;
  NativeFile& file;
  Prompter& prompter;
  DebugLog& log;
  StatusBoard& status;
  const Settings& settings;
};
