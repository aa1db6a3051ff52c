#pragma once

// The simulated scanner: takes one command line, answers one reply line (both without
// their terminator), as the scanner's remote-command interface does. No I/O and no
// timers here: time comes from a clock the owner supplies, so tests drive it by hand.

#include "simmemory.h"
#include "simprofile.h"
#include "simreception.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <functional>
#include <memory>

namespace vsim {

// A feature command with stored values: its get form answers the values, its set form
// (same fields, optionally after an entry number) replaces the non-empty ones.
struct FeatureDef {
  QString code;
  QList<int> entries;      // empty: one set of values, no entry number
  bool echoEntry = false;  // the reply repeats the entry number first
  bool programming = true; // only between PRG and EPG
  QStringList rules;       // one per field
  QStringList defaults;
};

class Scanner {
public:
  explicit Scanner(const Profile& profile);

  const Profile& profile() const { return profile_; }
  Memory& memory() { return memory_; }
  const Memory& memory() const { return memory_; }

  // One command in, one reply out. Latin-1 both ways.
  QByteArray handle(const QByteArray& line);

  bool programming() const { return programming_; }
  bool menuOpen() const { return menuOpen_; }
  void setMenuOpen(bool open) { menuOpen_ = open; }
  bool poweredOff() const { return poweredOff_; }
  bool held() const { return held_; }
  const QStringList& globalLockouts() const { return globalLockouts_; }

  void setClock(std::function<qint64()> nowMs) { now_ = std::move(nowMs); }
  void setReceptions(std::unique_ptr<ReceptionSource> source) { receptions_ = std::move(source); }

  // The stored value of a feature command, fields joined by commas (for tests and traces).
  QString setting(const QString& code, int index = -1) const;

private:
  QString dispatch(const QString& code, const QStringList& args);
  QString memoryGet(const QString& code, const QStringList& args);
  QString memorySet(const QString& code, const QStringList& args);
  QString create(const QString& code, const QStringList& args);
  QString feature(const FeatureDef& def, const QString& code, const QStringList& args);
  QString key(const QStringList& args);
  QString quickLockouts(const QString& code, const QStringList& args);
  QString lockoutList(const QString& code, const QStringList& args);

  std::optional<Reception> currentReception();
  QString glg();
  QString sts();
  QString gid();
  QString p25();

  QString render(const Record& r, const QStringList& layout) const;
  QHash<QString, QString>& storeFor(Record& r, const QString& code, const QString& field);
  void initRecord(Record& r, const QString& code);
  bool isTrunked(const Record& system) const;

  Profile profile_;
  Memory memory_;
  bool programming_ = false;
  bool menuOpen_ = false;
  bool poweredOff_ = false;
  bool held_ = false;
  bool functionHeld_ = false;
  // A level just set shows on the display for a moment (a few display reads), as on the
  // scanner.
  QString levelShown_;
  int levelShownReads_ = 0;
  std::function<qint64()> now_;
  std::unique_ptr<ReceptionSource> receptions_;
  QList<FeatureDef> settings_;
  QHash<QString, QStringList> values_; // feature values by "CODE" or "CODE,n"
  QString quickSystemLockouts_;
  QStringList globalLockouts_;
  int lockoutCursor_ = 0;
  std::optional<Reception> tuned_; // set by QSH, ends with the next key press
};

} // namespace vsim
