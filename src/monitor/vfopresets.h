#pragma once

// The five quick VFO presets: a name, a frequency in the scanner's form, a modulation, the
// attenuator and a step. All but the step are kept in the settings.

#include <QObject>
#include <QString>
#include <QStringList>
#include <array>

class Settings;

struct TVTVFO {
  QString Name;
  QString Frequency; // scanner form
  QString Modulation = QStringLiteral("AUTO");
  qint32 Attenuation = 0;
  qint32 Step = 0; // 10 Hz units (1250 is 12.5 kHz); 0 AUTO
};

class VfoPresets : public QObject {
  Q_OBJECT
public:
  static constexpr int kCount = 5;

  explicit VfoPresets(Settings& settings, QObject* parent = nullptr);

  // Reads the presets from the settings.
  void load();
  // n from 0.
  const TVTVFO& preset(int n) const { return presets_.at(size_t(n)); }
  void setPreset(int n, const TVTVFO& preset);

  // The step choices as shown ("AUTO", "5kHz", ...), and a choice's step.
  static const QStringList& stepItems();
  static int stepOf(const QString& item);
  // The choice that shows step; the first (AUTO) when none does.
  static int stepItemOf(int step);

Q_SIGNALS:
  void presetChanged(int n);

private:
  Settings& settings_;
  std::array<TVTVFO, kCount> presets_{};
};
