#pragma once

// The write lines of the upload, one function per record kind, in the layout of the
// connected model: the base models' (command set 2), the hand-helds' (command set 1) and
// the small hand-helds' shorter one. Every field goes through CommandLine, so a name
// cannot carry a separator or a line end and a value the scanner cannot take fails the
// line (with the reason) instead of being sent.

#include "link/commandline.h"
#include "link/recorddecoders.h"
#include "model/modelcapabilities.h"
#include "model/records.h"

#include <QString>

struct ScannerModel;

struct WriteLayout {
  RecordLayout records = RecordLayout::Handheld;
  TrunkLayout trunk = TrunkLayout::Handheld;
  int commandSet = BasicHandheld;
  // The base models with the audio column also write the channel's audio type.
  bool channelAudio = false;

  static WriteLayout of(const ScannerModel& model);
  bool advanced() const { return commandSet == AdvancedBase; }
};

CommandLine systemLine(const TVTSystem& system, qint32 index, const WriteLayout& layout,
                       bool forceAttenuation);
CommandLine groupLine(const TVTGroup& group, qint32 index);
CommandLine channelLine(const TVTChannel& channel, qint32 index, const WriteLayout& layout,
                        bool forceAttenuation);
CommandLine talkgroupLine(const TVTTalkgroupID& talkgroup, qint32 index, const WriteLayout& layout);
CommandLine trunkFrequencyLine(const TVTTrunkFrequency& frequency, qint32 index,
                               const WriteLayout& layout);
CommandLine siteLine(const TVTSite& site, qint32 index, const WriteLayout& layout,
                     bool forceAttenuation);
CommandLine bandplanLine(const TVTBandplan& plan, qint32 owner);

// The short writes that change only a record's lockout: every other field is left empty,
// which the scanner takes as "keep". A system's line ends with the empty fields its layout
// has after the lockout (4 on the small hand-helds, 13 with command set 2, else 6).
CommandLine systemLockoutLine(qint32 index, qint32 lockout, const WriteLayout& layout);
CommandLine groupLockoutLine(qint32 index, qint32 lockout);

// The trunk record of a system of systemType. With command set 1 the system's bandplan
// (nullptr when it has none) goes into the record. Motorola type 2 systems always get
// fleet map 16.
CommandLine trunkLine(const TVTTrunk& trunk, qint32 systemIndex, const QString& systemType,
                      const TVTBandplan* plan, const WriteLayout& layout);
// Whether the system type is one of Motorola type 2, whose fleet map is fixed.
bool isMotorolaType2(const QString& systemType);

// The create lines; site types "C" and "LTR" are written empty.
CommandLine createSystemLine(const QString& type, int commandSet);
CommandLine createSiteLine(qint32 systemIndex, const QString& siteType);
CommandLine createUnderLine(const QString& code, qint32 parentIndex);
