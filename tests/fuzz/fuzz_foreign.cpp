// libFuzzer targets for the readers of other tools' files, one per reader (FOREIGN_READER:
// 0 memory files, 1 ".usd" files, 2 mapped text). The first byte picks the command set (and,
// for text, a trunked target); the rest is the file. For mapped text the bytes before the
// first NUL are a template, the rest the text.

#include "base/debuglog.h"
#include "fuzz_import.h"
#include "interchange/mappedtext.h"
#include "interchange/memfile.h"
#include "interchange/usdfile.h"
#include "model/modelcapabilities.h"

#include <QCoreApplication>

namespace {

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "fuzz_foreign";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

void mapped(ProgrammingStore& store, const QByteArray& bytes, const ModelCapabilities& model,
            DebugLog& log, bool trunked) {
  const qsizetype split = bytes.indexOf('\0');
  const QByteArray templateBytes = split < 0 ? QByteArray() : bytes.left(split);
  const QByteArray text = split < 0 ? bytes : bytes.mid(split + 1);
  const QStringList lines = mappedtext::textLines(text);
  mappedtext::Mapping how;
  mappedtext::Target target;
  target.systemType = trunked ? systemTypeCode(model.commandSet, 1) : QStringLiteral("CNV");
  if (const auto t = mappedtext::parseTemplate(QString::fromUtf8(templateBytes), nullptr)) {
    how.delimiter = t->delimiter.value_or(mappedtext::guessDelimiter(lines.value(0)));
    how.skipFirst = t->skipFirst.value_or(false);
    how.ignoreConsecutive = t->ignoreConsecutive.value_or(false);
    how.columns = mappedtext::templateColumns(*t);
    // What a template says of itself must come back from its own text.
    const auto again = mappedtext::parseTemplate(mappedtext::templateText(*t), nullptr);
    if (!again || again->rows != t->rows)
      importFault("template changed on a second reading", QString::fromUtf8(templateBytes));
  } else {
    how.delimiter = mappedtext::guessDelimiter(lines.value(0));
    for (int i = 0; i < 13; ++i)
      how.columns << i;
  }
  mappedtext::sourceChoices(lines.value(0), how);
  mappedtext::preview(lines, how);
  mappedtext::importCSV(store, lines, how, target, model, log);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app();
  if (size < 1)
    return 0;
  const int pick = data[0];
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  const ModelCapabilities model =
      capabilitiesOf((pick & 1) ? QStringLiteral("BCD996T") : QStringLiteral("BCD396T"));
  DebugLog log;
  log.setEnabled(true);
  ProgrammingStore store(&log);
  switch (FOREIGN_READER) {
  case 0:
    memfile::memImport(store, bytes, model, log);
    break;
  case 1:
    usdfile::importUSD(store, bytes, model, log);
    break;
  default:
    mapped(store, bytes, model, log, (pick & 8) != 0);
    break;
  }
  checkImported(store);
  return 0;
}
