#include "measure/MeasureArguments.h"

#include <QCommandLineParser>
#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <vector>

#include "cli/OptionTable.h"
#include "cli/StandardOptions.h"
#include "night/NightTable.h"

namespace orvelan {

namespace {

using cli::kPlanet;
using cli::kSite;
using cli::kSiteValue;
using cli::Refuse;
using cli::Utf8;

const QString kZenith = Utf8(kZenithAngle.Option);
const QString kLever = Utf8(kCaptureLever.Option);
const QString kTime = QStringLiteral("time");

// What the options build: the job, and the sky's inputs until it is known whether a planet
// was asked for.
struct TParse {
  TMeasureJob Job;
  TSkyAltitude Sky;
  QTimeZone Zone;
  QString Time;  // as typed; read once the zone is known
  double LeverDeg = 0;
  cli::TBandChoice Bands;
};

using TMeasureOption = cli::TOption<TParse>;

TMeasureOption Optics(cli::TOpticsOption o) {
  return cli::Into<TParse, TTableRequest>(
      std::move(o), [](TParse& parse) -> TTableRequest& { return parse.Job.Optics; });
}

// The filter bands, flat or by name: the prediction is made at their effective wavelengths.
TMeasureOption Bands(cli::TOption<cli::TBandChoice> o) {
  return cli::Into<TParse, cli::TBandChoice>(
      std::move(o), [](TParse& parse) -> cli::TBandChoice& { return parse.Bands; });
}

// A number of degrees in [low, high], any fraction, into the parse.
TMeasureOption DegreesOption(const QString& name, const QString& help, double low, double high,
                             double& (*field)(TParse&)) {
  return {name, QStringLiteral("DEG"), help,
          [low, high, field](TParse& parse, const QString& option, const QString& value) {
            field(parse) = cli::RealValue(
                option, value, low, high,
                QStringLiteral("a number of degrees from %1 to %2").arg(low).arg(high));
          }};
}

const QString kPixelSizeName = Utf8(kPixelSize.Option);
const QString kAdcPrismName = Utf8(kAdcPrism.Option);
const QString kAltitudeName = Utf8(SettingOf(&TSettings::Altitude).Option);
const QString kAngleName = Utf8(SettingOf(&TSettings::PrismAngle).Option);

// What an altitude adds to the output.
const QString kPredicts = QStringLiteral("adds the prediction");

// How the captures were taken: the zenith's direction in the frame and the planet's altitude.
std::vector<TMeasureOption> AltitudeOptions() {
  const TNumericSetting& altitude = SettingOf(&TSettings::Altitude);
  TMeasureOption zenith = DegreesOption(
      kZenith,
      QStringLiteral("The zenith's direction in the frame, %1 to %2 degrees clockwise from "
                     "the top.")
          .arg(kZenithAngle.Minimum)
          .arg(kZenithAngle.Maximum),
      kZenithAngle.Minimum, kZenithAngle.Maximum,
      [](TParse& p) -> double& { return p.Job.ZenithDeg.emplace(); });

  TMeasureOption given = DegreesOption(
      kAltitudeName,
      QStringLiteral("The planet's altitude, %1 to %2 degrees: %3.")
          .arg(altitude.Minimum)
          .arg(altitude.Maximum)
          .arg(kPredicts),
      altitude.Minimum, altitude.Maximum,
      [](TParse& p) -> double& { return p.Job.AltitudeDeg.emplace(); });
  given.Needs = {{kPixelSizeName, {}}};
  return {zenith, given};
}

// The altitude from the sky instead: the planet, the site, and the time when the captures
// carry none.
std::vector<TMeasureOption> SkyOptions() {
  TMeasureOption planet = cli::Into<TParse, sky::TBody>(
      cli::PlanetOption(QStringLiteral(
          "The altitude of the planet NAME at each capture.")),
      [](TParse& p) -> sky::TBody& { return p.Sky.Body; });
  planet.Needs = {{kSite, kSiteValue}, {kPixelSizeName, {}}};
  planet.Excludes = {kAltitudeName, Utf8(SettingOf(&TSettings::Elevation).Option)};
  planet.Because = QStringLiteral("takes the altitude from the sky and the elevation from --site");

  TMeasureOption site = cli::Into<TParse, sky::TSite>(
      cli::SiteOption(), [](TParse& p) -> sky::TSite& { return p.Sky.Site; });
  site.Needs = {{kPlanet, {}}};

  const QString first = cli::IsoDate(kFirstEvening);
  const QString last = cli::IsoDate(kLastEvening);
  TMeasureOption time{
      kTime, QStringLiteral("TIME"),
      QStringLiteral("Every capture's time, %1 to %2.")
          .arg(first, last),
      [](TParse& p, const QString&, const QString& value) { p.Time = value; },
      {{kPlanet, {}}}};

  TMeasureOption zone = cli::Into<TParse, QTimeZone>(
      cli::TimeZoneOption(), [](TParse& p) -> QTimeZone& { return p.Zone; });
  zone.Needs = {{kTime, {}}};

  return {planet, site, time, zone};
}

// The optics as orvelan-table takes them, and the bands the prediction is made at.
std::vector<TMeasureOption> OpticsOptions() {
  return cli::Joined<TParse>(
      {cli::TelescopeOptions<TParse>(Optics, Bands),
       {Optics(cli::RealOption(kPixelSize, &TTableRequest::PixelSizeUm,
                               QStringLiteral("for the prediction"),
                               false))}});
}

// The corrector as set during the captures: the two-prism corrector and its lever, or the wedge.
std::vector<TMeasureOption> CorrectorOptions() {
  TMeasureOption adcPrism = Optics(cli::RealOption(
      kAdcPrism, &TTableRequest::AdcPrismDeg,
      QStringLiteral("the corrector as set"),
      true));
  adcPrism.Help = QStringLiteral("Prism angle, %1 to %2 degrees.")
                      .arg(kAdcPrism.Minimum)
                      .arg(kAdcPrism.Maximum);
  adcPrism.Needs = {{kLever, {}}, {kPixelSizeName, {}}};
  adcPrism.Excludes = {kAngleName};
  adcPrism.Because = QStringLiteral("takes the two-prism corrector instead of the wedge");

  TMeasureOption lever = DegreesOption(
      kLever,
      QStringLiteral("The corrector's lever during the captures, %1 to %2 degrees.")
          .arg(kCaptureLever.Minimum)
          .arg(kCaptureLever.Maximum),
      kCaptureLever.Minimum, kCaptureLever.Maximum,
      [](TParse& p) -> double& { return p.LeverDeg; });
  lever.Needs = {{kAdcPrismName, QStringLiteral("(the corrector's prism angle)")}};

  TMeasureOption angle = Optics(cli::AngleOption());
  angle.Help = QStringLiteral("The wedge as set during the captures, %1 to %2 degrees.")
                   .arg(kWedgeAngleRange.Minimum)
                   .arg(kWedgeAngleRange.Maximum);
  angle.Needs = {{kPixelSizeName, {}}};

  return {
      adcPrism,
      lever,
      Optics(cli::AdcPositionOption()),
      angle,
      Optics(cli::GlassOption()),
      Optics(cli::WholeOption(SettingOf(&TSettings::PrismPosition))),
  };
}

// Every option, in the order of the help.
std::vector<TMeasureOption> MeasureOptions() {
  return cli::Joined<TParse>(
      {AltitudeOptions(), SkyOptions(), OpticsOptions(), CorrectorOptions()});
}

// An instant typed with Z, an offset, or none (then at `zone`) as POSIX seconds, in the
// evenings' span.
sky::TUtcSeconds TimeValue(const QString& text, const QTimeZone& zone) {
  const QString first = cli::IsoDate(kFirstEvening);
  const QString last = cli::IsoDate(kLastEvening);
  const QString allowed =
      QStringLiteral("a date and time YYYY-MM-DDTHH:MM[:SS][Z|+HH:MM] from %1 to %2")
          .arg(first, last);
  QDateTime t = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
  if (!t.isValid() || !text.contains(QLatin1Char('T'))) Refuse(kTime, text, allowed);
  if (t.timeSpec() == Qt::LocalTime) {
    cli::RefuseSkippedTime(kTime, text, t.date(), t.time(), zone);
    t = QDateTime(t.date(), t.time(), zone);
  }
  const QDate day = t.toUTC().date();
  if (!t.isValid() || day < QDate::fromString(first, Qt::ISODate) ||
      day > QDate::fromString(last, Qt::ISODate))
    Refuse(kTime, text, allowed);
  return t.toSecsSinceEpoch();
}

TMeasureJob Finished(TParse& parse, const QCommandLineParser& parser) {
  TMeasureJob& job = parse.Job;
  cli::ApplyBandChoice(parse.Bands, job.Optics);
  const TTableRequest& optics = job.Optics;
  if (optics.AdcPrismDeg) {
    job.Corrector = {TCorrectorKind::TwoPrism, *optics.AdcPrismDeg,
                     optics.AdcPositionMm.value_or(kAdcPosition.Default), parse.LeverDeg};
  } else if (parser.isSet(kAngleName)) {
    job.Corrector = {TCorrectorKind::Wedge, optics.AngleDeg,
                     static_cast<double>(optics.Settings.PrismPosition), 0};
  }
  if (parser.isSet(kPlanet)) {
    if (!parse.Time.isEmpty()) {
      const QTimeZone zone = parse.Zone.isValid() ? parse.Zone : QTimeZone::systemTimeZone();
      parse.Sky.Time = TimeValue(parse.Time, zone);
    }
    job.Optics.Settings.Elevation = ModelElevation(parse.Sky.Site.HeightM);
    job.Sky = parse.Sky;
  }
  return job;
}

}  // namespace

TMeasureCommand ParseMeasureArguments(const QStringList& arguments) {
  const QString kProgram = QStringLiteral("orvelan-measure: ");
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Measures, in each capture (SER video, FITS, PNG or TIFF frame of a planet), how\n"
      "far its green image stands from the red one and the blue from the green, in\n"
      "pixels of the frame (x toward the right edge, y toward the top edge as\n"
      "displayed), and prints one CSV row per file."));
  parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("Captures to measure."),
                               QStringLiteral("FILE..."));
  const std::vector<TMeasureOption> options = MeasureOptions();
  cli::AddOptions(parser, options);
  const TCommandLineAnswer answer = ReadCommandLine(
      parser, arguments, QStringLiteral("orvelan-measure"),
      {QStringLiteral("Usage: orvelan-measure [options] FILE..."),
       QStringLiteral("Without --zenith, br_direction_deg is where blue minus red points; on a\n"
                      "capture without a corrector, that is the zenith's direction.\n\n"
                      "The optics' options and their defaults are those of orvelan-table;\n"
                      "with --bands, --filters or --camera the prediction is made at the\n"
                      "bands' effective wavelengths at the zenith, to the whole nanometre.\n\n"
                      "Exit status: 0 when every file is measured; 1 when a file cannot be\n"
                      "(one line on standard error names it and why; the others are still\n"
                      "measured); 2 for bad options, with one line on standard error.\n\n") +
           cli::PlanetsText() + cli::UserCurvesText(),
       true});
  switch (answer.Action) {
    case TCommandLineAnswer::TAction::Print: return TMeasureInfo{answer.Text};
    case TCommandLineAnswer::TAction::Refuse: return TMeasureUsageError{answer.Text};
    case TCommandLineAnswer::TAction::Run: break;
  }
  try {
    TParse parse;
    if (const std::optional<QString> broken = cli::ApplyOptions(options, parser, parse))
      return TMeasureUsageError{kProgram + *broken};
    parse.Job.Files = parser.positionalArguments();
    if (parse.Job.Files.isEmpty())
      return TMeasureUsageError{kProgram + QStringLiteral("no FILE to measure. See --help.")};
    if (parse.Job.Files.contains(QString()))
      return TMeasureUsageError{kProgram + QStringLiteral("an empty FILE name: give the name of a capture. See --help.")};
    return Finished(parse, parser);
  } catch (const cli::TBadValue& bad) {
    return TMeasureUsageError{kProgram + bad.Message};
  }
}

}  // namespace orvelan
