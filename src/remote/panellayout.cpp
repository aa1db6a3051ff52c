/*
 * Checks and converts the remote panel's layout between PanelLayout and indented JSON. The
 * kProperties table is the one list of editable properties: editableProperties returns its names
 * in table order, and checkedValue looks a name up there and applies the rule of its Type. write
 * stores the form size under "@Form" and each control as an object keyed by its name. read sends
 * every incoming property value back through checkedValue and matches controls and handlers
 * against the caller's lists, so a layout that was read holds only property values that
 * checkedValue accepts.
 */
#include "panellayout.h"

#include "base/debuglog.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <optional>

namespace {

// Written into every file and required on read; read rejects bytes whose "format" differs.
const QString kFormat = QStringLiteral("vantor-panel-layout");
// A file with a higher version is still read, with a log line, keeping only what this table knows.
constexpr int kVersion = 1;
// Bound for positions (both signs) and sizes: a Left of 4001 or a Width of 0 is refused.
constexpr int kMostPixels = 4000;
constexpr int kLongestText = 256;

enum class Type { Position, Size, FontSize, Flag, Colour, Text, Choice };

// One editable property: its name as stored in a file and the rule its value must meet.
struct Property {
  const char* name;
  Type type;
  const char* choices = nullptr; // "|"-separated, for Choice
};

// The order here is the order editableProperties returns and the editor shows; a name missing here
// is refused by checkedValue and so dropped on read.
const Property kProperties[] = {
    {"Left", Type::Position},
    {"Top", Type::Position},
    {"Width", Type::Size},
    {"Height", Type::Size},
    {"Visible", Type::Flag},
    {"Caption", Type::Text},
    {"Hint", Type::Text},
    {"Color", Type::Colour},
    {"StartColor", Type::Colour},
    {"EndColor", Type::Colour},
    {"FillType", Type::Choice, "Solid|Gradient"},
    {"Orientation", Type::Choice, "Horizontal|Vertical"},
    {"Alignment", Type::Choice, "Left|Center|Right"},
    {"Font", Type::Text},
    {"Font.Size", Type::FontSize},
    {"fsBold", Type::Flag},
    {"fsItalic", Type::Flag},
    {"fsUnderline", Type::Flag},
    {"fsStrikeout", Type::Flag},
    {"Transparent", Type::Flag},
};

// Linear, case-sensitive lookup by exact name, so "left" finds nothing.
const Property* find(const QString& name) {
  for (const Property& p : kProperties)
    if (name == QLatin1String(p.name))
      return &p;
  return nullptr;
}

// Refuses any character below 32, so tabs and line breaks make a Text value invalid; an empty
// string passes.
bool isPrintable(const QString& text) {
  for (QChar c : text)
    if (c.unicode() < 32)
      return false;
  return true;
}

// Accepts whole numbers in [lowest, highest] that are given as numbers. JSON numbers arrive as
// doubles, so 12.0 yields 12 while 12.5 fails the d != int(d) test; a string such as "12" converts
// but is refused by the type check.
std::optional<int> integerIn(const QVariant& v, int lowest, int highest) {
  bool ok = false;
  const double d = v.toDouble(&ok);
  if (!ok || v.typeId() == QMetaType::QString || d != double(int(d)) || d < lowest || d > highest)
    return std::nullopt;
  return int(d);
}

// The reserved key "OnClick" is added only for a non-empty handler, so for a control without one
// read leaves onClick empty.
QJsonObject toJson(const ControlLayout& control) {
  QJsonObject o = QJsonObject::fromVariantMap(control.properties);
  if (!control.onClick.isEmpty())
    o.insert(QStringLiteral("OnClick"), control.onClick);
  return o;
}

} // namespace

// Controls must match pairwise in list order; the same controls in another order compare unequal.
bool PanelLayout::operator==(const PanelLayout& other) const {
  if (form != other.form || controls.size() != other.controls.size())
    return false;
  for (int i = 0; i < controls.size(); ++i)
    if (controls[i].name != other.controls[i].name ||
        controls[i].properties != other.controls[i].properties ||
        controls[i].onClick != other.controls[i].onClick)
      return false;
  return true;
}

namespace panellayout {

// Built once on the first call from kProperties and shared after that; the returned reference
// stays valid for the life of the program.
const QStringList& editableProperties() {
  static const QStringList names = [] {
    QStringList out;
    for (const Property& p : kProperties)
      out << QLatin1String(p.name);
    return out;
  }();
  return names;
}

// Returns the value in the form kept in a layout, or an invalid QVariant for an unknown property
// or a value that breaks its rule; callers treat invalid as "drop it".
QVariant checkedValue(const QString& property, const QVariant& value) {
  const Property* p = find(property);
  if (!p)
    return {};
  switch (p->type) {
  case Type::Position:
    if (const auto v = integerIn(value, -kMostPixels, kMostPixels))
      return *v;
    return {};
  case Type::Size:
    if (const auto v = integerIn(value, 1, kMostPixels))
      return *v;
    return {};
  case Type::FontSize:
    // Font sizes are held to 4 through 96, so 3 or 97 is refused.
    if (const auto v = integerIn(value, 4, 96))
      return *v;
    return {};
  case Type::Flag:
    // Only a real bool passes; 1 or "true" does not.
    return value.typeId() == QMetaType::Bool ? value : QVariant();
  case Type::Colour: {
    const QString text = value.toString();
    // Exactly # and six hex digits. Case is folded to lower, so "#AABBCC" is kept as "#aabbcc".
    static const QRegularExpression rgb(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    return value.typeId() == QMetaType::QString && rgb.match(text).hasMatch()
               ? QVariant(text.toLower())
               : QVariant();
  }
  case Type::Text: {
    const QString text = value.toString();
    // Up to kLongestText characters (256 passes, 257 fails) and no control characters.
    return value.typeId() == QMetaType::QString && text.size() <= kLongestText && isPrintable(text)
               ? QVariant(text)
               : QVariant();
  }
  case Type::Choice: {
    const QString text = value.toString();
    // Case-sensitive match against the table's choices: "Center" passes, "center" does not.
    return value.typeId() == QMetaType::QString &&
                   QString::fromLatin1(p->choices).split(QLatin1Char('|')).contains(text)
               ? QVariant(text)
               : QVariant();
  }
  }
  return {};
}

QByteArray write(const PanelLayout& layout) {
  // Controls go into a QJsonObject keyed by name. Its keys are sorted and unique, so reading back
  // returns the controls in name order, and a repeated name keeps only the last control.
  QJsonObject controls;
  for (const ControlLayout& c : layout.controls)
    controls.insert(c.name, toJson(c));
  QJsonObject root{
      {QStringLiteral("format"), kFormat},
      {QStringLiteral("version"), kVersion},
      {QStringLiteral("@Form"), QJsonObject{{QStringLiteral("Width"), layout.form.width()},
                                            {QStringLiteral("Height"), layout.form.height()}}},
      {QStringLiteral("controls"), controls}};
  return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Bad input never aborts the read. Bytes that are not a JSON object of the right format give an
// empty layout and set *error when error is given; every other flaw is logged and only that piece
// is skipped, with error left untouched.
PanelLayout read(const QByteArray& bytes, const QStringList& controls, const QStringList& handlers,
                 DebugLog& log, QString* error) {
  PanelLayout out;
  QJsonParseError parse;
  const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parse);
  const QJsonObject root = doc.object();
  if (parse.error != QJsonParseError::NoError || !doc.isObject() ||
      root.value(QStringLiteral("format")).toString() != kFormat) {
    if (error)
      *error = QStringLiteral("This is not a Vantor panel layout.");
    return out;
  }
  // A missing or non-numeric version reads as 0 and passes without a log line.
  if (root.value(QStringLiteral("version")).toInt() > kVersion)
    log.log(QStringLiteral("readLayout(): written by a newer version, reading what is known"));
  const QJsonObject form = root.value(QStringLiteral("@Form")).toObject();
  // The form size goes through the same Width and Height rules as a control does; unless both
  // pass, out.form stays a default QSize.
  const QVariant width =
      checkedValue(QStringLiteral("Width"), form.value(QStringLiteral("Width")).toVariant());
  const QVariant height =
      checkedValue(QStringLiteral("Height"), form.value(QStringLiteral("Height")).toVariant());
  if (width.isValid() && height.isValid())
    out.form = QSize(width.toInt(), height.toInt());
  const QJsonObject list = root.value(QStringLiteral("controls")).toObject();
  for (auto it = list.begin(); it != list.end(); ++it) {
    // A control is taken only when the panel has one of that name; logged keys are cut to 64
    // characters to keep log lines short.
    if (!controls.contains(it.key()) || !it.value().isObject()) {
      log.log(QStringLiteral("readLayout(): ignored unknown control ") + it.key().left(64));
      continue;
    }
    ControlLayout control;
    control.name = it.key();
    const QJsonObject props = it.value().toObject();
    for (auto p = props.begin(); p != props.end(); ++p) {
      // OnClick is checked against the handler names, not the property table; a non-string value
      // turns into an empty name.
      if (p.key() == QLatin1String("OnClick")) {
        const QString handler = p.value().toString();
        if (handlers.contains(handler))
          control.onClick = handler;
        else
          log.log(QStringLiteral("readLayout(): ignored handler %1 of %2")
                      .arg(handler.left(64), control.name));
        continue;
      }
      const QVariant value = checkedValue(p.key(), p.value().toVariant());
      if (value.isValid())
        control.properties.insert(p.key(), value);
      else
        log.log(
            QStringLiteral("readLayout(): ignored %1 of %2").arg(p.key().left(64), control.name));
    }
    // A known control is kept even when all its properties were refused, and it then has an empty
    // map.
    out.controls << control;
  }
  return out;
}

} // namespace panellayout
