/*
 * Reads delimited text into channels or talkgroups according to a mapping of source fields onto
 * destination fields. The mapping window uses the helpers here: delimiter lists and guessing,
 * source captions such as "Name (1)" that sourceColumn turns back into column numbers, and a
 * preview of up to 20 lines. importCSV either uses an existing group or creates a system and
 * group, places each line's fields in destinationFields order and appends one record per usable
 * line, logging and reporting each line it passes over. Mapping templates are written and read as
 * INI text with [header] and [data] sections.
 */
#include "mappedtext.h"

#include "base/debuglog.h"
#include "base/initext.h"
#include "foreignfields.h"
#include "model/codes.h"
#include "model/modelcapabilities.h"
#include "model/programmingstore.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace mappedtext {

namespace {

// The preview shows at most this many rows, whatever the file's length.
constexpr int kPreviewLines = 20;

struct Delimiter {
  const char* name;
  char character;
  const char* templateName; // INI trims values, so a space or a tab is kept by name
};
// Array positions are what delimiterNames lists and what delimiterOf maps back, so the name list
// and the characters stay in step.
constexpr Delimiter kDelimiters[] = {{"Comma", ',', "comma"},
                                     {"Semicolon", ';', "semicolon"},
                                     {"Colon", ':', "colon"},
                                     {"Space", ' ', "space"},
                                     {"Tab", '\t', "tab"}};

// Passes 0 as the fallback of integerOr.
qint32 integerField(const QString& text) {
  return integerOr(text, 0);
}

// A tone as the grid shows it ("67.0 Hz", "DCS 023", "None", "Srch"); "67.0" is taken too.
std::optional<int> toneByName(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty() || t.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
    return kToneNone;
  for (const QString& candidate : {t, t + QStringLiteral(" Hz")}) {
    const int code = toneCode(candidate);
    if (code != kToneNone)
      return code;
  }
  return std::nullopt;
}

// Only "1" or "true" in any case count as set; "yes" and "on" do not.
bool flagValue(const QString& text) {
  const QString t = text.trimmed();
  return t == QLatin1String("1") || t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

} // namespace

// This caption holds no bracketed number, so sourceColumn gives -1 for it and the mapped value
// stays empty.
QString skipField() {
  return QStringLiteral("<SKIP FIELD>");
}

// importCSV reads values by these positions. For a channel, 1 is the frequency, 2 the modulation,
// 3 the tone and 12 the audio type; for a talkgroup, 1 is the ID and 6 the notes.
QStringList destinationFields(bool conventional) {
  if (conventional)
    return {QStringLiteral("Name"),         QStringLiteral("Frequency"),
            QStringLiteral("Modulation"),   QStringLiteral("Tone"),
            QStringLiteral("Tone Lockout"), QStringLiteral("Lockout"),
            QStringLiteral("Priority"),     QStringLiteral("Attenuation"),
            QStringLiteral("Alert Tone"),   QStringLiteral("Alert Tone Level"),
            QStringLiteral("Record"),       QStringLiteral("Notes"),
            QStringLiteral("Audio Type")};
  return {QStringLiteral("Name"),
          QStringLiteral("TGID"),
          QStringLiteral("Lockout"),
          QStringLiteral("Alert Tone"),
          QStringLiteral("Alert Tone Level"),
          QStringLiteral("Record"),
          QStringLiteral("Notes")};
}

QStringList delimiterNames() {
  QStringList out;
  for (const Delimiter& d : kDelimiters)
    out << QLatin1String(d.name);
  return out;
}

// A position out of range falls back to a comma.
QChar delimiterOf(int position) {
  return position >= 0 && position < int(std::size(kDelimiters))
             ? QLatin1Char(kDelimiters[position].character)
             : QLatin1Char(',');
}

// A character not in the table gives 0, which is Comma.
int delimiterPosition(QChar delimiter) {
  for (int i = 0; i < int(std::size(kDelimiters)); ++i)
    if (delimiter == QLatin1Char(kDelimiters[i].character))
      return i;
  return 0;
}

// The last of space, semicolon, colon, tab and comma found in the line wins. "Fire Dept;154.25"
// gives ';', and any comma in the line makes the guess a comma.
QChar guessDelimiter(const QString& firstLine) {
  QChar found = QLatin1Char(',');
  for (char c : {' ', ';', ':', '\t', ','})
    if (firstLine.contains(QLatin1Char(c)))
      found = QLatin1Char(c);
  return found;
}

// With ignoreConsecutive, "a,,b" splits into two fields instead of three, which shifts the later
// columns.
QStringList splitLine(const QString& line, QChar delimiter, bool ignoreConsecutive) {
  return line.split(delimiter, ignoreConsecutive ? Qt::SkipEmptyParts : Qt::KeepEmptyParts);
}

// With skipFirst the header's own names are the captions, otherwise "Field 1" and so on. The
// number in parentheses is what sourceColumn reads back.
QStringList sourceChoices(const QString& firstLine, const Mapping& how) {
  QStringList out;
  const QStringList fields = splitLine(firstLine, how.delimiter, how.ignoreConsecutive);
  for (int i = 0; i < fields.size(); ++i) {
    const QString caption = how.skipFirst ? foreignfields::unquoted(fields[i].trimmed())
                                          : QStringLiteral("Field %1").arg(i + 1);
    out << QStringLiteral("%1 (%2)").arg(caption).arg(i + 1);
  }
  out << skipField();
  return out;
}

int sourceColumn(const QString& source) {
  // Only a number of up to six digits in parentheses at the very end counts, trailing spaces
  // allowed. "Ch (5) (1)" gives 0 and "Freq (3)" gives 2.
  static const QRegularExpression bracketed(QStringLiteral("\\((\\d{1,6})\\)\\s*$"));
  const QRegularExpressionMatch m = bracketed.match(source);
  if (!m.hasMatch())
    return -1;
  return m.captured(1).toInt() - 1;
}

QStringList mappedValues(const QStringList& fields, const QList<int>& columns) {
  QStringList out;
  out.reserve(columns.size());
  for (int column : columns)
    out << (column >= 0 ? foreignfields::unquoted(fields.value(column).trimmed()) : QString());
  return out;
}

QStringList textLines(const QByteArray& bytes) {
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  // Any UTF-8 decoding error makes the whole file be read as Latin-1 instead.
  if (utf8.hasError())
    text = QString::fromLatin1(bytes);
  return ::textLines(text);
}

Preview preview(const QStringList& lines, const Mapping& how) {
  Preview out;
  const int first = how.skipFirst ? 1 : 0;
  // The count leaves out a skipped header line: 25 lines with skipFirst read "File contains 24
  // lines. Showing first 20 lines."
  const int count = int(qMax<qsizetype>(0, lines.size() - first));
  out.caption = QStringLiteral("File contains %1 lines.").arg(count);
  if (count > kPreviewLines)
    out.caption += QStringLiteral(" Showing first %1 lines.").arg(kPreviewLines);
  for (int i = first; i < lines.size() && out.rows.size() < kPreviewLines; ++i)
    out.rows << mappedValues(splitLine(lines[i], how.delimiter, how.ignoreConsecutive),
                             how.columns);
  return out;
}

QList<TargetChoice> importTargets(const ProgrammingStore& store) {
  // The first choice carries a default Target, which importCSV takes as a request for a new system
  // and group.
  QList<TargetChoice> out{{QStringLiteral("<New System> / <New Group>"), {}}};
  for (int s = 0; s < store.systems.size(); ++s) {
    const TVTSystem& sys = store.systems[s];
    if (sys.Delete)
      continue;
    // Every system type other than "CNV" counts as trunked, and only its groups of type "T" are
    // offered; deleted systems and groups are left out.
    const bool trunked = sys.Type != QLatin1String("CNV");
    for (int g = 0; g < store.groups.size(); ++g) {
      const TVTGroup& grp = store.groups[g];
      if (grp.SystemIndex != sys.Index || grp.Delete || (trunked && grp.Type != QLatin1String("T")))
        continue;
      out << TargetChoice{sys.Type + QStringLiteral(": ") + sys.Name + QStringLiteral(" / ") +
                              grp.Name,
                          {sys.Type, sys.Index, grp.Index}};
    }
  }
  return out;
}

Imported importCSV(ProgrammingStore& s, const QStringList& lines, const Mapping& how,
                   const Target& target, const ModelCapabilities& model, DebugLog& log) {
  Imported out;
  qint32 system = target.systemIndex;
  qint32 group = target.groupIndex;
  // The target's type decides the layout only for a new system. For an existing group the stored
  // system's type overrides it when that system is found.
  bool conventional = target.systemType == QLatin1String("CNV");
  if (group >= 0) {
    const int pos = s.findSystem(system);
    if (pos >= 0)
      conventional = s.systems[pos].Type == QLatin1String("CNV");
    log.log(QStringLiteral("importCSV(): Use existing group/system %1/%2").arg(system).arg(group));
  } else {
    TVTSystem sys;
    sys.Index = s.nextIndex();
    sys.Type = target.systemType;
    sys.Name = QStringLiteral("Imported");
    sys.QuickKey = -1;
    system = sys.Index;
    s.systems.append(std::move(sys));
    // A new trunked system also gets a trunk entry under the same Index.
    if (!conventional) {
      s.trunks.append({.Index = system});
      // Trunked systems of the base models keep their frequencies in sites.
      if (model.commandSet == 2)
        s.sites.append({.Index = s.nextIndex(),
                        .Name = QStringLiteral("Site 1"),
                        .QuickKey = -1,
                        .SystemIndex = system});
    }
    group = s.nextIndex();
    s.groups.append({.Index = group,
                     .SystemIndex = system,
                     .Type = conventional ? QStringLiteral("C") : QStringLiteral("T"),
                     .Name = QStringLiteral("Import Group"),
                     .QuickKey = -1});
    log.log(QStringLiteral("importCSV(): Created new group/system %1/%2").arg(system).arg(group));
  }
  out.groupIndex = group;
  const auto skip = [&](int line, const QString& why) {
    out.report.skip(line + 1, why);
    log.log(QStringLiteral("importCSV(): skipped line %1: %2").arg(line + 1).arg(why));
  };
  for (int i = how.skipFirst ? 1 : 0; i < lines.size(); ++i) {
    const QStringList fields = splitLine(lines[i], how.delimiter, how.ignoreConsecutive);
    // An empty line gives at most one field and is reported here.
    if (fields.size() < 2) {
      skip(i, QStringLiteral("the line holds a single field"));
      continue;
    }
    const QStringList v = mappedValues(fields, how.columns);
    if (conventional) {
      // A frequency that cannot be read or that the model cannot take skips the line, with
      // frequencyProblem's explanation.
      const auto freq = foreignfields::frequency(v.value(1), model);
      if (!freq) {
        skip(i, foreignfields::frequencyProblem(v.value(1), model));
        continue;
      }
      QString mod = QStringLiteral("AUTO");
      // An empty modulation keeps AUTO without a message; an unknown one keeps AUTO and is logged,
      // and the line is still imported.
      if (!v.value(2).isEmpty()) {
        if (const auto known = foreignfields::modulation(v.value(2), model))
          mod = *known;
        else
          log.log(QStringLiteral("importCSV(): modulation %1 unknown, AUTO taken").arg(v.value(2)));
      }
      // An unknown tone is logged and stored as no tone rather than skipping the line.
      const auto tone = toneByName(v.value(3));
      if (!tone)
        log.log(QStringLiteral("importCSV(): tone %1 unknown, no tone taken").arg(v.value(3)));
      s.channels.append({.Index = s.nextIndex(),
                         .GroupIndex = group,
                         .SystemIndex = system,
                         .Name = foreignfields::name(v.value(0)),
                         .Frequency = *freq,
                         .Modulation = mod,
                         .Attenuation = integerField(v.value(7)),
                         .CTCSSDCS = tone.value_or(kToneNone),
                         .ToneLockout = integerField(v.value(4)),
                         .Lockout = integerField(v.value(5)),
                         .Priority = integerField(v.value(6)),
                         .AlertTone = integerField(v.value(8)),
                         .AlertToneLevel = integerField(v.value(9)),
                         .Record = integerField(v.value(10)),
                         .Notes = v.value(11),
                         .AudioType = integerField(v.value(12))});
    } else {
      const auto id = foreignfields::talkgroupId(v.value(1));
      if (!id) {
        skip(i, QStringLiteral("\"%1\" is no talkgroup ID").arg(v.value(1)));
        continue;
      }
      s.talkgroups.append({.Index = s.nextIndex(),
                           .Name = foreignfields::name(v.value(0)),
                           .TGID = *id,
                           .Lockout = integerField(v.value(2)),
                           .AlertTone = integerField(v.value(3)),
                           .AlertToneLevel = integerField(v.value(4)),
                           .SystemIndex = system,
                           .GroupIndex = group,
                           .Record = integerField(v.value(5)),
                           .Notes = v.value(6)});
    }
    // Only lines that produced a record are counted.
    ++out.report.imported;
  }
  return out;
}

QString templateText(const MappingTemplate& t) {
  IniText ini;
  // Delimiter, skip-first, consecutive and type are written only when set, so a template may leave
  // them to the window.
  ini.setValue(QStringLiteral("header"), QStringLiteral("count"), QString::number(t.rows.size()));
  if (t.delimiter)
    ini.setValue(QStringLiteral("header"), QStringLiteral("delimiter"),
                 QLatin1String(kDelimiters[delimiterPosition(*t.delimiter)].templateName));
  if (t.skipFirst)
    ini.setValue(QStringLiteral("header"), QStringLiteral("skipfirst"),
                 *t.skipFirst ? QStringLiteral("1") : QStringLiteral("0"));
  if (t.ignoreConsecutive)
    ini.setValue(QStringLiteral("header"), QStringLiteral("consecutive"),
                 *t.ignoreConsecutive ? QStringLiteral("1") : QStringLiteral("0"));
  if (!t.systemType.isEmpty())
    ini.setValue(QStringLiteral("header"), QStringLiteral("type"), t.systemType);
  for (int i = 0; i < t.rows.size(); ++i)
    ini.setValue(QStringLiteral("data"), QStringLiteral("Row%1").arg(i + 1), t.rows[i]);
  return ini.toText();
}

std::optional<MappingTemplate> parseTemplate(const QString& text, QString* error) {
  const IniText ini = IniText::parse(text);
  const QString header = QStringLiteral("header");
  bool ok = false;
  const int count = ini.value(header, QStringLiteral("count")).toInt(&ok);
  // No layout has more destination fields than a conventional channel.
  const int most = int(destinationFields(true).size());
  // The count must be between 1 and 13, the number of conventional destination fields.
  if (!ok || count < 1 || count > most) {
    if (error)
      *error = QStringLiteral("This is not an import template: it needs a [header] count of "
                              "1 to %1.")
                   .arg(most);
    return std::nullopt;
  }
  MappingTemplate t;
  for (int i = 1; i <= count; ++i)
    t.rows << ini.value(QStringLiteral("data"), QStringLiteral("Row%1").arg(i), skipField());
  const QString delimiter = ini.value(header, QStringLiteral("delimiter"));
  // The name is matched in any case; an unknown or absent name leaves the delimiter unset.
  for (const Delimiter& d : kDelimiters)
    if (delimiter.compare(QLatin1String(d.templateName), Qt::CaseInsensitive) == 0)
      t.delimiter = QLatin1Char(d.character);
  if (ini.contains(header, QStringLiteral("skipfirst")))
    t.skipFirst = flagValue(ini.value(header, QStringLiteral("skipfirst")));
  if (ini.contains(header, QStringLiteral("consecutive")))
    t.ignoreConsecutive = flagValue(ini.value(header, QStringLiteral("consecutive")));
  // The type is trimmed and uppercased, so " cnv" becomes "CNV".
  t.systemType = ini.value(header, QStringLiteral("type")).trimmed().toUpper();
  return t;
}

// Each row gives its source column through sourceColumn, or -1 for the skip field or a caption
// without a bracketed number.
QList<int> templateColumns(const MappingTemplate& t) {
  QList<int> out;
  for (const QString& row : t.rows)
    out << sourceColumn(row);
  return out;
}

} // namespace mappedtext
