#include "transport.h"

QList<QByteArray> LineFramer::feed(const QByteArray& bytes) {
  buffer_ += bytes;
  QList<QByteArray> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < buffer_.size(); ++i) {
    const char c = buffer_.at(i);
    const bool end = c == '\r' || (mode_ == Mode::AnyEnd && c == '\n');
    if (!end)
      continue;
    const QByteArray line = buffer_.mid(start, i - start);
    start = i + 1;
    // On the relay the LF of a CR LF pair (or a blank line) leaves an empty line behind.
    if (mode_ == Mode::AnyEnd && line.isEmpty())
      continue;
    lines.append(line);
  }
  buffer_.remove(0, start);
  return lines;
}

QByteArray LineFramer::takePending() {
  QByteArray line;
  line.swap(buffer_);
  return line;
}
