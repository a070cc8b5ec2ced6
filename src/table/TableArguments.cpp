#include "table/TableArguments.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/OptionTable.h"
#include "cli/StandardOptions.h"
#include "framework/Text.h"
#include "model/Bands.h"
#include "model/SiteAir.h"
#include "model/Solver.h"
#include "night/SiteClock.h"

namespace orvelan {

namespace {

using cli::kPlanet;
using cli::kSite;
using cli::kSiteValue;
using cli::Refuse;
using cli::SettingValue;
using cli::Utf8;

// The options that bound the part of the night.
const QString kFrom = QStringLiteral("from");
const QString kUntil = QStringLiteral("until");

// FROM[:TO[:STEP]] within the altitude control's range.
std::vector<int16_t> Altitudes(const QString& option, const QString& text) {
  const TNumericSetting& altitude = SettingOf(&TSettings::Altitude);
  const QString allowed =
      QStringLiteral("FROM[:TO[:STEP]], whole degrees from %1 to %2, FROM <= TO, STEP >= 1")
          .arg(altitude.Minimum)
          .arg(altitude.Maximum);
  const QStringList parts = text.split(QLatin1Char(':'));
  if (parts.size() > 3) Refuse(option, text, allowed);
  int values[3] = {0, 0, 1};
  for (qsizetype i = 0; i < parts.size(); ++i) {
    bool ok = false;
    values[i] = parts[i].trimmed().toInt(&ok);
    if (!ok) Refuse(option, text, allowed);
  }
  const int from = values[0];
  const int to = parts.size() >= 2 ? values[1] : from;
  const int step = values[2];
  if (from < altitude.Minimum || to > altitude.Maximum || from > to || step < 1) {
    Refuse(option, text, allowed);
  }
  // A step beyond the range gives the first altitude alone, as 90 does; it must fit the type.
  return AltitudeRange(static_cast<int16_t>(from), static_cast<int16_t>(to),
                       static_cast<int16_t>(std::min(step, 90)));
}

// What the options build: the job, and the night's inputs until it is known whether a
// planet was asked for.
struct TParse {
  TTableJob Job;
  TNightTableRequest Night;
  TTableJob::TScheduleJob Schedule;
  double Humidity = kHumidity.Default;  // of the model's air; the sky's is Night.Air's
  cli::TBandChoice Bands;
  std::optional<QTime> From, Until;  // the part of the night, on the site's clock
};

using TTableOption = cli::TOption<TParse>;

// An option of the optics and the corrector, read into the job's request.
TTableOption Optics(cli::TOpticsOption o) {
  return cli::Into<TParse, TTableRequest>(
      std::move(o), [](TParse& parse) -> TTableRequest& { return parse.Job.Request; });
}

// The options of the window's settings and of the planner's columns.

TTableOption AltitudeOption() {
  const TNumericSetting& altitude = SettingOf(&TSettings::Altitude);
  return {Utf8(altitude.Option), QStringLiteral("FROM[:TO[:STEP]]"),
          QStringLiteral("Apparent altitudes, whole degrees %1 to %2 (default %1:%2:1).")
              .arg(altitude.Minimum)
              .arg(altitude.Maximum),
          [](TParse& parse, const QString& option, const QString& value) {
            parse.Job.Altitudes = Altitudes(option, value);
          }};
}

// Filter bands instead of single wavelengths: flat ones, or filters and a camera by name.
TTableOption Bands(cli::TOption<cli::TBandChoice> o) {
  return cli::Into<TParse, cli::TBandChoice>(
      std::move(o), [](TParse& parse) -> cli::TBandChoice& { return parse.Bands; });
}

// The options of the night: the planet, the site, the evening, the clock and the air.

TTableOption PlanetOption() {
  TTableOption planet = cli::Into<TParse, sky::TBody>(
      cli::PlanetOption(
          QStringLiteral("Rows over the night instead, for the planet NAME.")),
      [](TParse& parse) -> sky::TBody& { return parse.Night.Body; });
  planet.Needs = {{kSite, kSiteValue}};
  planet.Excludes = {Utf8(SettingOf(&TSettings::Altitude).Option),
                     Utf8(SettingOf(&TSettings::Elevation).Option)};
  planet.Because = QStringLiteral("takes the altitude from the sky and the elevation from --site");
  return planet;
}

TTableOption SiteOption() {
  TTableOption site = cli::Into<TParse, sky::TSite>(
      cli::SiteOption(), [](TParse& parse) -> sky::TSite& { return parse.Night.Site; });
  site.Needs = {{kPlanet, {}}};
  return site;
}

TTableOption DateOption() {
  const QString first = cli::IsoDate(kFirstEvening);
  const QString last = cli::IsoDate(kLastEvening);
  return {QStringLiteral("date"),
          QStringLiteral("YYYY-MM-DD"),
          QStringLiteral("The evening's date, %1 to %2 (default tonight's).")
              .arg(first, last),
          [first, last](TParse& parse, const QString& option, const QString& value) {
            const std::optional<QDate> date = ParsedDate(value);
            if (!date || *date < QDate::fromString(first, Qt::ISODate) ||
                *date > QDate::fromString(last, Qt::ISODate)) {
              Refuse(option, value,
                     QStringLiteral("a date YYYY-MM-DD from %1 to %2").arg(first, last));
            }
            parse.Night.Date = *date;
          },
          {{kPlanet, {}}}};
}

TTableOption TimeZoneOption() {
  TTableOption zone = cli::Into<TParse, QTimeZone>(
      cli::TimeZoneOption(), [](TParse& parse) -> QTimeZone& { return parse.Night.Zone; });
  zone.Needs = {{kPlanet, {}}};
  return zone;
}

TTableOption StepOption() {
  QStringList steps;
  for (int m : kStepMinutes) steps << QString::number(m);
  return {QStringLiteral("step"),
          QStringLiteral("MIN"),
          QStringLiteral("Minutes between rows (default %1): %2.")
              .arg(kDefaultStepMinutes)
              .arg(steps.join(QLatin1Char(','))),
          [steps](TParse& parse, const QString& option, const QString& value) {
            bool ok = false;
            const int minutes = value.trimmed().toInt(&ok);
            if (!ok || std::find(kStepMinutes.begin(), kStepMinutes.end(), minutes) ==
                           kStepMinutes.end()) {
              Refuse(option, value, QStringLiteral("one of ") + steps.join(QStringLiteral(", ")));
            }
            parse.Night.StepMinutes = minutes;
          },
          {{kPlanet, {}}}};
}

// The air at the site: a number in the setting's range, into the night's air.
TTableOption AirOption(const TRealSetting& r, void (*set)(TParse&, double),
                       const QString& valueName, const QString& help) {
  return {Utf8(r.Option),
          valueName,
          help,
          [&r, set](TParse& parse, const QString& option, const QString& value) {
            set(parse, SettingValue(option, value, r));
          }};
}

// --from and --until: a time on the site's clock that bounds the night's rows.
TTableOption ClockOption(const QString& name, std::optional<QTime> TParse::*field,
                         const QString& help) {
  return {name, QStringLiteral("HH:MM"), help,
          [field](TParse& parse, const QString& option, const QString& value) {
            const std::optional<QTime> time = ParsedClockTime(value);
            if (!time) Refuse(option, value, QStringLiteral("a time HH:MM from 00:00 to 23:59"));
            parse.*field = time;
          },
          {{kPlanet, {}}}};
}

// The part of the night --from and --until bound on the night's clock, and those options as
// given ("--from 22:00 --until 04:00"); refused, naming the option at fault, for a time the
// clocks skipped that day or a span that does not run forward.
void SetPartOfNight(TTableJob& job, const TNightTableRequest& night, std::optional<QTime> from,
                    std::optional<QTime> until) {
  const auto hhmm = [](QTime time) { return time.toString(QStringLiteral("HH:mm")); };
  for (const auto& [name, time] : {std::pair{kFrom, from}, std::pair{kUntil, until}}) {
    if (!time) continue;
    cli::RefuseSkippedTime(name, hhmm(*time), NightDay(night, *time), *time, night.Zone);
    job.PartOptions += (job.PartOptions.isEmpty() ? QStringLiteral("--") : QStringLiteral(" --")) +
                       name + QLatin1Char(' ') + hhmm(*time);
  }
  job.Part = ClockSpan(night, from, until);
  if (job.Part) return;
  const auto [startUtc, endUtc] = NightSpan(night);
  const QTime start = QDateTime::fromSecsSinceEpoch(startUtc, night.Zone).time();
  const QTime end = QDateTime::fromSecsSinceEpoch(endUtc, night.Zone).time();
  const QString runs =
      QStringLiteral("the night runs from %1 to %2 the next day").arg(hhmm(start), hhmm(end));
  if (until) {
    Refuse(kUntil, hhmm(*until),
           QStringLiteral("a time after --from %1 in the night; %2")
               .arg(from ? hhmm(*from) : hhmm(start), runs));
  }
  Refuse(kFrom, hhmm(*from), QStringLiteral("a time before the night's end; %1").arg(runs));
}

TTableOption ScheduleOption() {
  const TRealSetting& t = kScheduleTolerance;
  return {Utf8(t.Option),
          QStringLiteral("TOL"),
          QStringLiteral("Re-adjust at TOL px, %1 to %2 (%3 usual).")
              .arg(t.Minimum)
              .arg(t.Maximum)
              .arg(t.Default),
          [&t](TParse& parse, const QString& option, const QString& value) {
            parse.Schedule.TolerancePx = SettingValue(option, value, t);
          },
          {{kPlanet, {}}, {kSite, {}}, {Utf8(kPixelSize.Option), {}}}};
}

TTableOption MountOption() {
  std::vector<std::pair<QString, TMount>> mounts;
  for (const TMount m : {TMount::AltAz, TMount::Equatorial}) {
    mounts.emplace_back(Utf8(kMountNames[static_cast<std::size_t>(m)]), m);
  }
  TTableOption mount =
      cli::WordOption<TParse, TMount>(QStringLiteral("mount"),
                         QStringLiteral("The mount, %1 (the default) or %2.")
                             .arg(mounts[0].first, mounts[1].first),
                         mounts, [](TParse& parse, TMount m) { parse.Schedule.Mount = m; });
  mount.Needs = {{kPlanet, {}}, {Utf8(kScheduleTolerance.Option), {}}};
  return mount;
}

// The wedge, the pixel size and the two-prism corrector.
std::vector<TTableOption> CorrectorOptions() {
  return {
      Optics(cli::GlassOption()),
      Optics(cli::AngleOption()),
      Optics(cli::WholeOption(SettingOf(&TSettings::PrismPosition))),
      Optics(cli::WholeOption(SettingOf(&TSettings::ImageShift))),
      Optics(cli::RealOption(kPixelSize, &TTableRequest::PixelSizeUm,
                             QStringLiteral("adds the residuals in pixels"), false)),
      Optics(cli::RealOption(kAdcPrism, &TTableRequest::AdcPrismDeg,
                             QStringLiteral("adds its lever"), true)),
      Optics(cli::AdcPositionOption()),
  };
}

// The night instead of the altitudes: the planet, the site, the evening and the clock.
std::vector<TTableOption> NightOptions() {
  return {
      PlanetOption(),
      SiteOption(),
      DateOption(),
      TimeZoneOption(),
      StepOption(),
      {QStringLiteral("all-day"),
       QString(),
       QStringLiteral("Keep the rows with the Sun up as well."),
       [](TParse& parse, const QString&, const QString&) { parse.Night.AllDay = true; },
       {{kPlanet, {}}}},
  };
}

// The air at the site.
std::vector<TTableOption> AirOptions() {
  return {
      AirOption(
          kTemperature, [](TParse& parse, double c) { parse.Night.Air.TemperatureC = c; },
          QStringLiteral("C"),
          QStringLiteral("Air temperature at the site, %1 to %2 degrees C (default %3).")
              .arg(kTemperature.Minimum)
              .arg(kTemperature.Maximum)
              .arg(kTemperature.Default)),
      AirOption(
          kPressure, [](TParse& parse, double hpa) { parse.Night.Air.PressureHPa = hpa; },
          QStringLiteral("HPA"),
          QStringLiteral("Air pressure at the site, %1 to %2 hPa (default from the "
                         "height).")
              .arg(kPressure.Minimum)
              .arg(kPressure.Maximum)),
      AirOption(
          kHumidity,
          [](TParse& parse, double h) {
            parse.Night.Air.RelativeHumidity = h;
            parse.Humidity = h;
          },
          QStringLiteral("RH"),
          QStringLiteral("Relative humidity at the site, %1 to %2 (default %3).")
              .arg(kHumidity.Minimum)
              .arg(kHumidity.Maximum)
              .arg(kHumidity.Default)),
  };
}

// The part of the night, the schedule instead of the rows, and how the output is written.
std::vector<TTableOption> OutputOptions() {
  return {
      ClockOption(kFrom, &TParse::From,
                  QStringLiteral("Start at this time of the site's clock (evening from the Sun's "
                                 "noon).")),
      ClockOption(kUntil, &TParse::Until,
                  QStringLiteral("End before this time of the site's clock (default the "
                                 "night's end).")),
      ScheduleOption(),
      MountOption(),
      cli::WordOption<TParse, TTableFormat>(
          QStringLiteral("format"),
          QStringLiteral("csv (every bit, the default) or text (rounded as the window "
                         "rounds)."),
          {{QStringLiteral("csv"), TTableFormat::Csv},
           {QStringLiteral("text"), TTableFormat::Text}},
          [](TParse& parse, TTableFormat format) { parse.Job.Format = format; }),
  };
}

// Every option, in the order of the help.
std::vector<TTableOption> TableOptions() {
  return cli::Joined<TParse>({{AltitudeOption()},
                              cli::TelescopeOptions<TParse>(Optics, Bands),
                              CorrectorOptions(),
                              NightOptions(),
                              AirOptions(),
                              OutputOptions()});
}

// The night's request and the schedule, once the options have been read and their rules kept;
// the zone defaults to the system's, the date to the night not over yet there; a date the
// zone's clocks skipped is refused (TBadValue).
TTableJob Finished(TParse& parse, const QCommandLineParser& parser) {
  TTableJob& job = parse.Job;
  cli::ApplyBandChoice(parse.Bands, job.Request);
  if (job.Request.AdcPrismDeg && !job.Request.AdcPositionMm) {
    job.Request.AdcPositionMm = kAdcPosition.Default;
  }
  const bool planet = parser.isSet(kPlanet);
  if (std::ranges::any_of(std::array{kTemperature, kPressure, kHumidity},
                          [&](const TRealSetting& r) { return parser.isSet(Utf8(r.Option)); })) {
    // The site's air for the model; the pressure, when not given, as the sky takes it.
    const sky::TAir& air = parse.Night.Air;
    const double heightM =
        planet ? parse.Night.Site.HeightM : static_cast<double>(job.Request.Settings.Elevation);
    const int16_t elevation = planet ? ModelElevation(heightM) : job.Request.Settings.Elevation;
    const double pressure =
        air.PressureHPa.value_or(sky::DefaultPressureHPa(heightM, air.TemperatureC));
    job.Request.RefractivityScale =
        SiteRefractivityScale(air.TemperatureC, pressure, parse.Humidity, elevation);
  }
  if (!planet) return job;
  if (parser.isSet(Utf8(kScheduleTolerance.Option))) job.Schedule = parse.Schedule;
  TNightTableRequest& night = parse.Night;
  if (!night.Zone.isValid()) night.Zone = QTimeZone::systemTimeZone();
  if (!night.Date.isValid()) {
    night.Date = DefaultEvening(QDateTime::currentDateTimeUtc(), night.Site);
  } else if (!DateExists(night.Date, night.Zone)) {
    Refuse(QStringLiteral("date"), night.Date.toString(Qt::ISODate),
           QStringLiteral("the clocks of %1 skipped that day; its evening is that of the day before")
               .arg(Quoted(QString::fromUtf8(night.Zone.id()))));
  }
  night.Table = job.Request;
  job.Night = night;
  if (parse.From || parse.Until) SetPartOfNight(job, night, parse.From, parse.Until);
  return job;
}

}  // namespace

std::optional<QString> PartRefusal(const TTableJob& job, std::span<const TNightTableRow> night,
                                   std::span<const TNightTableRow> kept) {
  if (!job.Night || !job.Part || night.empty() || !kept.empty()) return std::nullopt;
  return QStringLiteral("orvelan-table: %1: outside the night's rows, %2")
      .arg(job.PartOptions, QString::fromStdString(RowsSpanText(*job.Night, night)));
}

TTableCommand ParseTableArguments(const QStringList& arguments) {
  const QString kProgram = QStringLiteral("orvelan-table: ");
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Prints how far the atmosphere pulls a planet's red, green and blue images\n"
      "apart, what a wedge prism in front of the sensor leaves of it, and the best\n"
      "wedge angle:\n"
      "  one row per altitude (--altitude);\n"
      "  with --planet and --site, one row per instant of the night instead, at the\n"
      "  planet's altitude, with where the Sun and the planet stand;\n"
      "  with --schedule as well, when to re-adjust the corrector instead of the rows.\n"
      "The defaults are the start values of the Orvelan window."));
  const std::vector<TTableOption> options = TableOptions();
  cli::AddOptions(parser, options);

  const TCommandLineAnswer answer = ReadCommandLine(
      parser, arguments, QStringLiteral("orvelan-table"),
      {{},
       QStringLiteral("Exit status: 0 when the table is printed, and also when whoever\n"
                      "reads it stops early, as `| head` does (quietly, whatever was left\n"
                      "unread); 1 when it cannot be computed or written; 2 for bad input,\n"
                      "with one line on standard error.\n\n") +
           cli::PlanetsText() + cli::UserCurvesText()});
  switch (answer.Action) {
    case TCommandLineAnswer::TAction::Print:
      return TTableInfo{answer.Text};
    case TCommandLineAnswer::TAction::Refuse:
      return TTableUsageError{answer.Text};
    case TCommandLineAnswer::TAction::Run:
      break;
  }
  try {
    TParse parse;
    const TNumericSetting& altitude = SettingOf(&TSettings::Altitude);
    parse.Job.Altitudes = AltitudeRange(altitude.Minimum, altitude.Maximum, altitude.Step);
    if (const std::optional<QString> broken = cli::ApplyOptions(options, parser, parse))
      return TTableUsageError{kProgram + *broken};
    return Finished(parse, parser);
  } catch (const cli::TBadValue& bad) {
    return TTableUsageError{kProgram + bad.Message};
  }
}

}  // namespace orvelan
