#include "measure/MeasureArguments.h"

#include <QCommandLineParser>

#include <cmath>

#include "cli/StandardOptions.h"

namespace orvelan {

TMeasureCommand ParseMeasureArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Measures, in each capture (SER video, FITS, PNG or TIFF frame of a planet), how far its "
      "green image stands from the red one and the blue from the green, in pixels of the "
      "frame (x toward the right edge, y toward the top edge as displayed), and prints one CSV "
      "row per file."));
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Captures to measure."),
                               QStringLiteral("FILE..."));
  const QCommandLineOption zenith(
      QStringLiteral("zenith"),
      QStringLiteral("The zenith's direction in the frame, degrees from the top edge toward the "
                     "right edge (0 to 360): adds the offsets along the vertical (toward the "
                     "zenith positive) and blue minus red across it (90 degrees clockwise from "
                     "the zenith)."),
      QStringLiteral("DEG"));
  parser.addOption(zenith);
  const TCommandLineAnswer answer = ReadCommandLine(
      parser, arguments, QStringLiteral("orvelan-measure"),
      {QStringLiteral("Usage: orvelan-measure [options] FILE..."),
       QStringLiteral("Without --zenith, br_direction_deg is where blue minus red points; on a\n"
                      "capture without a corrector, that is the zenith's direction.\n\n"
                      "Exit status: 0 when every file is measured; 1 when a file cannot be\n"
                      "(one line on standard error names it and why; the others are still\n"
                      "measured); 2 for bad options, with one line on standard error.\n"),
       true});
  switch (answer.Action) {
    case TCommandLineAnswer::TAction::Print: return TMeasureInfo{answer.Text};
    case TCommandLineAnswer::TAction::Refuse: return TMeasureUsageError{answer.Text};
    case TCommandLineAnswer::TAction::Run: break;
  }
  TMeasureJob job;
  job.Files = parser.positionalArguments();
  if (job.Files.isEmpty())
    return TMeasureUsageError{QStringLiteral("orvelan-measure: no FILE to measure. See --help.")};
  if (parser.isSet(zenith)) {
    bool ok = false;
    const QString text = parser.value(zenith);
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < 0 || value > 360)
      return TMeasureUsageError{
          QStringLiteral("orvelan-measure: --zenith '%1': a number of degrees from 0 to 360")
              .arg(text)};
    job.ZenithDeg = value;
  }
  return job;
}

}  // namespace orvelan
