// The scanner's reception replies: what it is receiving now (GLG, GID, P25) and its
// display (STS), laid out for each model family.

#include "model/codes.h"
#include "simscanner.h"

namespace vsim {

namespace {

// Cuts the text to 16 characters and then pads it with spaces to exactly 16. So "Fire Dispatch"
// gains three trailing spaces, and a longer name loses its tail.
QString pad16(const QString& text) {
  return text.left(16).leftJustified(16, QLatin1Char(' '));
}

// Each int becomes one QChar with that code point, so values above 127 stay single characters and
// go out as one byte each in the Latin-1 reply.
QString fromBytes(std::initializer_list<int> bytes) {
  QString s;
  for (int b : bytes)
    s.append(QChar(b));
  return s;
}

} // namespace

// Programming mode and the open menu hide all reception. A QSH tuning takes precedence over the
// reception source, which is asked with the clock's current time and the hold state, so a clock
// must be set whenever a source is installed.
std::optional<Reception> Scanner::currentReception() {
  if (programming_ || menuOpen_)
    return std::nullopt;
  if (tuned_)
    return tuned_;
  if (!receptions_)
    return std::nullopt;
  return receptions_->at(now_(), held_);
}

QString Scanner::glg() {
  // An empty reply keeps the full field count. With the extra field it is "GLG" followed by ten
  // commas.
  const int fields = profile_.glgExtraField ? 10 : 9;
  const std::optional<Reception> r = currentReception();
  if (!r)
    return QStringLiteral("GLG") + QString(fields, QLatin1Char(','));
  // For a trunked reception the talkgroup takes the first field, where a conventional reception
  // reports its frequency.
  QStringList f{r->trunked() ? r->tgid : r->frequency,
                r->modulation,
                QString::number(r->attenuation),
                QString::number(r->tone),
                r->name1,
                r->name2,
                r->name3,
                QString::number(r->squelch),
                QString::number(r->mute)};
  if (profile_.glgExtraField)
    f << QStringLiteral("0");
  return QStringLiteral("GLG,") + f.join(QLatin1Char(','));
}

QString Scanner::gid() {
  const std::optional<Reception> r = currentReception();
  // With no reception, or a conventional one, the reply is six empty fields.
  if (!r || !r->trunked())
    return QStringLiteral("GID,,,,,,");
  return QStringLiteral("GID,%1,%2,0,%3,%4,%5")
      .arg(r->siteType, r->tgid, r->name1, r->name2, r->name3);
}

QString Scanner::p25() {
  const std::optional<Reception> r = currentReception();
  const QString mode = setting(QStringLiteral("P25"));
  // The second field is 0 unless the current reception is P25. The first field comes from the
  // stored P25 setting.
  return QStringLiteral("P25,%1,%2").arg(mode).arg(r && r->p25 ? r->errorRate : 0);
}

QString Scanner::sts() {
  const std::optional<Reception> r = currentReception();
  // Display glyphs: the signal meter, HOLD and ATT are byte sequences above 127.
  QString icons;
  // The meter shows only while squelch is open (1). The signal is clamped to 1..5 to pick one of
  // the five sequences, so a signal of 7 uses the fifth and 0 uses the first.
  if (r && r->squelch == 1) {
    static const std::initializer_list<int> meter[] = {
        {166}, {167}, {168, 169}, {170, 171}, {172, 173}};
    icons += fromBytes(meter[std::clamp(r->signal, 1, 5) - 1]);
  }
  if (r && r->attenuation)
    icons += QLatin1Char(' ') + fromBytes({163, 164, 165});
  // Padding the icons before HOLD to 12 characters puts HOLD at column 12, whatever else is shown.
  if (held_)
    icons = icons.leftJustified(12, QLatin1Char(' ')) + fromBytes({141, 142, 143, 144});
  QStringList lines(8);
  // The prefix is added after HOLD is placed, so it shifts HOLD two columns to the right.
  if (functionHeld_)
    icons = QStringLiteral("F ") + icons;
  lines[0] = icons;
  if (programming_) {
    lines[1] = QStringLiteral("  Remote Mode");
  } else if (menuOpen_) {
    lines[0] = QStringLiteral(" -- M E N U --");
    lines[1] = QStringLiteral("Program System");
    lines[2] = QStringLiteral("Program Location");
    lines[3] = QStringLiteral("Srch/CloCall Opt");
  } else if (r) {
    lines[1] = r->name1;
    lines[2] = r->name2;
    // The third name is cut to 11 characters and padded to 12, so "P25" always starts at column
    // 12.
    lines[3] = r->name3.left(11).leftJustified(12, QLatin1Char(' ')) +
               (r->p25 ? QStringLiteral("P25") : QString());
    lines[4] = r->trunked() ? QStringLiteral("TGID:") + r->tgid
                            : scannerToDisplayFreq(r->frequency) + QLatin1Char(' ') + r->modulation;
    lines[5] = r->tone ? toneName(r->tone) : QString();
  } else {
    lines[1] = QStringLiteral("  Scanning...");
  }
  if (!programming_ && !menuOpen_ && levelShownReads_ > 0) {
    --levelShownReads_;
    lines[1] = levelShown_;
  }

  const QString squelch = r ? QString::number(r->squelch) : QStringLiteral("0");
  const QString mute = r ? QString::number(r->mute) : QStringLiteral("0");
  if (profile_.fixedDisplay) {
    // Two fixed-width lines with their attributes, then the icon rows and status.
    QString line1 = r ? (now_() - r->startMs < 1000 ? r->name2 : r->name1) : lines[1];
    QString line2 = r ? r->name3 : QString();
    if (programming_ || menuOpen_) {
      line1 = lines[1];
      line2.clear();
    }
    QString row1 = QString(15, QLatin1Char('0'));
    QString row2 = QString(17, QLatin1Char('0'));
    if (r && !programming_ && !menuOpen_) {
      row1[0] = QLatin1Char('1');
      if (r->quickKey >= 0 && r->quickKey <= 9)
        row1[r->quickKey == 0 ? 11 : r->quickKey + 1] = QLatin1Char('1');
      if (r->attenuation)
        row1[12] = QLatin1Char('1');
      row2[0] = QLatin1Char('1');
      // AM sets index 12 and NFM sets 13 and 14. Any other modulation sets only 14.
      if (r->modulation == QLatin1String("AM"))
        row2[12] = QLatin1Char('1');
      else if (r->modulation == QLatin1String("NFM"))
        row2[13] = row2[14] = QLatin1Char('1');
      else
        row2[14] = QLatin1Char('1');
    }
    return QStringLiteral("STS,") + pad16(line1) + QLatin1Char(',') +
           QString(16, QLatin1Char(' ')) + QLatin1Char(',') + pad16(line2) + QLatin1Char(',') +
           QString(16, QLatin1Char(' ')) + QLatin1Char(',') + row1 + QLatin1Char(',') + row2 +
           QLatin1Char(',') + QString::number(r ? r->signal : 0) + QLatin1Char(',') + squelch +
           QLatin1Char(',') + mute + QStringLiteral(",0,00");
  }
  // Attributes: ' ' normal, '*' reversed, '_' underlined; a line with no marks at all
  // sends an empty attribute field.
  QStringList modes(8);
  if (menuOpen_) {
    modes[0] = QString(16, QLatin1Char('_'));
    modes[1] = QString(16, QLatin1Char('*'));
  }
  // The first field holds one '1' per display line. Each line then adds its padded text and an
  // attribute field, which is empty except for the menu's two lines.
  QStringList f{QString(profile_.displayLines, QLatin1Char('1'))};
  for (int i = 0; i < profile_.displayLines; ++i)
    f << pad16(lines[i]) << modes[i];
  f << squelch << mute << QStringLiteral("0") << QStringLiteral("0");
  return QStringLiteral("STS,") + f.join(QLatin1Char(','));
}

} // namespace vsim
