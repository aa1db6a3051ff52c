/*
 * Describes each record type's keys as static tables. Each row names the key, its kind, the record
 * member it maps to and its default text, listed in writing order. Each function returns a span
 * over a function-local static array that is built once, on first call, and lives to program exit.
 * A caller walks a span to read or write each key of a record, taking the member pointer from the
 * variant. The kind is a separate tag: the member's type alone picks the variant alternative at
 * compile time.
 */
#include "vtrfields.h"

namespace vtrfields {

namespace {
// One-letter aliases keep each table row on one line.
constexpr auto I = FieldKind::Integer;
constexpr auto F = FieldKind::Flag;
constexpr auto D = FieldKind::Float;
constexpr auto T = FieldKind::Text;
constexpr auto N = FieldKind::Name;
} // namespace

// System rows. "%1" in the Name default takes the section number, as VtrField states.
std::span<const VtrField<TVTSystem>> system() {
  using R = TVTSystem;
  static const VtrField<R> fields[] = {
      {"Index", I, &R::Index, "-1"},
      {"Type", T, &R::Type, "CNV"},
      {"Name", N, &R::Name, "New Group %1"},
      {"QuickKey", I, &R::QuickKey, "-1"},
      {"Hold", I, &R::Hold, "2"},
      {"Lockout", I, &R::Lockout, "0"},
      {"Delay", I, &R::Delay, "2"},
      {"Skip", I, &R::Skip, "0"},
      {"Modulation", T, &R::Modulation, "AUTO"},
      {"Attenuation", I, &R::Attenuation, "0"},
      {"APCO", T, &R::APCO, "AUTO"},
      {"Threshold", I, &R::Threshold, "-1"},
      {"RevIndex", I, &R::RevIndex, "-1"},
      {"FwdIndex", I, &R::FwdIndex, "-1"},
      {"GroupHead", I, &R::GroupHead, "-1"},
      {"GroupTail", I, &R::GroupTail, "-1"},
      {"SeqNo", I, &R::SeqNo, "-1"},
      {"Record", I, &R::Record, "2"},
      {"Delete", F, &R::Delete, "0"},
      {"QK", T, &R::QK, "1111111111"},
      {"Latitude", T, &R::Latitude, ""},
      {"Longitude", T, &R::Longitude, ""},
      {"Range", T, &R::Range, "0"},
      {"GPS", I, &R::GPS, "0"},
      {"State", T, &R::State, ""},
  };
  // The array converts to a span covering all its rows. Because the array is static, the span
  // stays valid after the return.
  return fields;
}

// Group rows: SystemIndex ties a group to its system, and ChannelHead/ChannelTail hold integer
// positions with default -1.
std::span<const VtrField<TVTGroup>> group() {
  using R = TVTGroup;
  static const VtrField<R> fields[] = {
      {"Index", I, &R::Index, "-1"},
      {"SystemIndex", I, &R::SystemIndex, "-1"},
      {"Type", T, &R::Type, "C"},
      {"Name", N, &R::Name, "New Group %1"},
      {"QuickKey", I, &R::QuickKey, "-1"},
      {"Lockout", I, &R::Lockout, "0"},
      {"RevIndex", I, &R::RevIndex, "-1"},
      {"FwdIndex", I, &R::FwdIndex, "-1"},
      {"ChannelHead", I, &R::ChannelHead, "-1"},
      {"ChannelTail", I, &R::ChannelTail, "-1"},
      {"SeqNo", I, &R::SeqNo, "-1"},
      {"Delete", F, &R::Delete, "0"},
  };
  return fields;
}

// Channel rows: Frequency is Text, so its value is kept as written rather than parsed as a number.
// Delete is the only Flag row.
std::span<const VtrField<TVTChannel>> channel() {
  using R = TVTChannel;
  static const VtrField<R> fields[] = {
      {"Index", I, &R::Index, "-1"},
      {"GroupIndex", I, &R::GroupIndex, "-1"},
      {"SystemIndex", I, &R::SystemIndex, "-1"},
      {"Name", N, &R::Name, "New Channel %1"},
      {"Frequency", T, &R::Frequency, "0"},
      {"Modulation", T, &R::Modulation, "AUTO"},
      {"Attenuation", I, &R::Attenuation, "0"},
      {"CTCSSDCS", I, &R::CTCSSDCS, "0"},
      {"ToneLockout", I, &R::ToneLockout, "0"},
      {"Lockout", I, &R::Lockout, "0"},
      {"Priority", I, &R::Priority, "0"},
      {"AlertTone", I, &R::AlertTone, "0"},
      {"AlertToneLevel", I, &R::AlertToneLevel, "0"},
      {"RevIndex", I, &R::RevIndex, "-1"},
      {"FwdIndex", I, &R::FwdIndex, "-1"},
      {"Record", I, &R::Record, "0"},
      {"Notes", T, &R::Notes, ""},
      {"Delete", F, &R::Delete, "0"},
      {"AudioType", I, &R::AudioType, "0"},
  };
  return fields;
}

// Trunk rows carry no Name and no Delete key, so a missing key falls back only to the numeric and
// text defaults listed here.
std::span<const VtrField<TVTTrunk>> trunk() {
  using R = TVTTrunk;
  static const VtrField<R> fields[] = {
      {"Index", I, &R::Index, "-1"},
      {"IDSearchScan", I, &R::IDSearchScan, "0"},
      {"MotorolaStatus", I, &R::MotorolaStatus, "0"},
      {"MotorolaEnd", I, &R::MotorolaEnd, "0"},
      {"EDACS", I, &R::EDACS, "0"},
      {"ICall", I, &R::ICall, "0"},
      {"CCh", I, &R::CCh, "0"},
      {"AlertTone", I, &R::AlertTone, "0"},
      {"AlertToneLevel", I, &R::AlertToneLevel, "0"},
      {"FleetMap", I, &R::FleetMap, "0"},
      {"CustomFleetMap", T, &R::CustomFleetMap, ""},
      {"GroupHead", I, &R::GroupHead, "-1"},
      {"GroupTail", I, &R::GroupTail, "-1"},
      {"LOGroupHead", I, &R::LOGroupHead, "-1"},
      {"LOGroupTail", I, &R::LOGroupTail, "-1"},
  };
  return fields;
}

// Site rows: Name defaults to "Site", with no "%1". Delete has written set to false, so it is read
// when present but never written.
std::span<const VtrField<TVTSite>> site() {
  using R = TVTSite;
  static const VtrField<R> fields[] = {
      {"Index", I, &R::Index, "-1"},
      {"Type", T, &R::Type, "C"},
      {"Name", N, &R::Name, "Site"},
      {"QuickKey", I, &R::QuickKey, "-1"},
      {"HoldTime", I, &R::HoldTime, "0"},
      {"Lockout", I, &R::Lockout, "0"},
      {"Modulation", T, &R::Modulation, "AUTO"},
      {"Attenuation", I, &R::Attenuation, "0"},
      {"CCh", I, &R::CCh, "0"},
      {"RevIndex", I, &R::RevIndex, "-1"},
      {"FwdIndex", I, &R::FwdIndex, "-1"},
      {"SystemIndex", I, &R::SystemIndex, "-1"},
      {"ChannelHead", I, &R::ChannelHead, "-1"},
      {"ChannelTail", I, &R::ChannelTail, "-1"},
      {"SeqNo", I, &R::SeqNo, "-1"},
      {"StartKey", T, &R::StartKey, ""},
      {"Latitude", T, &R::Latitude, ""},
      {"Longitude", T, &R::Longitude, ""},
      {"GPS", I, &R::GPS, "0"},
      {"GPSRange", T, &R::GPSRange, "0"},
      {"State", T, &R::State, ""},
      {"APCO", T, &R::APCO, "AUTO"},
      {"Threshold", I, &R::Threshold, "-1"},
      {"Delete", F, &R::Delete, "0", false},
  };
  return fields;
}

// Trunk frequency rows: the Frequency default "25.0000" is Text, like the site and channel
// frequencies. Delete is read-only, as in the site table.
std::span<const VtrField<TVTTrunkFrequency>> trunkFrequency() {
  using R = TVTTrunkFrequency;
  static const VtrField<R> fields[] = {
      {"Index", I, &R::Index, "-1"},
      {"Frequency", T, &R::Frequency, "25.0000"},
      {"LCN", T, &R::LCN, ""},
      {"Lockout", I, &R::Lockout, "0"},
      {"RevIndex", I, &R::RevIndex, "-1"},
      {"FwdIndex", I, &R::FwdIndex, "-1"},
      {"SystemIndex", I, &R::SystemIndex, "-1"},
      {"GroupIndex", I, &R::GroupIndex, "-1"},
      {"Record", I, &R::Record, "0"},
      {"Notes", T, &R::Notes, ""},
      {"Delete", F, &R::Delete, "0", false},
  };
  return fields;
}

// Talkgroup rows: TGID is Text. Delete is read when present but never written.
std::span<const VtrField<TVTTalkgroupID>> talkgroup() {
  using R = TVTTalkgroupID;
  static const VtrField<R> fields[] = {
      {"Index", I, &R::Index, "-1"},
      {"Name", N, &R::Name, "TGID"},
      {"TGID", T, &R::TGID, ""},
      {"Lockout", I, &R::Lockout, "0"},
      {"AlertTone", I, &R::AlertTone, "0"},
      {"AlertToneLevel", I, &R::AlertToneLevel, "0"},
      {"RevIndex", I, &R::RevIndex, "-1"},
      {"FwdIndex", I, &R::FwdIndex, "-1"},
      {"SystemIndex", I, &R::SystemIndex, "-1"},
      {"GroupIndex", I, &R::GroupIndex, "-1"},
      {"Record", I, &R::Record, "0"},
      {"Notes", T, &R::Notes, ""},
      {"Delete", F, &R::Delete, "0", false},
  };
  return fields;
}

// Band plan rows: CommandSet comes before Index, because rows are listed in writing order. The
// nine Base, Offset and Step values are Float rows defaulting to "0".
std::span<const VtrField<TVTBandplan>> bandplan() {
  using R = TVTBandplan;
  static const VtrField<R> fields[] = {
      {"CommandSet", I, &R::CommandSet, "255"},
      {"Index", I, &R::Index, "-1"},
      {"Base1", D, &R::Base1, "0"},
      {"Base2", D, &R::Base2, "0"},
      {"Base3", D, &R::Base3, "0"},
      {"Offset1", D, &R::Offset1, "0"},
      {"Offset2", D, &R::Offset2, "0"},
      {"Offset3", D, &R::Offset3, "0"},
      {"Step1", D, &R::Step1, "0"},
      {"Step2", D, &R::Step2, "0"},
      {"Step3", D, &R::Step3, "0"},
  };
  return fields;
}

// Location rows, two per source line. Writing order runs left to right, then down.
std::span<const VtrField<TVTLocation>> location() {
  using R = TVTLocation;
  static const VtrField<R> fields[] = {
      {"Index", I, &R::Index, "-1"},       {"Type", T, &R::Type, ""},
      {"Name", N, &R::Name, ""},           {"Lockout", I, &R::Lockout, "0"},
      {"Alert", I, &R::Alert, "0"},        {"AlertVol", I, &R::AlertVol, "0"},
      {"SeqNo", I, &R::SeqNo, "-1"},       {"Latitude", T, &R::Latitude, ""},
      {"Longitude", T, &R::Longitude, ""}, {"Range", T, &R::Range, ""},
      {"Speed", T, &R::Speed, ""},         {"Heading", T, &R::Heading, ""},
  };
  return fields;
}

} // namespace vtrfields
