#pragma once

// Reading answers from the terminal, the one piece of the command-line tool that differs
// between systems: whether a person is there to answer, and typing without echo for
// passwords.

#include <QString>

// Whether standard input and standard error are a terminal.
bool onTerminal();

// One line from standard input without its line end; with echo false the typed characters
// are not shown (a line end is written after, as the user's Enter was not echoed either).
QString readConsoleLine(bool echo);
