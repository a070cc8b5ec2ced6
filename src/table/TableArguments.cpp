#include "table/TableArguments.h"

#include <QCommandLineParser>
#include <QDateTime>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/StandardOptions.h"
#include "framework/Text.h"
#include "model/Solver.h"
#include "night/SiteClock.h"

namespace orvelan {

namespace {

// A bad value: thrown while reading, turned into the one line of the usage error.
struct TBadValue {
  QString Message;
};

[[noreturn]] void Refuse(const QString& option, const QString& value, const QString& allowed) {
  throw TBadValue{QStringLiteral("orvelan-table: --%1 '%2': %3").arg(option, Quoted(value), allowed)};
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The name of an option's value and the unit in words, from the unit as the window writes it.
QString ValueNameOf(std::string_view unit) {
  if (unit == "°") return QStringLiteral("DEG");
  if (unit == "μm") return QStringLiteral("UM");
  return Utf8(unit).toUpper();
}
QString UnitInWords(std::string_view unit) {
  if (unit == "°") return QStringLiteral("degrees");
  if (unit == "μm") return QStringLiteral("micrometres");
  if (unit == "mm") return QStringLiteral("millimetres");
  return Utf8(unit);
}

QString RangeText(const TNumericSetting& s) {
  QString text = QStringLiteral("a whole number from %1 to %2").arg(s.Minimum).arg(s.Maximum);
  if (s.Step != 1) text += QStringLiteral(" in steps of %1").arg(s.Step);
  return text;
}

// A whole number of a setting's control: in its range and on its step.
int16_t WholeValue(const QString& option, const QString& text, const TNumericSetting& s) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok || !s.Accepts(value)) Refuse(option, text, RangeText(s));
  return static_cast<int16_t>(value);
}

// A finite real number in [low, high].
double RealValue(const QString& option, const QString& text, double low, double high,
                 const QString& allowed) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value) || value > high || value < low) Refuse(option, text, allowed);
  return value;
}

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
};

// One option of the table program: its name, the name of its value (none for a flag), its
// help and what its value does. Apply throws TBadValue for a value it refuses.
struct TTableOption {
  QString Name;
  QString ValueName;
  QString Help;
  std::function<void(TParse&, const QString& option, const QString& value)> Apply;
};

QString Capitalised(std::string_view meaning) {
  QString text = Utf8(meaning);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// A whole-number setting of the window, as its control takes it.
TTableOption WholeOption(const TNumericSetting& s) {
  return {Utf8(s.Option), ValueNameOf(s.Unit),
          QStringLiteral("%1, %2 to %3%4 (default %5).")
              .arg(Capitalised(s.Meaning))
              .arg(s.Minimum)
              .arg(s.Maximum)
              .arg(s.Step == 1 ? QString() : QStringLiteral(" in steps of %1").arg(s.Step))
              .arg(s.Default),
          [&s](TParse& parse, const QString& option, const QString& value) {
            parse.Job.Request.Settings.*s.Field = WholeValue(option, value, s);
          }};
}

// A real number of the planner's: it adds its columns.
// `usual` adds the setting's typical value to the help.
TTableOption RealOption(const TRealSetting& r, std::optional<double> TTableRequest::*field,
                        const QString& adds, bool usual) {
  const QString range = QStringLiteral("%1 to %2").arg(r.Minimum).arg(r.Maximum);
  return {Utf8(r.Option), ValueNameOf(r.Unit),
          QStringLiteral("%1, %2 %3%4: %5.")
              .arg(Capitalised(r.Meaning), range, UnitInWords(r.Unit),
                   usual ? QStringLiteral(" (%1 is usual)").arg(r.Default, 0, 'f', r.Decimals)
                         : QString(),
                   adds),
          [&r, field, range](TParse& parse, const QString& option, const QString& value) {
            const bool whole = r.Decimals == 0;
            const QString allowed = QStringLiteral("a %1number of %2 from %3")
                                        .arg(whole ? QStringLiteral("whole ") : QString(),
                                             UnitInWords(r.Unit), range);
            const double v = RealValue(option, value, r.Minimum, r.Maximum, allowed);
            if (whole && std::trunc(v) != v) Refuse(option, value, allowed);
            parse.Job.Request.*field = v;
          }};
}

// An option that takes one of a few words, in any case: "a|b" as its value's name, and
// "a or b" when it refuses one.
template <class T>
TTableOption WordOption(const QString& name, const QString& help,
                        const std::vector<std::pair<QString, T>>& words,
                        const std::function<void(TParse&, T)>& set) {
  QStringList names;
  for (const auto& word : words) names << word.first;
  return {name, names.join(QLatin1Char('|')), help,
          [words, names, set](TParse& parse, const QString& option, const QString& value) {
            const QString typed = value.trimmed().toLower();
            for (const auto& [word, meaning] : words) {
              if (typed == word) return set(parse, meaning);
            }
            Refuse(option, value, names.join(QStringLiteral(" or ")));
          }};
}

// A real number in a setting's range.
double SettingValue(const QString& option, const QString& text, const TRealSetting& r) {
  return RealValue(option, text, r.Minimum, r.Maximum,
                   QStringLiteral("a number of %1 from %2 to %3")
                       .arg(UnitInWords(r.Unit))
                       .arg(r.Minimum)
                       .arg(r.Maximum));
}

// The options of the night: the planet, the site, the evening, the clock and the air.
void AddNightOptions(std::vector<TTableOption>& options) {
  QStringList planets;
  for (std::string_view p : kPlanetNames) planets << Utf8(p);
  options.push_back(
      {QStringLiteral("planet"), QStringLiteral("NAME"),
       QStringLiteral("One row per instant of the night instead of per altitude, for %1; needs "
                      "--site, and takes the altitude from the sky and the elevation from the "
                      "site.")
           .arg(planets.join(QStringLiteral(", "))),
       [planets](TParse& parse, const QString& option, const QString& value) {
         const int index = PlanetIndex(value.toStdString());
         if (index < 0) Refuse(option, value, QStringLiteral("one of ") + planets.join(QStringLiteral(", ")));
         parse.Night.Body = PlanetBody(static_cast<std::size_t>(index));
       }});
  options.push_back(
      {QStringLiteral("site"), QStringLiteral("LAT,LON[,HEIGHT]"),
       QStringLiteral("The site: degrees north (%1 to %2), degrees east (%3 to %4) and metres "
                      "above sea level (%5 to %6, default 0).")
           .arg(kSiteLatitude.Minimum)
           .arg(kSiteLatitude.Maximum)
           .arg(kSiteLongitude.Minimum)
           .arg(kSiteLongitude.Maximum)
           .arg(kSiteHeight.Minimum)
           .arg(kSiteHeight.Maximum),
       [](TParse& parse, const QString& option, const QString& value) {
         const QStringList parts = value.split(QLatin1Char(','));
         const QString allowed =
             QStringLiteral("LAT,LON[,HEIGHT]: latitude %1 to %2, longitude %3 to %4, height %5 "
                            "to %6 m")
                 .arg(kSiteLatitude.Minimum)
                 .arg(kSiteLatitude.Maximum)
                 .arg(kSiteLongitude.Minimum)
                 .arg(kSiteLongitude.Maximum)
                 .arg(kSiteHeight.Minimum)
                 .arg(kSiteHeight.Maximum);
         if (parts.size() < 2 || parts.size() > 3) Refuse(option, value, allowed);
         sky::TSite& site = parse.Night.Site;
         const auto part = [&](qsizetype i, const TRealSetting& r) {
           return RealValue(option, parts[i], r.Minimum, r.Maximum, allowed);
         };
         site.LatitudeDeg = part(0, kSiteLatitude);
         site.LongitudeDeg = part(1, kSiteLongitude);
         site.HeightM = parts.size() == 3 ? part(2, kSiteHeight) : 0.0;
       }});
  options.push_back(
      {QStringLiteral("date"), QStringLiteral("YYYY-MM-DD"),
       QStringLiteral("The evening's local date, 1900-01-01 to 2100-12-31 (default the night not "
                      "over yet: before sunrise the one that began the evening before)."),
       [](TParse& parse, const QString& option, const QString& value) {
         const std::optional<QDate> date = ParsedDate(value);
         const QDate first(kFirstEvening.Year, kFirstEvening.Month, kFirstEvening.Day);
         const QDate last(kLastEvening.Year, kLastEvening.Month, kLastEvening.Day);
         if (!date || *date < first || *date > last) {
           Refuse(option, value, QStringLiteral("a date YYYY-MM-DD from %1 to %2")
                                     .arg(first.toString(Qt::ISODate), last.toString(Qt::ISODate)));
         }
         parse.Night.Date = *date;
       }});
  options.push_back(
      {QStringLiteral("time-zone"), QStringLiteral("ZONE"),
       QStringLiteral("The site's time zone, an IANA name such as %1 or an offset such as "
                      "UTC+09:00 (default the system's).")
           .arg(Utf8(kExampleZone)),
       [](TParse& parse, const QString& option, const QString& value) {
         const std::optional<QTimeZone> zone = KnownZone(value.toUtf8());
         if (!zone) {
           Refuse(option, value, QStringLiteral("an IANA time zone such as %1, or UTC+09:00 (not "
                                                "an abbreviation such as JST)")
                                     .arg(Utf8(kExampleZone)));
         }
         parse.Night.Zone = *zone;
       }});
  QStringList steps;
  for (int m : kStepMinutes) steps << QString::number(m);
  options.push_back(
      {QStringLiteral("step"), QStringLiteral("MIN"),
       QStringLiteral("Minutes between the rows: %1 (default %2).")
           .arg(steps.join(QStringLiteral(", ")))
           .arg(kDefaultStepMinutes),
       [steps](TParse& parse, const QString& option, const QString& value) {
         bool ok = false;
         const int minutes = value.trimmed().toInt(&ok);
         if (!ok || std::find(kStepMinutes.begin(), kStepMinutes.end(), minutes) == kStepMinutes.end()) {
           Refuse(option, value, QStringLiteral("one of ") + steps.join(QStringLiteral(", ")));
         }
         parse.Night.StepMinutes = minutes;
       }});
  options.push_back({QStringLiteral("all-day"), QString(),
                     QStringLiteral("Keep the rows with the Sun up as well."),
                     [](TParse& parse, const QString&, const QString&) { parse.Night.AllDay = true; }});
  options.push_back(
      {Utf8(kTemperature.Option), QStringLiteral("C"),
       QStringLiteral("Air temperature at the site, %1 to %2 degrees C (default %3).")
           .arg(kTemperature.Minimum)
           .arg(kTemperature.Maximum)
           .arg(kTemperature.Default),
       [](TParse& parse, const QString& option, const QString& value) {
         parse.Night.Air.TemperatureC = SettingValue(option, value, kTemperature);
       }});
  options.push_back(
      {QStringLiteral("schedule"), QStringLiteral("TOL"),
       QStringLiteral("Instead of the rows, when to re-adjust the corrector over the night: "
                      "whenever what the last setting leaves exceeds the best by more than TOL "
                      "pixels (0 to 100; %1 is usual). Needs --planet, --site and "
                      "--pixel-size; the two-prism corrector with --adc-prism.")
           .arg(kDefaultTolerancePx),
       [](TParse& parse, const QString& option, const QString& value) {
         parse.Schedule.TolerancePx =
             RealValue(option, value, 0, 100, QStringLiteral("a number of pixels from 0 to 100"));
       }});
  options.push_back(WordOption<TMount>(
      QStringLiteral("mount"),
      QStringLiteral("With --schedule: the mount, altaz (the default; the camera keeps to the "
                     "vertical) or equatorial (the sky turns against the camera)."),
      {{QStringLiteral("altaz"), TMount::AltAz}, {QStringLiteral("equatorial"), TMount::Equatorial}},
      [](TParse& parse, TMount mount) { parse.Schedule.Mount = mount; }));
  options.push_back(
      {Utf8(kPressure.Option), QStringLiteral("HPA"),
       QStringLiteral("Air pressure at the site, %1 to %2 hPa (default from the height and the "
                      "temperature).")
           .arg(kPressure.Minimum)
           .arg(kPressure.Maximum),
       [](TParse& parse, const QString& option, const QString& value) {
         parse.Night.Air.PressureHPa = SettingValue(option, value, kPressure);
       }});
}

std::vector<TTableOption> TableOptions() {
  const TNumericSetting& altitude = SettingOf(&TSettings::Altitude);
  const TNumericSetting& red = SettingOf(&TSettings::WavelengthR);
  const TNumericSetting& green = SettingOf(&TSettings::WavelengthG);
  const TNumericSetting& blue = SettingOf(&TSettings::WavelengthB);
  const TNumericSetting& angle = SettingOf(&TSettings::PrismAngle);
  const double angleLow = angle.Minimum / double{angle.Scale};
  const double angleHigh = angle.Maximum / double{angle.Scale};

  std::vector<TTableOption> options;
  options.push_back(
      {Utf8(altitude.Option), QStringLiteral("FROM[:TO[:STEP]]"),
       QStringLiteral("Apparent altitudes, whole degrees %1 to %2 (default %1:%2:1).")
           .arg(altitude.Minimum)
           .arg(altitude.Maximum),
       [](TParse& parse, const QString& option, const QString& value) {
         parse.Job.Altitudes = Altitudes(option, value);
       }});
  for (const auto field : {&TSettings::Elevation, &TSettings::FocalLength}) {
    options.push_back(WholeOption(SettingOf(field)));
  }
  options.push_back(
      {QStringLiteral("wavelengths"), QStringLiteral("R,G,B"),
       QStringLiteral("Red, green and blue filters, %1 to %2 nm in steps of %3 (default %4,%5,%6).")
           .arg(red.Minimum)
           .arg(red.Maximum)
           .arg(red.Step)
           .arg(red.Default)
           .arg(green.Default)
           .arg(blue.Default),
       [&](TParse& parse, const QString& option, const QString& value) {
         const QStringList parts = value.split(QLatin1Char(','));
         if (parts.size() != 3) {
           Refuse(option, value, QStringLiteral("three wavelengths R,G,B, each ") + RangeText(red));
         }
         TSettings& s = parse.Job.Request.Settings;
         s.WavelengthR = WholeValue(option, parts[0], red);
         s.WavelengthG = WholeValue(option, parts[1], green);
         s.WavelengthB = WholeValue(option, parts[2], blue);
       }});
  // The glasses as the window lists them, and the hybrid pair, in lower case.
  QStringList glasses;
  for (std::string_view g : kGlassNames) glasses << Utf8(g).toLower();
  const QString hybrid = Utf8(PrismTypeName(TPrismType::Hybrid)).toLower();
  options.push_back(
      {QStringLiteral("glass"), glasses.join(QLatin1Char('|')) + QLatin1Char('|') + hybrid,
       QStringLiteral("Wedge glass: %1, or %2 for %3 against %4 (default %5).")
           .arg(glasses.join(QStringLiteral(", ")), hybrid, Utf8(kGlassNames[1]),
                Utf8(kGlassNames[0]), glasses.first()),
       [glasses, hybrid](TParse& parse, const QString& option, const QString& value) {
         const QString g = value.trimmed().toLower();
         TSettings& s = parse.Job.Request.Settings;
         if (g == hybrid) {
           s.PrismType = TPrismType::Hybrid;
         } else if (const qsizetype i = glasses.indexOf(g); i >= 0) {
           s.Glass = static_cast<TGlass>(i);
         } else {
           Refuse(option, value, QStringLiteral("one of %1, %2").arg(glasses.join(QStringLiteral(", ")), hybrid));
         }
       }});
  options.push_back(
      {Utf8(angle.Option), QStringLiteral("DEG"),
       QStringLiteral("Wedge angle, degrees, %1 to %2 (default %3).")
           .arg(angleLow)
           .arg(angleHigh)
           .arg(angle.Default / double{angle.Scale}),
       [angleLow, angleHigh](TParse& parse, const QString& option, const QString& value) {
         parse.Job.Request.AngleDeg =
             RealValue(option, value, angleLow, angleHigh,
                       QStringLiteral("a number of degrees from %1 to %2").arg(angleLow).arg(angleHigh));
       }});
  for (const auto field : {&TSettings::PrismPosition, &TSettings::ImageShift}) {
    options.push_back(WholeOption(SettingOf(field)));
  }
  options.push_back(RealOption(kPixelSize, &TTableRequest::PixelSizeUm,
                               QStringLiteral("adds the residuals in pixels"), false));
  options.push_back(RealOption(kAdcPrism, &TTableRequest::AdcPrismDeg,
                               QStringLiteral("adds its best lever angle and residuals"), true));
  options.push_back(RealOption(kAdcPosition, &TTableRequest::AdcPositionMm,
                               QStringLiteral("with --adc-prism; the default is --position"),
                               false));
  AddNightOptions(options);
  options.push_back(WordOption<TTableFormat>(
      QStringLiteral("format"),
      QStringLiteral("csv (every bit, the default) or text (aligned, rounded as the window "
                     "rounds)."),
      {{QStringLiteral("csv"), TTableFormat::Csv}, {QStringLiteral("text"), TTableFormat::Text}},
      [](TParse& parse, TTableFormat format) { parse.Job.Format = format; }));
  return options;
}

}  // namespace

TTableCommand ParseTableArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Prints, one row per altitude, how far the atmosphere pulls a planet's red, green and "
      "blue images apart, what a wedge prism in front of the sensor leaves of it, and the "
      "best wedge angle. The defaults are the start values of the Orvelan window."));
  const std::vector<TTableOption> options = TableOptions();
  for (const TTableOption& o : options) {
    parser.addOption(o.ValueName.isEmpty() ? QCommandLineOption(o.Name, o.Help)
                                           : QCommandLineOption(o.Name, o.Help, o.ValueName));
  }

  const TCommandLineAnswer answer =
      ReadCommandLine(parser, arguments, QStringLiteral("orvelan-table"),
                      {{},
                       QStringLiteral(
                           "Exit status: 0 when the table is printed, and also when whoever\n"
                           "reads it stops early, as `| head` does (quietly, whatever was left\n"
                           "unread); 1 when it cannot be computed or written; 2 for bad input,\n"
                           "with one line on standard error.\n")});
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
    TTableJob& job = parse.Job;
    const TNumericSetting& altitude = SettingOf(&TSettings::Altitude);
    job.Altitudes = AltitudeRange(altitude.Minimum, altitude.Maximum, altitude.Step);
    for (const TTableOption& o : options) {
      if (parser.isSet(o.Name)) o.Apply(parse, o.Name, parser.value(o.Name));
    }
    const auto needs = [](const QString& option, const QString& what) {
      return TTableUsageError{QStringLiteral("orvelan-table: --%1 needs %2.").arg(option, what)};
    };
    if (job.Request.AdcPositionMm && !job.Request.AdcPrismDeg) {
      return needs(Utf8(kAdcPosition.Option),
                   QStringLiteral("--%1 (the corrector's prism angle)").arg(Utf8(kAdcPrism.Option)));
    }
    if (!parser.isSet(QStringLiteral("planet"))) {
      for (const char* night : {"site", "date", "time-zone", "step", "all-day", "temperature",
                                "pressure", "schedule", "mount"}) {
        if (parser.isSet(QLatin1String(night))) {
          return needs(QLatin1String(night), QStringLiteral("--planet"));
        }
      }
      return job;
    }
    if (!parser.isSet(QStringLiteral("site"))) {
      return needs(QStringLiteral("planet"), QStringLiteral("--site LAT,LON[,HEIGHT]"));
    }
    for (const char* fixed : {"altitude", "elevation"}) {
      if (parser.isSet(QLatin1String(fixed))) {
        return TTableUsageError{
            QStringLiteral("orvelan-table: --%1 does not go with --planet, which takes the "
                           "altitude from the sky and the elevation from --site.")
                .arg(QLatin1String(fixed))};
      }
    }
    if (parser.isSet(QStringLiteral("mount")) && !parser.isSet(QStringLiteral("schedule"))) {
      return needs(QStringLiteral("mount"), QStringLiteral("--schedule"));
    }
    if (parser.isSet(QStringLiteral("schedule"))) {
      if (!job.Request.PixelSizeUm) return needs(QStringLiteral("schedule"), QStringLiteral("--pixel-size"));
      job.Schedule = parse.Schedule;
    }
    TNightTableRequest& night = parse.Night;
    if (!night.Zone.isValid()) night.Zone = QTimeZone::systemTimeZone();
    if (!night.Date.isValid()) {
      night.Date = DefaultEvening(QDateTime::currentDateTimeUtc(), night.Site, night.Zone);
    } else if (!DateExists(night.Date, night.Zone)) {
      return TTableUsageError{QStringLiteral("orvelan-table: --date '%1': the clocks of %2 skipped that day; "
                                             "its evening is that of the day before.")
                                  .arg(night.Date.toString(Qt::ISODate), Quoted(QString::fromUtf8(night.Zone.id())))};
    }
    night.Table = job.Request;
    job.Night = night;
    return job;
  } catch (const TBadValue& bad) {
    return TTableUsageError{bad.Message};
  }
}

}  // namespace orvelan
