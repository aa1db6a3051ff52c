#pragma once

// Links from the windows into the HTML help: a page section by its anchor ("connect",
// "search", ...), opened in the browser.

#include <QString>
#include <QUrl>
#include <functional>

class Prompter;
class QDialogButtonBox;
class QLabel;

// The help's address for anchor (empty: its first page), or an empty URL when the help is
// not installed.
QUrl helpPageUrl(const QString& anchor);

// Opens anchor's section; tells through prompter when the help is missing.
bool openHelpPage(const QString& anchor, Prompter& prompter);

// Adds a Help button to box that opens anchor's section.
void addHelpButton(QDialogButtonBox* box, const QString& anchor, Prompter& prompter);

// A label's "help:ANCHOR" links open that section.
void followHelpLinks(QLabel* label, Prompter& prompter);

// What hands the address to the browser (tests put their own in).
std::function<bool(const QUrl&)>& helpUrlOpener();
