#pragma once

// The programming records: plain data, one struct per kind of scanner memory record.
// Field names are the keys of the native programming file. Every integer starts at 0,
// every text empty, every flag false; an index field of -1 means "none".

#include <QString>
#include <QtGlobal>

struct TVTSystem {
  qint32 Index = 0;
  QString Type;
  QString Name;
  qint32 QuickKey = 0;
  qint32 Hold = 0;
  qint32 Lockout = 0;
  qint32 Delay = 0;
  qint32 Skip = 0;
  QString Modulation;
  qint32 Attenuation = 0;
  QString APCO;
  qint32 Threshold = 0;
  qint32 RevIndex = 0;
  qint32 FwdIndex = 0;
  qint32 GroupHead = 0;
  qint32 GroupTail = 0;
  qint32 SeqNo = 0;
  qint32 Record = 0;
  bool written = false;     // upload bookkeeping
  qint32 previousIndex = 0; // upload bookkeeping
  bool Delete = false;
  bool readFromScanner = false;
  QString Latitude;
  QString Longitude;
  QString Range;
  qint32 GPS = 0;
  QString State;
  QString QK;

  bool operator==(const TVTSystem&) const = default;
};

struct TVTGroup {
  qint32 Index = 0;
  qint32 SystemIndex = 0;
  QString Type;
  QString Name;
  qint32 QuickKey = 0;
  qint32 Lockout = 0;
  qint32 RevIndex = 0;
  qint32 FwdIndex = 0;
  qint32 ChannelHead = 0;
  qint32 ChannelTail = 0;
  qint32 SeqNo = 0;
  bool written = false;
  qint32 previousIndex = 0;
  bool Delete = false;
  bool readFromScanner = false;
  bool reuse = false;
  qint32 reuseIndex = 0;

  bool operator==(const TVTGroup&) const = default;
};

struct TVTChannel {
  qint32 Index = 0;
  qint32 GroupIndex = 0;
  qint32 SystemIndex = 0;
  QString Name;
  QString Frequency;
  QString Modulation;
  qint32 Attenuation = 0;
  qint32 CTCSSDCS = 0;
  qint32 ToneLockout = 0;
  qint32 Lockout = 0;
  qint32 Priority = 0;
  qint32 AlertTone = 0;
  qint32 AlertToneLevel = 0;
  qint32 Record = 0;
  qint32 RevIndex = 0;
  qint32 FwdIndex = 0;
  bool written = false;
  qint32 previousIndex = 0;
  bool Delete = false;
  bool readFromScanner = false;
  QString Notes;
  qint32 AudioType = 0;

  bool operator==(const TVTChannel&) const = default;
};

struct TVTSite {
  qint32 Index = 0;
  QString Type;
  QString Name;
  qint32 QuickKey = 0;
  qint32 HoldTime = 0;
  qint32 Lockout = 0;
  QString Modulation;
  qint32 Attenuation = 0;
  qint32 CCh = 0;
  qint32 RevIndex = 0;
  qint32 FwdIndex = 0;
  qint32 SystemIndex = 0;
  qint32 ChannelHead = 0;
  qint32 ChannelTail = 0;
  qint32 SeqNo = 0;
  QString StartKey;
  QString Latitude;
  QString Longitude;
  qint32 GPS = 0;
  QString GPSRange;
  QString APCO;
  qint32 Threshold = 0;
  QString State;
  bool Delete = false;
  qint32 previousIndex = 0;
  bool reuse = false;
  qint32 reuseIndex = 0;

  bool operator==(const TVTSite&) const = default;
};

// One per trunked system; Index is the owning system's index.
struct TVTTrunk {
  qint32 Index = 0;
  qint32 IDSearchScan = 0;
  qint32 MotorolaStatus = 0;
  qint32 MotorolaEnd = 0;
  qint32 EDACS = 0;
  qint32 ICall = 0;
  qint32 CCh = 0;
  qint32 AlertTone = 0;
  qint32 AlertToneLevel = 0;
  qint32 FleetMap = 0;
  QString CustomFleetMap;
  qint32 GroupHead = 0;
  qint32 GroupTail = 0;
  qint32 LOGroupHead = 0;
  qint32 LOGroupTail = 0;
  bool Delete = false;

  bool operator==(const TVTTrunk&) const = default;
};

struct TVTTrunkFrequency {
  qint32 Index = 0;
  QString Frequency;
  QString LCN;
  qint32 Lockout = 0;
  qint32 RevIndex = 0;
  qint32 FwdIndex = 0;
  qint32 SystemIndex = 0;
  qint32 GroupIndex = 0; // the site (command set 2) or trunk-frequency group (command set 1)
  qint32 Record = 0;
  QString Notes;
  bool Delete = false;

  bool operator==(const TVTTrunkFrequency&) const = default;
};

struct TVTTalkgroupID {
  qint32 Index = 0;
  QString Name;
  QString TGID;
  qint32 Lockout = 0;
  qint32 AlertTone = 0;
  qint32 AlertToneLevel = 0;
  qint32 RevIndex = 0;
  qint32 FwdIndex = 0;
  qint32 SystemIndex = 0;
  qint32 GroupIndex = 0;
  qint32 Record = 0;
  QString Notes;
  bool Delete = false;
  qint32 previousIndex = 0;

  bool operator==(const TVTTalkgroupID&) const = default;
};

// Index names the owner: a system with command set 1, a site with command set 2.
struct TVTBandplan {
  qint32 Index = 0;
  qint32 CommandSet = 0;
  double Base1 = 0;
  double Step1 = 0;
  double Offset1 = 0;
  double Base2 = 0;
  double Step2 = 0;
  double Offset2 = 0;
  double Base3 = 0;
  double Step3 = 0;
  double Offset3 = 0;
  bool Delete = false;

  bool operator==(const TVTBandplan&) const = default;
};

// Locations have an index space of their own; their mark is never saved or purged.
struct TVTLocation {
  qint32 Index = 0;
  QString Type;
  QString Name;
  qint32 Lockout = 0;
  qint32 Alert = 0;
  qint32 AlertVol = 0;
  qint32 RevIndex = 0;
  qint32 FwdIndex = 0;
  qint32 SeqNo = 0;
  QString Latitude;
  QString Longitude;
  QString Range;
  QString Speed;
  QString Heading;
  bool Delete = false;

  bool operator==(const TVTLocation&) const = default;
};
