/*
 * Builds every menu and submenu of the bar up front, hidden, and records for each Place the menu
 * that holds it and the action marking its end. add inserts before that marker and unhides the
 * menus up the chain; menu hands out the QMenu for a place.
 */
#include "mainmenu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>
#include <iterator>

MainMenu::MainMenu(QMenuBar* bar, QObject* parent) : QObject(parent) {
  struct MenuPlaces {
    const char* title;
    const char* objectName;
    std::initializer_list<Place> places;
  };
  // Each Place must appear here once, since add looks its menu up without a check.
  const MenuPlaces layout[] = {
      {QT_TR_NOOP("&File"),
       "mnuFile",
       {Place::FileScanner, Place::FileImport, Place::FileExport, Place::FileQuit}},
      {QT_TR_NOOP("&Edit"), "mnuEdit", {Place::EditUndo, Place::EditClipboard, Place::EditPasteAs}},
      {QT_TR_NOOP("&Programming"),
       "mnuProgramming",
       {Place::ProgrammingFile, Place::ProgrammingOutput, Place::ProgrammingRecords,
        Place::ProgrammingEdit, Place::ProgrammingFind, Place::ProgrammingScanner}},
      {QT_TR_NOOP("&Radio"), "mnuRadio", {Place::Radio, Place::RadioSearch, Place::RadioAlerts}},
      {QT_TR_NOOP("&Tools"),
       "mnuTools",
       {Place::ToolsProgramming, Place::ToolsLockouts, Place::ToolsRadioReference}},
      {QT_TR_NOOP("&Logging"), "mnuLogging", {Place::LoggingSwitches, Place::LoggingFiles}},
      {QT_TR_NOOP("&Options"),
       "mnuOptions",
       {Place::OptionsScanner, Place::OptionsProgram, Place::OptionsSystem,
        Place::OptionsConfiguration}},
      {QT_TR_NOOP("&Help"), "mnuHelp", {Place::HelpDebug, Place::HelpAbout}},
  };
  // Places that are submenus of their menu, and the separator that ends them.
  struct Submenu {
    Place place;
    const char* title;
    const char* objectName;
  };
  const Submenu submenus[] = {{Place::FileImport, QT_TR_NOOP("&Import"), "mnuFileImportMenu"},
                              {Place::FileExport, QT_TR_NOOP("&Export"), "mnuFileExportMenu"}};
  for (const MenuPlaces& m : layout) {
    QMenu* menu = bar->addMenu(tr(m.title));
    menu->setObjectName(QLatin1String(m.objectName));
    // Shown once something is in it.
    menu->menuAction()->setVisible(false);
    for (Place p : m.places) {
      const auto sub = std::find_if(std::begin(submenus), std::end(submenus),
                                    [p](const Submenu& s) { return s.place == p; });
      if (sub == std::end(submenus)) {
        menus_[size_t(p)] = menu;
        // The separator is the place's end marker, so later actions stay inside their place in the
        // order they were added.
        ends_[size_t(p)] = menu->addSeparator();
        continue;
      }
      QMenu* inner = menu->addMenu(tr(sub->title));
      inner->setObjectName(QLatin1String(sub->objectName));
      inner->menuAction()->setVisible(false);
      menus_[size_t(p)] = inner;
      // A null end makes insertAction append, so a submenu's actions simply go last.
      ends_[size_t(p)] = nullptr;
      // The submenus share the separator after the last of them.
      if (std::next(sub) == std::end(submenus))
        menu->addSeparator();
    }
  }
}

QAction* MainMenu::add(Place place, QAction* action) {
  QMenu* menu = menus_[size_t(place)];
  menu->insertAction(ends_[size_t(place)], action);
  // A submenu shows, and so does the menu that holds it.
  for (QWidget* w = menu; auto* m = qobject_cast<QMenu*>(w); w = m->parentWidget())
    m->menuAction()->setVisible(true);
  return action;
}

QAction* MainMenu::action(QObject* owner, const QString& text, const char* objectName) {
  // owner becomes the action's QObject parent and so deletes it.
  auto* a = new QAction(text, owner);
  a->setObjectName(QLatin1String(objectName));
  return a;
}

QMenu* MainMenu::menu(Place place) const {
  return menus_[size_t(place)];
}
