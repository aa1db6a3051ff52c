/*
 * Builds a recording's path from a template with %placeholder% fields, and keeps each filled-in
 * value from breaking the name. Values are cleaned of characters that file systems reject or that
 * would add folders, then substituted in one pass. The result must stay under the fixed folder
 * that starts the template, or the name is refused with a reason. Along the way it works out the
 * group and system playlist folders. freePath finds an unused name, and makeRawDir creates a
 * folder.
 */
#include "filenaming.h"

#include "base/debuglog.h"
#include "model/codes.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>

namespace filenaming {

namespace {

// Logging is optional; a null log is ignored.
void log(DebugLog* log, const QString& message) {
  if (log)
    log->log(message);
}

// Names the desktop systems keep for devices; a file of that name is no file.
bool isReservedName(const QString& text) {
  // Matches with or without an extension, in any case, e.g. "con" and "Com1.mp3", which finish()
  // turns into "_con" and "_Com1.mp3".
  static const QRegularExpression reserved(
      QStringLiteral("^(CON|PRN|AUX|NUL|COM[1-9]|LPT[1-9])(\\..*)?$"),
      QRegularExpression::CaseInsensitiveOption);
  return reserved.match(text).hasMatch();
}

QString finish(QString text) {
  // Control characters and the pipe never belong in a file name.
  text.removeIf([](QChar c) { return c.category() == QChar::Other_Control || c == u'|'; });
  // Repeats until no pair is left, so any run of dots becomes one, e.g. "a...b" gives "a.b", and
  // ".." cannot climb a folder.
  while (text.contains(QStringLiteral("..")))
    text.replace(QStringLiteral(".."), QStringLiteral("."));
  text = text.trimmed();
  // A name reduced to a lone dot or to nothing ends as "_", so finish() never returns an empty
  // string.
  if (text == QStringLiteral("."))
    text.clear();
  if (isReservedName(text))
    text.prepend(u'_');
  return text.isEmpty() ? QStringLiteral("_") : text;
}

QString clean(const QString& text, bool keepPoints) {
  QString out = text.trimmed();
  out.remove(u'?');
  out.remove(u'*');
  // Brackets of every kind become round ones, and slashes become dashes, so a value can never add
  // a folder to the path.
  out.replace(u'<', u'(').replace(u'[', u'(');
  out.replace(u'>', u')').replace(u']', u')');
  out.replace(u'=', u'-').replace(u'+', u'-');
  out.remove(u'"');
  out.remove(u'\'');
  out.replace(u'/', u'-').replace(u'\\', u'-');
  // Names lose their dots; values such as a frequency like 851.0125 keep them.
  if (!keepPoints)
    out.remove(u'.');
  out.remove(u':');
  out.remove(u';');
  out.remove(u',');
  return finish(out);
}

// Replaces every known placeholder of text in one pass, leaving the others as they are.
QString substitute(const QString& text, const QHash<QString, QString>& values) {
  // Placeholder names are lowercased before lookup, so %System% and %SYSTEM% both work.
  static const QRegularExpression placeholder(QStringLiteral("%([A-Za-z0-9]+)%"));
  QString out;
  qsizetype from = 0;
  auto it = placeholder.globalMatch(text);
  while (it.hasNext()) {
    const QRegularExpressionMatch m = it.next();
    const auto found = values.constFind(m.captured(1).toLower());
    // Unknown placeholders stay in the text as they are, since from is not moved past them.
    if (found == values.cend())
      continue;
    // Inserted values are never scanned again, so a value holding %group% stays literal.
    out += text.mid(from, m.capturedStart() - from) + *found;
    from = m.capturedEnd();
  }
  return out + text.mid(from);
}

QString withSlashes(QString text) {
  return text.replace(u'\\', u'/');
}

bool isUnder(const QString& path, const QString& root) {
  const QString cleanRoot = QDir::cleanPath(root);
  const QString cleanPath = QDir::cleanPath(path);
  // The trailing slash keeps a sibling folder out, e.g. root /rec does not hold /records/a.mp3 but
  // does hold /rec/a.mp3.
  return cleanPath == cleanRoot ||
         cleanPath.startsWith(cleanRoot.endsWith(u'/') ? cleanRoot : cleanRoot + QLatin1Char('/'));
}

} // namespace

QString cleanName(const QString& text) {
  return clean(text, false);
}

QString cleanValue(const QString& text) {
  // A blank value gives an empty string rather than "_", so its placeholder simply vanishes from
  // the name.
  if (text.trimmed().isEmpty())
    return {};
  return clean(text, true);
}

// The root is the text before the first placeholder, up to and including its last slash, e.g.
// "/rec/%system%/x.%fmt%" gives "/rec/"; with no slash before the placeholder it is empty.
QString fixedRoot(const QString& templ) {
  const QString t = withSlashes(templ);
  const qsizetype firstPlaceholder = t.indexOf(u'%');
  const QString head = firstPlaceholder < 0 ? t : t.left(firstPlaceholder);
  const qsizetype slash = head.lastIndexOf(u'/');
  return slash < 0 ? QString() : head.left(slash + 1);
}

Name audioCreateProperFilename(const RecordingSubject& subject, const QString& templ,
                               const QString& base, const QString& extension, const QDateTime& now,
                               DebugLog* debug) {
  log(debug, QStringLiteral("audioCreateProperFilename(input): ") + templ);
  QString t = withSlashes(templ.trimmed());
  // Relative templates are taken under base, so fixedRoot() sees the whole folder.
  if (QDir::isRelativePath(t))
    t = QDir(base).filePath(t);
  const auto nameOr = [](const QString& name, const char* fallback) {
    return cleanName(name.isEmpty() ? QLatin1String(fallback) : name);
  };
  // Empty names fall back to a fixed text, while values may end empty; the time loses its colons,
  // e.g. 14:05:09 gives 140509, and the locale date is cleaned the same way.
  QHash<QString, QString> values{
      {QStringLiteral("system"), nameOr(subject.system, "No System")},
      {QStringLiteral("group"), nameOr(subject.group, "No Group")},
      {QStringLiteral("channel"), nameOr(subject.channel, "No Channel")},
      {QStringLiteral("freq"), cleanValue(subject.frequency)},
      {QStringLiteral("tgid"), cleanValue(subject.tgid)},
      {QStringLiteral("tone"), cleanValue(toneName(subject.toneCode))},
      {QStringLiteral("tonenum"), QString::number(subject.toneCode)},
      {QStringLiteral("year"), QString::number(now.date().year())},
      {QStringLiteral("month"), now.toString(QStringLiteral("MM"))},
      {QStringLiteral("day"), now.toString(QStringLiteral("dd"))},
      {QStringLiteral("type"), subject.trunked ? QStringLiteral("trk") : QStringLiteral("cnv")},
      {QStringLiteral("signal"), QString::number(subject.signal)},
      {QStringLiteral("p25err"), QString::number(subject.p25ErrorRate)},
      {QStringLiteral("p25thresh"), QString::number(subject.p25Threshold)},
      {QStringLiteral("date"),
       cleanName(QLocale::system().toString(now.date(), QLocale::ShortFormat))},
      {QStringLiteral("time"), cleanName(now.toString(QStringLiteral("hh:mm:ss")))},
  };
  // The playlist folders keep the modulation and format placeholders as they are.
  const auto folderBefore = [&](const QString& placeholder) {
    // Only the template before the placeholder is filled, and before mod and fmt are added, so
    // those stay literal in playlist folders; a template without the placeholder gives an empty
    // folder.
    const qsizetype at = t.indexOf(placeholder, 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : substitute(t.left(at), values);
  };
  Name name;
  name.groupPlaylistFolder = folderBefore(QStringLiteral("%group%"));
  name.systemPlaylistFolder = folderBefore(QStringLiteral("%system%"));
  log(debug, QStringLiteral("group playlist path: ") + name.groupPlaylistFolder);
  log(debug, QStringLiteral("system playlist path: ") + name.systemPlaylistFolder);
  values.insert(QStringLiteral("mod"), cleanValue(subject.modulation));
  values.insert(QStringLiteral("fmt"), extension);
  // cleanPath resolves any .. left in the template, so the check below sees where the file would
  // really go.
  const QString path = QDir::cleanPath(substitute(t, values));
  const QString root = fixedRoot(t);
  // An empty root, i.e. a template with no fixed folder, is refused too; on refusal the path is
  // never assigned.
  if (root.isEmpty() || !isUnder(path, root)) {
    name.error = QStringLiteral("The recording's name %1 would leave the folder %2.")
                     .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(root));
    log(debug, QStringLiteral("audioCreateProperFilename(): Refused: ") + name.error);
    return name;
  }
  name.path = path;
  return name;
}

QString freePath(const QString& path) {
  // Counts up from 1 until a name is free, inserting before the last suffix only, e.g. a taken
  // rec.mp3 gives rec_1.mp3, then rec_2.mp3; there is no upper bound.
  if (!QFileInfo::exists(path))
    return path;
  const QFileInfo info(path);
  const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
  const QString stem = info.suffix().isEmpty() ? path : path.left(path.size() - suffix.size());
  for (int n = 1;; ++n) {
    const QString candidate = stem + QStringLiteral("_%1").arg(n) + suffix;
    if (!QFileInfo::exists(candidate))
      return candidate;
  }
}

bool makeRawDir(const QString& folder, DebugLog* debug) {
  // An existing folder succeeds without logging; mkpath also creates any missing parent folders.
  if (QFileInfo(folder).isDir())
    return true;
  log(debug, QStringLiteral("makeRawDir(): Creating raw path: ") + folder);
  if (QDir().mkpath(folder))
    return true;
  log(debug, QStringLiteral("makeRawDir(): Unable to create raw path, error ") + folder);
  return false;
}

} // namespace filenaming
