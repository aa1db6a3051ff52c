/*
 * Edits the weather alert options and the SAME groups, one group at a time. groups_ holds a
 * working copy of every group, and the group combo picks which one the name and eight FIPS boxes
 * show. Switching groups first saves the boxes into the group being left, then shows the new one.
 * show loads the options and all groups; options reads the option boxes, and groups saves the
 * visible boxes before returning the whole set, so edits to the shown group are kept.
 */
#include "tfrmweather.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

TfrmWeather::TfrmWeather(Prompter& prompter, QWidget* parent)
    : SearchWindow(prompter, "TfrmWeather", tr("Weather Alerts"), parent) {
  cmdOK->setText(tr("&Save"));
  cmdOK->setToolTip(tr("Write the weather settings and all five SAME groups to the scanner"));
  QGridLayout* g = grid();
  lblDelayTime_ = new QLabel(tr("&Delay time (seconds):"), this);
  txtDelayTime = line(QStringLiteral("txtDelayTime"), 60);
  lblDelayTime_->setBuddy(txtDelayTime);
  chkAttenuation = check(QStringLiteral("chkAttenuation"), tr("&Attenuation"));
  chkPriority = check(QStringLiteral("chkPriority"), tr("Weather &priority"));
  chkRecord = check(QStringLiteral("chkRecord"), tr("&Record"));
  auto* delay = new QHBoxLayout;
  delay->addWidget(lblDelayTime_);
  delay->addWidget(txtDelayTime);
  delay->addStretch();
  g->addLayout(delay, 0, 0, 1, 2);
  g->addWidget(chkAttenuation, 1, 0, 1, 2);
  g->addWidget(chkPriority, 2, 0, 1, 2);
  g->addWidget(chkRecord, 3, 0, 1, 2);

  auto* same = new QGroupBox(tr("SAME groups"), this);
  auto* s = new QGridLayout(same);
  cmbGroup = combo(QStringLiteral("cmbGroup"), {});
  // Item i is group i+1, the numbering showGroup and groupChosen rely on.
  for (int n = 1; n <= WeatherSettings::kGroups; ++n)
    cmbGroup->addItem(tr("Group %1").arg(n));
  txtName = line(QStringLiteral("txtName"), 180);
  txtName->setMaxLength(16);
  auto* groupLabel = new QLabel(tr("&Group:"), same);
  groupLabel->setBuddy(cmbGroup);
  s->addWidget(groupLabel, 0, 0);
  s->addWidget(cmbGroup, 0, 1, 1, 3);
  auto* nameLabel = new QLabel(tr("&Name:"), same);
  nameLabel->setBuddy(txtName);
  s->addWidget(nameLabel, 1, 0);
  s->addWidget(txtName, 1, 1, 1, 3);
  // Six digits or nothing: the county codes of the alerts to sound.
  auto* sixDigits =
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,6}")), this);
  for (int i = 0; i < 8; ++i) {
    QLineEdit* box = line(QStringLiteral("txtFIPS%1").arg(i + 1), 80);
    box->setValidator(sixDigits);
    box->setPlaceholderText(tr("FIPS %1").arg(i + 1));
    txtFIPS[size_t(i)] = box;
    // Two rows of four: box i sits at row 2+i/4, column i%4, so FIPS 6 (i = 5) lands at row 3,
    // column 1.
    s->addWidget(box, 2 + i / 4, i % 4);
  }
  g->addWidget(same, 4, 0, 1, 3);
  connect(cmbGroup, &QComboBox::currentIndexChanged, this, &TfrmWeather::groupChosen);
  // Each working group is numbered 1 to kGroups before any show; show then replaces groups_ with
  // the set it is given.
  for (int n = 0; n < WeatherSettings::kGroups; ++n)
    groups_[size_t(n)].Index = n + 1;
}

void TfrmWeather::show(const WeatherOptions& options, const WeatherSettings::Groups& groups,
                       bool priorityOnly) {
  // In priority-only mode the delay shows 0, attenuation and record show unchecked, and those
  // controls are hidden; options still reads them and so returns these values.
  txtDelayTime->setText(priorityOnly ? QStringLiteral("0") : options.delay);
  chkAttenuation->setChecked(!priorityOnly && options.attenuation);
  chkPriority->setChecked(options.priority);
  chkRecord->setChecked(!priorityOnly && options.record);
  for (QWidget* w :
       std::initializer_list<QWidget*>{lblDelayTime_, txtDelayTime, chkAttenuation, chkRecord})
    w->setVisible(!priorityOnly);
  groups_ = groups;
  // editing_ keeps the group last edited, so a reload stays on it; qBound in showGroup turns any
  // starting value into a valid group.
  showGroup(editing_);
}

void TfrmWeather::showGroup(int n) {
  // Clamped into 1 to kGroups, so 0 shows group 1.
  editing_ = qBound(1, n, WeatherSettings::kGroups);
  const TVTWeather& g = groups_[size_t(editing_ - 1)];
  // showing_ makes groupChosen ignore the signal setCurrentIndex may emit. That handler would
  // otherwise copy the boxes, which still hold the previous group's text, into the group just
  // chosen, since editing_ already names it.
  showing_ = true;
  cmbGroup->setCurrentIndex(editing_ - 1);
  showing_ = false;
  txtName->setText(g.Name);
  for (int i = 0; i < 8; ++i)
    txtFIPS[size_t(i)]->setText(g.FIPS[size_t(i)]);
}

void TfrmWeather::keepShown() {
  // Writes into the slot editing_ names, so it must run before editing_ moves to another group.
  TVTWeather& g = groups_[size_t(editing_ - 1)];
  g.Name = txtName->text();
  for (int i = 0; i < 8; ++i)
    g.FIPS[size_t(i)] = txtFIPS[size_t(i)]->text().trimmed();
}

void TfrmWeather::groupChosen(int item) {
  // A negative item comes from a combo with no selection, and there is no group to show for it.
  if (showing_ || item < 0)
    return;
  // The boxes are saved before switching; reversing the two calls would discard edits to the group
  // being left.
  keepShown();
  showGroup(item + 1);
}

WeatherOptions TfrmWeather::options() const {
  WeatherOptions o;
  o.delay = txtDelayTime->text().trimmed();
  o.attenuation = chkAttenuation->isChecked();
  o.priority = chkPriority->isChecked();
  o.record = chkRecord->isChecked();
  return o;
}

WeatherSettings::Groups TfrmWeather::groups() {
  // Saves the visible group's boxes first, so edits made since the last switch are included.
  keepShown();
  return groups_;
}
