#pragma once

// The recording options: what is recorded and for how long, the format and its encoder
// settings, the input, the file-name templates and the playlists.

#include "files/settingsgroups.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QTabWidget;
class QTimeEdit;

class TfrmRecording : public QDialog {
  Q_OBJECT
public:
  explicit TfrmRecording(QWidget* parent = nullptr);

  // inputs: the sound inputs by name (item 0, the default input, comes first by itself).
  void show(const RecordingSettings& settings, const QStringList& inputs, const QString& lame,
            const QString& vorbis);
  RecordingSettings values(RecordingSettings base) const;
  // "Approx <R> KB/s (about <H> hours on <volume>)" for the settings shown.
  QString dataRateText() const;

  QCheckBox* chkRecordingLREnable = nullptr;
  QSpinBox* txtRecordingLRMinDuration = nullptr;
  QTimeEdit* txtRecordingLRMaxDuration = nullptr;
  QComboBox* cmbAfterStop = nullptr;
  QCheckBox* chkStopLog = nullptr;
  QCheckBox* chkStopLogHeld = nullptr;
  QComboBox* cmbFormat = nullptr;
  QComboBox* cmbSource = nullptr;
  QLineEdit* txtConvFile = nullptr;
  QLineEdit* txtTrunkFile = nullptr;
  QLineEdit* txtQuickRecFile = nullptr;
  QListWidget* lstSubs = nullptr;
  QCheckBox* chkPlaylist = nullptr;
  QTabWidget* tabFormats = nullptr;
  QWidget* tabEncoder = nullptr;
  QWidget* tabPCM = nullptr;
  QComboBox* cmbStereoMode = nullptr;
  QComboBox* cmbSamplingRate = nullptr;
  QComboBox* cmbBitrateMode = nullptr;
  QComboBox* cmbBitrate = nullptr;
  QGroupBox* grpVBR = nullptr;
  QComboBox* cmbBitrateMin = nullptr;
  QComboBox* cmbBitrateMax = nullptr;
  QComboBox* cmbVBRQuality = nullptr;
  QCheckBox* chkFlagPrivate = nullptr;
  QCheckBox* chkFlagCRC = nullptr;
  QCheckBox* chkFlagCopyright = nullptr;
  QCheckBox* chkFlagOriginal = nullptr;
  QCheckBox* chkWriteTags = nullptr;
  QComboBox* cmbPCMStereoMode = nullptr;
  QComboBox* cmbPCMSampleRate = nullptr;
  QComboBox* cmbPCMBitsSample = nullptr;
  QLabel* lblFormat = nullptr;

private:
  void showFormatPages();
  QLineEdit* lastTemplate_ = nullptr;
};
