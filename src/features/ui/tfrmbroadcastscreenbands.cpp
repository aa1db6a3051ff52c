/*
 * Shows the broadcast screen bands as a table of start and end boxes and converts them both ways.
 * show fills the boxes from the bands' scanner-form limits; values converts every box back with
 * scannerFrequency and fails as a whole at the first band that cannot be converted.
 */
#include "tfrmbroadcastscreenbands.h"

#include "model/codes.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TfrmBroadcastScreenBands::TfrmBroadcastScreenBands(Prompter& prompter, QWidget* parent)
    : SearchWindow(prompter, "TfrmBroadcastScreenBands", tr("Broadcast Screen Bands"), parent) {
  QGridLayout* g = grid();
  g->addWidget(new QLabel(tr("Start (MHz)"), this), 0, 1);
  g->addWidget(new QLabel(tr("End (MHz)"), this), 0, 2);
  for (int band = 0; band < SearchSettings::kScreenBands; ++band) {
    // Band 0 takes row 10 and the names txtStart10 and txtEnd10, matching rowOfEntry.
    const int n = band == 0 ? 10 : band;
    txtStart[size_t(band)] = line(QStringLiteral("txtStart%1").arg(n), 100);
    txtEnd[size_t(band)] = line(QStringLiteral("txtEnd%1").arg(n), 100);
    g->addWidget(new QLabel(tr("Band %1").arg(n), this), n, 0);
    g->addWidget(txtStart[size_t(band)], n, 1);
    g->addWidget(txtEnd[size_t(band)], n, 2);
  }
}

void TfrmBroadcastScreenBands::show(const Bands& bands) {
  for (int band = 0; band < SearchSettings::kScreenBands; ++band) {
    txtStart[size_t(band)]->setText(displayFrequency(bands[size_t(band)].Lower));
    txtEnd[size_t(band)]->setText(displayFrequency(bands[size_t(band)].Upper));
  }
}

std::optional<TfrmBroadcastScreenBands::Bands>
TfrmBroadcastScreenBands::values(const ModelCapabilities& model, QString* why) const {
  Bands out{};
  for (int band = 0; band < SearchSettings::kScreenBands; ++band) {
    const std::optional<QString> lower =
        scannerFrequency(txtStart[size_t(band)]->text(), model, why);
    const std::optional<QString> upper = scannerFrequency(txtEnd[size_t(band)]->text(), model, why);
    // No bands are returned unless all convert; the reason names the band by its row number, so a
    // bad band 0 reads "Band 10: ...".
    if (!lower || !upper) {
      if (why)
        *why = tr("Band %1: %2").arg(band == 0 ? 10 : band).arg(*why);
      return std::nullopt;
    }
    out[size_t(band)] = {*lower, *upper};
  }
  return out;
}
