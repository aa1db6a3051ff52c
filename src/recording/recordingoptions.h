#pragma once

// The recording options' lists and what their positions mean: the sample rates, bit rates,
// channel modes and sample sizes offered, and the encoder set-up and capture format that
// the kept positions give.

#include "audioencoder.h"
#include "files/settingsgroups.h"

#include <QStringList>

namespace recordingoptions {

const QStringList& sampleRates();  // "8000" .. "48000"
const QStringList& bitrates();     // kbit/s
const QStringList& channelModes(); // Mono, Stereo, Joint Stereo, Dual Channel
const QStringList& bitrateModes(); // Variable, Constant, Average
const QStringList& vbrQualities(); // 0 (best) .. 9
const QStringList& pcmChannels();  // Mono, Stereo
const QStringList& pcmBits();      // 8, 16, 24, 32
// The template placeholders, for the options window's list.
const QStringList& placeholders();

EncoderOptions::Format format(const RecordingSettings& settings);
EncoderOptions encoderOptions(const RecordingSettings& settings);
// What the sound card is asked for: the encoder's rate and channels, or the WAV settings.
AudioFormat captureFormat(const RecordingSettings& settings);
// The kilobytes a second the chosen format writes.
int kilobytesPerSecond(const RecordingSettings& settings);

// The templates, with the defaults for the ones left empty: folders under root.
QString conventionalTemplate(const RecordingSettings& settings, const QString& root);
QString trunkedTemplate(const RecordingSettings& settings, const QString& root);
QString quickTemplate(const RecordingSettings& settings, const QString& root);

} // namespace recordingoptions
