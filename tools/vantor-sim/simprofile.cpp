/*
 * Fills a Profile from a model name and derives per-model query answers from its family and flags.
 * profileFor starts from the struct's defaults and overrides only what differs for each group of
 * models. An unknown name returns false.
 */
#include "simprofile.h"

#include "model/codes.h"

namespace vsim {

QStringList Profile::systemTypes() const {
  if (!trunking)
    return {QStringLiteral("CNV")};
  // Argument 2 for the advanced family and 1 otherwise; MP25 is then removed when the model has no
  // P25.
  QStringList types = systemTypeCodes(advanced() ? 2 : 1);
  if (!p25)
    types.removeAll(QStringLiteral("MP25"));
  return types;
}

QStringList Profile::modulations() const {
  return modulationCodes(small());
}

QString Profile::keys() const {
  // Digits, lock-out, scan, yes (E), no (.), hold, scroll, menu, knob push, function and
  // power/light, which the small hand-helds call "!".
  return small() ? QStringLiteral("0123456789LSE.H<>M^F!")
                 : QStringLiteral("0123456789LSE.H<>M^FP");
}

bool profileFor(const QString& model, Profile* out) {
  Profile p;
  p.model = model;
  if (model == QLatin1String("BCD996T") || model == QLatin1String("UBCD996T") ||
      model == QLatin1String("BCT15") || model == QLatin1String("UBC800XLT")) {
    p.family = Family::AdvancedBase;
    p.firmware = QStringLiteral("Version 1.04.01");
    p.capacity = 6000;
    // Only the 996 names get P25; BCT15 and UBC800XLT do not.
    p.p25 = model.contains(QLatin1String("996"));
    p.glgExtraField = model == QLatin1String("UBC800XLT");
    p.volumeMaximum = 29;
  } else if (model == QLatin1String("BCD396T") || model == QLatin1String("BR330T")) {
    p.family = Family::BasicHandheld;
    p.firmware = QStringLiteral("Version 1.03.00");
    p.capacity = 6000;
    p.p25 = model.contains(QLatin1String("396"));
    p.volumeMaximum = 15;
  } else if (model == QLatin1String("UBC246T")) {
    // A hand-held's layouts, with the 246 models' short trunk record.
    p.family = Family::BasicHandheld;
    p.firmware = QStringLiteral("Version 1.02.01");
    p.capacity = 2500;
    p.shortTrunk = true;
    p.volumeMaximum = 15;
  } else if (model.contains(QLatin1String("3500"))) {
    p.family = Family::BasicHandheld;
    p.firmware = QStringLiteral("Version 1.00.02");
    p.capacity = 2500;
    p.trunking = false;
    p.volumeMaximum = 15;
  } else if (model == QLatin1String("BC246T") || model == QLatin1String("SC230") ||
             model == QLatin1String("USC230")) {
    p.family = Family::SmallHandheld;
    // Of the three small hand-helds, only BC246T trunks and has the short trunk record; SC230 and
    // USC230 are conventional only.
    p.shortTrunk = model == QLatin1String("BC246T");
    p.firmware = QStringLiteral("Version 1.02.01");
    p.capacity = 2500;
    p.trunking = model.contains(QLatin1String("246"));
    p.glg = false;
    p.fixedDisplay = true;
    p.displayLines = 2;
    p.volumeMaximum = 15;
    p.batteryRaw = 120;
  } else {
    return false;
  }
  *out = p;
  return true;
}

// Each of these eleven names is accepted by profileFor.
QStringList knownModels() {
  return {QStringLiteral("BCD996T"),   QStringLiteral("UBCD996T"), QStringLiteral("BCT15"),
          QStringLiteral("UBC800XLT"), QStringLiteral("BCD396T"),  QStringLiteral("BR330T"),
          QStringLiteral("BC246T"),    QStringLiteral("UBC246T"),  QStringLiteral("SC230"),
          QStringLiteral("USC230"),    QStringLiteral("BC3500XLT")};
}

} // namespace vsim
