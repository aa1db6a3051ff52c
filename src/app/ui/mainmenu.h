#pragma once

// The main window's menu bar, built once: File, Edit, Programming, Radio, Logging, Options and
// Help, each cut into named places. A feature adds its actions to a place and never refers to
// another feature's action; the separators between places fold away while a place is empty,
// and a menu with nothing in it stays hidden.

#include <QObject>
#include <array>

class QAction;
class QMenu;
class QMenuBar;

class MainMenu : public QObject {
  Q_OBJECT
public:
  enum class Place {
    FileScanner,         // connecting and disconnecting
    FileImport,          // the File > Import submenu
    FileExport,          // the File > Export submenu
    FileQuit,            // Exit
    EditUndo,            // undo and redo
    EditClipboard,       // copy, cut and paste of the grid's rows
    EditPasteAs,         // text pasted as new programming
    ProgrammingFile,     // open, save
    ProgrammingOutput,   // HTML, printing and the cheat sheet
    ProgrammingRecords,  // new systems, groups and sites, delete
    ProgrammingEdit,     // clear and the like
    ProgrammingFind,     // duplicates and search
    ProgrammingScanner,  // read from and write to the scanner
    Radio,               // the scanner's status and lists
    RadioSearch,         // the scanner's search settings
    RadioAlerts,         // weather alerts and tone-outs
    ToolsProgramming,    // names, blocks and duplex help
    ToolsLockouts,       // lockouts of systems and groups, group quick keys
    ToolsRadioReference, // the RadioReference database
    LoggingSwitches,     // what is logged and kept
    LoggingFiles,        // the logs' files
    OptionsScanner,      // how to reach the scanner and its own settings
    OptionsProgram,      // the program's defaults and looks
    OptionsSystem,       // the computer's mixers and the like
    OptionsConfiguration,
    HelpDebug,
    HelpAbout,
  };
  static constexpr int kPlaces = int(Place::HelpAbout) + 1;

  explicit MainMenu(QMenuBar* bar, QObject* parent = nullptr);

  // Appends action at the end of place; returns it.
  QAction* add(Place place, QAction* action);
  // A named action owned by owner, for a menu place or a tool bar.
  static QAction* action(QObject* owner, const QString& text, const char* objectName);

  // The menu that holds place.
  QMenu* menu(Place place) const;

private:
  std::array<QMenu*, kPlaces> menus_{};
  // Each place ends at a separator; actions go in before it.
  std::array<QAction*, kPlaces> ends_{};
};
