/*
 * Builds one QSH command line from the frequency, step, modulation and attenuation, and queues it
 * on the scanner link only if CommandLine accepts every field. Each refusal returns false and puts
 * its reason in the optional error string.
 */
#include "tuner.h"

#include "base/debuglog.h"
#include "link/commandline.h"
#include "link/scannerlink.h"
#include "model/codes.h"
#include "model/scannermodel.h"

bool Tuner::tune(const QString& frequency, const QString& modulation, int step, int attenuation,
                 QString* error) {
  // The reason is written only when the caller passed somewhere to put it, so a caller passing
  // nullptr gets just false.
  const auto fail = [error](const QString& why) {
    if (error)
      *error = why;
    return false;
  };
  if (!link_.radioConnected())
    return fail(QStringLiteral("No scanner is connected."));
  log_.log(QStringLiteral("attempting to tune vfo to ") + frequency + QLatin1Char('/') +
           modulation + QStringLiteral(", att ") + QString::number(attenuation) +
           QStringLiteral(", stp ") + QString::number(step));
  CommandLine line(QStringLiteral("QSH"));
  line.frequency(QStringLiteral("frequency"), frequency, false);
  // A step of zero or less is sent as the code AUTO rather than as a number.
  if (step > 0)
    line.number(QStringLiteral("step"), step);
  else
    line.code(QStringLiteral("step"), QStringLiteral("AUTO"), {QStringLiteral("AUTO")});
  line.code(QStringLiteral("modulation"), modulation, modulationCodes(model_.isSmallHandheld()))
      .flag(attenuation != 0);
  // The base models' command has one more reserved field.
  const int trailing = model_.commandSet == AdvancedBase ? 6 : 5;
  for (int i = 0; i < trailing; ++i)
    line.empty();
  // text() is empty when a field was refused, for example a modulation outside the model's codes;
  // error() then names the field.
  const std::optional<QString> text = line.text();
  if (!text)
    return fail(QStringLiteral("The scanner cannot be tuned to this: ") + line.error() +
                QLatin1Char('.'));
  // A false from queueCommand means nothing was sent.
  if (!link_.queueCommand(*text))
    return fail(QStringLiteral("The link to the scanner was lost."));
  return true;
}
