// Recording names from templates: the cleaner, every placeholder, names that try to leave
// the template's folder, taken names, and the playlists beside them.

#include "model/codes.h"
#include "recording/filenaming.h"
#include "recording/playlists.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace filenaming;

namespace {

// One fixed moment for every name built here, so date and time placeholders give known text; its
// month and day are below ten, which makes the expected two-digit padding of %month% and %day%
// visible.
const QDateTime kMarch(QDate(2026, 3, 7), QTime(14, 5, 9));

// Every name field has a value by default, so a row that passes "" for one shows the fallback
// text; modulation is always NFM, and tgid, tone and levels stay at their defaults until a row
// sets them.
RecordingSubject subject(const QString& system = "County", const QString& group = "Fire",
                         const QString& channel = "Dispatch",
                         const QString& frequency = "154.5000") {
  RecordingSubject s;
  s.system = system;
  s.group = group;
  s.channel = channel;
  s.frequency = frequency;
  s.modulation = "NFM";
  return s;
}

// The "<missing>" entry makes a comparison against a list that cannot be opened fail with readable
// output instead of an empty list; empty lines, such as the one after a final newline, are dropped
// so only entries are counted.
QStringList fileLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return {"<missing>"};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

} // namespace

class TestFileNaming : public QObject {
  Q_OBJECT
private slots:
  // Pins the default QLocale to C so formatting that goes through it does not follow the machine's
  // settings; a row that wants the system locale asks for QLocale::system() itself.
  void initTestCase() { QLocale::setDefault(QLocale::c()); }
  void cleaner_data();
  void cleaner();
  void placeholders_data();
  void placeholders();
  void namesStayUnderTheRoot_data();
  void namesStayUnderTheRoot();
  void playlistFolders();
  void takenNamesGetANumber();
  void playlistsAreAppendedTo();
};

// Each row feeds one text to both cleaners: cleanName drops points and colons, while cleanValue
// keeps points, so "154.5000" stays whole as a value but becomes "1545000" as a name.
void TestFileNaming::cleaner_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("value");
  QTest::newRow("separators") << "Fire/EMS\\West"
                              << "Fire-EMS-West"
                              << "Fire-EMS-West";
  // Surrounding spaces are trimmed by both; only the value keeps the trailing point.
  QTest::newRow("colon and points") << " Disp: North. "
                                    << "Disp North"
                                    << "Disp North.";
  QTest::newRow("brackets and signs") << "<A>[B]=C+D"
                                      << "(A)(B)-C-D"
                                      << "(A)(B)-C-D";
  QTest::newRow("quotes, wildcards") << "\"Bob's\"?*"
                                     << "Bobs"
                                     << "Bobs";
  QTest::newRow("control and pipe") << "A\x01|B\tC"
                                    << "ABC"
                                    << "ABC";
  // The name loses every point; the value keeps one point of each pair and turns each slash into a
  // hyphen, so "../../x" becomes ".-.-x", which has no separator left to climb with.
  QTest::newRow("parent folders") << "../../x"
                                  << "--x"
                                  << ".-.-x";
  QTest::newRow("reserved device") << "CON"
                                   << "_CON"
                                   << "_CON";
  // Reserved device names gain a leading underscore; cleanName turns "com1.txt" into "com1txt",
  // which is no longer reserved, while cleanValue keeps the point and so still needs the
  // underscore.
  QTest::newRow("reserved with suffix") << "com1.txt"
                                        << "com1txt"
                                        << "_com1.txt";
  // A text with nothing allowed in it becomes a single underscore rather than an empty name.
  QTest::newRow("nothing left") << "???"
                                << "_"
                                << "_";
  QTest::newRow("frequency") << "154.5000"
                             << "1545000"
                             << "154.5000";
}

// QTEST compares each result with the row's column of that name.
void TestFileNaming::cleaner() {
  QFETCH(QString, text);
  QTEST(cleanName(text), "name");
  QTEST(cleanValue(text), "value");
}

// Placeholders match whatever their case, empty names take fallbacks such as "No System", unknown
// placeholders are left as written, and replaced text is not scanned again, so a system named
// "%group%" stays literal.
void TestFileNaming::placeholders_data() {
  QTest::addColumn<QString>("templ");
  QTest::addColumn<RecordingSubject>("hit");
  QTest::addColumn<QString>("name");
  // The frequency is given the same digits as the tgid, so the "talkgroup" row shows %freq%
  // printing the field as given, with no point added.
  RecordingSubject trunked = subject("Metro", "Police", "Disp", "1234");
  trunked.tgid = "1234";
  trunked.trunked = true;
  RecordingSubject toned = subject();
  // The expected row takes this tone's number as 76 and prints the tone text unchanged, space
  // included.
  toned.toneCode = toneCode("100.0 Hz");
  toned.signal = 4;
  toned.p25ErrorRate = 7;
  toned.p25Threshold = 3;
  QTest::newRow("names, frequency, format") << "%system%_%group%_%channel%_%freq%.%fmt%"
                                            << subject() << "County_Fire_Dispatch_154.5000.mp3";
  QTest::newRow("empty names") << "%system%_%group%_%channel%" << subject("", "", "")
                               << "No System_No Group_No Channel";
  QTest::newRow("dates, March") << "%year%-%month%-%day%_%time%" << subject()
                                << "2026-03-07_140509";
  QTest::newRow("capitals") << "%TIME%_%Fmt%" << subject() << "140509_mp3";
  QTest::newRow("talkgroup") << "%type%_%tgid%_%freq%" << trunked << "trk_1234_1234";
  QTest::newRow("conventional") << "%type%_[%tgid%]" << subject() << "cnv_[]";
  QTest::newRow("tone and levels")
      << "%tone%_%tonenum%_%signal%_%p25err%_%p25thresh%_%mod%" << toned << "100.0 Hz_76_4_7_3_NFM";
  QTest::newRow("no tone") << "%tone%_%tonenum%" << subject() << "None_0";
  QTest::newRow("unknown placeholder stays")
      << "%colour%_%system%" << subject() << "%colour%_County";
  QTest::newRow("a name that spells a placeholder stays text")
      << "%system%_%group%" << subject("%group%", "Fire") << "%group%_Fire";
}

// The "/rec/" prefix makes every template absolute so "/base" is not used; mid(5) strips those
// five characters and leaves only the expanded name, and "mp3" fills %fmt%.
void TestFileNaming::placeholders() {
  QFETCH(QString, templ);
  QFETCH(RecordingSubject, hit);
  const Name name = audioCreateProperFilename(hit, "/rec/" + templ, "/base", "mp3", kMarch);
  QTEST(name.path.mid(5), "name");
}

// Each row pairs a template with the full path expected: names become folders only after cleaning,
// a relative template is joined under the recordings folder "/base", backslashes become slashes,
// and a template whose own ".." segments reach above its root yields an empty path.
void TestFileNaming::namesStayUnderTheRoot_data() {
  QTest::addColumn<QString>("templ");
  QTest::addColumn<RecordingSubject>("hit");
  QTest::addColumn<QString>("path");
  QTest::newRow("folders from names")
      << "/rec/%system%/%group%/%date%.%fmt%" << subject("Fire/EMS", "Disp: North")
      << "/rec/Fire-EMS/Disp North/" +
             cleanName(QLocale::system().toString(kMarch.date(), QLocale::ShortFormat)) + ".mp3";
  QTest::newRow("frequency that climbs")
      << "/rec/%system%/%freq%.%fmt%" << subject("A", "B", "C", "../../x") << "/rec/A/.-.-x.mp3";
  QTest::newRow("channel that climbs")
      << "/rec/%channel%/x.%fmt%" << subject("A", "B", "..") << "/rec/_/x.mp3";
  QTest::newRow("backslashes of a Windows template")
      << "\\rec\\%system%\\x.%fmt%" << subject() << "/rec/County/x.mp3";
  QTest::newRow("relative: under the recordings folder")
      << "%system%/x.%fmt%" << subject() << "/base/County/x.mp3";
  QTest::newRow("a template that climbs itself is refused")
      << "/rec/%system%/../../../etc/x.%fmt%" << subject() << "";
}

void TestFileNaming::namesStayUnderTheRoot() {
  QFETCH(QString, templ);
  QFETCH(RecordingSubject, hit);
  const Name name = audioCreateProperFilename(hit, templ, "/base", "mp3", kMarch);
  QTEST(name.path, "path");
  // The error is set exactly when no path is given, so a caller can test either one.
  QCOMPARE(name.error.isEmpty(), !name.path.isEmpty());
}

// Each playlist folder is the template's path up to the segment holding that placeholder:
// "/rec/%type%/%system%/%group%/" gives "/rec/trk/" for the system and "/rec/trk/Metro/" for the
// group, and a template without %group% gives no group folder.
void TestFileNaming::playlistFolders() {
  RecordingSubject trunked = subject("Metro", "Police", "Disp", "1234");
  trunked.trunked = true;
  const Name name = audioCreateProperFilename(trunked, "/rec/%type%/%system%/%group%/x.%fmt%",
                                              "/base", "mp3", kMarch);
  QCOMPARE(name.systemPlaylistFolder, "/rec/trk/");
  QCOMPARE(name.groupPlaylistFolder, "/rec/trk/Metro/");
  QCOMPARE(audioCreateProperFilename(trunked, "/rec/%system%/x.%fmt%", "/base", "mp3", kMarch)
               .groupPlaylistFolder,
           "");
}

// A free path comes back unchanged; a taken one gets "_1", "_2" and so on before the extension,
// the first number not yet in use.
void TestFileNaming::takenNamesGetANumber() {
  QTemporaryDir dir;
  const QString path = dir.filePath("hit.mp3");
  QCOMPARE(freePath(path), path);
  // The temporary QFile creates an empty file and closes it at the end of the statement, which is
  // enough to make the name taken.
  QFile(path).open(QIODevice::WriteOnly);
  QCOMPARE(freePath(path), dir.filePath("hit_1.mp3"));
  QFile(dir.filePath("hit_1.mp3")).open(QIODevice::WriteOnly);
  QCOMPARE(freePath(path), dir.filePath("hit_2.mp3"));
}

void TestFileNaming::playlistsAreAppendedTo() {
  QTemporaryDir dir;
  const QString root = dir.path() + "/";
  // A list that is not text (or cannot be read) keeps what it held.
  QFile old(root + "Fire-EMS/Disp North.m3u");
  QDir().mkpath(root + "Fire-EMS");
  QVERIFY(old.open(QIODevice::WriteOnly));
  old.write("\xff\xfe old entry\n");
  old.close();
  const RecordingSubject hit = subject("Fire/EMS", "Disp: North");
  // The arguments are the subject, the new recording, the system playlist folder, the group
  // playlist folder and the root; each list is named from the cleaned system or group name.
  playlists::updatePlaylist(hit, root + "Fire-EMS/Disp North/a.mp3", root, root + "Fire-EMS/",
                            root);
  playlists::updatePlaylist(hit, root + "Fire-EMS/Disp North/b.mp3", root, root + "Fire-EMS/",
                            root);
  // Entries are written with native separators, one line per recording, in the order added.
  QCOMPARE(fileLines(root + "Fire-EMS.m3u"),
           QStringList({QDir::toNativeSeparators(root + "Fire-EMS/Disp North/a.mp3"),
                        QDir::toNativeSeparators(root + "Fire-EMS/Disp North/b.mp3")}));
  // Three lines: the one already there plus the two recordings.
  QCOMPARE(fileLines(root + "Fire-EMS/Disp North.m3u").size(), 3);
  // A template without the group's folder keeps the group's list at its root.
  playlists::updatePlaylist(subject(), root + "x.mp3", root, "", root);
  // With no group folder given, the group list "Fire.m3u" is written at the root.
  QCOMPARE(fileLines(root + "Fire.m3u").size(), 1);
}

QTEST_GUILESS_MAIN(TestFileNaming)
#include "tst_filenaming.moc"
