#pragma once

// The link options of vantor-cli, shared by every command that talks to a scanner:
//   --serial DEVICE [--baud N]      a serial port (115200 baud unless told)
//   --relay HOST:PORT --user NAME   a relay server; the password comes from the
//                                   environment variable VANTOR_RELAY_PASSWORD or a prompt
// They set this run's link settings only; nothing is stored.

#include <QStringList>
#include <optional>

class Prompter;
class VantorCore;

inline constexpr const char* kRelayPasswordVariable = "VANTOR_RELAY_PASSWORD";

// Takes the link options out of args and applies them to core. passwords answers the
// secret input for the relay password. Returns why they cannot be used, or nothing.
std::optional<QString> applyLinkOptions(QStringList& args, VantorCore& core, Prompter& passwords);
