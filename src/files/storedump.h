#pragma once

// A stable, field-by-field text listing of the store, for diffs, tests and the command line.

#include <QStringList>

class ProgrammingStore;

enum class DumpIndexes {
  Raw,        // indexes as stored
  Relational, // indexes replaced by the position of the record they name, so two stores
              // holding the same programming under different indexes list the same
};

QStringList dumpStore(const ProgrammingStore& store, DumpIndexes indexes = DumpIndexes::Raw);
