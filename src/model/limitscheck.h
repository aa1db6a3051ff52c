#pragma once

// Checks a programming against what the scanner model can hold, before an upload.

#include <QList>
#include <QString>

class ProgrammingStore;
struct ScannerModel;

struct LimitProblem {
  QString system;
  QString groupOrSite; // empty for problems of the system itself
  QString message;
  bool operator==(const LimitProblem&) const = default;
};

QList<LimitProblem> checkLimits(const ProgrammingStore& store, const ScannerModel& model);
