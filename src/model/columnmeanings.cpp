/*
 * Looks a grid column's short title up in a fixed table of titles and explanations and returns the
 * explanation, translated in the "columnMeaning" context. A title that is not in the table gives
 * an empty string.
 */
#include "columnmeanings.h"

#include <QCoreApplication>

QString columnMeaning(const QString& title) {
  struct Meaning {
    const char* title;
    const char* text;
  };
  static const Meaning meanings[] = {
      {"Freq", "Frequency in MHz"},
      {"Frequency", "Frequency in MHz"},
      {"Mod", "Modulation: AUTO, AM, FM, NFM or WFM"},
      {"Tone", "CTCSS tone or DCS code that opens the squelch"},
      {"T/O", "Tone lock-out: the channel stays silent unless its tone or code is received"},
      {"L/O", "Locked out: the scanner skips it"},
      {"Pri", "Priority channel: checked every two seconds while scanning"},
      {"Att", "Attenuator on: weakens strong nearby signals"},
      {"Alert", "Alert tone played when the channel becomes active"},
      {"AlertV", "Alert volume: Auto or a level"},
      {"ChnN", "Number of the channel on the scanner"},
      {"TGIDN", "Number of the talkgroup on the scanner"},
      {"Rec", "Record hits on this channel"},
      {"LCN", "Logical channel number of the trunk frequency"},
      {"TGID", "Talkgroup ID"},
      {"Audio", "Audio type: analogue, digital or both"},
  };
  // The scan compares titles exactly and with letter case, so "freq" or "Freq " finds nothing.
  // "Freq" and "Frequency" share one text.
  for (const Meaning& m : meanings)
    if (title == QLatin1String(m.title))
      return QCoreApplication::translate("columnMeaning", m.text);
  return {};
}
