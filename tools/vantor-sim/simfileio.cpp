// Loading a programming file into the virtual scanner's memory and saving its memory as one.
// The Loader and the Saver are the two directions of one mapping between the file's records
// and the scanner's memory; they stay side by side in this file, longer than our others, so
// that a field added to one direction is seen next to the other.

#include "simfileio.h"

#include "base/debuglog.h"
#include "base/prompter.h"
#include "files/nativefile.h"
#include "model/codes.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "simcommands.h"
#include "simlayouts.h"
#include "simscanner.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>

namespace vsim {

namespace {

using Values = QHash<QString, QString>;

// The file reader and writer talk to a user; here nobody is there. A conversion between
// the command sets is accepted (the scanner takes the file in its own form), a password or
// a file choice is declined, and every message is kept for the error report.
class UnattendedPrompter : public Prompter {
public:
  // Only non-confirmation messages are kept for the error report. Yes is chosen whenever it is
  // offered, otherwise Ok, otherwise Cancel. A Yes/No question gets Yes, an Ok/Cancel message gets
  // Ok, and a lone No gets Cancel.
  Button ask(Kind kind, const QString& text, Buttons buttons) override {
    if (kind != Kind::Confirmation)
      said_ << text;
    if (buttons.testFlag(Button::Yes))
      return Button::Yes;
    return buttons.testFlag(Button::Ok) ? Button::Ok : Button::Cancel;
  }
  // The prompt is recorded and the request is declined with nullopt, so the reader gets no
  // password.
  std::optional<QString> input(const QString&, const QString& prompt, const QString&,
                               bool) override {
    said_ << prompt;
    return std::nullopt;
  }
  // A file choice is always declined and nothing is recorded.
  std::optional<QString> chooseFile(FileDialog, const QString&, const QString&, const QString&,
                                    QString*) override {
    return std::nullopt;
  }
  // Messages are joined with spaces. With none recorded, a fixed text is returned so an error
  // report is never left empty.
  QString said() const {
    return said_.isEmpty() ? QStringLiteral("no reason given") : said_.join(QLatin1Char(' '));
  }

private:
  QStringList said_;
};

// Programming mode (and no open menu) for as long as memory is being read or written; the
// scanner is put back as it was afterwards.
class ProgrammingSession {
public:
  // The menu and programming state are read before anything changes, so the destructor can put
  // them back. The menu is closed before PRG is sent.
  explicit ProgrammingSession(Scanner& s)
      : s_(s), menuOpen_(s.menuOpen()), programming_(s.programming()) {
    s_.setMenuOpen(false);
    s_.handle("PRG");
  }
  // EPG is sent only when the scanner was not already in programming mode at construction, so an
  // outer programming mode stays open. The menu state is restored last.
  ~ProgrammingSession() {
    if (!programming_)
      s_.handle("EPG");
    s_.setMenuOpen(menuOpen_);
  }
  ProgrammingSession(const ProgrammingSession&) = delete;
  ProgrammingSession& operator=(const ProgrammingSession&) = delete;

private:
  Scanner& s_;
  bool menuOpen_;
  bool programming_;
};

QString number(qint32 v) {
  return QString::number(v);
}
// A negative key is written as ".". quickKeyValue reads "." back as -1 because toInt fails on it.
// For example, 3 gives "3" and -1 gives ".".
QString quickKeyText(qint32 v) {
  return v < 0 ? QStringLiteral(".") : QString::number(v);
}
qint32 quickKeyValue(const QString& text) {
  bool ok = false;
  const qint32 v = text.toInt(&ok);
  return ok ? v : -1;
}
// Text with a decimal point is taken as display form and converted; text without one is passed as
// it stands.
QString scannerFrequency(const QString& f) {
  return f.contains(QLatin1Char('.')) ? displayToScannerFreqUnchecked(f) : f;
}
// Bandplan numbers in the shortest decimal form the scanner takes ("851.0125", "12.5").
QString decimal(double v) {
  // The 'f' format always has a point, so stripping zeros stops there and never eats integer
  // digits. For example, 851.0125 gives "851.012500" and then "851.0125"; 12.0 gives "12.000000",
  // then "12.", then "12"; 0 gives "0".
  QString t = QString::number(v, 'f', 6);
  while (t.endsWith(QLatin1Char('0')))
    t.chop(1);
  if (t.endsWith(QLatin1Char('.')))
    t.chop(1);
  return t;
}

// The nine keys are the layout names of the three base, step and offset triples. bandplanFrom
// reads the same keys back.
Values bandplanValues(const TVTBandplan& b) {
  return {{QStringLiteral("#b1"), decimal(b.Base1)},   {QStringLiteral("#s1"), decimal(b.Step1)},
          {QStringLiteral("#o1"), decimal(b.Offset1)}, {QStringLiteral("#b2"), decimal(b.Base2)},
          {QStringLiteral("#s2"), decimal(b.Step2)},   {QStringLiteral("#o2"), decimal(b.Offset2)},
          {QStringLiteral("#b3"), decimal(b.Base3)},   {QStringLiteral("#s3"), decimal(b.Step3)},
          {QStringLiteral("#o3"), decimal(b.Offset3)}};
}

// A bandplan read back, or nullopt when every value is 0 (the scanner's "none").
std::optional<TVTBandplan> bandplanFrom(const Values& f, qint32 owner, int commandSet) {
  // Callers pass command set 1 for a system's plan, which is kept on its trunk record, and 2 for a
  // site's plan, which comes from MBP.
  TVTBandplan b;
  b.Index = owner;
  b.CommandSet = commandSet;
  double* values[] = {&b.Base1,   &b.Step1, &b.Offset1, &b.Base2,  &b.Step2,
                      &b.Offset2, &b.Base3, &b.Step3,   &b.Offset3};
  const char* keys[] = {"#b1", "#s1", "#o1", "#b2", "#s2", "#o2", "#b3", "#s3", "#o3"};
  bool any = false;
  // A missing or unparsable value reads as 0. A single non-zero value among the nine is enough to
  // keep the plan.
  for (size_t i = 0; i < std::size(keys); ++i) {
    *values[i] = f.value(QLatin1String(keys[i])).toDouble();
    any = any || *values[i] != 0;
  }
  return any ? std::optional<TVTBandplan>(b) : std::nullopt;
}

// Any type other than CNV, in any case, counts as trunked, including an empty or unknown type.
bool isTrunkedType(const QString& type) {
  return type.compare(QLatin1String("CNV"), Qt::CaseInsensitive) != 0;
}

// Maps each parent index to the table positions of its children that are not deleted, in table
// order. The Loader creates children in exactly this order.
template <class T>
QHash<qint32, QList<int>> positionsBy(const RecordTable<T>& table, qint32 T::*parent) {
  QHash<qint32, QList<int>> out;
  for (int pos = 0; pos < table.size(); ++pos)
    if (!table[pos].Delete)
      out[table[pos].*parent].append(pos);
  return out;
}

// Creates the programming of a store in the scanner through its create and set commands,
// as an upload does: store order within each parent, the list the scanner made by itself
// with a trunked system taken for the first site or frequency group of the file.
class Loader {
public:
  // All lookups are built once from the store, before any command is sent. Every map is keyed by
  // the file's indexes, not the scanner's.
  Loader(Scanner& s, const ProgrammingStore& st, const QString& path)
      : s_(s), st_(st), p_(s.profile()), path_(path) {
    groupsOf_ = positionsBy(st.groups, &TVTGroup::SystemIndex);
    sitesOf_ = positionsBy(st.sites, &TVTSite::SystemIndex);
    channelsOf_ = positionsBy(st.channels, &TVTChannel::GroupIndex);
    talkgroupsOf_ = positionsBy(st.talkgroups, &TVTTalkgroupID::GroupIndex);
    frequenciesOf_ = positionsBy(st.trunkFrequencies, &TVTTrunkFrequency::GroupIndex);
    // A later bandplan with the same command set and owner overwrites an earlier one.
    for (int pos = 0; pos < st.bandplans.size(); ++pos)
      if (!st.bandplans[pos].Delete)
        bandplanOf_[{st.bandplans[pos].CommandSet, st.bandplans[pos].Index}] = pos;
  }

  // The inner block ends the programming session, sending EPG and restoring the menu, before the
  // result is reported. Systems are created in store order, and the first failure stops the loop.
  bool run(QString* error) {
    {
      ProgrammingSession session(s_);
      clear();
      for (const TVTSystem& sys : st_.systems)
        if (!sys.Delete && !system(sys))
          break;
      if (!error_.isEmpty())
        clear(); // all of the file or nothing
    }
    if (error_.isEmpty())
      return true;
    if (error)
      *error = error_;
    return false;
  }

private:
  void clear() {
    // Deletes the system at the head of the chain until SIH reports a negative head. For example,
    // with 3 systems there are 3 deletes and a fourth SIH. The guard caps the loop at capacity + 1
    // rounds in case a delete does not take.
    for (int guard = 0; guard <= p_.capacity; ++guard) {
      const int head = replyValue(s_, QStringLiteral("SIH")).toInt();
      if (head < 0)
        break;
      s_.handle(QStringLiteral("DSY,%1").arg(head).toLatin1());
    }
  }

  // Only the first reason is kept, so a later failure in the same run cannot hide the cause. It
  // returns false so callers can write "return fail(...)".
  bool fail(const QString& why) {
    if (error_.isEmpty())
      error_ = why;
    return false;
  }

  // The new record's index, or -1 when memory is full or the scanner refused.
  int create(const QString& command) {
    // A reply ending in ",-1" is checked before the index, so full memory gets the capacity
    // message. Any other index below 1, including a non-numeric reply where toInt gives 0, is
    // reported as a refusal with the command and reply quoted.
    const QString reply = QString::fromLatin1(s_.handle(command.toLatin1()));
    const int index = reply.section(QLatin1Char(','), 1, 1).toInt();
    if (reply.endsWith(QLatin1String(",-1"))) {
      fail(QStringLiteral("memory full: the programming in %1 needs more than the %2 records of "
                          "the %3's memory")
               .arg(path_)
               .arg(p_.capacity)
               .arg(p_.model));
      return -1;
    }
    if (index < 1) {
      fail(QStringLiteral("%1 cannot be loaded into the %2: %3 was answered %4")
               .arg(path_, p_.model, command, reply));
      return -1;
    }
    return index;
  }

  // Sets the record's values; a value the scanner would not take (out of its range, or a
  // "none" the file keeps as -1) is left out, so the scanner keeps its own.
  bool put(const QString& code, int index, Values values) {
    // A comma would split the command; the scanner holds 16 characters.
    if (values.contains(QStringLiteral("name")))
      values[QStringLiteral("name")].remove(QLatin1Char(',')).truncate(16);
    // A value the family will not take is removed from the hash rather than blanked. setCommand
    // then finds it missing and leaves that field empty, which the scanner treats as unchanged.
    for (auto it = values.begin(); it != values.end();) {
      if (!validValue(it.key(), it.value(), p_, code))
        it = values.erase(it);
      else
        ++it;
    }
    const QString command = setCommand(p_, code, index, values);
    const QString reply = QString::fromLatin1(s_.handle(command.toLatin1()));
    // Only the exact reply "code,OK" counts as success.
    if (reply != code + QStringLiteral(",OK"))
      return fail(QStringLiteral("the %1 refused %2: %3").arg(p_.model, command, reply));
    return true;
  }

  // Creates the system, sets its values, its quick-key list and its trunk record, then creates its
  // sites and groups in store order. Each step stops at the first failure, with the reason kept by
  // fail.
  bool system(const TVTSystem& sys) {
    const QString type = sys.Type.toUpper();
    const bool trunked = isTrunkedType(type);
    // The type is upper-cased once, so the create command and the site-type check below are
    // independent of case.
    const int n = create(QStringLiteral("CSY,") + type);
    if (n < 0)
      return false;
    if (!put(QStringLiteral("SIN"), n,
             {{QStringLiteral("name"), sys.Name},
              {QStringLiteral("qk"), quickKeyText(sys.QuickKey)},
              {QStringLiteral("hold"), number(sys.Hold)},
              {QStringLiteral("lout"), number(sys.Lockout)},
              {QStringLiteral("dly"), number(sys.Delay)},
              {QStringLiteral("skp"), number(sys.Skip)},
              {QStringLiteral("mod"), sys.Modulation},
              {QStringLiteral("att"), number(sys.Attenuation)},
              {QStringLiteral("apco"), sys.APCO},
              {QStringLiteral("thr"), number(sys.Threshold)},
              {QStringLiteral("rec"), number(sys.Record)},
              {QStringLiteral("lat"), sys.Latitude},
              {QStringLiteral("lon"), sys.Longitude},
              {QStringLiteral("range"), sys.Range},
              {QStringLiteral("gps"), number(sys.GPS)},
              {QStringLiteral("state"), sys.State}}))
      return false;
    // The quick-key list is sent only when it is exactly ten digits from 0 to 2. Anything else,
    // including empty text, skips QGL and leaves the scanner's own list.
    static const QRegularExpression quickKeys(QStringLiteral("^[0-2]{10}$"));
    if (quickKeys.match(sys.QK).hasMatch()) {
      const QString command = QStringLiteral("QGL,%1,%2").arg(n).arg(sys.QK);
      if (QString::fromLatin1(s_.handle(command.toLatin1())) != QLatin1String("QGL,OK"))
        return fail(QStringLiteral("the %1 refused %2").arg(p_.model, command));
    }
    int made = -1; // the site or frequency group the scanner made with the system
    if (trunked) {
      // A new trunked system already has one child that the scanner made by itself. Its index is
      // read back from the system's @head, with -1 when the field is absent.
      made = namedFields(p_, QStringLiteral("SIN"),
                         QString::fromLatin1(s_.handle(QStringLiteral("SIN,%1").arg(n).toLatin1())))
                 .value(QStringLiteral("@head"), QStringLiteral("-1"))
                 .toInt();
      if (!trunk(sys, n))
        return false;
    }
    // The first caller reuses the scanner-made record, and every later caller creates a new one.
    // For example, with two sites in the file, the first site fills the made site and the second
    // sends AST.
    const auto takeMade = [&made](auto&& orCreate) {
      const int index = made >= 0 ? made : orCreate();
      made = -1;
      return index;
    };
    // On advanced models the made record is a site. On other models it is taken by the first
    // channel group of a trunked system, in the group loop below.
    if (trunked && p_.advanced()) {
      for (int pos : sitesOf_.value(sys.Index)) {
        const TVTSite& rec = st_.sites[pos];
        // The site type is sent only when the system type allows it; otherwise the type field goes
        // out empty.
        const bool typed = siteTypeCodes(type).contains(rec.Type.toUpper());
        const int ns = takeMade([&] {
          return create(
              QStringLiteral("AST,%1,%2").arg(n).arg(typed ? rec.Type.toUpper() : QString()));
        });
        if (ns < 0 || !site(rec, ns))
          return false;
      }
    }
    for (int pos : groupsOf_.value(sys.Index)) {
      const TVTGroup& g = st_.groups[pos];
      // A group holds channels when the system is conventional, or when the system is trunked and
      // the group type is "C" (a frequency group). Other groups of a trunked system hold
      // talkgroups and are created with AGT.
      const bool channels =
          !trunked || g.Type.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0;
      int ng;
      if (!channels)
        ng = create(QStringLiteral("AGT,%1").arg(n));
      else if (trunked && !p_.advanced())
        ng = takeMade([&] { return create(QStringLiteral("AGC,%1").arg(n)); });
      else
        ng = create(QStringLiteral("AGC,%1").arg(n));
      if (ng < 0 || !group(g, ng, trunked, channels))
        return false;
    }
    return true;
  }

  bool trunk(const TVTSystem& sys, int n) {
    // t is tested for null before use. Without it, the trunk values are left out and only a
    // bandplan can still be set.
    const TVTTrunk* t = st_.trunks.value(st_.findTrunk(sys.Index));
    Values v;
    if (t) {
      v = {{QStringLiteral("idscan"), number(t->IDSearchScan)},
           {QStringLiteral("mstat"), number(t->MotorolaStatus)},
           {QStringLiteral("mend"), number(t->MotorolaEnd)},
           {QStringLiteral("edacs"), number(t->EDACS)},
           {QStringLiteral("icall"), number(t->ICall)},
           {QStringLiteral("cch"), number(t->CCh)},
           {QStringLiteral("alt"), number(t->AlertTone)},
           {QStringLiteral("altl"), number(t->AlertToneLevel)},
           {QStringLiteral("fleet"), number(t->FleetMap)},
           {QStringLiteral("cfleet"), t->CustomFleetMap}};
    }
    // The hand-helds keep a system's bandplan in its trunk record.
    const auto plan = bandplanOf_.constFind({1, sys.Index});
    // On models that are not advanced, the system's bandplan (command set 1) is merged into the
    // trunk values. When there are neither trunk values nor a bandplan, TRN is not sent at all.
    if (!p_.advanced() && plan != bandplanOf_.constEnd())
      v.insert(bandplanValues(st_.bandplans[*plan]));
    return v.isEmpty() || put(QStringLiteral("TRN"), n, v);
  }

  bool site(const TVTSite& rec, int ns) {
    if (!put(QStringLiteral("SIF"), ns,
             {{QStringLiteral("name"), rec.Name},
              {QStringLiteral("qk"), quickKeyText(rec.QuickKey)},
              {QStringLiteral("hold"), number(rec.HoldTime)},
              {QStringLiteral("lout"), number(rec.Lockout)},
              {QStringLiteral("mod"), rec.Modulation},
              {QStringLiteral("att"), number(rec.Attenuation)},
              {QStringLiteral("cch"), number(rec.CCh)},
              {QStringLiteral("apco"), rec.APCO},
              {QStringLiteral("thr"), number(rec.Threshold)},
              {QStringLiteral("startkey"), rec.StartKey},
              {QStringLiteral("lat"), rec.Latitude},
              {QStringLiteral("lon"), rec.Longitude},
              {QStringLiteral("range"), rec.GPSRange},
              {QStringLiteral("gps"), number(rec.GPS)},
              {QStringLiteral("state"), rec.State}}))
      return false;
    // A site's bandplan is keyed by command set 2 and the site's file index, and is written with
    // MBP to the new site.
    const auto plan = bandplanOf_.constFind({2, rec.Index});
    if (plan != bandplanOf_.constEnd() &&
        !put(QStringLiteral("MBP"), ns, bandplanValues(st_.bandplans[*plan])))
      return false;
    // Frequencies owned by the site's file index are created under the site's new scanner index.
    return frequencies(rec.Index, ns);
  }

  // owner is the file's index of the parent; newOwner is the scanner's index that the new records
  // are attached to.
  bool frequencies(qint32 owner, int newOwner) {
    for (int pos : frequenciesOf_.value(owner)) {
      const TVTTrunkFrequency& tf = st_.trunkFrequencies[pos];
      const int n = create(QStringLiteral("ACC,%1").arg(newOwner));
      if (n < 0 || !put(QStringLiteral("TFQ"), n,
                        {{QStringLiteral("frq"), scannerFrequency(tf.Frequency)},
                         {QStringLiteral("lcn"), tf.LCN},
                         {QStringLiteral("lout"), number(tf.Lockout)},
                         {QStringLiteral("rec"), number(tf.Record)}}))
        return false;
    }
    return true;
  }

  // On small models any tone above 0 becomes "1" and anything else "0". For example, tone 3 gives
  // "1" there and "3" elsewhere.
  QString alert(qint32 tone) const {
    // The small hand-helds only switch the alert on or off.
    return p_.small() ? number(tone > 0 ? 1 : 0) : number(tone);
  }

  bool group(const TVTGroup& g, int ng, bool trunked, bool channels) {
    if (!put(QStringLiteral("GIN"), ng,
             {{QStringLiteral("name"), g.Name},
              {QStringLiteral("qk"), quickKeyText(g.QuickKey)},
              {QStringLiteral("lout"), number(g.Lockout)}}))
      return false;
    // A frequency group of a trunked system holds trunk frequencies, not conventional channels.
    if (channels && trunked)
      return frequencies(g.Index, ng);
    if (channels) {
      for (int pos : channelsOf_.value(g.Index)) {
        const TVTChannel& c = st_.channels[pos];
        const int n = create(QStringLiteral("ACC,%1").arg(ng));
        if (n < 0 || !put(QStringLiteral("CIN"), n,
                          {{QStringLiteral("name"), c.Name},
                           {QStringLiteral("frq"), scannerFrequency(c.Frequency)},
                           {QStringLiteral("mod"), c.Modulation},
                           {QStringLiteral("tone"), number(c.CTCSSDCS)},
                           {QStringLiteral("tlock"), number(c.ToneLockout)},
                           {QStringLiteral("lout"), number(c.Lockout)},
                           {QStringLiteral("pri"), number(c.Priority)},
                           {QStringLiteral("att"), number(c.Attenuation)},
                           {QStringLiteral("alt"), alert(c.AlertTone)},
                           {QStringLiteral("altl"), number(c.AlertToneLevel)},
                           {QStringLiteral("rec"), number(c.Record)},
                           {QStringLiteral("audio"), number(c.AudioType)}}))
          return false;
      }
      return true;
    }
    for (int pos : talkgroupsOf_.value(g.Index)) {
      const TVTTalkgroupID& t = st_.talkgroups[pos];
      const int n = create(QStringLiteral("ACT,%1").arg(ng));
      if (n < 0 || !put(QStringLiteral("TIN"), n,
                        {{QStringLiteral("name"), t.Name},
                         {QStringLiteral("tgid"), t.TGID},
                         {QStringLiteral("lout"), number(t.Lockout)},
                         {QStringLiteral("alt"), alert(t.AlertTone)},
                         {QStringLiteral("altl"), number(t.AlertToneLevel)},
                         {QStringLiteral("rec"), number(t.Record)}}))
        return false;
    }
    return true;
  }

  Scanner& s_;
  const ProgrammingStore& st_;
  const Profile& p_;
  QString path_;
  QString error_;
  QHash<qint32, QList<int>> groupsOf_, sitesOf_, channelsOf_, talkgroupsOf_, frequenciesOf_;
  QHash<std::pair<int, qint32>, int> bandplanOf_; // (command set, owner) -> last position
};

// Reads the scanner's memory into a store by walking every chain with get commands, as a
// download does; records keep the scanner's indexes and links.
class Saver {
public:
  Saver(Scanner& s, ProgrammingStore& st) : s_(s), st_(st), p_(s.profile()) {}

  // The walk starts at the head system that SIH reports. baseIndex becomes the highest index seen
  // across every chain walked, and stays 0 when memory is empty.
  void run() {
    ProgrammingSession session(s_);
    walk(QStringLiteral("SIN"), replyValue(s_, QStringLiteral("SIH")).toInt(),
         [this](int i, const Values& f) { system(i, f); });
    st_.baseIndex = highest_;
  }

private:
  // The hash comes back empty when the reply has no fields after its code, and walk takes that as
  // the end of a chain.
  Values get(const QString& code, int index) {
    return namedFields(
        p_, code,
        QString::fromLatin1(s_.handle(QStringLiteral("%1,%2").arg(code).arg(index).toLatin1())));
  }
  // A missing key gives the fallback. A key whose text is not a number gives 0, because toInt
  // gives 0.
  static qint32 num(const Values& f, const char* key, qint32 fallback = 0) {
    const auto it = f.constFind(QLatin1String(key));
    return it == f.constEnd() ? fallback : it->toInt();
  }
  static QString text(const Values& f, const char* key, const QString& fallback = QString()) {
    return f.value(QLatin1String(key), fallback);
  }
  // Follows a chain by forward index; a record that cannot be read, or a chain longer than
  // memory (a loop), ends it.
  template <class F> void walk(const QString& code, int head, F each) {
    int steps = 0;
    // A chain visits at most used() + 1 records. For example, with 5 records used, a chain that
    // loops back on itself stops after 6 reads.
    for (int i = head; i >= 0 && steps++ <= s_.memory().used();) {
      const Values f = get(code, i);
      if (f.isEmpty())
        break;
      highest_ = std::max(highest_, qint32(i));
      each(i, f);
      // The next record comes from the forward link. A missing @fwd gives -1, which ends the loop.
      i = num(f, "@fwd", -1);
    }
  }

  // Values a family's reply does not carry (the hand-helds' modulation, threshold, range
  // and so on) are taken as the program's download takes them, so a download and this
  // file agree.
  void system(int i, const Values& f) {
    TVTSystem r;
    r.Index = i;
    r.Type = text(f, "type");
    r.Name = text(f, "name");
    r.QuickKey = quickKeyValue(text(f, "qk"));
    r.Hold = num(f, "hold");
    r.Lockout = num(f, "lout");
    r.Delay = num(f, "dly");
    r.Skip = num(f, "skp");
    r.Modulation = text(f, "mod", QStringLiteral("AUTO"));
    r.Attenuation = num(f, "att");
    r.APCO = text(f, "apco", QStringLiteral("AUTO"));
    r.Threshold = num(f, "thr");
    r.RevIndex = num(f, "@rev", -1);
    r.FwdIndex = num(f, "@fwd", -1);
    r.GroupHead = num(f, "@head", -1);
    r.GroupTail = num(f, "@tail", -1);
    r.SeqNo = num(f, "@seq", -1);
    r.Record = num(f, "rec");
    r.Latitude = text(f, "lat");
    r.Longitude = text(f, "lon");
    r.Range = text(f, "range");
    r.GPS = num(f, "gps");
    r.State = text(f, "state");
    // The quick-key list is not part of the system reply, so it is read with its own QGL command.
    r.QK = replyValue(s_, QStringLiteral("QGL,%1").arg(i));
    st_.systems.append(r);

    const bool trunked = isTrunkedType(r.Type);
    Values trn;
    if (trunked) {
      trn = get(QStringLiteral("TRN"), i);
      TVTTrunk t;
      t.Index = i;
      t.IDSearchScan = num(trn, "idscan");
      t.MotorolaStatus = num(trn, "mstat");
      t.MotorolaEnd = num(trn, "mend");
      t.EDACS = num(trn, "edacs");
      t.ICall = num(trn, "icall");
      t.CCh = num(trn, "cch");
      t.AlertTone = num(trn, "alt");
      t.AlertToneLevel = num(trn, "altl");
      t.FleetMap = num(trn, "fleet");
      t.CustomFleetMap = text(trn, "cfleet");
      t.GroupHead = num(trn, "@ghead", -1);
      t.GroupTail = num(trn, "@gtail", -1);
      t.LOGroupHead = num(trn, "@lohead", -1);
      t.LOGroupTail = num(trn, "@lotail", -1);
      st_.trunks.append(t);
      // This mirrors the Loader: on models that are not advanced, a non-zero plan in the trunk
      // record becomes a command-set 1 bandplan owned by the system.
      if (!p_.advanced())
        if (const auto plan = bandplanFrom(trn, i, 1))
          st_.bandplans.append(*plan);
    }
    const auto eachGroup = [this, i, trunked](int g, const Values& gf) {
      group(g, gf, i, trunked);
    };
    // On advanced models a trunked system's @head leads to its sites, and its groups hang from the
    // trunk record's @ghead. Otherwise @head leads to groups directly.
    if (trunked && p_.advanced()) {
      walk(QStringLiteral("SIF"), r.GroupHead,
           [this, i](int index, const Values& sf) { site(index, sf, i); });
      walk(QStringLiteral("GIN"), num(trn, "@ghead", -1), eachGroup);
    } else {
      walk(QStringLiteral("GIN"), r.GroupHead, eachGroup);
      // The hand-helds keep a trunked system's talkgroup groups on its trunk record.
      if (trunked)
        walk(QStringLiteral("GIN"), num(trn, "@ghead", -1), eachGroup);
    }
  }

  void site(int i, const Values& f, int sys) {
    TVTSite r;
    r.Index = i;
    r.Type = text(f, "type");
    r.Name = text(f, "name");
    r.QuickKey = quickKeyValue(text(f, "qk"));
    r.HoldTime = num(f, "hold");
    r.Lockout = num(f, "lout");
    r.Modulation = text(f, "mod", QStringLiteral("AUTO"));
    r.Attenuation = num(f, "att");
    r.CCh = num(f, "cch");
    r.RevIndex = num(f, "@rev", -1);
    r.FwdIndex = num(f, "@fwd", -1);
    r.SystemIndex = sys;
    r.ChannelHead = num(f, "@head", -1);
    r.ChannelTail = num(f, "@tail", -1);
    r.SeqNo = num(f, "@seq", -1);
    r.StartKey = text(f, "startkey");
    r.Latitude = text(f, "lat");
    r.Longitude = text(f, "lon");
    r.GPS = num(f, "gps");
    // These defaults differ from the system's: a missing range reads as "0" and a missing
    // threshold as -1.
    r.GPSRange = text(f, "range", QStringLiteral("0"));
    r.State = text(f, "state");
    r.APCO = text(f, "apco", QStringLiteral("AUTO"));
    r.Threshold = num(f, "thr", -1);
    st_.sites.append(r);
    // Each site's MBP is read, and the plan is kept only when some value is non-zero.
    if (const auto plan = bandplanFrom(get(QStringLiteral("MBP"), i), i, 2))
      st_.bandplans.append(*plan);
    walk(QStringLiteral("TFQ"), r.ChannelHead,
         [this, sys, i](int t, const Values& tf) { frequency(t, tf, sys, i); });
  }

  void group(int i, const Values& f, int sys, bool trunked) {
    TVTGroup r;
    r.Index = i;
    r.SystemIndex = sys;
    r.Type = text(f, "type");
    r.Name = text(f, "name");
    r.QuickKey = quickKeyValue(text(f, "qk"));
    r.Lockout = num(f, "lout");
    r.RevIndex = num(f, "@rev", -1);
    r.FwdIndex = num(f, "@fwd", -1);
    r.ChannelHead = num(f, "@head", -1);
    r.ChannelTail = num(f, "@tail", -1);
    r.SeqNo = num(f, "@seq", -1);
    st_.groups.append(r);
    // Any type other than exactly "C" walks talkgroups. A "C" group walks trunk frequencies in a
    // trunked system, and channels in a conventional one.
    if (r.Type != QLatin1String("C"))
      walk(QStringLiteral("TIN"), r.ChannelHead,
           [this, sys, i](int t, const Values& tf) { talkgroup(t, tf, sys, i); });
    else if (trunked)
      walk(QStringLiteral("TFQ"), r.ChannelHead,
           [this, sys, i](int t, const Values& tf) { frequency(t, tf, sys, i); });
    else
      walk(QStringLiteral("CIN"), r.ChannelHead,
           [this, sys, i](int c, const Values& cf) { channel(c, cf, sys, i); });
  }

  void channel(int i, const Values& f, int sys, int grp) {
    TVTChannel r;
    r.Index = i;
    r.GroupIndex = grp;
    r.SystemIndex = sys;
    r.Name = text(f, "name");
    r.Frequency = text(f, "frq");
    r.Modulation = text(f, "mod");
    r.Attenuation = num(f, "att");
    r.CTCSSDCS = num(f, "tone");
    r.ToneLockout = num(f, "tlock");
    r.Lockout = num(f, "lout");
    r.Priority = num(f, "pri");
    r.AlertTone = num(f, "alt");
    r.AlertToneLevel = num(f, "altl");
    r.Record = num(f, "rec");
    r.RevIndex = num(f, "@rev", -1);
    r.FwdIndex = num(f, "@fwd", -1);
    r.AudioType = num(f, "audio");
    st_.channels.append(r);
  }

  void frequency(int i, const Values& f, int sys, int owner) {
    TVTTrunkFrequency r;
    r.Index = i;
    r.Frequency = text(f, "frq");
    r.LCN = text(f, "lcn");
    r.Lockout = num(f, "lout");
    r.RevIndex = num(f, "@rev", -1);
    r.FwdIndex = num(f, "@fwd", -1);
    r.SystemIndex = sys;
    r.GroupIndex = owner;
    r.Record = num(f, "rec");
    st_.trunkFrequencies.append(r);
  }

  void talkgroup(int i, const Values& f, int sys, int grp) {
    TVTTalkgroupID r;
    r.Index = i;
    r.Name = text(f, "name");
    r.TGID = text(f, "tgid");
    r.Lockout = num(f, "lout");
    r.AlertTone = num(f, "alt");
    r.AlertToneLevel = num(f, "altl");
    r.RevIndex = num(f, "@rev", -1);
    r.FwdIndex = num(f, "@fwd", -1);
    r.SystemIndex = sys;
    r.GroupIndex = grp;
    r.Record = num(f, "rec");
    st_.talkgroups.append(r);
  }

  Scanner& s_;
  ProgrammingStore& st_;
  const Profile& p_;
  qint32 highest_ = 0;
};

class NativeFileIo : public MemoryFileIo {
public:
  bool load(const QString& path, Scanner& scanner, QString* error) override {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      if (error)
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
      return false;
    }
    // The file is opened only to report an unreadable path with the system's error text. The
    // reader then opens it again by path.
    file.close();
    UnattendedPrompter prompter;
    DebugLog log;
    ProgrammingStore store(&log);
    ScannerModel model;
    // The command set is chosen from the scanner's model, so a file written for another set is
    // converted to the scanner's own. The unattended prompter accepts that conversion.
    model.selectCommandSet(scanner.profile().model);
    NativeFile reader(store, model, log, prompter, nullptr);
    if (!reader.readVtr(path)) {
      if (error)
        *error = QStringLiteral("cannot read %1: %2").arg(path, prompter.said());
      return false;
    }
    // The store is checked by the reader before the Loader sends a single command to the scanner.
    return Loader(scanner, store, path).run(error);
  }

  bool save(const QString& path, Scanner& scanner, QString* error) override {
    // Refused before any command is sent, and nothing is written to the file.
    if (scanner.poweredOff()) {
      if (error)
        *error = QStringLiteral("the scanner is switched off, so %1 was not written").arg(path);
      return false;
    }
    UnattendedPrompter prompter;
    DebugLog log;
    ProgrammingStore store(&log);
    ScannerModel model;
    model.selectCommandSet(scanner.profile().model);
    // Memory is read into the store before the writer is built.
    readMemory(scanner, store);
    NativeFile file(store, model, log, prompter, nullptr);
    file.setFileType(NativeFile::PlainText);
    if (!file.writeVtr(path, model.commandSet)) {
      if (error)
        *error = QStringLiteral("cannot write %1: %2").arg(path, prompter.said());
      return false;
    }
    return true;
  }
};

} // namespace

std::unique_ptr<MemoryFileIo> nativeFileIo() {
  return std::make_unique<NativeFileIo>();
}

// No failure is reported; an unreadable record or a looping chain only shortens what is read.
void readMemory(Scanner& scanner, ProgrammingStore& store) {
  Saver(scanner, store).run();
}

} // namespace vsim
