#pragma once

// Ending the simulator from outside (Ctrl+C, a terminate request) ends its event loop, so
// the memory is still saved on the way out.

namespace vsim {

// Quits the running QCoreApplication on SIGINT and SIGTERM (Ctrl+C and Ctrl+Break or the
// console closing on Windows). False when that could not be set up.
bool quitOnTerminationSignals();

} // namespace vsim
