/*
 * Holds the program's settings: a fixed table of known keys, each with a kind, a default and an
 * access rule, and a map of the values set or loaded this run, with the defaults filling in the
 * rest. load() reads every loadable key from a SettingsBackend and converts what was stored to the
 * key's kind. It also counts starts, handles the first-run mark and moves passwords out of the
 * backend into a SecretStore. store() writes the storable keys back and sends changed passwords to
 * the secret store. exportTo() copies the backend into a ProfileFile, and free functions translate
 * tone positions and colour values.
 */
#include "settings.h"

#include "base/debuglog.h"
#include "model/codes.h"
#include "model/programmingstore.h"
#include "profilefile.h"
#include "secretstore.h"
#include "settingsbackend.h"

#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using Kind = Settings::Kind;
using Access = Settings::Access;

// The old program kept recordings, logs and its split file under "c:\"; here they go
// under the data folder (see defaultValue()).
QString dataFolderPath() {
  return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QList<Settings::Entry> buildEntries() {
  const auto S = [](const char* key, const QVariant& fallback = QString(),
                    Access access = Access::LoadAndStore) {
    return Settings::Entry{QString::fromLatin1(key), Kind::Text, fallback, access};
  };
  const auto I = [](const char* key, const QVariant& fallback = QVariant(),
                    Access access = Access::LoadAndStore) {
    return Settings::Entry{QString::fromLatin1(key), Kind::Integer, fallback, access};
  };
  const auto B = [](const char* key, const QVariant& fallback = false,
                    Access access = Access::LoadAndStore) {
    return Settings::Entry{QString::fromLatin1(key), Kind::Flag, fallback, access};
  };
  const QVariant none;
  QList<Settings::Entry> e;

  // Main window, model and connection.
  e << I("WindowWidth") << I("WindowHeight") << I("WindowLeft") << I("WindowTop");
  e << I("SysListWidth", 140) << I("TabIndex", 0);
  // StoreWhenSet: written only once the program has set them this run or they were loaded.
  e << S("LastScanner", QStringLiteral("BCD396T"), Access::StoreWhenSet)
    << I("LastCommandSet", 1, Access::StoreWhenSet);
  e << I("ConnectMethod", 0);
  // No stored port means the first port found; no stored baud rate means 115200.
  e << S("SerialPort", none) << S("SerialBaud", none);
  e << S("ServerIP") << S("ServerPort") << S("ServerUser");
  e << B("AutoSerialConnect") << I("PollRate", 1);
  // Load only: load() raises the count and writes it itself.
  e << I("StartCount", 1, Access::LoadOnly);
  e << S("UpdateUrl", QStringLiteral("https://vantor.orvane.org/update/version.txt"));
  // Load only: store() writes it as 0 itself.
  e << B("VTFirstRun", none, Access::LoadOnly);
  // Store only: store() fills it from its version argument, and load() ignores it.
  e << S("Version", none, Access::StoreOnly);

  // Remote panel and monitoring.
  e << S("RCFont", QStringLiteral("Courier")) << I("RCFontSize", 10) << I("RCFontColour", 0);
  e << B("AutoCC", true) << B("ScreenReader");
  e << B("RemoteTrans") << I("RemoteTransV", 255);
  e << I("RadioControlL") << I("RadioControlT");
  e << B("RadioSnapping", true) << B("RadioBold") << B("RadioBacklight") << B("KeepOnTop")
    << B("AutoRadioControl");

  // RadioReference.
  e << S("RRUsername");
  e << B("RRInputSkip") << B("RRRecord", true) << B("RRLockoutEnc") << B("RRHideUnsupported");
  e << I("RRScanSearch", 0) << I("RRTagMode", 0);
  // The feed's address; the log-in is sent there and nowhere else.
  e << S("RRFeedUrl", QStringLiteral("https://www.radioreference.com/apps/xml1.1/"));
  // The map: its tiles ({z}/{x}/{y}) and the address search ({query}).
  e << S("MapTileUrl", QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png"));
  e << S("MapGeocoderUrl", QStringLiteral("https://nominatim.openstreetmap.org/"
                                          "search?format=json&limit=1&q={query}"));

  // Logs.
  e << B("UseChrono") << B("UseRepeaterLookup", true);
  e << B("Logging", true) << B("LogAutoStore") << I("LogMode", 1);
  e << B("WarnBeforeDelete");
  e << I("Balloons", 1) << I("BalloonTimeout", 4) << B("BalloonSquelch", true);
  e << B("ShowHoldIcon") << B("ShowRecIcon") << B("ReverseButtons");
  e << I("PostProgramming", 0);
  e << S("AutoSavePath", QString());
  e << B("AutoSaveLogs") << B("AutoSaveLogsOverwrite", true) << B("LogAutoClear");
  e << I("AutoSaveLogsInterval", 0);
  e << B("DisableBatteryWarning");
  // LogCol0 onwards, one per log column, with no default.
  for (int n = 0; n < Settings::kLogColumns; ++n)
    e << Settings::Entry{QStringLiteral("LogCol%1").arg(n), Kind::Integer, none,
                         Access::LoadAndStore};

  // Colours.
  e << B("ColourLogs");
  e << I("ColourLogsKnown", 126239424) << I("ColourLogsUnknown", 65535)
    << I("ColourLogsUnknownTone", 8454143);
  e << I("ColourRadioLCD", 8165509) << I("ColourRadioBacklight", 4366591);
  e << B("ColourRadioSig") << B("ColourRadioSigSql", true);
  e << I("ColourRadioSig1", 8407) << I("ColourRadioSig2", 36083) << I("ColourRadioSig3", 60665)
    << I("ColourRadioSig4", 59566) << I("ColourRadioSig5", 55040);
  e << I("ColourDuplexMain", 16776960) << I("ColourDuplexSplit", 16777215);

  // Recording.
  e << I("RecFormat", 0) << I("RecDevice", 0);
  e << S("RecConvFormat") << S("RecTrunkFormat") << S("QuickRecPath");
  e << I("RecStereoMode", 3) << I("RecSamplingRate", 5) << I("RecBitrateMode", 1)
    << I("RecBitrate", 7) << I("RecVBRQuality", 0) << I("RecBitrateMin", 7)
    << I("RecBitrateMax", 7);
  e << B("RecWriteTags", true) << B("RecFlagCopyright", true) << B("RecFlagOriginal", true)
    << B("RecFlagCRC", true) << B("RecFlagPrivate", true);
  e << I("RecPCMMode", 1) << I("RecPCMSampleRate", 5) << I("RecPCMBitsSample", 1);
  e << B("RecPlaylists", none);
  e << B("StopLog") << B("StopLogHeld", true) << B("LogRecEnable");
  e << I("LogRecMinDuration", 10);
  // The only Time entry; it is stored as eight bytes (see timeToStored()).
  e << Settings::Entry{QStringLiteral("LogRecMaxDurationT"), Kind::Time, QTime(0, 0, 10),
                       Access::LoadAndStore};
  e << I("LogRecMaxDurationAction", 2);

  // Quick VFO presets. A preset without a stored modulation tunes with "AUTO".
  for (int n = 0; n < Settings::kVfoPresets; ++n) {
    const QString p = QStringLiteral("VFO_%1_").arg(n);
    e << Settings::Entry{p + QStringLiteral("Name"), Kind::Text, QStringLiteral("Tune VFO")};
    e << Settings::Entry{p + QStringLiteral("Freq"), Kind::Text, QStringLiteral("00250000")};
    e << Settings::Entry{p + QStringLiteral("Mod"), Kind::Text, QStringLiteral("AUTO")};
    e << Settings::Entry{p + QStringLiteral("Att"), Kind::Integer, 0};
    // The step is read but never written back.
    e << Settings::Entry{p + QStringLiteral("Step"), Kind::Integer, 0, Access::LoadOnly};
  }

  // Files.
  e << B("ReloadProgramming") << S("ReloadProgrammingName", none);
  e << S("SplitsFile");

  // The RadioReference feed's proxy: read only.
  e << B("ProxyEnabled", false, Access::LoadOnly) << B("ProxyAuth", false, Access::LoadOnly)
    << S("ProxyUser", QString(), Access::LoadOnly) << S("ProxyServer", QString(), Access::LoadOnly)
    << I("ProxyPort", 0, Access::LoadOnly);

  // Defaults for new records.
  e << S("DefSysName", QStringLiteral("NewSystem")) << I("DefSysHoldTime", 2)
    << I("DefSysDelayTime", 5);
  e << B("DefSysLockout") << B("DefSysDataSkip");
  e << S("DefGrpName", QStringLiteral("NewGroup")) << B("DefGrpLockout");
  e << S("DefChnName", QStringLiteral("NewChannel"))
    << S("DefChnModulation", QStringLiteral("AUTO"));
  e << B("DefChnRec", true);
  e << B("DefChnToneLockout") << B("DefChnPriority") << B("DefChnLockout")
    << B("DefChnAttenuation");
  e << I("DefChnTone", 0) << I("DefChnAlert", 0) << I("DefChnAlertLevel", 0);
  e << S("DefSiteName", QStringLiteral("New Site"))
    << S("DefSiteModulation", QStringLiteral("AUTO"));
  e << B("DefSiteLockout") << B("DefSiteAttenuation") << B("DefSiteControlCh");
  e << S("DefTGIDName", QStringLiteral("New TGID"));
  e << B("DefTGIDLockout") << B("DefTGIDRecord");
  e << I("DefTGIDAlert", 0) << I("DefTGIDAlertLevel", 0);

  // Kept by the remote panel and the RadioReference browser themselves.
  e << S("RemoteLayout", none, Access::ExportOnly) << I("RemoteLeft", none, Access::ExportOnly)
    << I("RemoteTop", none, Access::ExportOnly);
  e << I("RRHomeCountry", none, Access::ExportOnly) << I("RRHomeState", none, Access::ExportOnly)
    << I("RRHomeCounty", none, Access::ExportOnly);
  return e;
}

QByteArray timeToStored(const QTime& time) {
  // The time as a fraction of a day held in a double: 10 seconds is 10000 / 86400000, about
  // 0.000116.
  const double fraction = time.msecsSinceStartOfDay() / 86400000.0;
  quint64 bits = 0;
  std::memcpy(&bits, &fraction, sizeof bits);
  QByteArray bytes(8, '\0');
  // The double's bit pattern, least significant byte first.
  qToLittleEndian(bits, bytes.data());
  return bytes;
}

std::optional<QTime> timeFromStored(const QByteArray& bytes) {
  // Anything but exactly eight bytes is treated as damaged.
  if (bytes.size() != 8)
    return std::nullopt;
  const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
  double fraction = 0;
  std::memcpy(&fraction, &bits, sizeof fraction);
  // Only the time of day counts; a date part (whole days) is dropped.
  if (!std::isfinite(fraction) || fraction < 0 || fraction >= 1e6)
    return std::nullopt;
  fraction -= std::floor(fraction);
  // Rounding can reach a whole day, as 0.99999999999 does, and the modulo turns that into
  // midnight.
  const int ms = int(std::llround(fraction * 86400000.0)) % 86400000;
  return QTime::fromMSecsSinceStartOfDay(ms);
}

// Reads a stored value as a 32-bit integer, or gives nothing when it cannot be one.
std::optional<qint32> integerFrom(const QVariant& stored) {
  switch (stored.typeId()) {
  case QMetaType::Bool:
    return stored.toBool() ? 1 : 0;
  case QMetaType::Int:
    return stored.toInt();
  case QMetaType::UInt:
  case QMetaType::LongLong:
  case QMetaType::ULongLong: {
    // A DWORD written by another program reads back unsigned; keep its 32 bits.
    bool ok = false;
    const qlonglong v = stored.toLongLong(&ok);
    // Accepts -2147483648 to 4294967295. Values above the signed range wrap, so 4294967295 reads
    // as -1.
    if (!ok || v < std::numeric_limits<qint32>::min() || v > qlonglong(UINT32_MAX))
      return std::nullopt;
    return qint32(quint32(v));
  }
  case QMetaType::QString: {
    bool ok = false;
    // Text such as " 42 " counts; text that is not a whole number does not.
    const qint32 v = stored.toString().trimmed().toInt(&ok);
    return ok ? std::optional<qint32>(v) : std::nullopt;
  }
  default:
    return std::nullopt;
  }
}

} // namespace

const QList<Settings::Entry>& Settings::entries() {
  // Built once, on first use, and shared; entry() hands out pointers into it.
  static const QList<Entry> table = buildEntries();
  return table;
}

const Settings::Entry* Settings::entry(const QString& key) {
  static const QHash<QString, int> byKey = [] {
    QHash<QString, int> h;
    const QList<Entry>& t = entries();
    for (int i = 0; i < t.size(); ++i)
      h.insert(t[i].key, i);
    return h;
  }();
  const auto it = byKey.constFind(key);
  // The lookup is case-sensitive, unlike isSecret(); an unknown key gives null.
  return it == byKey.constEnd() ? nullptr : &entries()[*it];
}

const QStringList& Settings::secretKeys() {
  // These keys have no table entry; their values live in secrets_ and the SecretStore.
  static const QStringList keys = {QStringLiteral("ServerPass"), QStringLiteral("RRPassword"),
                                   QStringLiteral("ProxyPass")};
  return keys;
}

bool Settings::isSecret(const QString& key) {
  // Matched without regard to case, so a backend name in any letter case is caught.
  for (const QString& s : secretKeys())
    if (s.compare(key, Qt::CaseInsensitive) == 0)
      return true;
  return false;
}

QVariant Settings::defaultValue(const QString& key) {
  // Unknown keys, passwords included, have no default.
  const Entry* e = entry(key);
  if (!e)
    return {};
  // Paths under the data folder are worked out when asked: the folder can change
  // between runs of the tests, which move it.
  static const QHash<QString, QString> underData = {
      {QStringLiteral("AutoSavePath"), QStringLiteral("logs/")},
      {QStringLiteral("SplitsFile"), QStringLiteral("splits.csv")},
      {QStringLiteral("RecConvFormat"), QStringLiteral("scanroot/") + defaultHitTemplate()},
      {QStringLiteral("RecTrunkFormat"), QStringLiteral("scanroot/") + defaultHitTemplate()},
      {QStringLiteral("QuickRecPath"), QStringLiteral("scanroot/") + defaultQuickTemplate()},
  };
  const auto it = underData.constFind(key);
  // Only the folder part is worked out per call; the rest is fixed once.
  if (it != underData.constEnd())
    return QString(dataFolderPath() + QLatin1Char('/') + *it);
  return e->fallback;
}

Settings::Settings(QObject* parent) : QObject(parent) {}

QVariant Settings::value(const QString& key) const {
  const auto it = values_.constFind(key);
  if (it != values_.constEnd())
    return *it;
  // With no value set or loaded this gives the default. For a key with no default that is an
  // invalid QVariant, which reads as empty, 0 or false.
  return defaultValue(key);
}

QString Settings::text(const QString& key) const {
  return value(key).toString();
}

qint32 Settings::integer(const QString& key) const {
  return value(key).toInt();
}

bool Settings::flag(const QString& key) const {
  return value(key).toBool();
}

QTime Settings::time(const QString& key) const {
  return value(key).toTime();
}

void Settings::setValue(const QString& key, const QVariant& value) {
  // Both asserts act only in debug builds; in release builds an unknown key, passwords included,
  // is ignored below.
  Q_ASSERT_X(entry(key), "Settings::setValue", "not a known setting");
  Q_ASSERT_X(!isSecret(key), "Settings::setValue", "passwords go through setSecret()");
  const Entry* e = entry(key);
  if (!e)
    return;
  // Converted to the entry's kind so that values_ holds one type per key and the comparison below
  // compares like with like: setting "5" on an integer key stores 5.
  QVariant typed;
  switch (e->kind) {
  case Kind::Text:
    typed = value.toString();
    break;
  case Kind::Integer:
    typed = value.toInt();
    break;
  case Kind::Flag:
    typed = value.toBool();
    break;
  case Kind::Time:
    typed = value.toTime();
    break;
  }
  const auto it = values_.constFind(key);
  // An equal value sends no changed().
  if (it != values_.constEnd() && *it == typed)
    return;
  values_.insert(key, typed);
  Q_EMIT changed(key);
}

void Settings::unset(const QString& key) {
  // Only a value actually removed sends changed(); the key then reads its default.
  if (values_.remove(key) > 0)
    Q_EMIT changed(key);
}

void Settings::setSecret(const QString& key, const QString& value) {
  Q_ASSERT(isSecret(key));
  // An unchanged password is not marked, so store() does not write it again.
  if (secrets_.value(key) == value)
    return;
  secrets_.insert(key, value);
  // Marked for store(), which writes only marked passwords.
  changedSecrets_.insert(key);
}

void Settings::storeSecret(const QString& key, const QString& value, SecretStore& secrets) {
  Q_ASSERT(isSecret(key));
  secrets_.insert(key, value);
  // Written through at once, so it no longer waits for store().
  changedSecrets_.remove(key);
  // An empty password removes the entry rather than keeping an empty one.
  if (value.isEmpty())
    secrets.remove(key);
  else
    secrets.write(key, value);
}

// Turns a value read from the backend into the entry's kind. It gives nothing when it cannot,
// which load() reports as damaged.
std::optional<QVariant> Settings::convert(const QVariant& stored, Kind kind) {
  if (!stored.isValid())
    return std::nullopt;
  switch (kind) {
  case Kind::Text:
    if (stored.typeId() == QMetaType::QString)
      return stored;
    // Integers and flags become decimal text, with true as "1"; byte arrays and other types count
    // as damaged.
    if (const auto n = integerFrom(stored); n && stored.typeId() != QMetaType::QString)
      return QVariant(QString::number(*n));
    return std::nullopt;
  case Kind::Integer:
    if (const auto n = integerFrom(stored))
      return QVariant(*n);
    return std::nullopt;
  case Kind::Flag:
    if (const auto n = integerFrom(stored))
      return QVariant(*n != 0);
    return std::nullopt;
  case Kind::Time:
    // Only the eight-byte form from timeToStored() is accepted for a time.
    if (stored.typeId() == QMetaType::QByteArray)
      if (const auto t = timeFromStored(stored.toByteArray()))
        return QVariant(*t);
    return std::nullopt;
  }
  return std::nullopt;
}

QVariant Settings::toStored(const QVariant& value, Kind kind) {
  switch (kind) {
  case Kind::Text:
    return value.toString();
  case Kind::Integer:
    return value.toInt();
  case Kind::Flag:
    // Flags are stored as 1 or 0, the form integerFrom() reads back.
    return value.toBool() ? 1 : 0;
  case Kind::Time:
    return timeToStored(value.toTime());
  }
  return {};
}

Settings::LoadResult Settings::load(SettingsBackend& backend, SecretStore& secrets, DebugLog* log) {
  const auto note = [log](const QString& line) {
    if (log)
      log->log(line);
  };
  LoadResult result;
  // Cleared first, so a key missing from the backend reads its default afterwards.
  values_.clear();
  for (const Entry& e : entries()) {
    // Store-only and export-only keys are never taken from the backend.
    if (e.access == Access::StoreOnly || e.access == Access::ExportOnly)
      continue;
    if (!backend.contains(e.key))
      continue;
    // A value that cannot be converted is left out, so the key reads its default.
    if (const auto v = convert(backend.value(e.key), e.kind))
      values_.insert(e.key, *v);
    else
      note(QStringLiteral("loadSettings(): ") + e.key + QStringLiteral(" damaged, using default"));
  }

  // Every start is counted; the sixteenth runs the update check and starts again at 1.
  if (backend.contains(QStringLiteral("StartCount"))) {
    // A stored 15 gives 16, so the check is due and 1 is kept. A stored 3 gives 4. A damaged
    // stored value counts as 0 and gives 1.
    const qint32 raised = (values_.contains(QStringLiteral("StartCount"))
                               ? values_.value(QStringLiteral("StartCount")).toInt()
                               : 0) +
                          1;
    if (raised >= 16) {
      result.updateCheckDue = true;
      values_.insert(QStringLiteral("StartCount"), 1);
    } else {
      values_.insert(QStringLiteral("StartCount"), raised);
    }
  } else {
    values_.insert(QStringLiteral("StartCount"), 1);
  }
  // Written here because StartCount is load-only and store() skips it.
  backend.setValue(QStringLiteral("StartCount"), values_.value(QStringLiteral("StartCount")));

  // A first-run mark that says true is taken away, so the first-run steps run again.
  const QString firstRunKey = QStringLiteral("VTFirstRun");
  if (values_.value(firstRunKey).toBool()) {
    backend.remove(firstRunKey);
    values_.remove(firstRunKey);
  }
  // True when the mark is missing, including just after it was taken away; a stored 0 means this
  // is not a first run.
  result.firstRun = !backend.contains(firstRunKey);

  // Passwords: older versions kept them in the settings; what is not found there comes
  // from the secret store.
  secrets_ = moveSecrets(backend, secrets, log);
  // Nothing loaded counts as changed, so store() writes no password unless one is set later.
  changedSecrets_.clear();
  for (const QString& key : secretKeys()) {
    // A password moved out of the settings this run is taken as it is, without asking the
    // keychain.
    if (secrets_.contains(key))
      continue;
    const SecretStore::Result kept = secrets.read(key);
    if (kept.status == SecretStore::Status::Ok)
      secrets_.insert(key, kept.value);
  }
  // Flushes the StartCount and first-run changes made above.
  backend.sync();

  // Every loaded value is announced so listeners pick up the new state; keys left at their default
  // send nothing.
  for (auto it = values_.constBegin(); it != values_.constEnd(); ++it)
    Q_EMIT changed(it.key());
  return result;
}

// Moves every password found in the backend, in any letter case, into the secret store and deletes
// it from the backend. It returns the moved values under their canonical names.
QHash<QString, QString> Settings::moveSecrets(SettingsBackend& backend, SecretStore& secrets,
                                              DebugLog* log) {
  QHash<QString, QString> moved;
  const QStringList present = backend.keys();
  for (const QString& stored : present) {
    if (!isSecret(stored))
      continue;
    // isSecret() held, so find_if finds a match. The canonical spelling is used, so "rrpassword"
    // is kept as "RRPassword".
    const QString key =
        *std::find_if(secretKeys().cbegin(), secretKeys().cend(), [&](const QString& k) {
          return k.compare(stored, Qt::CaseInsensitive) == 0;
        });
    const QString legacy = backend.value(stored).toString();
    // An empty stored password is not written anywhere, but it is still removed from the settings.
    if (!legacy.isEmpty()) {
      secrets.write(key, legacy);
      moved.insert(key, legacy);
    }
    backend.remove(stored);
    if (log)
      log->log(QStringLiteral("loadSettings(): Moved ") + key +
               QStringLiteral(" out of the settings into the keychain"));
  }
  // Synced only when something was moved or removed.
  if (!moved.isEmpty() || present.size() != backend.keys().size())
    backend.sync();
  return moved;
}

// Copies every backend value except passwords and times into the file's Strings and Integers
// sections.
void Settings::exportTo(const SettingsBackend& backend, ProfileFile& file) {
  const QString strings = QStringLiteral("Strings");
  const QString integers = QStringLiteral("Integers");
  for (const QString& key : backend.keys()) {
    // Passwords are never exported.
    if (isSecret(key))
      continue;
    const QVariant stored = backend.value(key);
    const Entry* e = entry(key);
    if (e) {
      // Times are not exported.
      if (e->kind == Kind::Time)
        continue;
      if (const auto v = convert(stored, e->kind)) {
        // Text goes under Strings; integers and flags go under Integers, with flags as 1 or 0.
        if (e->kind == Kind::Text)
          file.setValue(strings, key, v->toString());
        else
          file.setValue(integers, key, QString::number(v->toInt()));
        continue;
      }
    }
    // Values this program does not know, or of another kind than expected, are
    // exported as what they are.
    if (stored.typeId() == QMetaType::QString)
      file.setValue(strings, key, stored.toString());
    else if (const auto n = integerFrom(stored))
      file.setValue(integers, key, QString::number(*n));
  }
}

bool Settings::store(SettingsBackend& backend, SecretStore& secrets, const QString& version) {
  for (const Entry& e : entries()) {
    // The access rule decides: load-only and export-only keys are never written, and StoreWhenSet
    // keys only when present in values_.
    switch (e.access) {
    case Access::LoadOnly:
    case Access::ExportOnly:
      continue;
    case Access::StoreWhenSet:
      if (!values_.contains(e.key))
        continue;
      break;
    case Access::StoreOnly:
    case Access::LoadAndStore:
      break;
    }
    // Version always takes the argument, never a value set in values_.
    const QVariant v = e.key == QLatin1String("Version") ? QVariant(version) : value(e.key);
    // Keys with no value and no default are skipped; whatever the backend holds for them stays.
    if (v.isValid())
      backend.setValue(e.key, toStored(v, e.kind));
  }
  // Marks the first run as done, both in the backend and in memory.
  backend.setValue(QStringLiteral("VTFirstRun"), 0);
  values_.insert(QStringLiteral("VTFirstRun"), false);

  // Never leave a password in the settings, whoever put it there.
  for (const QString& key : secretKeys())
    backend.remove(key);
  // Only passwords changed by setSecret() since the load or the last store are written; an empty
  // one is removed.
  for (const QString& key : std::as_const(changedSecrets_)) {
    const QString v = secrets_.value(key);
    if (v.isEmpty())
      secrets.remove(key);
    else
      secrets.write(key, v);
  }
  changedSecrets_.clear();
  // The result is whether the backend could be synced.
  return backend.sync();
}

StoreDefaults Settings::storeDefaults() const {
  StoreDefaults d;
  d.systemName = text(QStringLiteral("DefSysName"));
  d.systemHold = integer(QStringLiteral("DefSysHoldTime"));
  d.systemDelay = integer(QStringLiteral("DefSysDelayTime"));
  d.systemLockout = flag(QStringLiteral("DefSysLockout"));
  d.systemDataSkip = flag(QStringLiteral("DefSysDataSkip"));
  d.groupName = text(QStringLiteral("DefGrpName"));
  d.groupLockout = flag(QStringLiteral("DefGrpLockout"));
  d.channelName = text(QStringLiteral("DefChnName"));
  d.channelModulation = text(QStringLiteral("DefChnModulation"));
  // The setting keeps a list position; the store wants a tone code.
  d.channelTone = defaultsToneCode(integer(QStringLiteral("DefChnTone")));
  d.channelToneLockout = flag(QStringLiteral("DefChnToneLockout"));
  d.channelLockout = flag(QStringLiteral("DefChnLockout"));
  d.channelPriority = flag(QStringLiteral("DefChnPriority"));
  d.channelAttenuation = flag(QStringLiteral("DefChnAttenuation"));
  d.channelAlert = integer(QStringLiteral("DefChnAlert"));
  d.channelAlertLevel = integer(QStringLiteral("DefChnAlertLevel"));
  d.channelRecord = flag(QStringLiteral("DefChnRec"));
  d.siteName = text(QStringLiteral("DefSiteName"));
  d.siteModulation = text(QStringLiteral("DefSiteModulation"));
  d.siteLockout = flag(QStringLiteral("DefSiteLockout"));
  d.siteAttenuation = flag(QStringLiteral("DefSiteAttenuation"));
  d.siteControlChannel = flag(QStringLiteral("DefSiteControlCh"));
  d.talkgroupName = text(QStringLiteral("DefTGIDName"));
  d.talkgroupLockout = flag(QStringLiteral("DefTGIDLockout"));
  d.talkgroupRecord = flag(QStringLiteral("DefTGIDRecord"));
  d.talkgroupAlert = integer(QStringLiteral("DefTGIDAlert"));
  d.talkgroupAlertLevel = integer(QStringLiteral("DefTGIDAlertLevel"));
  return d;
}

// Position 0 is "None", 1 "Srch"; then the CTCSS codes 64 to 113 at positions 2 to 51
// and the DCS codes 128 to 231 from position 52 on.
int defaultsToneCode(int position) {
  // Position 2 gives 64, 51 gives 113 and 52 gives 128; positions out of range give kToneNone.
  if (position == 1)
    return kToneSearch;
  if (position >= 2 && position <= 51)
    return 62 + position;
  if (position >= 52 && position <= 52 + (kLastDcs - kFirstDcs))
    return 76 + position;
  return kToneNone;
}

int defaultsTonePosition(int toneCode) {
  // The inverse of defaultsToneCode(): code 64 gives 2 and 128 gives 52; codes outside the lists
  // give 0, "None".
  if (toneCode == kToneSearch)
    return 1;
  if (toneCode >= kFirstCtcss && toneCode <= kLastCtcss)
    return toneCode - 62;
  if (toneCode >= kFirstDcs && toneCode <= kLastDcs)
    return toneCode - 76;
  return 0;
}

RemotePanelColours remotePanelColours(const Settings& settings) {
  // The backlight flag chooses which display colour is used.
  const bool backlight = settings.flag(QStringLiteral("RadioBacklight"));
  return {colourFromSetting(settings.integer(backlight ? QStringLiteral("ColourRadioBacklight")
                                                       : QStringLiteral("ColourRadioLCD"))),
          colourFromSetting(settings.integer(QStringLiteral("ColourDuplexMain"))),
          colourFromSetting(settings.integer(QStringLiteral("ColourDuplexSplit")))};
}

QColor colourFromSetting(qint32 value) {
  const quint32 v = quint32(value);
  // Red is the lowest byte, then green, then blue: 255 is pure red and 65280 pure green; the top
  // byte is ignored.
  return QColor(int(v & 0xff), int((v >> 8) & 0xff), int((v >> 16) & 0xff));
}

qint32 colourToSetting(const QColor& colour) {
  // The inverse of colourFromSetting(): red 255, green 128 and blue 0 give 255 + 32768 = 33023.
  return qint32(colour.red() + 256 * colour.green() + 65536 * colour.blue());
}
