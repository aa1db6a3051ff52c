/*
 * Runs a map dialog that edits one position, range and flag and hands them back in the scanner's
 * form. load fills the boxes and the marker from a target and keeps the decimal texts it showed.
 * Clicks on the map come back through positionReported, which rewrites the boxes and moves the
 * marker, while Jump, Find and the range box drive the map directly. result compares the boxes
 * with the first texts, so only edited coordinates are converted, and the destructor detaches the
 * map's callbacks.
 */
#include "tfrmgpsloc.h"

#include "app/ui/helplink.h"
#include "app/ui/screenfit.h"
#include "base/prompter.h"
#include "features/mapgeometry.h"
#include "mapview.h"
#include "model/gpsposition.h"
#include "model/locationeditor.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

using gpsposition::Axis;

TfrmGPSLoc::TfrmGPSLoc(Prompter& prompter, std::unique_ptr<MapView> map, QWidget* parent)
    : QDialog(parent), prompter_(prompter), map_(std::move(map)) {
  setObjectName(QStringLiteral("TfrmGPSLoc"));
  txtLat = new QLineEdit(this);
  txtLat->setObjectName(QStringLiteral("txtLat"));
  txtLon = new QLineEdit(this);
  txtLon->setObjectName(QStringLiteral("txtLon"));
  txtRange = new QLineEdit(this);
  txtRange->setObjectName(QStringLiteral("txtRange"));
  // Digits and at most one ".".
  txtRange->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), this));
  chkGPS = new QCheckBox(this);
  chkGPS->setObjectName(QStringLiteral("chkGPS"));
  cmdFind = new QPushButton(tr("&Find Address..."), this);
  cmdFind->setObjectName(QStringLiteral("cmdFind"));
  cmdJump = new QPushButton(tr("&Jump"), this);
  cmdJump->setObjectName(QStringLiteral("cmdJump"));
  cmdJump->setToolTip(tr("Put the point at the typed latitude and longitude"));
  cmdBrowser = new QPushButton(tr("Open in &Browser"), this);
  cmdBrowser->setObjectName(QStringLiteral("cmdBrowser"));
  auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
  addHelpButton(close, QStringLiteral("locations"), prompter_);
  connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* fields = new QFormLayout;
  fields->addRow(tr("&Latitude:"), txtLat);
  fields->addRow(tr("L&ongitude:"), txtLon);
  fields->addRow(tr("&Range (miles):"), txtRange);
  fields->addRow(QString(), chkGPS);
  auto* side = new QVBoxLayout;
  side->addLayout(fields);
  side->addWidget(cmdJump);
  side->addWidget(cmdFind);
  side->addWidget(cmdBrowser);
  side->addStretch();
  side->addWidget(close);
  auto* layout = new QHBoxLayout(this);
  layout->addWidget(map_->widget(), 1);
  layout->addLayout(side);
  resizeToFit(this, QSize(900, 560));

  // The map reports clicks and problems through these function members; they capture this, so the
  // destructor clears them.
  map_->positionReported = [this](const QString& report) { positionReported(report); };
  map_->problem = [this](const QString& text) { prompter_.information(text); };
  connect(cmdFind, &QPushButton::clicked, this, &TfrmGPSLoc::cmdFindClick);
  connect(cmdJump, &QPushButton::clicked, this, &TfrmGPSLoc::cmdJumpClick);
  connect(cmdBrowser, &QPushButton::clicked, this,
          [this] { QDesktopServices::openUrl(browserUrl()); });
  connect(txtRange, &QLineEdit::textChanged, this, &TfrmGPSLoc::rangeChanged);
}

TfrmGPSLoc::~TfrmGPSLoc() {
  // The map goes before the window's own widgets; it must not call back into them.
  map_->positionReported = nullptr;
  map_->problem = nullptr;
}

void TfrmGPSLoc::load(const GpsTarget& target) {
  // The whole target is kept so that result can return the fields the window does not edit, such
  // as the captions, unchanged.
  loaded_ = target;
  setWindowTitle(target.caption);
  chkGPS->setText(target.flagCaption);
  chkGPS->setChecked(target.flag);
  loadedLat_ = gpsposition::toDecimalText(target.latitude, Axis::Latitude);
  loadedLon_ = gpsposition::toDecimalText(target.longitude, Axis::Longitude);
  txtLat->setText(loadedLat_);
  txtLon->setText(loadedLon_);
  txtRange->setText(target.range);
  // A position that does not convert puts the marker at 0, 0, while the boxes still show whatever
  // toDecimalText gave.
  map_->createMapMarker(gpsposition::toDecimal(target.latitude, Axis::Latitude).value_or(0.0),
                        gpsposition::toDecimal(target.longitude, Axis::Longitude).value_or(0.0),
                        QStringLiteral("Hello!"));
  // Passes the loaded range on to the map as a radius.
  rangeChanged();
}

GpsTarget TfrmGPSLoc::result() const {
  GpsTarget out = loaded_;
  out.flag = chkGPS->isChecked();
  out.range = txtRange->text().trimmed();
  // Unchanged texts keep the stored positions exactly; one that cannot be converted falls
  // back to the neutral position of its axis alone.
  if (txtLat->text().trimmed() != loadedLat_)
    out.latitude = gpsposition::toScanner(txtLat->text(), Axis::Latitude)
                       .value_or(gpsposition::neutral(Axis::Latitude));
  if (txtLon->text().trimmed() != loadedLon_)
    out.longitude = gpsposition::toScanner(txtLon->text(), Axis::Longitude)
                        .value_or(gpsposition::neutral(Axis::Longitude));
  return out;
}

void TfrmGPSLoc::positionReported(const QString& report) {
  const std::optional<mapgeometry::Position> p = mapgeometry::parseReport(report);
  if (!p)
    return;
  // Shown with the map's own precision, so that the scanner's form keeps it.
  const auto shown = [](double v) {
    QString t = QLocale::c().toString(v, 'f', 6);
    while (t.endsWith(QLatin1Char('0')))
      t.chop(1);
    if (t.endsWith(QLatin1Char('.')))
      t.chop(1);
    return t;
  };
  txtLat->setText(shown(p->latitude));
  txtLon->setText(shown(p->longitude));
  // The previous marker is cleared so that only the clicked point shows.
  map_->clearMap();
  map_->createMapMarker(p->latitude, p->longitude, QStringLiteral("Point"));
}

void TfrmGPSLoc::cmdFindClick() {
  const std::optional<QString> address =
      prompter_.input(QStringLiteral("Find Address..."),
                      QStringLiteral("Please enter an address..."), QString(), false);
  // A cancelled prompt or an all-blank address sends nothing to the map.
  if (address && !address->trimmed().isEmpty())
    map_->findAddress(*address);
}

void TfrmGPSLoc::cmdJumpClick() {
  // The typed pair is joined as "lat:lon" so it goes through the same parser as a map report; only
  // the marker moves, and the boxes keep their text.
  const std::optional<mapgeometry::Position> p = mapgeometry::parseReport(
      txtLat->text().trimmed() + QLatin1Char(':') + txtLon->text().trimmed());
  if (!p) {
    prompter_.error(tr("The latitude and longitude must be numbers from -90 to 90 and from "
                       "-180 to 180."));
    return;
  }
  map_->createMapMarker(p->latitude, p->longitude, QStringLiteral("Point"));
}

QUrl TfrmGPSLoc::browserUrl() const {
  QUrl url(QStringLiteral("https://www.openstreetmap.org/"));
  QUrlQuery query;
  query.addQueryItem(QStringLiteral("mlat"), txtLat->text().trimmed());
  query.addQueryItem(QStringLiteral("mlon"), txtLon->text().trimmed());
  url.setQuery(query);
  // For example 40.7 and -74 give ?mlat=40.7&mlon=-74#map=15/40.7/-74, a marker at the typed place
  // with the map at zoom 15.
  url.setFragment(QStringLiteral("map=15/") + txtLat->text().trimmed() + QLatin1Char('/') +
                  txtLon->text().trimmed());
  return url;
}

void TfrmGPSLoc::rangeChanged() {
  bool ok = false;
  // The C locale reads a point as the decimal mark; miles become metres at 1609.344 each, so 2.5
  // becomes 4023.36, and an empty or unreadable text gives a radius of 0.
  const double miles = QLocale::c().toDouble(txtRange->text().trimmed(), &ok);
  map_->setRange(ok ? miles * 1609.344 : 0.0);
}
