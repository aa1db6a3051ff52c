#include "scannermodel.h"

#include "app/debuglog.h"

void ScannerModel::selectCommandSet(const QString& modelName, DebugLog* log) {
  name = modelName;
  commandSet = BasicHandheld;
  audioSettings = false;
  groupsPerSystem = 20;
  sitesPerSystem = 256;
  channelsPerGroup = 1000;
  tgidsPerGroup = 200;

  if (modelName == QLatin1String("BCT15")) {
    commandSet = AdvancedBase;
    tgidsPerGroup = 250;
  }
  if (modelName == QLatin1String("BCD996T") || modelName == QLatin1String("UBCD996T") ||
      modelName == QLatin1String("UBC800XLT")) {
    commandSet = AdvancedBase;
    audioSettings = true;
    tgidsPerGroup = 250;
  }
  // Trunking and P25 polling are only ever switched on here, except for the 3500.
  if (modelName.contains(QLatin1Char('T')))
    trunking = true;
  if (modelName.contains(QLatin1String("396"))) {
    p25Status = true;
    tgidsPerGroup = 200;
  }
  if (modelName.contains(QLatin1String("996")))
    p25Status = true;
  if (modelName.contains(QLatin1String("3500"))) {
    trunking = false;
    sitesPerSystem = 0;
    tgidsPerGroup = 0;
  }

  volumeMaximum = commandSet == AdvancedBase ? 30 : 16;
  if (log)
    log->log(QStringLiteral("selectCommandSet: ") + commandSetName(commandSet));
}

void ScannerModel::restore(const QString& modelName, int lastCommandSet) {
  name = modelName;
  commandSet = lastCommandSet == AdvancedBase ? AdvancedBase : BasicHandheld;
  trunking = modelName.contains(QLatin1Char('T')) && !modelName.contains(QLatin1String("3500"));
  volumeMaximum = commandSet == AdvancedBase ? 30 : 16;
}

bool ScannerModel::isSmallHandheld() const {
  return isSmallHandheld(name);
}

bool ScannerModel::isSmallHandheld(const QString& modelName) {
  return modelName == QLatin1String("SC230") || modelName == QLatin1String("USC230") ||
         modelName == QLatin1String("BC246T");
}

QString commandSetName(int commandSet) {
  return commandSet == AdvancedBase ? QStringLiteral("Advanced (Base)")
                                    : QStringLiteral("Basic (Handheld)");
}
