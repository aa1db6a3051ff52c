/*
 * Turns the store back into a programming document: the whole store with build, or one system and
 * the records tied to it with buildSystem. Both write each table through writeRecords, which
 * numbers a type's sections from 0 and reports the highest number. Both put a DateTime key in the
 * header, which is what makes the loader take the text as plain. Header counts are highest section
 * numbers, -1 for an empty table.
 */
#include "vtrwriter.h"

#include "base/statusboard.h"
#include "model/programmingstore.h"
#include "vantorversion.h"
#include "vtrheader.h"
#include "vtrsections.h"

#include <QDateTime>

using namespace vtrheader;

namespace {

// Writes the records of a table for which belongs() holds as sections numbered from 0,
// with the status text "Saving <what> (<position>)" every `every` records and one progress
// step each. Returns the highest section number written, -1 for none.
template <class Table, class Fields, class Belongs>
int writeRecords(VtrDocument& doc, StatusBoard* status, Breather& breathe, const Table& table,
                 const char* type, Fields fields, const char* what, int every, Belongs belongs,
                 const char* skipKey = nullptr) {
  int written = 0;
  // pos is the record's place in the table and written is its section number, so filtered records
  // still give sections 0, 1, 2 without gaps.
  for (int pos = 0; pos < table.size(); ++pos) {
    if (!belongs(table[pos]))
      continue;
    // The status shows when the table position is a multiple of every, so with a filter it may
    // appear less often.
    if (pos % every == 0) {
      if (status)
        status->setText(StatusBoard::MessagePanel,
                        QStringLiteral("Saving %1 (%2)").arg(QLatin1String(what)).arg(pos));
      breathe();
    }
    writeSection(doc, sectionName(type, written++), table[pos], fields, skipKey);
    if (status)
      status->progressStep();
  }
  // Three records written give sections 0 to 2 and return 2; none gives -1.
  return written - 1;
}

QByteArray dateTimeText(const QDateTime& when) {
  return when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")).toLatin1();
}

} // namespace

VtrWriter::VtrWriter(const ProgrammingStore& store, StatusBoard* status)
    : store_(store), status_(status) {}

VtrDocument VtrWriter::build(int commandSet, const QDateTime& when) {
  const ProgrammingStore& s = store_;
  VtrDocument doc;
  using namespace vtrvalues;
  // Same order as kCounts, which the loop below pairs with these by position.
  const int counts[] = {s.systems.size(),    s.groups.size(),    s.channels.size(),
                        s.trunks.size(),     s.sites.size(),     s.trunkFrequencies.size(),
                        s.talkgroups.size(), s.bandplans.size(), s.locations.size()};
  doc.set(kHeader, "Important", kImportant);
  for (size_t i = 0; i < std::size(kCounts); ++i)
    doc.set(kHeader, kCounts[i].key, integer(counts[i] - 1));
  doc.set(kHeader, "CommandSet", integer(commandSet));
  doc.set(kHeader, "Version", kVantorVersion);
  doc.set(kHeader, "DateTime", dateTimeText(when));
  doc.set(kHeader, "BaseIndex", integer(s.baseIndex));

  if (status_)
    status_->progressMax(counts[0] + counts[1] + counts[2] + counts[3] + counts[4] + counts[5] +
                         counts[6] + counts[8]);
  Breather breathe;
  const auto all = [](const auto&) { return true; };
  const auto write = [&](const auto& table, const char* type, auto fields, const char* what,
                         int every) {
    writeRecords(doc, status_, breathe, table, type, fields, what, every, all);
  };
  // The last argument is how many table positions pass between status updates.
  write(s.locations, "location", vtrfields::location(), "locations", 1);
  write(s.systems, "system", vtrfields::system(), "systems", 1);
  write(s.groups, "group", vtrfields::group(), "groups", 5);
  write(s.channels, "channel", vtrfields::channel(), "channels", 10);
  write(s.trunks, "trunk", vtrfields::trunk(), "trunks", 10);
  write(s.sites, "site", vtrfields::site(), "sites", 10);
  write(s.trunkFrequencies, "tfreq", vtrfields::trunkFrequency(), "trunk frequencies", 10);
  write(s.talkgroups, "tgid", vtrfields::talkgroup(), "TGIDs", 10);
  write(s.bandplans, "bandplan", vtrfields::bandplan(), "bandplans", 10);
  return doc;
}

VtrDocument VtrWriter::buildSystem(int systemPosition, int commandSet, const QDateTime& when) {
  const ProgrammingStore& s = store_;
  // systemPosition is a position in the systems table, not an index, and must be valid; owner is
  // the index the system's records refer to.
  const TVTSystem& sys = s.systems[systemPosition];
  const qint32 owner = sys.Index;
  VtrDocument doc;
  using namespace vtrvalues;
  Breather breathe;
  const auto write = [&](const auto& table, const char* type, auto fields, const char* what,
                         int every, auto belongs, const char* skipKey = nullptr) {
    return writeRecords(doc, status_, breathe, table, type, fields, what, every, belongs, skipKey);
  };
  const auto bySystem = [owner](const auto& r) { return r.SystemIndex == owner; };
  // Trunks and bandplans name their system in Index, not SystemIndex, so they are matched on that.
  const auto byIndex = [owner](const auto& r) { return r.Index == owner; };

  // Matched by address, so another system sharing the same Index is not written.
  write(s.systems, "system", vtrfields::system(), "systems", 1,
        [&sys](const TVTSystem& r) { return &r == &sys; });
  const int groups = write(s.groups, "group", vtrfields::group(), "groups", 5, bySystem);
  const int channels = write(s.channels, "channel", vtrfields::channel(), "channels", 10, bySystem);
  const int trunks = write(s.trunks, "trunk", vtrfields::trunk(), "trunks", 10, byIndex);
  const int sites = write(s.sites, "site", vtrfields::site(), "sites", 10, bySystem);
  const int tfreqs = write(s.trunkFrequencies, "tfreq", vtrfields::trunkFrequency(),
                           "trunk frequencies", 10, bySystem);
  const int tgids = write(s.talkgroups, "tgid", vtrfields::talkgroup(), "TGIDs", 10, bySystem);
  // Leaving CommandSet out makes the loader's bandplanSet fall back to 1, so each bandplan moves
  // with its system when read back.
  const int bandplans =
      write(s.bandplans, "bandplan", vtrfields::bandplan(), "bandplans", 10, byIndex, "CommandSet");

  // The header comes after the sections because its counts are the values the writes returned; the
  // one system gives SystemCount 0.
  doc.set(kHeader, "Important", kImportant);
  doc.set(kHeader, "SystemCount", integer(0));
  doc.set(kHeader, "GroupCount", integer(groups));
  doc.set(kHeader, "ChannelCount", integer(channels));
  doc.set(kHeader, "TrunkCount", integer(trunks));
  doc.set(kHeader, "SiteCount", integer(sites));
  doc.set(kHeader, "TFreqCount", integer(tfreqs));
  doc.set(kHeader, "TGIDCount", integer(tgids));
  doc.set(kHeader, "BandplanCount", integer(bandplans));
  doc.set(kHeader, "CommandSet", integer(commandSet));
  doc.set(kHeader, "Version", kVantorVersion);
  doc.set(kHeader, "DateTime", dateTimeText(when));
  doc.set(kHeader, "BaseIndex", integer(s.baseIndex));
  return doc;
}
