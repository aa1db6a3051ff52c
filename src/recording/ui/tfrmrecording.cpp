/*
 * Builds the recording options dialog and moves RecordingSettings into and out of it. The
 * constructor lays out the widgets and takes their combo lists from recordingoptions, except the
 * format and input lists, which show() fills from its arguments before it selects the stored
 * indices. values() reads every control back into a copy of the settings and stores each combo
 * choice as an index. A shared refresh runs on the combos that change the format or the data rate
 * and calls showFormatPages() and dataRateText(), so the enabled tab, the variable bit rate group
 * and the rate label follow the choices.
 */
#include "tfrmrecording.h"

#include "recording/recordingoptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

// Creates a combo under parent with the given object name and items, so each control can be looked
// up by its name.
QComboBox* combo(QWidget* parent, const char* name, const QStringList& items) {
  auto* box = new QComboBox(parent);
  box->setObjectName(QLatin1String(name));
  box->addItems(items);
  return box;
}

QCheckBox* check(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(QLatin1String(name));
  return box;
}

// Selects position, or item 0 when position is negative or past the end, so a bad stored index
// never leaves the combo without a choice; for example, 7 on a four-item combo selects item 0.
void choose(QComboBox* box, int position) {
  box->setCurrentIndex(position >= 0 && position < box->count() ? position : 0);
}

} // namespace

TfrmRecording::TfrmRecording(QWidget* parent) : QDialog(parent) {
  namespace ro = recordingoptions;
  setObjectName(QStringLiteral("TfrmRecording"));
  setWindowTitle(tr("Recording Options"));
  // Every widget below is created with a parent inside this dialog, so Qt deletes them together
  // with it.
  auto* layout = new QVBoxLayout(this);

  auto* hits = new QGroupBox(tr("Hits"), this);
  auto* hitForm = new QFormLayout(hits);
  chkRecordingLREnable = check(hits, "chkRecordingLREnable", tr("Record every hit"));
  hitForm->addRow(chkRecordingLREnable);
  txtRecordingLRMinDuration = new QSpinBox(hits);
  txtRecordingLRMinDuration->setObjectName(QStringLiteral("txtRecordingLRMinDuration"));
  // Zero shows as "keep all" through the special value text, so 0 means there is no minimum.
  txtRecordingLRMinDuration->setRange(0, 59);
  txtRecordingLRMinDuration->setSuffix(tr(" s"));
  txtRecordingLRMinDuration->setSpecialValueText(tr("keep all"));
  txtRecordingLRMinDuration->setToolTip(tr("Shorter recordings are deleted"));
  hitForm->addRow(tr("Minimum length:"), txtRecordingLRMinDuration);
  txtRecordingLRMaxDuration = new QTimeEdit(hits);
  txtRecordingLRMaxDuration->setObjectName(QStringLiteral("txtRecordingLRMaxDuration"));
  txtRecordingLRMaxDuration->setDisplayFormat(QStringLiteral("HH:mm:ss"));
  txtRecordingLRMaxDuration->setToolTip(tr("A hit is cut after this long; 00:00:00 for no limit"));
  hitForm->addRow(tr("Maximum length:"), txtRecordingLRMaxDuration);
  cmbAfterStop =
      combo(hits, "cmbAfterStop",
            {tr("Lock out the channel"), tr("Hold"), tr("Scroll right"), tr("Scroll left")});
  hitForm->addRow(tr("Then:"), cmbAfterStop);
  chkStopLog = check(hits, "chkStopLog", tr("Cut hits that are not recorded as well"));
  chkStopLogHeld = check(hits, "chkStopLogHeld", tr("Not while the scanner is held"));
  hitForm->addRow(chkStopLog);
  hitForm->addRow(chkStopLogHeld);
  // What happens at the maximum length only matters when there is one.
  const auto followMaximum = [this] {
    // A time of 00:00:00 means no limit and disables the three controls; any other time enables
    // them.
    const bool limited = txtRecordingLRMaxDuration->time() != QTime(0, 0);
    for (QWidget* w : {static_cast<QWidget*>(cmbAfterStop), static_cast<QWidget*>(chkStopLog),
                       static_cast<QWidget*>(chkStopLogHeld)})
      w->setEnabled(limited);
  };
  connect(txtRecordingLRMaxDuration, &QTimeEdit::timeChanged, this, followMaximum);
  // Run once now so the controls start in step with the time edit, because timeChanged fires only
  // on later changes.
  followMaximum();

  auto* files = new QGroupBox(tr("Files"), this);
  auto* fileForm = new QFormLayout(files);
  // Left empty here because show() fills the format and input lists, whose texts depend on the
  // encoder versions and the inputs found.
  cmbFormat = combo(files, "cmbFormat", {});
  fileForm->addRow(tr("Format:"), cmbFormat);
  cmbSource = combo(files, "cmbSource", {});
  fileForm->addRow(tr("Input:"), cmbSource);
  txtConvFile = new QLineEdit(files);
  txtConvFile->setObjectName(QStringLiteral("txtConvFile"));
  txtTrunkFile = new QLineEdit(files);
  txtTrunkFile->setObjectName(QStringLiteral("txtTrunkFile"));
  txtQuickRecFile = new QLineEdit(files);
  txtQuickRecFile->setObjectName(QStringLiteral("txtQuickRecFile"));
  for (QLineEdit* e : {txtConvFile, txtTrunkFile, txtQuickRecFile})
    e->setPlaceholderText(tr("the default, under the program's recordings folder"));
  fileForm->addRow(tr("Conventional hits:"), txtConvFile);
  fileForm->addRow(tr("Trunked hits:"), txtTrunkFile);
  fileForm->addRow(tr("Quick recordings:"), txtQuickRecFile);
  lstSubs = new QListWidget(files);
  lstSubs->setObjectName(QStringLiteral("lstSubs"));
  lstSubs->addItems(ro::placeholders());
  lstSubs->setFlow(QListView::LeftToRight);
  lstSubs->setWrapping(true);
  lstSubs->setMaximumHeight(70);
  lstSubs->setToolTip(tr("Double-click to add to the template last edited"));
  fileForm->addRow(tr("Placeholders:"), lstSubs);
  chkPlaylist = check(files, "chkPlaylist", tr("Keep .m3u playlists per system and per group"));
  fileForm->addRow(chkPlaylist);
  // Side by side, so the window fits a small screen in height.
  auto* top = new QHBoxLayout;
  top->addWidget(hits, 1);
  top->addWidget(files, 1);
  layout->addLayout(top);

  // The Encoder tab serves both compressed formats and the WAV tab serves PCM; showFormatPages()
  // enables only the tab that applies.
  tabFormats = new QTabWidget(this);
  tabEncoder = new QWidget(tabFormats);
  tabEncoder->setObjectName(QStringLiteral("tabEncoder"));
  // The encoder's settings on the left, the variable bit rate's beside them.
  auto* encoderColumns = new QGridLayout(tabEncoder);
  auto* encoder = new QFormLayout;
  encoderColumns->addLayout(encoder, 0, 0);
  cmbStereoMode = combo(tabEncoder, "cmbStereoMode", ro::channelModes());
  cmbSamplingRate = combo(tabEncoder, "cmbSamplingRate", ro::sampleRates());
  cmbBitrateMode = combo(tabEncoder, "cmbBitrateMode", ro::bitrateModes());
  cmbBitrate = combo(tabEncoder, "cmbBitrate", ro::bitrates());
  encoder->addRow(tr("Channels:"), cmbStereoMode);
  encoder->addRow(tr("Sample rate (Hz):"), cmbSamplingRate);
  encoder->addRow(tr("Bit rate mode:"), cmbBitrateMode);
  encoder->addRow(tr("Bit rate (kbit/s):"), cmbBitrate);
  grpVBR = new QGroupBox(tr("Variable bit rate"), tabEncoder);
  grpVBR->setObjectName(QStringLiteral("grpVBR"));
  auto* vbr = new QFormLayout(grpVBR);
  cmbBitrateMin = combo(grpVBR, "cmbBitrateMin", ro::bitrates());
  cmbBitrateMax = combo(grpVBR, "cmbBitrateMax", ro::bitrates());
  cmbVBRQuality = combo(grpVBR, "cmbVBRQuality", ro::vbrQualities());
  vbr->addRow(tr("Lowest (kbit/s):"), cmbBitrateMin);
  vbr->addRow(tr("Highest (kbit/s):"), cmbBitrateMax);
  vbr->addRow(tr("Quality (0 best):"), cmbVBRQuality);
  encoderColumns->addWidget(grpVBR, 0, 1);
  chkFlagPrivate = check(tabEncoder, "chkFlagPrivate", tr("Private"));
  chkFlagCRC = check(tabEncoder, "chkFlagCRC", tr("CRC"));
  chkFlagCopyright = check(tabEncoder, "chkFlagCopyright", tr("Copyright"));
  chkFlagOriginal = check(tabEncoder, "chkFlagOriginal", tr("Original"));
  chkWriteTags = check(tabEncoder, "chkWriteTags", tr("Write tags"));
  auto* flags = new QHBoxLayout;
  for (QCheckBox* c : {chkFlagPrivate, chkFlagCRC, chkFlagCopyright, chkFlagOriginal, chkWriteTags})
    flags->addWidget(c);
  auto* flagRow = new QFormLayout;
  flagRow->addRow(tr("MP3 flags:"), flags);
  encoderColumns->addLayout(flagRow, 1, 0, 1, 2);
  tabPCM = new QWidget(tabFormats);
  tabPCM->setObjectName(QStringLiteral("tabPCM"));
  auto* pcm = new QFormLayout(tabPCM);
  cmbPCMStereoMode = combo(tabPCM, "cmbPCMStereoMode", ro::pcmChannels());
  cmbPCMSampleRate = combo(tabPCM, "cmbPCMSampleRate", ro::sampleRates());
  cmbPCMBitsSample = combo(tabPCM, "cmbPCMBitsSample", ro::pcmBits());
  pcm->addRow(tr("Channels:"), cmbPCMStereoMode);
  pcm->addRow(tr("Sample rate (Hz):"), cmbPCMSampleRate);
  pcm->addRow(tr("Bits per sample:"), cmbPCMBitsSample);
  tabFormats->addTab(tabEncoder, tr("Encoder"));
  tabFormats->addTab(tabPCM, tr("WAV"));
  layout->addWidget(tabFormats);

  lblFormat = new QLabel(this);
  lblFormat->setObjectName(QStringLiteral("lblFormat"));
  layout->addWidget(lblFormat);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  // A double-clicked placeholder goes to lastTemplate_. It starts at the conventional field and
  // moves only when the user types in the conventional or the trunked field; typing in the
  // quick-record field leaves it where it was.
  lastTemplate_ = txtConvFile;
  for (QLineEdit* e : {txtConvFile, txtTrunkFile})
    connect(e, &QLineEdit::textEdited, this, [this, e] { lastTemplate_ = e; });
  connect(lstSubs, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
    // The placeholder is added to the end of the field's text, not at the cursor.
    lastTemplate_->setText(lastTemplate_->text() + item->text());
  });
  const auto refresh = [this] {
    showFormatPages();
    lblFormat->setText(dataRateText());
  };
  // A change to any of these combos redraws the format pages and the data rate label.
  for (QComboBox* c : {cmbFormat, cmbBitrateMode, cmbBitrate, cmbBitrateMax, cmbPCMStereoMode,
                       cmbPCMSampleRate, cmbPCMBitsSample})
    connect(c, &QComboBox::currentIndexChanged, this, refresh);
}

// Format index 2 is the third entry show() adds, PCM (Wave). It enables and selects the WAV tab
// and disables the Encoder tab; any other format does the reverse. Bit rate mode index 1 hides the
// variable bit rate group and enables the bit rate. Index 2 shows the group and enables the bit
// rate. Index 0 shows the group and disables the bit rate.
void TfrmRecording::showFormatPages() {
  const bool wav = cmbFormat->currentIndex() == 2;
  tabFormats->setTabEnabled(tabFormats->indexOf(tabEncoder), !wav);
  tabFormats->setTabEnabled(tabFormats->indexOf(tabPCM), wav);
  tabFormats->setCurrentWidget(wav ? tabPCM : tabEncoder);
  const bool constant = cmbBitrateMode->currentIndex() == 1;
  cmbBitrate->setEnabled(constant || cmbBitrateMode->currentIndex() == 2);
  grpVBR->setVisible(!constant);
}

void TfrmRecording::show(const RecordingSettings& s, const QStringList& inputs, const QString& lame,
                         const QString& vorbis) {
  // Clearing and refilling the list can set off the refresh before the other fields are set; the
  // calls at the end bring the pages and the label up to date.
  cmbFormat->clear();
  cmbFormat->addItems({tr("Lame MP3 Encoder (version %1)").arg(lame),
                       tr("Ogg/Vorbis Encoder (version %1)").arg(vorbis), tr("PCM (Wave)")});
  // Item 0 is always the default input, so a stored device n selects inputs[n-1]; with inputs
  // {"A","B"}, device 2 selects "B".
  cmbSource->clear();
  cmbSource->addItem(tr("The system's default input"));
  cmbSource->addItems(inputs);
  if (inputs.isEmpty())
    cmbSource->setToolTip(tr("No sound input was found on this computer."));
  chkRecordingLREnable->setChecked(s.recordHits);
  txtRecordingLRMinDuration->setValue(s.minSeconds);
  // The stored seconds become a time counted from midnight: 3700 seconds shows as 01:01:40.
  txtRecordingLRMaxDuration->setTime(QTime(0, 0).addSecs(s.maxSeconds));
  choose(cmbAfterStop, s.afterMaximum);
  chkStopLog->setChecked(s.stopLog);
  chkStopLogHeld->setChecked(s.stopLogHeld);
  // The format and source lists must be filled above before these calls, because choose() checks
  // each index against the current item count.
  choose(cmbFormat, s.format);
  choose(cmbSource, s.device);
  txtConvFile->setText(s.conventionalTemplate);
  txtTrunkFile->setText(s.trunkedTemplate);
  txtQuickRecFile->setText(s.quickTemplate);
  chkPlaylist->setChecked(s.playlists);
  choose(cmbStereoMode, s.stereoMode);
  choose(cmbSamplingRate, s.samplingRate);
  choose(cmbBitrateMode, s.bitrateMode);
  choose(cmbBitrate, s.bitrate);
  choose(cmbBitrateMin, s.bitrateMin);
  choose(cmbBitrateMax, s.bitrateMax);
  choose(cmbVBRQuality, s.vbrQuality);
  chkFlagPrivate->setChecked(s.flagPrivate);
  chkFlagCRC->setChecked(s.flagCrc);
  chkFlagCopyright->setChecked(s.flagCopyright);
  chkFlagOriginal->setChecked(s.flagOriginal);
  chkWriteTags->setChecked(s.writeTags);
  choose(cmbPCMStereoMode, s.pcmMode);
  choose(cmbPCMSampleRate, s.pcmSampleRate);
  choose(cmbPCMBitsSample, s.pcmBits);
  // Each showing starts placeholder insertion at the conventional template again.
  lastTemplate_ = txtConvFile;
  showFormatPages();
  lblFormat->setText(dataRateText());
}

// base is taken by value, and only the fields this dialog shows are overwritten, so every other
// field of base passes through unchanged.
RecordingSettings TfrmRecording::values(RecordingSettings s) const {
  s.recordHits = chkRecordingLREnable->isChecked();
  s.minSeconds = txtRecordingLRMinDuration->value();
  // This is the inverse of show(): 01:01:40 gives 3700 seconds, and 00:00:00 gives 0, meaning no
  // limit.
  s.maxSeconds = QTime(0, 0).secsTo(txtRecordingLRMaxDuration->time());
  s.afterMaximum = cmbAfterStop->currentIndex();
  s.stopLog = chkStopLog->isChecked();
  s.stopLogHeld = chkStopLogHeld->isChecked();
  s.format = cmbFormat->currentIndex();
  s.device = cmbSource->currentIndex();
  // Templates are trimmed, so a field that holds only spaces is stored empty.
  s.conventionalTemplate = txtConvFile->text().trimmed();
  s.trunkedTemplate = txtTrunkFile->text().trimmed();
  s.quickTemplate = txtQuickRecFile->text().trimmed();
  s.playlists = chkPlaylist->isChecked();
  s.stereoMode = cmbStereoMode->currentIndex();
  s.samplingRate = cmbSamplingRate->currentIndex();
  s.bitrateMode = cmbBitrateMode->currentIndex();
  s.bitrate = cmbBitrate->currentIndex();
  s.bitrateMin = cmbBitrateMin->currentIndex();
  s.bitrateMax = cmbBitrateMax->currentIndex();
  s.vbrQuality = cmbVBRQuality->currentIndex();
  s.flagPrivate = chkFlagPrivate->isChecked();
  s.flagCrc = chkFlagCRC->isChecked();
  s.flagCopyright = chkFlagCopyright->isChecked();
  s.flagOriginal = chkFlagOriginal->isChecked();
  s.writeTags = chkWriteTags->isChecked();
  s.pcmMode = cmbPCMStereoMode->currentIndex();
  s.pcmSampleRate = cmbPCMSampleRate->currentIndex();
  s.pcmBits = cmbPCMBitsSample->currentIndex();
  return s;
}

// Reads the current controls through values({}), so the rate and the folder reflect choices not
// yet saved. qMax keeps the rate at 1 or more, so the hours division below never divides by zero.
QString TfrmRecording::dataRateText() const {
  const int rate = qMax(1, recordingoptions::kilobytesPerSecond(values({})));
  // Free space where the conventional recordings go (the folder or the nearest that exists).
  QString folder = recordingoptions::conventionalTemplate(values({}), QDir::homePath());
  QStorageInfo volume;
  // Walks up from the template's path until QStorageInfo finds a valid volume: /a/b/c, then /a/b,
  // /a and /. The loop ends when path() returns the same string, as it does for "/" or ".".
  while (!folder.isEmpty()) {
    volume = QStorageInfo(folder);
    if (volume.isValid())
      break;
    folder = QFileInfo(folder).path() == folder ? QString() : QFileInfo(folder).path();
  }
  // Without a valid volume or any free space, the text leaves out the hours.
  if (!volume.isValid() || volume.bytesAvailable() <= 0)
    return tr("Approx %1 KB/s").arg(rate);
  // KB here means 1000 bytes. The qint64 keeps rate*1000*3600 from overflowing int, since a rate
  // of 1000 already gives 3.6e9. For example, 16 KB/s with 100,000,000,000 bytes free gives 100e9
  // / 57,600,000 = 1736 hours, rounded down.
  const qint64 hours = volume.bytesAvailable() / (qint64(rate) * 1000 * 3600);
  return tr("Approx %1 KB/s (about %2 hours on %3)").arg(rate).arg(hours).arg(volume.rootPath());
}
