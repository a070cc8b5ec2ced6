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

#include "cli/StandardOptions.h"
#include "framework/Text.h"
#include "model/Bands.h"
#include "model/SiteAir.h"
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
  if (unit == "px") return QStringLiteral("pixels");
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
  double Humidity = kHumidity.Default;  // of the model's air; the sky's is Night.Air's
};

// An option another one cannot do without, and how a refusal names it beyond its name.
struct TNeed {
  QString Option;
  QString Hint;  // "(the corrector's prism angle)"; may be empty
};

// One option of the table program: its name, the name of its value (none for a flag), its
// help, what its value does, the options it needs (the first one missing is named) and those
// it does not go with, and why. Apply throws TBadValue for a value it refuses.
struct TTableOption {
  QString Name;
  QString ValueName;
  QString Help;
  std::function<void(TParse&, const QString& option, const QString& value)> Apply;
  std::vector<TNeed> Needs = {};
  QStringList Excludes = {};
  QString Because = {};  // why it excludes them: what it "takes" instead, for both texts
};

QString Capitalised(std::string_view meaning) {
  QString text = Utf8(meaning);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// "--a", "--a and --b", "--a, --b and --c" (`last` "or": "--a or --b").
QString Listed(QStringList names, const QString& last) {
  for (QString& name : names) name.prepend(QStringLiteral("--"));
  const QString end = names.takeLast();
  return names.isEmpty()
             ? end
             : names.join(QStringLiteral(", ")) + QLatin1Char(' ') + last + QLatin1Char(' ') + end;
}

// An option's line of help: what it does, then what it needs and what it does not go with.
QString HelpOf(const TTableOption& o) {
  QStringList needs;
  for (const TNeed& need : o.Needs) needs << need.Option;
  QString text = o.Help;
  if (!needs.isEmpty()) text += QStringLiteral(" Needs ") + Listed(needs, QStringLiteral("and"));
  if (!o.Excludes.isEmpty()) {
    text += QStringLiteral("%1ot with %2: it %3")
                .arg(needs.isEmpty() ? QStringLiteral(" N") : QStringLiteral("; n"),
                     Listed(o.Excludes, QStringLiteral("or")), o.Because);
  }
  return needs.isEmpty() && o.Excludes.isEmpty() ? text : text + QLatin1Char('.');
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
            const QString allowed =
                QStringLiteral("a %1number of %2 from %3")
                    .arg(whole ? QStringLiteral("whole ") : QString(), UnitInWords(r.Unit), range);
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
  if (r.Unit.empty())
    return RealValue(option, text, r.Minimum, r.Maximum,
                     QStringLiteral("a number from %1 to %2").arg(r.Minimum).arg(r.Maximum));
  return RealValue(option, text, r.Minimum, r.Maximum,
                   QStringLiteral("a number of %1 from %2 to %3")
                       .arg(UnitInWords(r.Unit))
                       .arg(r.Minimum)
                       .arg(r.Maximum));
}

QString IsoDate(const TCalendarDate& d) {
  return QDate(d.Year, d.Month, d.Day).toString(Qt::ISODate);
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

TTableOption WavelengthsOption() {
  const TNumericSetting& red = SettingOf(&TSettings::WavelengthR);
  const TNumericSetting& green = SettingOf(&TSettings::WavelengthG);
  const TNumericSetting& blue = SettingOf(&TSettings::WavelengthB);
  return {
      QStringLiteral("wavelengths"), QStringLiteral("R,G,B"),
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
      }};
}

// Filter bands instead of single wavelengths: three FROM-TO ranges in nanometres.
TTableOption BandsOption() {
  const QString range =
      QStringLiteral("%1 to %2 nm").arg(kBandRange.Minimum).arg(kBandRange.Maximum);
  return {QStringLiteral("bands"), QStringLiteral("R_FROM-R_TO,G_FROM-G_TO,B_FROM-B_TO"),
          QStringLiteral("Red, green and blue filter bands with flat tops, each from the "
                         "shorter wavelength to the longer, %1: adds each band's effective "
                         "wavelength (the one imaged at the band's mean image) and, with "
                         "--pixel-size, its smear (the distance between the images of its "
                         "edges, in the atmosphere alone) and with --adc-prism too what the "
                         "corrector leaves of it. The other figures are for the effective "
                         "wavelengths at the "
                         "zenith, rounded to whole nanometres.")
              .arg(range),
          [range](TParse& parse, const QString& option, const QString& value) {
            const QStringList parts = value.split(QLatin1Char(','));
            const QString allowed =
                QStringLiteral("three bands R_FROM-R_TO,G_FROM-G_TO,B_FROM-B_TO, each %1")
                    .arg(range);
            if (parts.size() != 3) Refuse(option, value, allowed);
            std::array<TPreparedBand, 3> bands;
            const std::array<int16_t TSettings::*, 3> fields{
                &TSettings::WavelengthR, &TSettings::WavelengthG, &TSettings::WavelengthB};
            for (std::size_t i = 0; i < 3; ++i) {
              const QStringList ends = parts[static_cast<qsizetype>(i)].split(QLatin1Char('-'));
              bool fromOk = false, toOk = false;
              const double from = ends.size() == 2 ? ends[0].trimmed().toDouble(&fromOk) : 0;
              const double to = ends.size() == 2 ? ends[1].trimmed().toDouble(&toOk) : 0;
              if (!fromOk || !toOk) Refuse(option, value, allowed);
              const TBand band{from, to, {}};
              if (const std::string problem = BandProblem(band, {}); !problem.empty())
                Refuse(option, value, Utf8(problem));
              bands[i] = PrepareBand(band);
              parse.Job.Request.Settings.*fields[i] =
                  static_cast<int16_t>(std::lround(bands[i].MeanNm));
            }
            parse.Job.Request.Bands = bands;
          },
          {},
          {QStringLiteral("wavelengths")},
          QStringLiteral("takes the wavelengths from the bands")};
}

// The glasses as the window lists them, and the hybrid pair, in lower case.
TTableOption GlassOption() {
  QStringList glasses;
  for (std::string_view g : kGlassNames) glasses << Utf8(g).toLower();
  const QString hybrid = Utf8(PrismTypeName(TPrismType::Hybrid)).toLower();
  return {QStringLiteral("glass"), glasses.join(QLatin1Char('|')) + QLatin1Char('|') + hybrid,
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
              Refuse(
                  option, value,
                  QStringLiteral("one of %1, %2").arg(glasses.join(QStringLiteral(", ")), hybrid));
            }
          }};
}

TTableOption AngleOption() {
  const TNumericSetting& angle = SettingOf(&TSettings::PrismAngle);
  const double low = angle.Minimum / double{angle.Scale};
  const double high = angle.Maximum / double{angle.Scale};
  return {Utf8(angle.Option), QStringLiteral("DEG"),
          QStringLiteral("Wedge angle, degrees, %1 to %2 (default %3).")
              .arg(low)
              .arg(high)
              .arg(angle.Default / double{angle.Scale}),
          [low, high](TParse& parse, const QString& option, const QString& value) {
            parse.Job.Request.AngleDeg =
                RealValue(option, value, low, high,
                          QStringLiteral("a number of degrees from %1 to %2").arg(low).arg(high));
          }};
}

// The options of the night: the planet, the site, the evening, the clock and the air.

const QString kPlanet = QStringLiteral("planet");
const QString kSite = QStringLiteral("site");
const QString kSiteValue = QStringLiteral("LAT,LON[,HEIGHT]");

TTableOption PlanetOption() {
  QStringList planets;
  for (std::string_view p : kPlanetNames) planets << Utf8(p);
  return {
      kPlanet,
      QStringLiteral("NAME"),
      QStringLiteral("One row per instant of the night instead of per altitude, for %1.")
          .arg(planets.join(QStringLiteral(", "))),
      [planets](TParse& parse, const QString& option, const QString& value) {
        const int index = PlanetIndex(value.toStdString());
        if (index < 0) {
          Refuse(option, value, QStringLiteral("one of ") + planets.join(QStringLiteral(", ")));
        }
        parse.Night.Body = PlanetBody(static_cast<std::size_t>(index));
      },
      {{kSite, kSiteValue}},
      {Utf8(SettingOf(&TSettings::Altitude).Option), Utf8(SettingOf(&TSettings::Elevation).Option)},
      QStringLiteral("takes the altitude from the sky and the elevation from --site")};
}

TTableOption SiteOption() {
  const QString ranges = QStringLiteral("latitude %1 to %2, longitude %3 to %4, height %5 to %6 m")
                             .arg(kSiteLatitude.Minimum)
                             .arg(kSiteLatitude.Maximum)
                             .arg(kSiteLongitude.Minimum)
                             .arg(kSiteLongitude.Maximum)
                             .arg(kSiteHeight.Minimum)
                             .arg(kSiteHeight.Maximum);
  return {kSite,
          kSiteValue,
          QStringLiteral("The site: degrees north (%1 to %2), degrees east (%3 to %4) and metres "
                         "above sea level (%5 to %6, default 0).")
              .arg(kSiteLatitude.Minimum)
              .arg(kSiteLatitude.Maximum)
              .arg(kSiteLongitude.Minimum)
              .arg(kSiteLongitude.Maximum)
              .arg(kSiteHeight.Minimum)
              .arg(kSiteHeight.Maximum),
          [allowed = kSiteValue + QStringLiteral(": ") + ranges](
              TParse& parse, const QString& option, const QString& value) {
            const QStringList parts = value.split(QLatin1Char(','));
            if (parts.size() < 2 || parts.size() > 3) Refuse(option, value, allowed);
            const auto part = [&](qsizetype i, const TRealSetting& r) {
              return RealValue(option, parts[i], r.Minimum, r.Maximum, allowed);
            };
            sky::TSite& site = parse.Night.Site;
            site.LatitudeDeg = part(0, kSiteLatitude);
            site.LongitudeDeg = part(1, kSiteLongitude);
            site.HeightM = parts.size() == 3 ? part(2, kSiteHeight) : 0.0;
          },
          {{kPlanet, {}}}};
}

TTableOption DateOption() {
  const QString first = IsoDate(kFirstEvening);
  const QString last = IsoDate(kLastEvening);
  return {QStringLiteral("date"),
          QStringLiteral("YYYY-MM-DD"),
          QStringLiteral("The evening's local date, %1 to %2 (default the night not over yet: "
                         "before sunrise the one that began the evening before).")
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
  return {QStringLiteral("time-zone"),
          QStringLiteral("ZONE"),
          QStringLiteral("The site's time zone, an IANA name such as %1 or an offset such as "
                         "UTC+09:00 (default the system's).")
              .arg(Utf8(kExampleZone)),
          [](TParse& parse, const QString& option, const QString& value) {
            const std::optional<QTimeZone> zone = KnownZone(value.toUtf8());
            if (!zone) {
              Refuse(option, value,
                     QStringLiteral("an IANA time zone such as %1, or UTC+09:00 (not an "
                                    "abbreviation such as JST)")
                         .arg(Utf8(kExampleZone)));
            }
            parse.Night.Zone = *zone;
          },
          {{kPlanet, {}}}};
}

TTableOption StepOption() {
  QStringList steps;
  for (int m : kStepMinutes) steps << QString::number(m);
  return {QStringLiteral("step"),
          QStringLiteral("MIN"),
          QStringLiteral("Minutes between the rows: %1 (default %2).")
              .arg(steps.join(QStringLiteral(", ")))
              .arg(kDefaultStepMinutes),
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

TTableOption ScheduleOption() {
  const TRealSetting& t = kScheduleTolerance;
  return {Utf8(t.Option),
          QStringLiteral("TOL"),
          QStringLiteral("Instead of the rows, when to re-adjust the corrector over the night: "
                         "whenever what the last setting leaves exceeds the best by more than "
                         "TOL pixels (%1 to %2; %3 is usual); the two-prism corrector with "
                         "--adc-prism. Its lines run to the night's last row and say where the "
                         "corrector reaches the end of its range and where it leaves it "
                         "(at_limit).")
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
      WordOption<TMount>(QStringLiteral("mount"),
                         QStringLiteral("The mount, %1 (the default; the camera keeps to the "
                                        "vertical) or %2 (the sky turns against the camera).")
                             .arg(mounts[0].first, mounts[1].first),
                         mounts, [](TParse& parse, TMount m) { parse.Schedule.Mount = m; });
  mount.Needs = {{kPlanet, {}}, {Utf8(kScheduleTolerance.Option), {}}};
  return mount;
}

std::vector<TTableOption> TableOptions() {
  TTableOption adcPosition = RealOption(kAdcPosition, &TTableRequest::AdcPositionMm,
                                        QStringLiteral("default %1, where a corrector sits "
                                                       "in front of a filter wheel and a camera")
                                            .arg(kAdcPosition.Default),
                                        false);
  adcPosition.Needs = {{Utf8(kAdcPrism.Option), QStringLiteral("(the corrector's prism angle)")}};
  return {
      AltitudeOption(),
      WholeOption(SettingOf(&TSettings::Elevation)),
      WholeOption(SettingOf(&TSettings::FocalLength)),
      WavelengthsOption(),
      BandsOption(),
      GlassOption(),
      AngleOption(),
      WholeOption(SettingOf(&TSettings::PrismPosition)),
      WholeOption(SettingOf(&TSettings::ImageShift)),
      RealOption(kPixelSize, &TTableRequest::PixelSizeUm,
                 QStringLiteral("adds the residuals in pixels"), false),
      RealOption(kAdcPrism, &TTableRequest::AdcPrismDeg,
                 QStringLiteral("adds its best lever angle and residuals"), true),
      adcPosition,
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
          QStringLiteral("Air pressure at the site, %1 to %2 hPa (default from the height "
                         "and the temperature).")
              .arg(kPressure.Minimum)
              .arg(kPressure.Maximum)),
      AirOption(
          kHumidity,
          [](TParse& parse, double h) {
            parse.Night.Air.RelativeHumidity = h;
            parse.Humidity = h;
          },
          QStringLiteral("RH"),
          QStringLiteral("Relative humidity of the air at the site, %1 to %2 (default %3 for "
                         "the dispersion; the planet's place assumes 0.5).\n"
                         "Air: without --temperature, --pressure and --humidity every figure "
                         "but the planet's place is for the model's standard air (dry, 15 "
                         "degrees C, 1013.25 hPa at sea level, thinning with the height). With "
                         "any of them the dispersion, the lift and the true altitude are for "
                         "the site's air: the temperature and humidity given or their "
                         "defaults, the pressure given or from the height and the "
                         "temperature. The planet's place always takes the site's air.")
              .arg(kHumidity.Minimum)
              .arg(kHumidity.Maximum)
              .arg(kHumidity.Default)),
      ScheduleOption(),
      MountOption(),
      WordOption<TTableFormat>(
          QStringLiteral("format"),
          QStringLiteral(
              "csv (every bit, the default) or text (aligned, rounded as the window rounds; "
              "a night's text begins with its time zone, and on a night the clocks change "
              "every clock time carries its UTC offset)."),
          {{QStringLiteral("csv"), TTableFormat::Csv},
           {QStringLiteral("text"), TTableFormat::Text}},
          [](TParse& parse, TTableFormat format) { parse.Job.Format = format; }),
  };
}

// What each option asks of the others, in the order of the table: the first option given
// without one it needs, or with one it does not go with, is refused.
std::optional<TTableUsageError> BrokenRule(const std::vector<TTableOption>& options,
                                           const QCommandLineParser& parser) {
  for (const TTableOption& o : options) {
    if (!parser.isSet(o.Name)) continue;
    for (const TNeed& need : o.Needs) {
      if (parser.isSet(need.Option)) continue;
      const QString named = need.Hint.isEmpty() ? QString() : QLatin1Char(' ') + need.Hint;
      return TTableUsageError{
          QStringLiteral("orvelan-table: --%1 needs --%2%3.").arg(o.Name, need.Option, named)};
    }
    for (const QString& excluded : o.Excludes) {
      if (!parser.isSet(excluded)) continue;
      return TTableUsageError{QStringLiteral("orvelan-table: --%1 does not go with --%2, which %3.")
                                  .arg(excluded, o.Name, o.Because)};
    }
  }
  return std::nullopt;
}

// The night's request and the schedule, once the options have been read and their rules kept;
// the zone defaults to the system's, the date to the night not over yet there; a date the
// zone's clocks skipped is refused (TBadValue).
TTableJob Finished(TParse& parse, const QCommandLineParser& parser) {
  TTableJob& job = parse.Job;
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
    night.Date = DefaultEvening(QDateTime::currentDateTimeUtc(), night.Site, night.Zone);
  } else if (!DateExists(night.Date, night.Zone)) {
    Refuse(QStringLiteral("date"), night.Date.toString(Qt::ISODate),
           QStringLiteral("the clocks of %1 skipped that day; its evening is that of the day before")
               .arg(Quoted(QString::fromUtf8(night.Zone.id()))));
  }
  night.Table = job.Request;
  job.Night = night;
  return job;
}

}  // namespace

TTableCommand ParseTableArguments(const QStringList& arguments) {
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral(
      "Prints how far the atmosphere pulls a planet's red, green and blue images apart, what a\n"
      "wedge prism in front of the sensor leaves of it, and the best wedge angle:\n"
      "  one row per altitude (--altitude);\n"
      "  with --planet and --site, one row per instant of the night instead, at the planet's\n"
      "  altitude, with where the Sun and the planet stand;\n"
      "  with --schedule as well, when to re-adjust the corrector instead of the rows.\n"
      "The defaults are the start values of the Orvelan window."));
  const std::vector<TTableOption> options = TableOptions();
  for (const TTableOption& o : options) {
    parser.addOption(o.ValueName.isEmpty() ? QCommandLineOption(o.Name, HelpOf(o))
                                           : QCommandLineOption(o.Name, HelpOf(o), o.ValueName));
  }

  const TCommandLineAnswer answer = ReadCommandLine(
      parser, arguments, QStringLiteral("orvelan-table"),
      {{},
       QStringLiteral("Exit status: 0 when the table is printed, and also when whoever\n"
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
    const TNumericSetting& altitude = SettingOf(&TSettings::Altitude);
    parse.Job.Altitudes = AltitudeRange(altitude.Minimum, altitude.Maximum, altitude.Step);
    for (const TTableOption& o : options) {
      if (parser.isSet(o.Name)) o.Apply(parse, o.Name, parser.value(o.Name));
    }
    if (std::optional<TTableUsageError> broken = BrokenRule(options, parser)) return *broken;
    return Finished(parse, parser);
  } catch (const TBadValue& bad) {
    return TTableUsageError{bad.Message};
  }
}

}  // namespace orvelan
