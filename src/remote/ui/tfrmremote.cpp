/*
 * A window drawn as a radio's face: display lines, frequency labels, level bars and keypad buttons
 * that pass presses to RemotePanel. Each button's click runs a named handler from handlers_, named
 * "<objectName>Click", and wireHandler records in onClick_ which handler each button runs, so a
 * loaded layout can bind buttons to other handlers. In layout editing a LayoutDesigner moves the
 * controls, and edited_ keeps each control's property map. originals_ holds the state from
 * construction, and resetControls goes back to it before applyLayout applies a saved layout. While
 * editing_ is set, clicks, keys, the wheel and display updates are ignored.
 */
#include "tfrmremote.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "files/settingsbackend.h"
#include "layoutdesigner.h"
#include "remote/macros.h"
#include "remote/remotepanel.h"
#include "tfrmruntimeproperties.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QSaveFile>
#include <QWheelEvent>

namespace {

// kHeld lights a button whose state is on: hold, mute at volume 0, monitor at squelch 0, Function
// and on top. kRecording marks the macro button while recording.
const QColor kHeld(0x00, 0xff, 0x00);
const QColor kRecording(0xff, 0x00, 0x00);
const QString kLayoutFilter = QStringLiteral("Vantor panel layouts (*.vtl)");

// For example, "cmdHold" becomes "cmdHoldClick"; a layout's onClick names handlers this way.
QString handlerOf(const QString& button) {
  return button + QStringLiteral("Click");
}

} // namespace

TfrmRemote::TfrmRemote(RemotePanel& panel, MacroRecorder& recorder, Prompter& prompter,
                       DebugLog& log, BackendOpener settings, QWidget* parent)
    : QWidget(parent, Qt::Window), panel_(panel), recorder_(recorder), prompter_(prompter),
      log_(log), settings_(std::move(settings)) {
  setObjectName(QStringLiteral("TfrmRemote"));
  setWindowTitle(tr("Remote Control"));
  setFocusPolicy(Qt::StrongFocus);
  buildControls();
  placeDefault();
  // Taken after placeDefault and before any layout is applied, so resetControls can go back to it;
  // geometry isn't kept here, because placeDefault sets it again.
  for (const QString& name : controlNames()) {
    QWidget* w = control(name);
    auto* b = qobject_cast<QAbstractButton*>(w);
    originals_.insert(name, {b ? b->text() : QString(), w->toolTip(), w->font(), w->isHidden(),
                             w->autoFillBackground()});
  }
  // The lookup lambda goes through control(), so the designer can reach only the named panel
  // controls.
  designer_ = new LayoutDesigner(
      this, controlNames(), [this](const QString& n) { return control(n); }, this);
  frmRuntimeProperties = new TfrmRuntimeProperties(*this, this);
  connect(designer_, &LayoutDesigner::selectionChanged, frmRuntimeProperties,
          &TfrmRuntimeProperties::inspect);
  // A drag in the designer is recorded in edited_, so the control's geometry is saved with the
  // layout; the inspector is refreshed only if it shows that control.
  connect(designer_, &LayoutDesigner::geometryChanged, this,
          [this](const QString& name, const QRect& r) {
            QVariantMap& p = edited_[name];
            p.insert(QStringLiteral("Left"), r.left());
            p.insert(QStringLiteral("Top"), r.top());
            p.insert(QStringLiteral("Width"), r.width());
            p.insert(QStringLiteral("Height"), r.height());
            if (frmRuntimeProperties->inspected() == name)
              frmRuntimeProperties->inspect(name);
          });
  buildMenus();
  connect(&panel_, &RemotePanel::levelsChanged, this, &TfrmRemote::refreshLevels);
  connect(&panel_, &RemotePanel::functionHeldChanged, this, &TfrmRemote::refreshFunction);
  connect(&panel_, &RemotePanel::onTopChanged, this, [this](bool on) {
    cmdOnTop->setDown(on);
    setColoured(cmdOnTop, on ? kHeld : QColor());
    // Top-most or not without moving, sizing or activating the window.
    const bool shown = isVisible();
    // Changing a window flag hides a visible widget in Qt, so visibility is read first and the
    // window shown again, without activation only for that one show.
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    if (shown)
      show();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
  });
  connect(&recorder_, &MacroRecorder::recordingChanged, this, [this](bool on) {
    setColoured(cmdMacro, on ? kRecording : QColor());
    mnuMacroRecord->setText(on ? tr("Stop &Recording") : tr("&Record Macro"));
  });
  // levelsChanged fires only on a change, so the labels and the Mute and Mon colours are set once
  // from the current levels.
  refreshLevels(panel_.volume(), panel_.squelch());
}

TfrmRemote::~TfrmRemote() = default;

QPushButton* TfrmRemote::button(const char* name, const QString& caption, const QString& hint) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(QLatin1String(name));
  b->setToolTip(hint);
  // Buttons never take focus, so keys always reach this window's keyPressEvent.
  b->setFocusPolicy(Qt::NoFocus);
  // A filled background lets the palette colour from setColoured show.
  b->setAutoFillBackground(true);
  return b;
}

QLabel* TfrmRemote::label(const char* name) {
  auto* l = new QLabel(this);
  l->setObjectName(QLatin1String(name));
  return l;
}

void TfrmRemote::buildControls() {
  // Display labels are named from 1, so lines[0] is lblLine1.
  for (size_t i = 0; i < lines.size(); ++i) {
    QLabel* l = label(QStringLiteral("lblLine%1").arg(i + 1).toLatin1().constData());
    l->setAutoFillBackground(true);
    l->setFont(QFont(QStringLiteral("Monospace"), 11));
    lines[i] = l;
  }
  lblFreq = label("lblFreq");
  lblFreq->setCursor(Qt::PointingHandCursor);
  lblFreq->setToolTip(tr("Click to tune to the last hit"));
  lblDuplex = label("lblDuplex");
  lblDuplex->setCursor(Qt::PointingHandCursor);
  lblDuplex->setToolTip(tr("Click to tune to the duplex frequency"));
  lblDuplex->hide();
  for (QLabel* l : {lblFreq, lblDuplex})
    l->installEventFilter(this);
  barSignal = new QProgressBar(this);
  barSignal->setObjectName(QStringLiteral("barSignal"));
  // 0 to 5, the same range showIndicators clamps the signal value to.
  barSignal->setRange(0, 5);
  barSignal->setTextVisible(false);
  barP25 = new QProgressBar(this);
  barP25->setObjectName(QStringLiteral("barP25"));
  barP25->setRange(0, 100);
  barP25->setTextVisible(false);
  lblVol = label("lblVol");
  lblSql = label("lblSql");

  for (int n = 0; n < 10; ++n) {
    QPushButton* b = button(QStringLiteral("cmd%1").arg(n).toLatin1().constData(),
                            QString::number(n), tr("Key %1").arg(n));
    // cmdDigit is indexed by its digit, so cmdDigit[7] is the "7" key.
    cmdDigit[size_t(n)] = b;
    handlers_.insert(handlerOf(b->objectName()), [this, n] { panel_.digit(n); });
  }
  struct Key {
    QPushButton** field;
    const char* name;
    const char* caption;
    const char* hint;
    std::function<void()> action;
  };
  // Each entry stores its new button through field. An empty action leaves the button with no
  // handler: the scroll buttons act in eventFilter instead of on click.
  const Key keys[] = {
      {&cmdHold, "cmdHold", "Hold", "Hold (H or Space)", [this] { panel_.hold(); }},
      {&cmdLO, "cmdLO", "L/O", "Lock out (L)", [this] { panel_.lockout(); }},
      {&cmdScan, "cmdScan", "Scan", "Scan (S)", [this] { panel_.scan(); }},
      {&cmdMenu, "cmdMenu", "Menu", "Menu (M or Esc)", [this] { panel_.menu(); }},
      {&cmdYes, "cmdYes", "E/Yes", "Yes", [this] { panel_.yes(); }},
      {&cmdNo, "cmdNo", ".No", "No (.)", [this] { panel_.no(); }},
      {&cmdClick, "cmdClick", "Push", "Push the knob (Enter)", [this] { panel_.knobPush(); }},
      {&cmdFuncH, "cmdFuncH", "Func", "Hold or release the Function key",
       [this] { panel_.functionKey(); }},
      {&cmdUp, "cmdUp", "\u25b2", "Scroll right; right button: with Function", {}},
      {&cmdDown, "cmdDown", "\u25bc", "Scroll left; right button: with Function", {}},
      {&cmdVolUp, "cmdVolUp", "Vol+", "Volume up", [this] { panel_.volumeUp(); }},
      {&cmdVolDown, "cmdVolDown", "Vol-", "Volume down", [this] { panel_.volumeDown(); }},
      {&cmdSqlUp, "cmdSqlUp", "Sql+", "Squelch up", [this] { panel_.squelchUp(); }},
      {&cmdSqlDown, "cmdSqlDown", "Sql-", "Squelch down", [this] { panel_.squelchDown(); }},
      {&cmdMute, "cmdMute", "Mute", "Mute, or back to the volume before",
       [this] { panel_.mute(); }},
      {&cmdMonitor, "cmdMonitor", "Mon", "Open the squelch, or back to the level before",
       [this] { panel_.monitor(); }},
      {&cmdPowerLight, "cmdPowerLight", "Light", "Backlight", [this] { panel_.powerLight(); }},
      {&cmdOnTop, "cmdOnTop", "Top", "Keep this window on top", [this] { panel_.toggleOnTop(); }},
      {&cmdMacro, "cmdMacro", "Macro", "Record, edit and run macros",
       [this] { macroMenu->popup(cmdMacro->mapToGlobal(QPoint(0, cmdMacro->height()))); }},
  };
  for (const Key& k : keys) {
    QPushButton* b = button(k.name, QString::fromUtf8(k.caption), tr(k.hint));
    *k.field = b;
    if (k.action)
      handlers_.insert(handlerOf(b->objectName()), k.action);
  }
  // The scroll buttons act on release, with the button that was released.
  for (QPushButton* b : {cmdUp, cmdDown}) {
    // The filter sees the press and release; a right click must not open the window's popup, since
    // the right button is the Function form of a scroll.
    b->installEventFilter(this);
    b->setContextMenuPolicy(Qt::PreventContextMenu);
  }
  for (const QString& name : controlNames())
    if (auto* b = qobject_cast<QPushButton*>(control(name)))
      if (handlers_.contains(handlerOf(name)))
        wireHandler(b, handlerOf(name));
}

void TfrmRemote::wireHandler(QAbstractButton* b, const QString& handler) {
  // Drops this window's earlier clicked connections from the button, so rebinding replaces the
  // handler instead of adding a second one. Each caller checks handlers_ first, so action is never
  // empty.
  disconnect(b, &QAbstractButton::clicked, this, nullptr);
  onClick_.insert(b->objectName(), handler);
  const std::function<void()> action = handlers_.value(handler);
  // The action is copied when the button is wired. Clicks do nothing while editing, so the
  // designer can select buttons.
  connect(b, &QAbstractButton::clicked, this, [this, action] {
    if (!editing_)
      action();
  });
}

// For example, column 3, row 1 goes to x = 10 + 3·70 = 220 and y = 238 + 34 = 272, each key 64×28.
void TfrmRemote::placeDefault() {
  // A hand-held's face: the display on top, the levels under it, then the keypad.
  const int w = 64, h = 28, gap = 6, left = 10;
  for (size_t i = 0; i < lines.size(); ++i)
    lines[i]->setGeometry(left, 10 + int(i) * 20, 4 * (w + gap) - gap, 20);
  lblFreq->setGeometry(left, 176, 150, 20);
  lblDuplex->setGeometry(left + 150, 176, 120, 20);
  barSignal->setGeometry(left, 200, 130, 10);
  barP25->setGeometry(left + 140, 200, 130, 10);
  lblVol->setGeometry(left, 214, 130, 18);
  lblSql->setGeometry(left + 140, 214, 130, 18);
  const auto at = [&](QWidget* c, int column, int row) {
    c->setGeometry(left + column * (w + gap), 238 + row * (h + gap), w, h);
  };
  at(cmdFuncH, 0, 0), at(cmdUp, 1, 0), at(cmdDown, 2, 0), at(cmdClick, 3, 0);
  at(cmdDigit[1], 0, 1), at(cmdDigit[2], 1, 1), at(cmdDigit[3], 2, 1), at(cmdHold, 3, 1);
  at(cmdDigit[4], 0, 2), at(cmdDigit[5], 1, 2), at(cmdDigit[6], 2, 2), at(cmdScan, 3, 2);
  at(cmdDigit[7], 0, 3), at(cmdDigit[8], 1, 3), at(cmdDigit[9], 2, 3), at(cmdLO, 3, 3);
  at(cmdNo, 0, 4), at(cmdDigit[0], 1, 4), at(cmdYes, 2, 4), at(cmdMenu, 3, 4);
  at(cmdVolDown, 0, 5), at(cmdVolUp, 1, 5), at(cmdSqlDown, 2, 5), at(cmdSqlUp, 3, 5);
  at(cmdMute, 0, 6), at(cmdMonitor, 1, 6), at(cmdPowerLight, 2, 6), at(cmdOnTop, 3, 6);
  at(cmdMacro, 3, 7);
  // 20 + 274 = 294 wide and 238 + 8·34 + 4 = 514 high, enough for the eight key rows.
  resize(left * 2 + 4 * (w + gap) - gap, 238 + 8 * (h + gap) + 4);
}

void TfrmRemote::buildMenus() {
  macroMenu = new QMenu(this);
  mnuMacroRecord =
      macroMenu->addAction(tr("&Record Macro"), this, &TfrmRemote::mnuMacroRecordClick);
  mnuMacroRecord->setObjectName(QStringLiteral("mnuMacroRecord"));
  mnuMacroEdit =
      macroMenu->addAction(tr("&Edit Macros..."), this, &TfrmRemote::macroEditorRequested);
  mnuMacroEdit->setObjectName(QStringLiteral("mnuMacroEdit"));
  // rebuildRunMenu fills this submenu from the stored macros.
  mnuMacroRun = macroMenu->addMenu(tr("R&un"));
  mnuMacroRun->setObjectName(QStringLiteral("mnuMacroRun"));

  popup = new QMenu(this);
  QMenu* presets = popup->addMenu(tr("Save Last Hit to &Preset"));
  for (int n = 1; n <= 5; ++n)
    presets->addAction(tr("Preset %1").arg(n), this, [this, n] { Q_EMIT savePresetRequested(n); });
  QMenu* transparency = popup->addMenu(tr("&Transparency"));
  QAction* alpha = transparency->addAction(tr("&On"));
  alpha->setObjectName(QStringLiteral("mnuTransparent"));
  alpha->setCheckable(true);
  // The dynamic property opacityLevel holds the chosen level. On switches between that level and
  // fully opaque, and starts at 1.0, so On changes nothing until a level is picked.
  connect(alpha, &QAction::toggled, this,
          [this](bool on) { setWindowOpacity(on ? property("opacityLevel").toDouble() : 1.0); });
  setProperty("opacityLevel", 1.0);
  for (int percent = 10; percent <= 100; percent += 10)
    transparency->addAction(QStringLiteral("%1 %").arg(percent), this, [this, alpha, percent] {
      // The percentage becomes 255ths: 50 gives qRound(127.5) = 128, so 128/255 ≈ 0.502, and 100
      // gives exactly 1.0. setChecked emits toggled only if On was off, so the opacity is also set
      // directly.
      setProperty("opacityLevel", qRound(percent * 2.55) / 255.0);
      alpha->setChecked(true);
      setWindowOpacity(property("opacityLevel").toDouble());
    });
  QMenu* layout = popup->addMenu(tr("&Layout"));
  mnuLayoutEdit = layout->addAction(tr("&Edit Layout"), this, &TfrmRemote::startEditing);
  mnuLayoutEnd = layout->addAction(tr("&End Editing"), this, &TfrmRemote::endEditing);
  mnuLayoutEnd->setEnabled(false);
  layout->addSeparator();
  layout->addAction(tr("&Save Layout..."), this, [this] {
    const std::optional<QString> path = prompter_.chooseFile(
        Prompter::FileDialog::Save, tr("Save Layout"), kLayoutFilter, layoutPath_);
    if (!path)
      return;
    // An existing file is replaced only after the user confirms.
    if (QFileInfo::exists(*path) && !prompter_.confirm(QStringLiteral("Overwrite file?")))
      return;
    saveLayout(*path);
  });
  layout->addAction(tr("&Load Layout..."), this, [this] {
    const std::optional<QString> path = prompter_.chooseFile(
        Prompter::FileDialog::Open, tr("Load Layout"), kLayoutFilter, layoutPath_);
    if (path) {
      // Editing ends first, so the loaded Visible values can hide controls instead of editing
      // keeping them all shown.
      endEditing();
      loadLayout(*path);
    }
  });
  for (int n = 1; n <= 3; ++n)
    layout->addAction(tr("Preset &%1").arg(n), this, [this, n] { loadPreset(n); });
  layout->addSeparator();
  QMenu* align = layout->addMenu(tr("&Align"));
  using A = LayoutDesigner::Align;
  const std::pair<const char*, A> aligns[] = {
      {"&Left Edges", A::Lefts},     {"&Top Edges", A::Tops},    {"&Right Edges", A::Rights},
      {"&Bottom Edges", A::Bottoms}, {"Same &Width", A::Widths}, {"Same &Height", A::Heights}};
  for (const auto& [text, how] : aligns)
    align->addAction(tr(text), this, [this, how] { designer_->align(how); });
  chkGridSnap = layout->addAction(tr("Snap to &Grid"));
  chkGridSnap->setObjectName(QStringLiteral("chkGridSnap"));
  chkGridSnap->setCheckable(true);
  connect(chkGridSnap, &QAction::toggled, this, [this](bool on) { designer_->setSnapToGrid(on); });
  popup->addSeparator();
  // The same menu opens from the Macro key.
  popup->addMenu(macroMenu)->setText(tr("&Macros"));
}

// Order: display lines, frequency labels, bars and level labels, digits 0–9, then the other keys.
// currentLayout writes controls in this order.
QStringList TfrmRemote::controlNames() const {
  QStringList out;
  for (QLabel* l : lines)
    out << l->objectName();
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblFreq, lblDuplex, barSignal, barP25, lblVol, lblSql})
    out << w->objectName();
  for (QPushButton* b : cmdDigit)
    out << b->objectName();
  for (QPushButton* b : {cmdHold, cmdLO, cmdScan, cmdMenu, cmdYes, cmdNo, cmdClick, cmdFuncH, cmdUp,
                         cmdDown, cmdVolUp, cmdVolDown, cmdSqlUp, cmdSqlDown, cmdMute, cmdMonitor,
                         cmdPowerLight, cmdOnTop, cmdMacro})
    out << b->objectName();
  return out;
}

QStringList TfrmRemote::handlerNames() const {
  // Sorted handler names; loadLayout passes them to panellayout::read together with the control
  // names.
  QStringList out = handlers_.keys();
  out.sort();
  return out;
}

QWidget* TfrmRemote::control(const QString& name) const {
  // An empty name would let findChild match any direct child, so it is turned away here.
  if (name.isEmpty())
    return nullptr;
  QWidget* w = findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
  // Only direct children whose names are in controlNames count; other child widgets, such as the
  // menus and the dialogs, return null.
  return w && controlNames().contains(name) ? w : nullptr;
}

QVariantMap TfrmRemote::controlProperties(const QString& name) const {
  QWidget* w = control(name);
  if (!w)
    return {};
  // Live geometry always replaces what edited_ holds. Visible, Caption and Font.Size come from
  // edited_ when set, otherwise from the widget. The size is at least 4, so a font sized in
  // pixels, whose point size is -1, reports 4.
  QVariantMap p = edited_.value(name);
  p.insert(QStringLiteral("Left"), w->x());
  p.insert(QStringLiteral("Top"), w->y());
  p.insert(QStringLiteral("Width"), w->width());
  p.insert(QStringLiteral("Height"), w->height());
  if (!p.contains(QStringLiteral("Visible")))
    p.insert(QStringLiteral("Visible"), !w->isHidden());
  if (!p.contains(QStringLiteral("Caption"))) {
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      p.insert(QStringLiteral("Caption"), b->text());
  }
  if (!p.contains(QStringLiteral("Font.Size")))
    p.insert(QStringLiteral("Font.Size"), qMax(4, w->font().pointSize()));
  return p;
}

PanelLayout TfrmRemote::currentLayout() const {
  PanelLayout out;
  out.form = size();
  for (const QString& name : controlNames()) {
    // Labels have no onClick_ entry and are written with an empty handler name.
    ControlLayout c{name, controlProperties(name), onClick_.value(name)};
    out.controls << c;
  }
  return out;
}

bool TfrmRemote::setControlProperty(const QString& name, const QString& property,
                                    const QVariant& value) {
  QWidget* w = control(name);
  // Unknown controls, and values checkedValue rejects, return false and store nothing.
  const QVariant checked = panellayout::checkedValue(property, value);
  if (!w || !checked.isValid())
    return false;
  QVariantMap& p = edited_[name];
  // Stored before applying, because applyProperties reads the colours from edited_.
  p.insert(property, checked);
  applyProperties(w, {{property, checked}});
  return true;
}

void TfrmRemote::applyProperties(QWidget* w, const QVariantMap& props) {
  QRect r = w->geometry();
  const auto number = [&](const char* key, int fallback) {
    return props.value(QLatin1String(key), fallback).toInt();
  };
  // Geometry keys not given keep the control's current values.
  r = QRect(number("Left", r.left()), number("Top", r.top()), number("Width", r.width()),
            number("Height", r.height()));
  w->setGeometry(r);
  if (props.contains(QStringLiteral("Visible")))
    w->setVisible(props.value(QStringLiteral("Visible")).toBool() || editing_);
  if (props.contains(QStringLiteral("Caption"))) {
    const QString text = props.value(QStringLiteral("Caption")).toString();
    if (auto* b = qobject_cast<QAbstractButton*>(w))
      b->setText(text);
    else if (auto* l = qobject_cast<QLabel*>(w);
             l && !lines.empty() && !std::count(lines.begin(), lines.end(), l))
      l->setText(text);
  }
  if (props.contains(QStringLiteral("Hint")))
    w->setToolTip(props.value(QStringLiteral("Hint")).toString());
  QFont f = w->font();
  if (props.contains(QStringLiteral("Font")))
    f.setFamily(props.value(QStringLiteral("Font")).toString());
  if (props.contains(QStringLiteral("Font.Size")))
    f.setPointSize(props.value(QStringLiteral("Font.Size")).toInt());
  // Only the style keys present change the font; setter is a pointer to a QFont member.
  const auto style = [&](const char* key, auto setter) {
    if (props.contains(QLatin1String(key)))
      (f.*setter)(props.value(QLatin1String(key)).toBool());
  };
  style("fsBold", &QFont::setBold);
  style("fsItalic", &QFont::setItalic);
  style("fsUnderline", &QFont::setUnderline);
  style("fsStrikeout", &QFont::setStrikeOut);
  w->setFont(f);
  if (auto* l = qobject_cast<QLabel*>(w)) {
    const QString a = props.value(QStringLiteral("Alignment")).toString();
    if (!a.isEmpty())
      l->setAlignment(Qt::AlignVCenter | (a == QLatin1String("Center")  ? Qt::AlignHCenter
                                          : a == QLatin1String("Right") ? Qt::AlignRight
                                                                        : Qt::AlignLeft));
    if (props.contains(QStringLiteral("Transparent")))
      l->setAutoFillBackground(!props.value(QStringLiteral("Transparent")).toBool());
  }
  // Colours from everything the control was given, so one change keeps the others.
  const QVariantMap all = edited_.value(w->objectName());
  const QString colour = all.value(QStringLiteral("Color")).toString();
  const QString start = all.value(QStringLiteral("StartColor")).toString();
  const QString end = all.value(QStringLiteral("EndColor")).toString();
  const bool gradient =
      all.value(QStringLiteral("FillType")).toString() == QLatin1String("Gradient");
  const bool vertical =
      all.value(QStringLiteral("Orientation")).toString() == QLatin1String("Vertical");
  // A horizontal gradient runs to x2:1, y2:0 and a vertical one to x2:0, y2:1. With no colour
  // given, the style sheet is left as it was.
  if (gradient && !start.isEmpty() && !end.isEmpty())
    w->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:%1, y2:%2, "
                                    "stop:0 %3, stop:1 %4);")
                         .arg(vertical ? 0 : 1)
                         .arg(vertical ? 1 : 0)
                         .arg(start, end));
  else if (!colour.isEmpty())
    w->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour));
}

void TfrmRemote::resetControls() {
  // Cleared first, so the properties of an earlier layout can't carry into the colour step of the
  // next one.
  edited_.clear();
  placeDefault();
  for (const QString& name : controlNames()) {
    QWidget* w = control(name);
    const Original o = originals_.value(name);
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      b->setText(o.caption);
      if (handlers_.contains(handlerOf(name)))
        wireHandler(b, handlerOf(name));
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
      l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
      l->setAutoFillBackground(o.autoFill);
    }
    w->setToolTip(o.hint);
    w->setFont(o.font);
    w->setStyleSheet(QString());
    // Controls hidden at construction stay shown while editing.
    w->setHidden(o.hidden && !editing_);
  }
}

void TfrmRemote::applyLayout(const PanelLayout& layout) {
  // Every control starts from its constructed state, so properties the new layout leaves out don't
  // carry over from the last one. An invalid form size keeps the window size.
  resetControls();
  if (layout.form.isValid())
    resize(layout.form);
  for (const ControlLayout& c : layout.controls) {
    QWidget* w = control(c.name);
    // Controls the layout names but this window lacks are skipped.
    if (!w)
      continue;
    edited_.insert(c.name, c.properties);
    applyProperties(w, c.properties);
    // An onClick naming no known handler leaves the default wiring from resetControls.
    if (auto* b = qobject_cast<QAbstractButton*>(w); b && handlers_.contains(c.onClick))
      wireHandler(b, c.onClick);
  }
}

bool TfrmRemote::saveLayout(const QString& path) {
  // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed save
  // leaves the old file whole. layoutPath_, the next dialog's starting point, changes only on
  // success.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(panellayout::write(currentLayout())) < 0 ||
      !file.commit()) {
    prompter_.error(tr("The layout could not be saved to %1.").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  layoutPath_ = path;
  log_.log(QStringLiteral("saveLayout(): ") + path);
  return true;
}

bool TfrmRemote::loadLayout(const QString& path) {
  QFile file(path);
  QString error;
  PanelLayout layout;
  if (file.open(QIODevice::ReadOnly))
    layout = panellayout::read(file.readAll(), controlNames(), handlerNames(), log_, &error);
  else
    error = tr("The layout %1 could not be read.").arg(QDir::toNativeSeparators(path));
  // Any error, from opening or reading, means nothing is applied.
  if (!error.isEmpty()) {
    prompter_.error(error);
    return false;
  }
  applyLayout(layout);
  layoutPath_ = path;
  log_.log(QStringLiteral("loadLayout(): ") + path);
  return true;
}

void TfrmRemote::loadPreset(int n) {
  // No preset folder found means no presets, never a file of that name in the current folder.
  const QString path = QDir(presetFolder_).filePath(QStringLiteral("preset%1.vtl").arg(n));
  if (presetFolder_.isEmpty() || !QFileInfo::exists(path)) {
    prompter_.error(QStringLiteral("The preset could not be loaded."));
    return;
  }
  // Editing ends after a successful load, so the preset's Visible values take effect.
  if (loadLayout(path))
    endEditing();
}

void TfrmRemote::startEditing() {
  if (editing_)
    return;
  editing_ = true;
  // The display lines then show their own names, so each line can be told apart in the designer.
  savedLines_.clear();
  for (size_t i = 0; i < lines.size(); ++i) {
    savedLines_ << lines[i]->text();
    lines[i]->setText(QStringLiteral("Display Line %1").arg(i + 1));
  }
  // Hidden controls have to be found to be edited.
  for (const QString& name : controlNames())
    if (QWidget* w = control(name); w != lblDuplex)
      w->show();
  designer_->setEnabled(true);
  mnuLayoutEdit->setEnabled(false);
  mnuLayoutEnd->setEnabled(true);
  setWindowTitle(QStringLiteral("Editing Layout..."));
  // An empty name: nothing is selected yet.
  frmRuntimeProperties->inspect(QString());
  frmRuntimeProperties->show();
}

void TfrmRemote::endEditing() {
  if (!editing_)
    return;
  editing_ = false;
  frmRuntimeProperties->hide();
  designer_->setEnabled(false);
  mnuLayoutEdit->setEnabled(true);
  mnuLayoutEnd->setEnabled(false);
  setWindowTitle(QStringLiteral("Remote Control ") + modelName_);
  // Editing showed every control, so only controls with a Visible value are set back; the others
  // stay as they are.
  for (auto it = edited_.cbegin(); it != edited_.cend(); ++it)
    if (QWidget* w = control(it.key()); w && it.value().contains(QStringLiteral("Visible")))
      w->setVisible(it.value().value(QStringLiteral("Visible")).toBool());
  // The placeholder names go; the next showLine fills the lines again.
  for (QLabel* l : lines)
    l->clear();
}

void TfrmRemote::setModelName(const QString& model) {
  modelName_ = model;
  // During editing the title stays "Editing Layout..."; endEditing builds it from modelName_.
  if (!editing_)
    setWindowTitle(QStringLiteral("Remote Control ") + model);
}

void TfrmRemote::setDisplayColours(const QColor& background, const QColor& frequency,
                                   const QColor& duplex) {
  displayColour_ = background;
  for (QLabel* l : lines) {
    QPalette p = l->palette();
    p.setColor(QPalette::Window, background);
    l->setPalette(p);
  }
  for (auto [l, c] : {std::pair{lblFreq, frequency}, std::pair{lblDuplex, duplex}}) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    p.setColor(QPalette::Window, background);
    // The Window colour is drawn only when the background is filled.
    l->setAutoFillBackground(true);
    l->setPalette(p);
  }
}

void TfrmRemote::setFontColour(const QColor& colour) {
  for (QLabel* l : lines) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
  }
}

void TfrmRemote::showLine(int line, const QString& text, display::Style style) {
  // The editor shows the lines' names instead.
  if (editing_ || line < 1 || line > int(lines.size()))
    return;
  QLabel* l = lines[size_t(line - 1)];
  QFont f = l->font();
  f.setUnderline(style.underlined);
  f.setBold(boldLines_);
  l->setFont(f);
  // Reversed text swaps the two roles, drawing the text in the background colour on the text
  // colour.
  l->setForegroundRole(style.reversed ? QPalette::Window : QPalette::WindowText);
  l->setBackgroundRole(style.reversed ? QPalette::WindowText : QPalette::Window);
  l->setText(text);
}

void TfrmRemote::showFrequency(const QString& frequency, const QString& duplex) {
  lblFreq->setText(frequency);
  lblDuplex->setText(duplex);
  // The duplex label is shown only when there is a duplex frequency.
  lblDuplex->setVisible(!duplex.isEmpty());
}

void TfrmRemote::showIndicators(int signal, bool held, int p25ErrorRate) {
  // Values are clamped to the bars' ranges, 0–5 and 0–100.
  barSignal->setValue(qBound(0, signal, 5));
  barP25->setValue(qBound(0, p25ErrorRate, 100));
  cmdHold->setDown(held);
}

void TfrmRemote::refreshLevels(int volume, int squelch) {
  // A negative level is shown as "-".
  lblVol->setText(volume < 0 ? tr("Vol: -") : tr("Vol: %1").arg(volume));
  lblSql->setText(squelch < 0 ? tr("Sql: -") : tr("Sql: %1").arg(squelch));
  // Mute lights at volume 0 and Mon at squelch 0.
  setColoured(cmdMute, volume == 0 ? kHeld : QColor());
  setColoured(cmdMonitor, squelch == 0 ? kHeld : QColor());
}

void TfrmRemote::refreshFunction(bool held) {
  setColoured(cmdFuncH, held ? kHeld : QColor());
}

void TfrmRemote::setColoured(QPushButton* b, const QColor& colour) {
  // A colour the layout gave the button stays when the state colour goes.
  QPalette p = b->palette();
  // Without a state colour the button takes the window's button colour; stateColour records the
  // current state colour, or empty when there is none.
  p.setColor(QPalette::Button, colour.isValid() ? colour : palette().color(QPalette::Button));
  b->setPalette(p);
  b->setProperty("stateColour", colour.isValid() ? colour.name() : QString());
}

void TfrmRemote::mnuMacroRecordClick() {
  if (!recorder_.isRecording()) {
    recorder_.startRecording();
    return;
  }
  // The second click stops recording and stores the commands as a new macro.
  const QStringList commands = recorder_.stopRecording();
  const std::optional<QString> name = prompter_.input(
      QStringLiteral("Record Macro"), QStringLiteral("Please enter a name for the recorded macro"),
      QStringLiteral("NewMacro"), false);
  // A cancelled prompt, or a name isValidName rejects, falls back to "NewMacro".
  QString chosen = name.value_or(QStringLiteral("NewMacro"));
  if (!macros::isValidName(chosen))
    chosen = QStringLiteral("NewMacro");
  // A negative result means the list is full, as the message says.
  if (macros::append(*settings_(), {chosen, commands}) < 0)
    prompter_.error(tr("No more than %1 macros can be kept.").arg(macros::kMostMacros));
  // Rebuilt so the new macro can be run at once.
  rebuildRunMenu();
}

void TfrmRemote::rebuildRunMenu() {
  mnuMacroRun->clear();
  for (const StoredMacro& m : macros::load(*settings_(), log_)) {
    QAction* a = mnuMacroRun->addAction(m.macro.name);
    const int key = m.key;
    // Each item captures the macro's key, not its place in the menu.
    connect(a, &QAction::triggered, this, [this, key] { runMacro(key); });
  }
  mnuMacroRun->setEnabled(!mnuMacroRun->isEmpty());
}

void TfrmRemote::runMacro(int key) {
  // Macros are loaded again on every run, so edits made in the macro editor take effect; a key no
  // longer stored does nothing.
  for (const StoredMacro& m : macros::load(*settings_(), log_))
    if (m.key == key) {
      recorder_.run(m.macro);
      return;
    }
}

void TfrmRemote::keyPressEvent(QKeyEvent* event) {
  // Keys the panel doesn't take, and every key while editing, go to the default handling.
  if (editing_ || !panel_.radioControlKey(event->key()))
    QWidget::keyPressEvent(event);
}

void TfrmRemote::wheelEvent(QWheelEvent* event) {
  if (editing_)
    return;
  // A standard wheel notch gives a delta of ±120.
  panel_.wheel(event->angleDelta().y());
  event->accept();
}

void TfrmRemote::closeEvent(QCloseEvent* event) {
  // Editing ends first, so the designer and the inspector are shut down before closed is emitted.
  endEditing();
  Q_EMIT closed();
  QWidget::closeEvent(event);
}

void TfrmRemote::contextMenuEvent(QContextMenuEvent* event) {
  popup->popup(event->globalPos());
}

bool TfrmRemote::eventFilter(QObject* watched, QEvent* event) {
  // Another button's press is kept by the scroll button, so its release comes back there.
  if (!editing_ && event->type() == QEvent::MouseButtonPress &&
      (watched == cmdUp || watched == cmdDown))
    return static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton;
  // While editing, every event goes to the base handling, which leaves the mouse to the designer.
  if (editing_ || event->type() != QEvent::MouseButtonRelease)
    return QWidget::eventFilter(watched, event);
  auto* e = static_cast<QMouseEvent*>(event);
  if (watched == cmdUp || watched == cmdDown) {
    // A release outside the button, after dragging off it, does nothing. A left release scrolls,
    // any other button scrolls with Function; false lets the button still clear its pressed look.
    if (!static_cast<QWidget*>(watched)->rect().contains(e->position().toPoint()))
      return false;
    const bool left = e->button() == Qt::LeftButton;
    if (watched == cmdUp)
      panel_.upReleased(left);
    else
      panel_.downReleased(left);
    return false;
  }
  if (watched == lblFreq || watched == lblDuplex) {
    // A click on the duplex label asks to tune to the duplex frequency, on the frequency label to
    // the last hit; the event goes no further.
    Q_EMIT tuneRequested(watched == lblDuplex);
    return true;
  }
  return QWidget::eventFilter(watched, event);
}
