#pragma once

// The link options of vantor-cli, shared by every command that talks to a scanner:
//   --serial DEVICE [--baud N]      a serial port (115200 baud unless told)
//   --relay HOST:PORT --user NAME   a relay server; the password comes from the
//                                   environment variable VANTOR_RELAY_PASSWORD or a prompt
// They set this run's link settings only; nothing is stored.

#include <QString>
#include <chrono>
#include <optional>

class Prompter;
class QCommandLineParser;
class ScannerLink;
class TerminalPrompter;
class VantorCore;

inline constexpr const char* kRelayPasswordVariable = "VANTOR_RELAY_PASSWORD";

void addLinkOptions(QCommandLineParser& parser);

// Applies the link options the parser found to core. passwords answers the secret input
// for the relay password. Returns why they cannot be used, or nothing.
std::optional<QString> applyLinkOptions(const QCommandLineParser& parser, VantorCore& core,
                                        Prompter& passwords);

// Lets what is queued finish (the connect sequence and every operation leave programming
// mode at their end), waiting at most limit, then closes the link. True when the scanner
// was still connected at the end of the wait.
bool closeScannerLink(ScannerLink& link, std::chrono::seconds limit);
// Connects for a command that transfers programming: opens the link, waits for the scanner
// to answer, and stops the battery polling so that nothing but the command talks to it.
// Returns why it could not connect, or nothing.
std::optional<QString> connectForTransfer(VantorCore& core, const TerminalPrompter& prompter);
// The failure to report when the scanner did not answer: what the program last said, if
// it said anything.
QString noAnswer(const TerminalPrompter& prompter);
