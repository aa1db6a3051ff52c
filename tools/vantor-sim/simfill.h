#pragma once

// Start-up memory without a file: a generated fill of chosen size (for benchmarks at full
// size) and the built-in demo with its matching reception scenario.

#include "simreception.h"

#include <QList>
#include <QString>

namespace vsim {

class Scanner;

struct FillCounts {
  int conventional = 2; // conventional systems
  int trunked = 1;      // trunked systems (on models that trunk)
  int groups = 3;       // groups per system
  int channels = 20;    // channels or talkgroups per group
  int sites = 1;        // sites per trunked system on the base models
  int frequencies = 4;  // trunk frequencies per site or frequency group
};

// Parses "conventional=2,trunked=1,groups=3,channels=20,sites=1,frequencies=4"; any key
// may be left out. False on a bad key or number.
bool parseFillCounts(const QString& text, FillCounts* counts);

// Creates the programming through the scanner's own commands, as an upload would, until
// the counts are reached or memory is full. Returns the number of records created.
int fill(Scanner& scanner, const FillCounts& counts);

// The demo programming and a scenario of receptions that matches it.
void loadDemo(Scanner& scanner);
QList<Reception> demoScenario(const Scanner& scanner);

} // namespace vsim
