/*
 * Keeps the five quick VFO presets in memory and mirrors them into the settings under keys such as
 * "VFO_2_Freq". load() reads all of them; setPreset() replaces one, writes it back and emits
 * presetChanged. The static helpers turn step choices such as "12.5kHz" into step values and back.
 */
#include "vfopresets.h"

#include "files/settings.h"

namespace {

QString key(int n, const char* field) {
  return QStringLiteral("VFO_%1_").arg(n) + QLatin1String(field);
}

} // namespace

VfoPresets::VfoPresets(Settings& settings, QObject* parent) : QObject(parent), settings_(settings) {
  load();
}

void VfoPresets::load() {
  for (int n = 0; n < kCount; ++n) {
    TVTVFO& p = presets_[size_t(n)];
    p.Name = settings_.text(key(n, "Name"));
    p.Frequency = settings_.text(key(n, "Freq"));
    p.Modulation = settings_.text(key(n, "Mod"));
    if (p.Modulation.isEmpty())
      p.Modulation = QStringLiteral("AUTO");
    p.Attenuation = settings_.integer(key(n, "Att"));
    p.Step = settings_.integer(key(n, "Step"));
  }
}

void VfoPresets::setPreset(int n, const TVTVFO& preset) {
  // An index outside 0 to 4 is ignored, with nothing written and no signal.
  if (n < 0 || n >= kCount)
    return;
  presets_[size_t(n)] = preset;
  settings_.setValue(key(n, "Name"), preset.Name);
  settings_.setValue(key(n, "Freq"), preset.Frequency);
  settings_.setValue(key(n, "Mod"), preset.Modulation);
  settings_.setValue(key(n, "Att"), preset.Attenuation);
  Q_EMIT presetChanged(n);
}

const QStringList& VfoPresets::stepItems() {
  static const QStringList items{
      QStringLiteral("AUTO"),    QStringLiteral("5kHz"),    QStringLiteral("6.25kHz"),
      QStringLiteral("7.5kHz"),  QStringLiteral("8.33kHz"), QStringLiteral("10kHz"),
      QStringLiteral("12.5kHz"), QStringLiteral("15kHz"),   QStringLiteral("20kHz"),
      QStringLiteral("25kHz"),   QStringLiteral("50kHz"),   QStringLiteral("100kHz")};
  return items;
}

int VfoPresets::stepOf(const QString& item) {
  if (item == QLatin1String("AUTO"))
    return 0;
  // The text without its unit, in kHz; the step counts 10 Hz.
  return qRound(item.chopped(3).toDouble() * 100);
}

int VfoPresets::stepItemOf(int step) {
  if (step < 1)
    return 0;
  // 1250 / 100 prints as "12.5" and 500 as "5", which match the item texts. A step with no item,
  // such as 300 ("3kHz"), selects AUTO.
  const QString item = QString::number(double(step) / 100) + QStringLiteral("kHz");
  const int at = int(stepItems().indexOf(item));
  return at < 0 ? 0 : at;
}
