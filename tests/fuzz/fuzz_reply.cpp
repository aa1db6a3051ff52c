// libFuzzer target for the reply dispatcher: arbitrary reply lines, one per input line, go
// through processRequest() for a model chosen by the first byte. Records built by earlier
// lines are there for the small hand-helds' display conversion to find. Nothing may crash,
// read out of bounds or hang. MDL replies run too: the conversion they ask for is the
// core's business, and no core is built here.

#include "base/debuglog.h"
#include "base/statusboard.h"
#include "link/responsedispatcher.h"
#include "link/scannerlink.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "scriptedprompter.h"
#include "transfer/transferchain.h"

#include <QCoreApplication>

namespace {

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "fuzz_reply";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

const char* const kModels[] = {"BCD996T", "BCD396T", "BC246T", "SC230", "UBC800XLT", "BR330T"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app();
  if (size == 0)
    return 0;
  ScriptedPrompter prompter;
  DebugLog log;
  StatusBoard status(&log);
  ProgrammingStore store(&log);
  ScannerModel model;
  model.selectCommandSet(QString::fromLatin1(kModels[data[0] % std::size(kModels)]));
  ScannerLink link(log, prompter, status);
  ResponseDispatcher d(link, store, model, log, prompter, status);
  // Records are stored while a transfer runs.
  TransferChain chain(link, d, store, log);
  link.setWritingMode((data[0] & 0x80) != 0);
  const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
  int count = 0;
  for (const QByteArray& line : bytes.split('\n')) {
    if (++count > 200)
      break;
    d.processRequest(line);
  }
  return 0;
}
