#pragma once

// The code tables shared by editors, transfers and file formats: system and site types,
// tone codes, modulations, the two text forms of a frequency, and reply-word conversion.
// None of these fail: unknown input maps to the table's default.

#include <QString>
#include <QStringList>
#include <initializer_list>

class DebugLog;
struct ModelCapabilities;

// System types: display names and codes by list position, per command set.
QStringList systemTypeNames(int commandSet);
QStringList systemTypeCodes(int commandSet);
QString systemTypeCode(int commandSet, int position);        // "CNV" when outside
int systemTypePosition(int commandSet, const QString& code); // 0 when unknown; ignores case

// Site types of a system type (command set 2 only), codes and display names in one order;
// "Motorola P25" comes last and only for models with P25 sites.
QStringList siteTypeCodes(const QString& systemType);
QStringList siteTypeNames(const QString& systemType, bool p25Sites);
QString siteTypeCode(int commandSet, const QString& systemType, int position); // "C" when none
int siteTypePosition(int commandSet, const QString& systemType, const QString& code);

// Tone codes 0 to 255.
constexpr int kToneNone = 0;
constexpr int kToneSearch = 127;
constexpr int kFirstCtcss = 64;
constexpr int kLastCtcss = 113;
constexpr int kFirstDcs = 128;
constexpr int kLastDcs = 231;
double toneValue(int code); // Hz for CTCSS, the DCS code number for DCS, 0 otherwise
QString toneName(int code);
int toneCode(const QString& name); // 0 when no code has that name

// Modulation codes.
QStringList modulationCodes(bool smallHandheld);
QStringList quickModulationCodes(); // the grid's quick menu, by position

// Frequencies: scanner form is eight digits ("01552350"), display form "155.2350".
QString displayToScannerFreq(const QString& text, const ModelCapabilities& model);
QString displayToScannerFreqUnchecked(const QString& text);
QString scannerToDisplayFreq(const QString& text);
QString frequencyUnit(const QString& text); // "MHz" or empty
// The highest frequency any model receives, in whole megahertz.
constexpr int kHighestMhz = 1300;
// Megahertz in the scanner's steps of 100 Hz, and such a count of steps in scanner form.
qint64 frequencyUnits(double mhz);
QString unitsToScannerFreq(qint64 units);
// A frequency typed without "." is whole megahertz: "155" reads as "155.0".
QString wholeMegahertz(const QString& text);
bool isNumber(const QString& text);

// Reply words and numbers to integers: "ON" 1, "OFF" 0, "." -1, "12" 12, junk -1.
qint32 strToInt(const QString& text, DebugLog* log = nullptr);

// Keeps the printable ASCII characters of a typed name, without ",".
QString filterName(const QString& name);

// Text helpers the editors and importers share.
bool isOneOf(const QString& value, std::initializer_list<const char*> codes);
// The trimmed text as an integer; fallback when it is none ("Off", "", "x").
qint32 integerOr(const QString& text, qint32 fallback);
// The ASCII digits of a text, in order (an LCN).
QString digitsOnly(const QString& text);
// The lines of a pasted or copied text, at any line end (CR LF, LF, CR), blank ones left out.
QStringList textLines(const QString& text);
// The text without the control characters and spaces (codes up to 32) at either end.
QString trimControls(const QString& text);

// The entries of the lists that choose a tone, an alert tone and an alert level. A tone list
// offers "None", "Srch", the CTCSS and then the DCS tones; the alert lists "Off" or "Auto"
// and then 1 to 7 or 1 to 15, so an entry's position is the value kept.
QStringList toneChoices();
// A choice list of the numbers from..to, after first when it is not empty ("None", "0", ...).
QStringList numberedChoices(const QString& first, int from, int to);
QStringList alertToneChoices();
QStringList alertLevelChoices();
