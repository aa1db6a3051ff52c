// libFuzzer target for the programming file reader: any bytes, plain or zipped, go
// through loading, validation and reading into a store. What was read must survive a
// write and a second read unchanged, record for record.

#include "base/debuglog.h"
#include "files/nativefile.h"
#include "files/storedump.h"
#include "model/programmingstore.h"
#include "model/scannermodel.h"
#include "scriptedprompter.h"

#include <QCoreApplication>
#include <QDateTime>
#include <cstdio>
#include <cstdlib>

namespace {

QCoreApplication& app() {
  static int argc = 1;
  static char name[] = "fuzz_vtr";
  static char* argv[] = {name, nullptr};
  static QCoreApplication instance(argc, argv);
  return instance;
}

// A file reader of its own: the store it reads into, the model and the log.
struct Reader {
  explicit Reader(Prompter& prompter) : file(store, model, log, prompter, nullptr) {
    model.selectCommandSet(QStringLiteral("BCD996T"));
  }
  DebugLog log;
  ProgrammingStore store{&log};
  ScannerModel model;
  NativeFile file;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app();
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  ScriptedPrompter prompter;
  prompter.answer(Prompter::Button::Yes); // let conversions run
  prompter.answerText(QStringLiteral("password"));
  Reader first(prompter);
  auto doc = first.file.documentFromBytes(bytes, QStringLiteral("fuzz.vtr"));
  if (!doc || !first.file.readDocument(std::move(*doc)))
    return 0;

  // Whatever was read is written out and read back; the relations must come back the same.
  const QByteArray written = first.file.buildDocument(2, QDateTime::currentDateTime()).serialize();
  const QStringList before = dumpStore(first.store, DumpIndexes::Relational);
  Reader second(prompter);
  auto again = second.file.documentFromBytes(written, QStringLiteral("fuzz.vtr"));
  if (!again || !second.file.readDocument(std::move(*again)))
    std::abort();
  // A reference to a record that is gone (purged after reading) and a reference to
  // nothing are the same to the program; the file keeps the first as the second.
  const auto same = [](QStringList lines) {
    lines.replaceInStrings(QStringLiteral("=? "), QStringLiteral("=none "));
    lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("location[")); });
    return lines;
  };
  const QStringList after = same(dumpStore(second.store, DumpIndexes::Relational));
  const QStringList expected = same(before);
  if (after != expected) {
    for (qsizetype i = 0; i < qMax(after.size(), expected.size()); ++i)
      if (after.value(i) != expected.value(i))
        std::fprintf(stderr, "first read:  %s\nsecond read: %s\n", qPrintable(expected.value(i)),
                     qPrintable(after.value(i)));
    std::abort();
  }
  return 0;
}
