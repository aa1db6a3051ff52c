#pragma once

// The programming records of the scanner's replies, read from their fields. Each record
// type has a named layout per model family (which field holds what, or that the family has
// no such field); the decoders are plain functions of the fields and the layout. Missing
// fields read as empty: numbers 0, flags -1. The caller sets the record's Index, which the
// reply does not carry.

#include "model/modelcapabilities.h"
#include "model/records.h"

#include <QStringList>
#include <optional>

class DebugLog;
struct ScannerModel;

// Which record layouts a scanner answers with: the base models', the hand-helds', or the
// small hand-helds' shorter ones.
enum class RecordLayout { Base, Handheld, Small };
RecordLayout recordLayout(const ScannerModel& model);

TVTSystem decodeSystem(const QStringList& fields, RecordLayout layout, DebugLog* log);
TVTGroup decodeGroup(const QStringList& fields, DebugLog* log);
TVTChannel decodeChannel(const QStringList& fields, RecordLayout layout, DebugLog* log);
TVTTalkgroupID decodeTalkgroup(const QStringList& fields, RecordLayout layout);
TVTTrunkFrequency decodeTrunkFrequency(const QStringList& fields, RecordLayout layout);
TVTSite decodeSite(const QStringList& fields, DebugLog* log);
TVTBandplan decodeBandplan(const QStringList& fields, int commandSet);
TVTLocation decodeLocation(const QStringList& fields, DebugLog* log);

// A trunk record; the hand-helds' layouts carry the system's bandplan in it too.
struct DecodedTrunk {
  TVTTrunk trunk;
  std::optional<TVTBandplan> bandplan;
};
DecodedTrunk decodeTrunk(const QStringList& fields, TrunkLayout layout, int commandSet);

// True for a reply that refuses the request ("<CODE>,ERR").
bool isRefusal(const QStringList& fields);

// Whether a record reply arrived whole: it has every field of its layout (more are
// allowed), the previous and next indexes its chain walk follows are numbers, and every
// field but the name is plain ASCII. A reply cut short, with fields run together or with
// line noise outside its name fails and is asked for again; codes that are no record
// reply pass.
bool isWholeRecord(const QString& code, const QStringList& fields, RecordLayout layout,
                   TrunkLayout trunkLayout);
