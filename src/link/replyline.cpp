#include "replyline.h"

QStringList splitFields(const QString& payload) {
  return payload.split(QLatin1Char(','), Qt::KeepEmptyParts);
}

ReplyLine parseReplyLine(const QByteArray& line) {
  ReplyLine out;
  QByteArray body = line;
  while (body.endsWith('\r') || body.endsWith('\n'))
    body.chop(1);
  const QString text = QString::fromLatin1(body);
  out.trimmed = text.trimmed();
  // The code is trimmed of control characters and blanks, the way a line of noise
  // before it would otherwise hide it.
  QString code = text.left(3);
  while (!code.isEmpty() && code.front().unicode() <= 32)
    code.remove(0, 1);
  while (!code.isEmpty() && code.back().unicode() <= 32)
    code.chop(1);
  out.replyCode = code;
  out.replyPayload = text.size() > 4 ? text.mid(4) : QString();
  out.replyFields = splitFields(out.replyPayload);
  return out;
}
