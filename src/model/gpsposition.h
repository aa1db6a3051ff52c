#pragma once

// Positions in the scanner's form and in decimal degrees. The scanner writes a latitude as
// DDMMSSffH (degrees, minutes, seconds, hundredths of a second, "N" or "S") and a longitude
// as DDDMMSSffH ("E" or "W"); the windows and maps use signed decimal degrees, south and west
// negative, shown with three decimals.

#include <QString>
#include <optional>

class DebugLog;

namespace gpsposition {

enum class Axis { Latitude, Longitude };

// The position that stands for none: "00000000N" and "000000000W".
QString neutral(Axis axis);

// Decimal degrees in the scanner's form ("N" and "E" for exactly 0). Fails for what is no
// finite number and for a value beyond 90 or 180 degrees.
std::optional<QString> toScanner(double degrees, Axis axis, DebugLog* log = nullptr);
std::optional<QString> toScanner(const QString& decimalText, Axis axis, DebugLog* log = nullptr);

// The scanner's form in decimal degrees; nullopt when the text is not in that form. An empty
// text is 0.
std::optional<double> toDecimal(const QString& scannerForm, Axis axis);
// The same as the windows show it: three decimals; "0.00" for an empty text or one that is
// not in the scanner's form.
QString toDecimalText(const QString& scannerForm, Axis axis, DebugLog* log = nullptr);

// A decimal text with three decimals, as the windows show a position.
QString decimalText(double degrees);

} // namespace gpsposition
