#pragma once

// Talking to the scanner through its own commands, for everything in the simulator that
// builds or reads memory the way a program on the other end of the cable would: the fill,
// the demo, and loading and saving programming files.

#include <QHash>
#include <QString>

namespace vsim {

class Scanner;
struct Profile;

// Sends one command and gives the reply's first field after the code (the new index of a
// creation, the head of SIH, "OK" of a set).
QString replyValue(Scanner& scanner, const QString& command);

// The set command for a record, built from named values in the family's set layout; names
// the layout does not carry are left out, and missing values stay empty (unchanged).
QString setCommand(const Profile& profile, const QString& code, int index,
                   const QHash<QString, QString>& values);

// The fields of a get reply, named by the family's layout (reserved fields left out).
QHash<QString, QString> namedFields(const Profile& profile, const QString& code,
                                    const QString& reply);

} // namespace vsim
