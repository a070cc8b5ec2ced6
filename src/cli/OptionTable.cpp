/*
 * Builds the option tables the command-line programs read. Each factory returns a TOption whose
 * help text is put together from a setting's range, unit and default, and whose Apply closure
 * parses the typed value and writes it into a table request, a band choice, a body, a site or a
 * zone. A bad value always ends in Refuse, which throws TBadValue shaped "--NAME 'VALUE': what is
 * allowed". The band options only fill a TBandChoice; ApplyBandChoice must run after every option
 * is read to turn that choice into the request's bands and wavelengths. HelpOf and BrokenRule turn
 * each option's Needs and Excludes into help text and into the first refusal.
 */
#include "cli/OptionTable.h"

#include <QDate>

#include <cmath>
#include <functional>
#include <utility>

#include "framework/Text.h"
#include "model/Bodies.h"
#include "night/NightTable.h"
#include "night/SiteClock.h"

namespace orvelan::cli {

// The value passes through Quoted, so control characters in it are shown escaped. Refuse throws
// and never returns, so code after a failed check is only reached by good values.
void Refuse(const QString& option, const QString& value, const QString& allowed) {
  throw TBadValue{QStringLiteral("--%1 '%2': %3").arg(option, Quoted(value), allowed)};
}

// Returns quietly whenever the zone's clock shows the time. Otherwise the refusal names the time
// as HH:mm, the date as ISO and the zone by its id.
void RefuseSkippedTime(const QString& option, const QString& value, QDate date, QTime time,
                       const QTimeZone& zone) {
  if (ClockShows(date, time, zone)) return;
  Refuse(option, value,
         QStringLiteral("a time the clock shows: %1 does not exist on %2 in %3, whose clocks "
                        "skipped it")
             .arg(time.toString(QStringLiteral("HH:mm")), date.toString(Qt::ISODate),
                  QString::fromUtf8(zone.id())));
}

// The size is passed explicitly, so the view needs no terminating NUL.
QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The degree and micrometre signs get fixed ASCII names; any other unit is upper-cased as written,
// so "mm" gives "MM" and "px" gives "PX".
QString ValueNameOf(std::string_view unit) {
  if (unit == "°") return QStringLiteral("DEG");
  if (unit == "μm") return QStringLiteral("UM");
  return Utf8(unit).toUpper();
}

// A unit with no entry here, such as "nm", is returned as written.
QString UnitInWords(std::string_view unit) {
  if (unit == "°") return QStringLiteral("degrees");
  if (unit == "μm") return QStringLiteral("micrometres");
  if (unit == "mm") return QStringLiteral("millimetres");
  if (unit == "px") return QStringLiteral("pixels");
  return Utf8(unit);
}

// A step of 1 is left unsaid. Minimum 0, maximum 90 and step 5 give "a whole number from 0 to 90
// in steps of 5".
QString RangeText(const TNumericSetting& s) {
  QString text = QStringLiteral("a whole number from %1 to %2").arg(s.Minimum).arg(s.Maximum);
  if (s.Step != 1) text += QStringLiteral(" in steps of %1").arg(s.Step);
  return text;
}

// Surrounding spaces are trimmed. toInt fails on "2.5" and on words, and Accepts then checks the
// setting's range and step. The cast runs only for an accepted value, since Refuse does not
// return.
int16_t WholeValue(const QString& option, const QString& text, const TNumericSetting& s) {
  bool ok = false;
  const int value = text.trimmed().toInt(&ok);
  if (!ok || !s.Accepts(value)) Refuse(option, text, RangeText(s));
  return static_cast<int16_t>(value);
}

double RealValue(const QString& option, const QString& text, double low, double high,
                 const QString& allowed) {
  bool ok = false;
  const double value = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(value) || value > high || value < low) Refuse(option, text, allowed);
  return value;
}

// The trailing space in "of %1 " keeps the spacing right. No unit gives "a number from 0 to 1";
// "mm" gives "a number of millimetres from 0 to 1".
double SettingValue(const QString& option, const QString& text, const TRealSetting& r) {
  const QString of = r.Unit.empty() ? QString() : QStringLiteral("of %1 ").arg(UnitInWords(r.Unit));
  return RealValue(option, text, r.Minimum, r.Maximum,
                   QStringLiteral("a number %1from %2 to %3").arg(of).arg(r.Minimum).arg(r.Maximum));
}

QString IsoDate(const TCalendarDate& d) {
  return QDate(d.Year, d.Month, d.Day).toString(Qt::ISODate);
}

namespace {

// Only the first character is upper-cased; an empty meaning stays empty.
QString Capitalised(std::string_view meaning) {
  QString text = Utf8(meaning);
  if (!text.isEmpty()) text[0] = text[0].toUpper();
  return text;
}

// "--a", "--a and --b", "--a, --b and --c" (`last` "or": "--a or --b").
QString Listed(QStringList names, const QString& last) {
  // The list must not be empty, because takeLast needs an element; HelpOf calls this only when
  // there is at least one need.
  for (QString& name : names) name.prepend(QStringLiteral("--"));
  const QString end = names.takeLast();
  return names.isEmpty()
             ? end
             : names.join(QStringLiteral(", ")) + QLatin1Char(' ') + last + QLatin1Char(' ') + end;
}

}  // namespace

// Only the needs are appended to the help; Excludes and Because add nothing here. The closing
// period is added only with the needs, so a help without needs ends as given.
QString HelpOf(const QString& help, const TOptionRules& o) {
  QStringList needs;
  for (const TNeed& need : o.Needs) needs << need.Option;
  QString text = help;
  if (!needs.isEmpty()) text += QStringLiteral(" Needs ") + Listed(needs, QStringLiteral("and"));
  return needs.isEmpty() ? text : text + QLatin1Char('.');
}

// Options are visited in table order, and only those given are checked, needs before excludes; the
// first break found is the only one reported. With --bands and --wavelengths both given, the
// result is "--wavelengths does not go with --bands, which takes the wavelengths from the bands."
// A need's Hint follows its name after a space.
std::optional<QString> BrokenRule(const std::vector<TOptionRules>& options,
                                  const QCommandLineParser& parser) {
  for (const TOptionRules& o : options) {
    if (!parser.isSet(o.Name)) continue;
    for (const TNeed& need : o.Needs) {
      if (parser.isSet(need.Option)) continue;
      const QString named = need.Hint.isEmpty() ? QString() : QLatin1Char(' ') + need.Hint;
      return QStringLiteral("--%1 needs --%2%3.").arg(o.Name, need.Option, named);
    }
    for (const QString& excluded : o.Excludes) {
      if (!parser.isSet(excluded)) continue;
      return QStringLiteral("--%1 does not go with --%2, which %3.")
          .arg(excluded, o.Name, o.Because);
    }
  }
  return std::nullopt;
}

// Help reads "Meaning, MIN to MAX[ in steps of STEP] (default D)." Apply writes through the
// pointer to member s.Field into the request's settings, after WholeValue has checked the range
// and step.
TOpticsOption WholeOption(const TNumericSetting& s) {
  return {Utf8(s.Option), ValueNameOf(s.Unit),
          QStringLiteral("%1, %2 to %3%4 (default %5).")
              .arg(Capitalised(s.Meaning))
              .arg(s.Minimum)
              .arg(s.Maximum)
              .arg(s.Step == 1 ? QString() : QStringLiteral(" in steps of %1").arg(s.Step))
              .arg(s.Default),
          [&s](TTableRequest& request, const QString& option, const QString& value) {
            request.Settings.*s.Field = WholeValue(option, value, s);
          }};
}

// `field` points to an optional member of the request, so an option that is not given leaves it
// empty. The usual value is printed with r.Decimals places.
TOpticsOption RealOption(const TRealSetting& r, std::optional<double> TTableRequest::*field,
                         const QString& adds, bool usual) {
  const QString range = QStringLiteral("%1 to %2").arg(r.Minimum).arg(r.Maximum);
  return {Utf8(r.Option), ValueNameOf(r.Unit),
          QStringLiteral("%1, %2 %3%4: %5.")
              .arg(Capitalised(r.Meaning), range, UnitInWords(r.Unit),
                   usual ? QStringLiteral(" (%1 is usual)").arg(r.Default, 0, 'f', r.Decimals)
                         : QString(),
                   adds),
          [&r, field, range](TTableRequest& request, const QString& option, const QString& value) {
            // Decimals of 0 means whole numbers only: "3.0" passes because trunc leaves it
            // unchanged, while "2.5" passes the range check and is then refused.
            const bool whole = r.Decimals == 0;
            const QString allowed =
                QStringLiteral("a %1number of %2 from %3")
                    .arg(whole ? QStringLiteral("whole ") : QString(), UnitInWords(r.Unit), range);
            const double v = RealValue(option, value, r.Minimum, r.Maximum, allowed);
            if (whole && std::trunc(v) != v) Refuse(option, value, allowed);
            request.*field = v;
          }};
}

// The help quotes red's range and step for all three filters, but each part is still checked
// against its own channel's setting.
TOpticsOption WavelengthsOption() {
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
      [&](TTableRequest& request, const QString& option, const QString& value) {
        const QStringList parts = value.split(QLatin1Char(','));
        const QString allowed = QStringLiteral("three wavelengths R,G,B, each ") + RangeText(red);
        // Exactly three comma-separated parts are needed, so "640,530" is refused; spaces around a
        // part are trimmed by WholeValue.
        if (parts.size() != 3) Refuse(option, value, allowed);
        TSettings& s = request.Settings;
        // A TBadValue from any part is caught and thrown again through Refuse, so the refusal
        // quotes the whole typed value and the full R,G,B rule.
        try {
          s.WavelengthR = WholeValue(option, parts[0], red);
          s.WavelengthG = WholeValue(option, parts[1], green);
          s.WavelengthB = WholeValue(option, parts[2], blue);
        } catch (const TBadValue&) {
          Refuse(option, value, allowed);  // what was typed, not the part that failed
        }
      }};
}

// The value name lists every glass and then the hybrid pair, joined by '|', all in lower case. The
// default is the first glass.
TOpticsOption GlassOption() {
  QStringList glasses;
  for (std::string_view g : kGlassNames) glasses << Utf8(g).toLower();
  const QString hybrid = Utf8(PrismTypeName(TPrismType::Hybrid)).toLower();
  return {QStringLiteral("glass"), glasses.join(QLatin1Char('|')) + QLatin1Char('|') + hybrid,
          QStringLiteral("Wedge glass: %1, or %2 for %3 against %4 (default %5).")
              .arg(glasses.join(QStringLiteral(", ")), hybrid, Utf8(kGlassNames[1]),
                   Utf8(kGlassNames[0]), glasses.first()),
          [glasses, hybrid](TTableRequest& request, const QString& option, const QString& value) {
            // Lower-casing the typed value makes the match case-insensitive. "hybrid" sets only
            // PrismType and leaves Glass unchanged.
            const QString g = value.trimmed().toLower();
            TSettings& s = request.Settings;
            if (g == hybrid) {
              s.PrismType = TPrismType::Hybrid;
            } else if (const qsizetype i = glasses.indexOf(g); i >= 0) {
              // The list position is cast straight to TGlass, so kGlassNames must stay in the same
              // order as that enum.
              s.Glass = static_cast<TGlass>(i);
            } else {
              Refuse(
                  option, value,
                  QStringLiteral("one of %1, %2").arg(glasses.join(QStringLiteral(", ")), hybrid));
            }
          }};
}

TOpticsOption AngleOption() {
  const TNumericSetting& angle = SettingOf(&TSettings::PrismAngle);
  // The setting holds the angle as a scaled whole number; dividing by Scale gives degrees, so a
  // Scale of 10 turns a Minimum of 5 into 0.5.
  const double low = angle.Minimum / double{angle.Scale};
  const double high = angle.Maximum / double{angle.Scale};
  return {Utf8(angle.Option), QStringLiteral("DEG"),
          QStringLiteral("Wedge angle, degrees, %1 to %2 (default %3).")
              .arg(low)
              .arg(high)
              .arg(angle.Default / double{angle.Scale}),
          [low, high](TTableRequest& request, const QString& option, const QString& value) {
            // The angle is stored as a real number in AngleDeg, not in the scaled setting, and no
            // step is checked.
            request.AngleDeg =
                RealValue(option, value, low, high,
                          QStringLiteral("a number of degrees from %1 to %2").arg(low).arg(high));
          }};
}

TOpticsOption AdcPositionOption() {
  // The parsing and whole-number check come from RealOption; the empty `adds` and `usual` false
  // have no effect because the help is replaced below.
  TOpticsOption position = RealOption(kAdcPosition, &TTableRequest::AdcPositionMm, {}, false);
  // Short beside its need: the corrector's distance, its range and its default.
  position.Help = QStringLiteral("The corrector's distance from the sensor, %1 to %2 mm (default "
                                 "%3).")
                      .arg(kAdcPosition.Minimum)
                      .arg(kAdcPosition.Maximum)
                      .arg(kAdcPosition.Default);
  // With this need, HelpOf appends "Needs --" and the prism option's name, and BrokenRule refuses
  // this option when it is given without that one.
  position.Needs = {{Utf8(kAdcPrism.Option), QStringLiteral("(the corrector's prism angle)")}};
  return position;
}

TOption<TBandChoice> BandsOption() {
  const QString range =
      QStringLiteral("%1 to %2 nm").arg(kBandRange.Minimum).arg(kBandRange.Maximum);
  // The option's Excludes is wavelengths, so BrokenRule refuses --wavelengths when --bands is
  // given.
  return {kBands, QStringLiteral("R1-R2,G1-G2,B1-B2"),
          QStringLiteral("Flat filter bands, %1: adds their effective wavelengths and smears.")
              .arg(range),
          [range](TBandChoice& choice, const QString& option, const QString& value) {
            const QStringList parts = value.split(QLatin1Char(','));
            const QString allowed =
                QStringLiteral("three bands R_FROM-R_TO,G_FROM-G_TO,B_FROM-B_TO, each %1")
                    .arg(range);
            if (parts.size() != 3) Refuse(option, value, allowed);
            std::array<TBand, 3> bands;
            for (std::size_t i = 0; i < 3; ++i) {
              // Each part must split on '-' into exactly two ends. "400-500" passes, while "400"
              // or "400-450-500" leaves an ok flag false and is refused. A negative end cannot be
              // typed, since its minus sign splits.
              const QStringList ends = parts[static_cast<qsizetype>(i)].split(QLatin1Char('-'));
              bool fromOk = false, toOk = false;
              const double from = ends.size() == 2 ? ends[0].trimmed().toDouble(&fromOk) : 0;
              const double to = ends.size() == 2 ? ends[1].trimmed().toDouble(&toOk) : 0;
              if (!fromOk || !toOk) Refuse(option, value, allowed);
              bands[i] = {from, to, {}};
              // Each band is checked alone, with no response, and the refusal text is
              // BandProblem's own message.
              if (const std::string problem = BandProblem(bands[i], {}); !problem.empty())
                Refuse(option, value, Utf8(problem));
            }
            // Flat is set only after all three bands pass. BandsTyped is kept so that
            // ApplyBandChoice can quote it in a later refusal.
            choice.Flat = bands;
            choice.BandsTyped = value;
          },
          {},
          {QStringLiteral("wavelengths")},
          QStringLiteral("takes the wavelengths from the bands")};
}

namespace {

// The entry of a name, from the presets and the user's curves; a refusal that lists the names
// known, or says why the user's file of that name was left out.
TNamedCurves Named(TCurveKind kind, const QString& option, const QString& value,
                   const QString& name) {
  // The user's folder is read again on each call. A TCurveError, such as an unknown name or a user
  // file that was left out, becomes the refusal's text.
  try {
    return LoadCurveLibrary(UserCurveFolder()).Get(kind, name);
  } catch (const TCurveError& e) {
    Refuse(option, value, QString::fromStdString(e.what()));
  }
}

// An option that names curves (the presets and the user's own: UserCurvesText);
// `read` reads its value into the choice,
// which takes the bands instead of what the options `excludes` give, as `because` says.
TOption<TBandChoice> CurvesOption(const QString& name, const QString& valueName,
                                  const QString& help,
                                  std::function<void(TBandChoice&, const QString& option,
                                                     const QString& value)> read,
                                  QStringList excludes, const QString& because) {
  // The option has no needs; `excludes` and `because` feed BrokenRule.
  return {name,
          valueName,
          help,
          std::move(read),
          {},
          std::move(excludes),
          because};
}

// The names --planet takes: "mercury, venus, ...".
QString PlanetNames() {
  // Names are listed in kPlanetNames order, as written there.
  QStringList planets;
  for (std::string_view p : kPlanetNames) planets << Utf8(p);
  return planets.join(QStringLiteral(", "));
}

}  // namespace

QString PlanetsText() { return QStringLiteral("--planet: %1.\n").arg(PlanetNames()); }

QString UserCurvesText() {
  const auto presets = [](TCurveKind kind) {
    return PresetCurves().Names(kind).join(QStringLiteral(", "));
  };
  // %3 appears twice, so the folder name fills both the home path and the XDG_DATA_HOME path.
  return QStringLiteral("Preset filters: %1.\n"
                        "Preset cameras: %2.\n"
                        "Your own: CSV files NAME.csv in the folders filters and cameras of\n"
                        "~/.local/share/%3 (or $XDG_DATA_HOME/%3).\n")
      .arg(presets(TCurveKind::Filter), presets(TCurveKind::Camera), kUserCurveFolder);
}

TOption<TBandChoice> FiltersOption() {
  return CurvesOption(
      kFilters, QStringLiteral("SET|R,G,B"),
      QStringLiteral("Filters by name, a set or three as R,G,B."),
      [](TBandChoice& choice, const QString& option, const QString& value) {
        // One name means a set, or one filter for every channel; three mean red, green and blue;
        // two or more than three are refused.
        const QStringList names = value.split(QLatin1Char(','));
        if (names.size() != 1 && names.size() != 3)
          Refuse(option, value, QStringLiteral("a set or a filter, or three filters R,G,B"));
        choice.FiltersTyped = value;
        // Each name is looked up at once, so an unknown filter is refused while the options are
        // still being read, quoting the whole value.
        for (const QString& name : names)
          choice.Filters.push_back(Named(TCurveKind::Filter, option, value, name));
      },
      {kBands, QStringLiteral("wavelengths")},
      QStringLiteral("takes the bands from the filters"));
}

TOption<TBandChoice> CameraOption() {
  return CurvesOption(
      kCamera, QStringLiteral("NAME"),
      QStringLiteral("The camera's response by name."),
      [](TBandChoice& choice, const QString& option, const QString& value) {
        // The name is resolved at once; the library decides how many curves the camera holds.
        choice.CameraTyped = value;
        choice.Camera = Named(TCurveKind::Camera, option, value, value);
      },
      {QStringLiteral("wavelengths")},
      QStringLiteral("takes the bands from the camera's response"));
}

void ApplyBandChoice(const TBandChoice& choice, TTableRequest& request) {
  // When no band option was given, the request is left as it is, with the wavelengths from
  // --wavelengths or the defaults.
  if (!choice.Flat && choice.Filters.empty() && !choice.Camera) return;
  // The option a refusal names: the one that chose the bands, else the camera.
  const auto refuse = [&](const QString& why) {
    if (!choice.Filters.empty()) Refuse(kFilters, choice.FiltersTyped, why);
    if (choice.Flat) Refuse(kBands, choice.BandsTyped, why);
    Refuse(kCamera, choice.CameraTyped, why);
  };
  const TNamedCurves* camera = choice.Camera ? &*choice.Camera : nullptr;
  std::array<TChannelBand, 3> channels;
  if (choice.Flat) {
    for (std::size_t i = 0; i < 3; ++i) {
      channels[i].Band = (*choice.Flat)[i];
      // A camera with three curves gives one to each channel; any other count gives its first
      // curve to all three.
      if (camera != nullptr) channels[i].Response = camera->Curves[camera->Curves.size() == 3 ? i : 0];
    }
  } else {
    std::vector<const TNamedCurves*> filters;
    for (const TNamedCurves& f : choice.Filters) filters.push_back(&f);
    try {
      // With no filters, ChannelBands works from the camera alone. Its TCurveError, such as a set
      // given among three filters, becomes a refusal.
      channels = ChannelBands(filters, camera);
    } catch (const TCurveError& e) {
      refuse(QString::fromStdString(e.what()));
    }
  }
  std::array<TPreparedBand, 3> bands;
  for (std::size_t i = 0; i < 3; ++i) {
    const TChannelBand& c = channels[i];
    // Every band is checked again, now with its response, before it is prepared.
    if (const std::string problem = BandProblem(c.Band, c.Response); !problem.empty())
      refuse(Utf8(problem));
    bands[i] = PrepareBand(c.Band, c.Response);
  }
  // The settings are replaced by a copy at the bands' effective wavelengths, so these override any
  // --wavelengths value.
  request.Settings = AtBandWavelengths(request.Settings, bands);
  request.Bands = bands;
}

TOption<sky::TBody> PlanetOption(const QString& help) {
  return {kPlanet, QStringLiteral("NAME"), help,
          [](sky::TBody& body, const QString& option, const QString& value) {
            // A negative index means the name is unknown; the refusal lists every name.
            const int index = PlanetIndex(value.toStdString());
            if (index < 0) Refuse(option, value, QStringLiteral("one of ") + PlanetNames());
            body = PlanetBody(static_cast<std::size_t>(index));
          }};
}

TOption<sky::TSite> SiteOption() {
  const QString ranges = QStringLiteral("latitude %1 to %2, longitude %3 to %4, height %5 to %6 m")
                             .arg(kSiteLatitude.Minimum)
                             .arg(kSiteLatitude.Maximum)
                             .arg(kSiteLongitude.Minimum)
                             .arg(kSiteLongitude.Maximum)
                             .arg(kSiteHeight.Minimum)
                             .arg(kSiteHeight.Maximum);
  return {kSite, kSiteValue,
          QStringLiteral("Latitude %1 to %2, longitude %3 to %4, height %5 to %6 m.")
              .arg(kSiteLatitude.Minimum)
              .arg(kSiteLatitude.Maximum)
              .arg(kSiteLongitude.Minimum)
              .arg(kSiteLongitude.Maximum)
              .arg(kSiteHeight.Minimum)
              .arg(kSiteHeight.Maximum),
          [allowed = kSiteValue + QStringLiteral(": ") + ranges](
              sky::TSite& site, const QString& option, const QString& value) {
            const QStringList parts = value.split(QLatin1Char(','));
            // Two or three parts are allowed, and a missing height gives 0. "51.5,-0.1" gives
            // latitude 51.5, longitude -0.1 and height 0.
            if (parts.size() < 2 || parts.size() > 3) Refuse(option, value, allowed);
            const auto part = [&](qsizetype i, const TRealSetting& r) {
              // A bad part is refused quoting only that part, not the whole value, alongside the
              // full rule.
              return RealValue(option, parts[i], r.Minimum, r.Maximum, allowed);
            };
            site.LatitudeDeg = part(0, kSiteLatitude);
            site.LongitudeDeg = part(1, kSiteLongitude);
            site.HeightM = parts.size() == 3 ? part(2, kSiteHeight) : 0.0;
          }};
}

TOption<QTimeZone> TimeZoneOption() {
  return {kTimeZone, QStringLiteral("ZONE"),
          QStringLiteral("Time zone, such as %1 or UTC+09:00 (default the system's).")
              .arg(Utf8(kExampleZone)),
          [](QTimeZone& zone, const QString& option, const QString& value) {
            // The zone is looked up by its UTF-8 bytes. The offset limit in the refusal is shown
            // in whole hours, using integer division.
            const std::optional<QTimeZone> known = KnownZone(value.toUtf8());
            if (!known) {
              Refuse(option, value,
                     QStringLiteral("an IANA time zone such as %1, or an offset from "
                                    "UTC-%2:00 to UTC+%2:00 such as UTC+09:00 (not an "
                                    "abbreviation such as JST)")
                         .arg(Utf8(kExampleZone))
                         .arg(kWidestZoneOffsetSeconds / 3600));
            }
            // This is reached only when the zone is known, since Refuse does not return.
            zone = *known;
          }};
}

}  // namespace orvelan::cli
