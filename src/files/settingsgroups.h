#pragma once

// The settings each part of the program reads, as typed values. Only the settings code
// knows the keys they are kept under; everything else asks for one of these.

#include <QString>
#include <optional>

// How the scanner is reached.
struct LinkSettings {
  bool network = false; // through a relay server rather than a serial port
  QString serialPort;   // the device; empty when none is chosen
  QString serialBaud;   // one of the offered rates as text; empty: 115200
  QString serverHost;
  QString serverPort;
  QString serverUser;
  QString serverPassword; // read only: kept in the secret store
  int pollRatePosition = 1;
  bool pollRateHeld = false; // the settings held a poll rate of their own
  bool autoConnect = false;  // connect when Vantor starts
};

// The main window's size, place and page, as far as they were kept.
struct WindowPlacement {
  std::optional<int> width;
  std::optional<int> height;
  std::optional<int> left;
  std::optional<int> top;
  int tab = 0;
  // The programming tree's width.
  int treeWidth = 140;
};

// The programming file reopened at start and the scanner last connected.
struct ProgrammingFileSettings {
  bool reloadAtStart = false;
  QString lastFile;
  QString lastScanner;
  int lastCommandSet = 1;
  // A scanner has been connected at some time (its model was stored).
  bool scannerKnown = false;
};

// What the transfers do around programming mode.
struct TransferSettings {
  // 0: the scanner is put on hold after programming; other values leave it scanning.
  int postProgramming = 0;
};

// How the programming editor behaves.
struct EditingSettings {
  bool warnBeforeDelete = false; // ask before deleting from the tree or the grid
};

// The programming tools: the table of repeater splits.
struct ProgrammingToolsSettings {
  QString splitsFile; // the duplex split file
};

// The map of the location windows: where its tiles and address searches come from.
struct MapSettings {
  QString tileUrl;     // "{z}", "{x}" and "{y}" are the tile's zoom and place
  QString geocoderUrl; // "{query}" is the address, percent-encoded
};

// The RadioReference feed: the account, the import's choices and the proxy to reach it.
struct RadioReferenceSettings {
  QString feedUrl;
  QString user;
  QString password;
  bool skipInput = false;
  bool record = true;
  bool lockoutEncrypted = false;
  bool hideUnsupported = false;
  int scanSearch = 0;
  int tagMode = 0;
  bool proxyEnabled = false;
  QString proxyServer;
  int proxyPort = 0;
  bool proxyAuth = false;
  QString proxyUser;
  QString proxyPassword;
};

// The radio settings' own options.
struct RadioOptions {
  bool batteryWarningOff = false;
};

// The remote control panel's window and keys.
struct RemotePanelSettings {
  bool transparent = false;
  int opacity = 255; // 0..255, while transparent
  bool snapping = true;
  bool bold = false;
  bool backlight = false;
  bool keepOnTop = false;
  bool autoOpen = false; // open the panel when a scanner answers
  bool reverseButtons = false;
  bool showHoldIcon = false;
  bool showRecIcon = false;
  QString layout; // the layout file last saved, loaded or chosen
  std::optional<int> left;
  std::optional<int> top;
};

// How live monitoring turns receptions into hits and announces them.
struct MonitorSettings {
  int logMode = 1;             // 1: a hit ends when the squelch closes; 0: when the channel changes
  bool stopLog = false;        // cut hits at the maximum duration (without recording)
  int maxDurationSeconds = 10; // the maximum duration of a hit or its recording
  bool stopLogHeld = true;     // but not while the scanner is held
  int afterMaximum = 2;        // then: 0 lock out, 1 hold, 2 scroll right, 3 scroll left
  bool reverseButtons = false; // the scroll keys swapped
  bool autoCC = true;          // confirm "CC Found!" with key 1
  int balloons = 1;            // 0 always, 1 minimised, 2 not minimised, 3 never
  int balloonTimeoutIndex = 4; // seconds - 1
  bool balloonSquelch = true;  // the balloon goes when the hit ends
  bool repeaterLookup = true;
};

// What the logs keep, where they are saved and how their rows are coloured.
struct LogSettings {
  bool logging = true;           // hits are written to the logs
  bool autoStore = false;        // new conventional hits become channels of "AutoStore"
  bool autoSave = false;         // the logs are saved on a timer
  QString autoSaveFolder;        // where; empty: the program's data folder
  int autoSaveInterval = 0;      // ticks of the auto-save timer between saves, less one
  bool autoSaveOverwrite = true; // one pair of files per run, rewritten each time
  bool clearDaily = false;       // the logs are saved and cleared at midnight
  bool colourRows = false;
  qint32 colourKnown = 126239424;
  qint32 colourUnknown = 65535;
  qint32 colourKnownTone = 8454143;
  bool chrono = false;     // the time line
  bool recordHits = false; // read only, kept by the recording options: the detail log names audio
};

// How hits and quick recordings are recorded: the raw values of the recording options, item
// positions where the options window keeps a list position (recording/recordingoptions.h
// reads them).
// The default templates, under the folder recordings go to.
QString defaultHitTemplate();   // "%system%/%group%/%channel%/<date, time, frequency...>.%fmt%"
QString defaultQuickTemplate(); // "quickrecord/%time%_%date%.%fmt%"

struct RecordingSettings {
  bool recordHits = false;
  int minSeconds = 10;  // shorter recordings are deleted; 0 keeps all
  int maxSeconds = 10;  // 0: no maximum
  int afterMaximum = 2; // the key sent when a hit is cut (monitoring reads it too)
  bool stopLog = false; // cut unrecorded hits as well
  bool stopLogHeld = true;
  int format = 0;               // 0 MP3, 1 Ogg Vorbis, 2 WAV
  int device = 0;               // 0 the default input, n the device numbered n - 1
  QString conventionalTemplate; // empty: the default template
  QString trunkedTemplate;
  QString quickTemplate;
  bool playlists = true;
  int stereoMode = 3;
  int samplingRate = 5;
  int bitrateMode = 1;
  int bitrate = 7;
  int bitrateMin = 7;
  int bitrateMax = 7;
  int vbrQuality = 0;
  bool flagPrivate = true;
  bool flagCrc = true;
  bool flagCopyright = true;
  bool flagOriginal = true;
  bool writeTags = true;
  int pcmMode = 1;
  int pcmSampleRate = 5;
  int pcmBits = 1;
};
