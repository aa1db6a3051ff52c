#pragma once

// The remote panel's layout files: our own JSON, holding the panel's size ("@Form") and, for
// each control by name, the properties the layout editor may change and a push button's
// click handler by name. Reading trusts nothing: a control is taken only when the panel has
// one of that name, a property only when it is one of the editable ones and in range, and
// a handler only when it is one of the panel's own; everything else is logged and ignored.

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class DebugLog;

struct ControlLayout {
  QString name;
  // Property name to value: "Left", "Top", "Width", "Height" and "Font.Size" ints; "Visible",
  // "Transparent", "fsBold", "fsItalic", "fsUnderline" and "fsStrikeout" bools; "Color",
  // "StartColor" and "EndColor" "#rrggbb"; "Alignment" "Left", "Center" or "Right";
  // "Orientation" "Horizontal" or "Vertical"; "FillType" "Solid" or "Gradient"; "Caption",
  // "Hint" and "Font" text.
  QVariantMap properties;
  QString onClick; // a push button's handler; empty for other controls
};

struct PanelLayout {
  QSize form;
  QList<ControlLayout> controls;

  bool operator==(const PanelLayout& other) const;
};

namespace panellayout {

// The properties the editor offers, in the order its form shows them.
const QStringList& editableProperties();
// A property's value checked and in its kept form; invalid when it is not acceptable.
QVariant checkedValue(const QString& property, const QVariant& value);

QByteArray write(const PanelLayout& layout);
// Reads a file's bytes. controls and handlers are the names the panel knows. error is set
// and an empty layout returned when the bytes are no layout at all.
PanelLayout read(const QByteArray& bytes, const QStringList& controls, const QStringList& handlers,
                 DebugLog& log, QString* error);

} // namespace panellayout
