/*
 * Copies what a model can do into the scanner description, either from the capability row of the
 * model that answered MDL or from what the settings remember. Both paths derive the volume ceiling
 * from the chosen command set.
 */
#include "scannermodel.h"

#include "base/debuglog.h"

void ScannerModel::selectCommandSet(const QString& modelName, DebugLog* log) {
  const ModelCapabilities c = capabilitiesOf(modelName);
  name = modelName;
  commandSet = c.commandSet;
  audioSettings = c.audioSettings;
  groupsPerSystem = c.groupsPerSystem;
  sitesPerSystem = c.sitesPerSystem;
  channelsPerGroup = c.channelsPerGroup;
  tgidsPerGroup = c.tgidsPerGroup;
  // Trunking and P25 polling are only ever switched on by a connect, except that a model
  // that never trunks switches trunking off.
  if (c.trunking)
    trunking = true;
  if (c.neverTrunks)
    trunking = false;
  if (c.p25Status)
    p25Status = true;
  // The ceiling follows the command set: AdvancedBase gets 30, every other set 16.
  volumeMaximum = commandSet == AdvancedBase ? 30 : 16;
  if (log)
    log->log(QStringLiteral("selectCommandSet: ") + commandSetName(commandSet));
}

void ScannerModel::restore(const QString& modelName, int lastCommandSet) {
  name = modelName;
  // Any remembered value but AdvancedBase, an unknown one included, falls back to BasicHandheld.
  // The limits are left as they were, and trunking takes the row's value whether true or false.
  commandSet = lastCommandSet == AdvancedBase ? AdvancedBase : BasicHandheld;
  trunking = capabilitiesOf(modelName).trunking;
  volumeMaximum = commandSet == AdvancedBase ? 30 : 16;
}

QString commandSetName(int commandSet) {
  return commandSet == AdvancedBase ? QStringLiteral("Advanced (Base)")
                                    : QStringLiteral("Basic (Handheld)");
}
