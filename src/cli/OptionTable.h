// The options of the programs as tables: each option with its name, its value's name, its help,
// what its value does and how it goes with the others; and the options both programs take
// (the optics, the corrector, the planet, the site and its time zone), written once.
#pragma once

#include <QCommandLineParser>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "files/Curves.h"
#include "model/AltitudeTable.h"
#include "model/Settings.h"
#include "sky/Sky.h"

namespace orvelan::cli {

// A bad value: thrown while reading, "--NAME 'VALUE': what is allowed"; the program puts its
// name in front and makes it the one line of its usage error.
struct TBadValue {
  QString Message;
};
[[noreturn]] void Refuse(const QString& option, const QString& value, const QString& allowed);
// Refuses `value` of the option where the zone's clock does not show `time` on `date` (the
// hour the clocks skip, ClockShows): "--from '01:30': a time the clock shows: 01:30 does not
// exist on 2026-03-29 in Europe/London, whose clocks skipped it".
void RefuseSkippedTime(const QString& option, const QString& value, QDate date, QTime time,
                       const QTimeZone& zone);

QString Utf8(std::string_view text);
// The name of an option's value and the unit in words, from the unit as the window writes it.
QString ValueNameOf(std::string_view unit);
QString UnitInWords(std::string_view unit);
// "a whole number from MIN to MAX[ in steps of STEP]".
QString RangeText(const TNumericSetting& s);
// A whole number of a setting's control: in its range and on its step.
int16_t WholeValue(const QString& option, const QString& text, const TNumericSetting& s);
// A finite real number in [low, high].
double RealValue(const QString& option, const QString& text, double low, double high,
                 const QString& allowed);
// A real number in a setting's range.
double SettingValue(const QString& option, const QString& text, const TRealSetting& r);

// A date as YYYY-MM-DD.
QString IsoDate(const TCalendarDate& d);

// An option another one cannot do without, and how a refusal names it beyond its name.
struct TNeed {
  QString Option;
  QString Hint;  // "(the corrector's prism angle)"; may be empty
};

// One option of a program that reads its options into a TState: its name, the name of its
// value (none for a flag), its help, what its value does, the options it needs (the first one
// missing is named) and those it does not go with, and why. Apply throws TBadValue for a value
// it refuses.
template <class TState>
struct TOption {
  QString Name;
  QString ValueName;
  QString Help;
  std::function<void(TState&, const QString& option, const QString& value)> Apply;
  std::vector<TNeed> Needs = {};
  QStringList Excludes = {};
  QString Because = {};  // why it excludes them: what it "takes" instead, for both texts
};

// The option `o`, reading into the part of a larger state that `part` gives.
template <class TState, class TPart>
TOption<TState> Into(TOption<TPart> o, std::function<TPart&(TState&)> part) {
  return {std::move(o.Name),
          std::move(o.ValueName),
          std::move(o.Help),
          [apply = std::move(o.Apply), part = std::move(part)](
              TState& state, const QString& option, const QString& value) {
            apply(part(state), option, value);
          },
          std::move(o.Needs),
          std::move(o.Excludes),
          std::move(o.Because)};
}

// What is said of an option besides its own help.
struct TOptionRules {
  const QString& Name;
  const std::vector<TNeed>& Needs;
  const QStringList& Excludes;
  const QString& Because;
};
template <class TState>
TOptionRules RulesOf(const TOption<TState>& o) {
  return {o.Name, o.Needs, o.Excludes, o.Because};
}

// An option's line of help: what it does, then what it needs and what it does not go with.
QString HelpOf(const QString& help, const TOptionRules& rules);

// What each option asks of the others, in the order of the table: the first option given
// without one it needs, or with one it does not go with, gives the refusal's text
// ("--a needs --b." / "--b does not go with --a, which ..."), without the program's name.
std::optional<QString> BrokenRule(const std::vector<TOptionRules>& options,
                                  const QCommandLineParser& parser);

// Adds the table's options to `parser`, with their help.
template <class TState>
void AddOptions(QCommandLineParser& parser, const std::vector<TOption<TState>>& options) {
  for (const TOption<TState>& o : options) {
    const QString help = HelpOf(o.Help, RulesOf(o));
    parser.addOption(o.ValueName.isEmpty() ? QCommandLineOption(o.Name, help)
                                           : QCommandLineOption(o.Name, help, o.ValueName));
  }
}

// Applies the options given, in the table's order, then keeps their rules: the refusal's text
// (without the program's name) or nothing. Throws TBadValue for a bad value.
template <class TState>
std::optional<QString> ApplyOptions(const std::vector<TOption<TState>>& options,
                                    const QCommandLineParser& parser, TState& state) {
  for (const TOption<TState>& o : options) {
    if (parser.isSet(o.Name)) o.Apply(state, o.Name, parser.value(o.Name));
  }
  std::vector<TOptionRules> rules;
  rules.reserve(options.size());
  for (const TOption<TState>& o : options) rules.push_back(RulesOf(o));
  return BrokenRule(rules, parser);
}

// The options of several tables, one table after the other.
template <class TState>
std::vector<TOption<TState>> Joined(std::initializer_list<std::vector<TOption<TState>>> tables) {
  std::vector<TOption<TState>> all;
  for (const std::vector<TOption<TState>>& table : tables)
    all.insert(all.end(), table.begin(), table.end());
  return all;
}

// An option that takes one of a few words, in any case: "a|b" as its value's name, and
// "a or b" when it refuses one.
template <class TState, class T>
TOption<TState> WordOption(const QString& name, const QString& help,
                           const std::vector<std::pair<QString, T>>& words,
                           const std::function<void(TState&, T)>& set) {
  QStringList names;
  for (const auto& word : words) names << word.first;
  return {name, names.join(QLatin1Char('|')), help,
          [words, names, set](TState& state, const QString& option, const QString& value) {
            const QString typed = value.trimmed().toLower();
            for (const auto& [word, meaning] : words) {
              if (typed == word) return set(state, meaning);
            }
            Refuse(option, value, names.join(QStringLiteral(" or ")));
          }};
}

// The optics and the corrector, read into a table request.
using TOpticsOption = TOption<TTableRequest>;

// A whole-number setting of the window, as its control takes it.
TOpticsOption WholeOption(const TNumericSetting& s);
// A real number of the planner's, `adds` saying what it adds to the output; `usual` adds the
// setting's typical value to the help.
TOpticsOption RealOption(const TRealSetting& r, std::optional<double> TTableRequest::*field,
                         const QString& adds, bool usual);
TOpticsOption WavelengthsOption();
// The glasses as the window lists them, and the hybrid pair, in lower case.
TOpticsOption GlassOption();
// The wedge's angle, degrees.
TOpticsOption AngleOption();
// The two-prism corrector's distance to the sensor; needs --adc-prism.
TOpticsOption AdcPositionOption();

// The bands asked for: flat-topped ones (--bands), or filters and a camera by name (--filters,
// --camera, the presets and the user's curves of Curves.h); made into the request's bands by
// ApplyBandChoice once every option is read.
struct TBandChoice {
  std::optional<std::array<TBand, 3>> Flat;
  std::vector<TNamedCurves> Filters;  // none, one (a set, or one filter for every channel) or
                                      // three (red, green, blue)
  std::optional<TNamedCurves> Camera;
  QString BandsTyped, FiltersTyped, CameraTyped;  // as given, for a refusal
};
inline const QString kBands = QStringLiteral("bands");
inline const QString kFilters = QStringLiteral("filters");
inline const QString kCamera = QStringLiteral("camera");
TOption<TBandChoice> BandsOption();
TOption<TBandChoice> FiltersOption();
// The names --planet takes, for the end of a program's help.
QString PlanetsText();
// Where the user's own curves go, for the end of a program's help.
QString UserCurvesText();
TOption<TBandChoice> CameraOption();
// The options of the telescope both programs take, in the order of their help: the elevation,
// the focal length, and the wavelengths or the bands; `optics` and `bands` read them into the
// program's state.
template <class TState>
std::vector<TOption<TState>> TelescopeOptions(
    const std::function<TOption<TState>(TOpticsOption)>& optics,
    const std::function<TOption<TState>(TOption<TBandChoice>)>& bands) {
  return {optics(WholeOption(SettingOf(&TSettings::Elevation))),
          optics(WholeOption(SettingOf(&TSettings::FocalLength))),
          optics(WavelengthsOption()),
          bands(BandsOption()),
          bands(FiltersOption()),
          bands(CameraOption())};
}
// The request's bands and its three wavelengths (the bands' effective wavelengths at the
// zenith, whole nanometres) from the choice; nothing without one. Throws TBadValue when the
// channels cannot be made (the same band in all three, a set among three filters).
void ApplyBandChoice(const TBandChoice& choice, TTableRequest& request);

// The planet, by one of its names (kPlanetNames).
TOption<sky::TBody> PlanetOption(const QString& help);
// The site: LAT,LON[,HEIGHT].
TOption<sky::TSite> SiteOption();
// The site's time zone, an IANA name.
TOption<QTimeZone> TimeZoneOption();

inline const QString kPlanet = QStringLiteral("planet");
inline const QString kSite = QStringLiteral("site");
inline const QString kSiteValue = QStringLiteral("LAT,LON[,HEIGHT]");
inline const QString kTimeZone = QStringLiteral("time-zone");

}  // namespace orvelan::cli
