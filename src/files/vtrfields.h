#pragma once

// How each record type is laid out in a programming file: its keys in writing order,
// the kind of each value, and the value a reader takes when the key is missing.

#include "model/records.h"

#include <QByteArray>
#include <span>
#include <variant>

enum class FieldKind { Integer, Flag, Float, Text, Name };

template <class R> struct VtrField {
  const char* key;
  FieldKind kind;
  std::variant<qint32 R::*, bool R::*, double R::*, QString R::*> member;
  const char* missing; // the default as it would stand in the file; "%1" takes the section number
  bool written = true; // false: read when present, never written
};

namespace vtrfields {
std::span<const VtrField<TVTSystem>> system();
std::span<const VtrField<TVTGroup>> group();
std::span<const VtrField<TVTChannel>> channel();
std::span<const VtrField<TVTTrunk>> trunk();
std::span<const VtrField<TVTSite>> site();
std::span<const VtrField<TVTTrunkFrequency>> trunkFrequency();
std::span<const VtrField<TVTTalkgroupID>> talkgroup();
std::span<const VtrField<TVTBandplan>> bandplan();
std::span<const VtrField<TVTLocation>> location();
} // namespace vtrfields
