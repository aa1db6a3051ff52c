#pragma once

// Turns the store, or one system with everything that belongs to it, into the document a
// programming file holds. The status board, when given, shows what is being written.

#include "vtrdocument.h"

class ProgrammingStore;
class StatusBoard;
class QDateTime;

class VtrWriter {
public:
  VtrWriter(const ProgrammingStore& store, StatusBoard* status);

  // The whole store, with commandSet in the header.
  VtrDocument build(int commandSet, const QDateTime& when);
  // The system at systemPosition alone.
  VtrDocument buildSystem(int systemPosition, int commandSet, const QDateTime& when);

private:
  const ProgrammingStore& store_;
  StatusBoard* status_;
};
