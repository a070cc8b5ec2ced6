// The observation settings: everything the user can set, as one plain record.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "Bodies.h"
#include "Grid.h"

namespace orvelan {

// Glass of a single wedge. The value is the item index of the glass list.
enum class TGlass : int16_t { BK7 = 0, SF2 = 1 };

// Prism type. The codes are the ones the settings log writes.
enum class TPrismType : int16_t { Single = 1, Hybrid = 2 };

// A snapshot of the ten numeric settings, the glass and the prism type. Every numeric field
// lies between its minimum and maximum (see kNumericSettings) on the step grid; the defaults
// are the values of a fresh start.
struct TSettings {
  int16_t Altitude = 45;       // apparent altitude of the planet, whole degrees
  int16_t Elevation = 0;       // observer's height above sea level, metres
  int16_t PlanetSize = 30;     // apparent diameter of the planet, arcseconds
  int16_t WavelengthR = 660;   // red filter, nanometres
  int16_t WavelengthG = 550;   // green filter, nanometres
  int16_t WavelengthB = 440;   // blue filter, nanometres
  int16_t FocalLength = 6000;  // telescope focal length, millimetres
  int16_t PrismAngle = 0;      // wedge angle, tenths of a degree (10 is 1.0 degree)
  int16_t PrismPosition = 50;  // distance from the wedge to the sensor, millimetres
  int16_t ImageShift = 0;      // offset of the planet image from the optical axis, millimetres
  TGlass Glass = TGlass::BK7;
  TPrismType PrismType = TPrismType::Single;

  friend bool operator==(const TSettings&, const TSettings&) = default;
};

// One numeric setting: its field, its range on the spin button, its unit, its key in setup
// files (Name), its option of orvelan-table and its line in the settings log. This table is
// the one place these facts live; the window's spins, the setup files, the table program and
// its --help text all read it.
struct TNumericSetting {
  std::string_view Name;      // field name: setup-file member, messages, accessible names
  int16_t TSettings::*Field;  // where the value lives in a snapshot
  int16_t Minimum;            // in spin units (see Scale)
  int16_t Maximum;
  int16_t Step;
  int16_t Default;
  std::string_view LogKey;    // exactly 10 characters, padded with spaces
  std::string_view Unit;      // unit of the value shown: "°", "m", "nm", ...
  int16_t Scale;              // spin units per shown unit: 10 for the wedge angle's tenths
  std::string_view Option;    // orvelan-table's option ("" where it has none of its own)
  std::string_view Meaning;   // what it is, in English, for the command line's help

  // Whether a whole number of spin units is a value of this setting.
  constexpr bool Accepts(long long value) const noexcept {
    return OnGrid(value, Minimum, Maximum, Step);
  }
};

// The ten numeric settings, in the order of the settings log.
inline constexpr std::array<TNumericSetting, 10> kNumericSettings{{
    {"Altitude", &TSettings::Altitude, 5, 90, 1, 45, "Altitude  ", "°", 1, "altitude",
     "apparent altitude of the planet"},
    {"Elevation", &TSettings::Elevation, 0, 10000, 100, 0, "Elevation ", "m", 1, "elevation",
     "observer's height above sea level"},
    {"PlanetSize", &TSettings::PlanetSize, 1, 100, 1, 30, "Size      ", "''", 1, "",
     "apparent diameter of the planet"},
    {"WavelengthR", &TSettings::WavelengthR, 300, 900, 10, 660, "Red       ", "nm", 1, "",
     "red filter"},
    {"WavelengthG", &TSettings::WavelengthG, 300, 900, 10, 550, "Green     ", "nm", 1, "",
     "green filter"},
    {"WavelengthB", &TSettings::WavelengthB, 300, 900, 10, 440, "Blue      ", "nm", 1, "",
     "blue filter"},
    {"FocalLength", &TSettings::FocalLength, 1000, 30000, 100, 6000, "FL        ", "mm", 1,
     "focal-length", "focal length"},
    {"PrismAngle", &TSettings::PrismAngle, -100, 100, 1, 0, "Angle     ", "°", 10, "angle",
     "wedge angle"},
    {"PrismPosition", &TSettings::PrismPosition, 0, 100, 1, 50, "Prism     ", "mm", 1,
     "position", "distance from the wedge to the sensor"},
    {"ImageShift", &TSettings::ImageShift, -10, 10, 1, 0, "Shift     ", "mm", 1, "shift",
     "image shift on the sensor"},
}};

// The setting of a field.
constexpr const TNumericSetting& SettingOf(int16_t TSettings::*field) {
  for (const TNumericSetting& s : kNumericSettings)
    if (s.Field == field) return s;
  throw std::invalid_argument("SettingOf: not a field of the table");  // unreachable
}

// The names of the two choices, as setup files write them and the glass list shows them.
inline constexpr std::array<std::string_view, 2> kGlassNames{"BK7", "SF2"};  // by TGlass value
inline constexpr std::array<std::string_view, 2> kPrismTypeNames{"Single", "Hybrid"};  // codes 1, 2

inline constexpr std::string_view GlassName(TGlass glass) {
  return kGlassNames[static_cast<std::size_t>(glass)];
}
inline constexpr std::string_view PrismTypeName(TPrismType type) {
  return kPrismTypeNames[static_cast<std::size_t>(type) - 1];
}

// An input beyond the window's ten: a real number with its range, the step and the decimals of
// its box, its key in setup files and its option of orvelan-table. One definition, read by the
// planner, the setup files and the table program alike.
struct TRealSetting {
  std::string_view Name;     // setup-file member and settings key
  std::string_view Option;   // orvelan-table's option
  std::string_view Unit;
  double Minimum;
  double Maximum;
  double Step;               // of the box's arrows
  int Decimals;              // the box shows and files store the value rounded to these
  double Default;            // a typical value
  std::string_view Meaning;  // in English, for the command line's help

  constexpr bool Accepts(double value) const noexcept {
    return value >= Minimum && value <= Maximum;  // false for NaN
  }
};

// The camera's pixel size: from the 0.8 um pixels of phone-sized sensors to the 24 um of large
// CCDs binned, with room for 3 x 3 binning of 9 um pixels.
inline constexpr TRealSetting kPixelSize{
    "PixelSizeUm", "pixel-size", "μm", 0.5, 30.0, 0.01, 2, 2.9, "camera pixel size"};
// How far each corrector's setting reaches, degrees. The best setting is searched over this
// range, and a best setting held at one end of it means the corrector is at its limit: more
// would correct more, and what is left is said with what would help.
struct TSettingRange {
  double Minimum;
  double Maximum;
};
// The wedge's angle: the window's angle spin, in degrees.
inline constexpr TSettingRange kWedgeAngleRange{
    double{SettingOf(&TSettings::PrismAngle).Minimum} / SettingOf(&TSettings::PrismAngle).Scale,
    double{SettingOf(&TSettings::PrismAngle).Maximum} / SettingOf(&TSettings::PrismAngle).Scale};
// The two-prism corrector's lever: from the setting where its two wedges cancel to the one
// where they add up, each turned a quarter turn.
inline constexpr TSettingRange kAdcLeverRange{0.0, 90.0};

// The wavelengths a filter band may reach, nanometres: the air's series holds its shape to
// 1000 nm (Bands.h).
inline constexpr TSettingRange kBandRange{300.0, 1000.0};
// The values of a filter's transmission or a camera's response: on any scale (percent or
// fraction: only ratios count), up to a size whose sums over a band stay finite.
inline constexpr TSettingRange kCurveValueRange{0.0, 1e6};

// The prism angle of a two-prism corrector: commercial correctors use 1 to 4 degree wedges.
inline constexpr TRealSetting kAdcPrism{
    "AdcPrismDeg", "adc-prism", "°", 0.1, 10.0, 0.1, 1, 2.0,
    "prism angle of a two-prism corrector"};
// The two-prism corrector's distance from the sensor, whole millimetres. The default is where
// a real corrector ends up in front of a planetary camera: its two prisms sit mid-way in a
// body about 25 mm long, behind it come a filter wheel (about 20 mm), the camera's own back
// focus (12.5 to 17.5 mm) and the adapters between them, so its prisms stand 60 to 100 mm
// from the sensor, further with a Barlow lens after it; 100 mm is the usual train. (A single
// wedge is thin and sits close to the sensor; its default is PrismPosition's.) The one
// default of the corrector's distance: the planner's box and orvelan-table's --adc-position
// both start from it.
inline constexpr TRealSetting kAdcPosition{
    "AdcPositionMm", "adc-position", "mm", 1.0, 500.0, 1.0, 0, 100.0,
    "distance from the two-prism corrector to the sensor"};

// Where and when the planet is observed: the site, the air at it, the planet and the step of
// the night's rows. The site's height reaches from the shores of the Dead Sea to the highest
// observatories; the model's elevation is the height in whole metres, 0 below sea level.
inline constexpr TRealSetting kSiteLatitude{
    "LatitudeDeg", "site", "°", -90.0, 90.0, 0.0001, 4, 35.0, "latitude, degrees north"};
inline constexpr TRealSetting kSiteLongitude{
    "LongitudeDeg", "site", "°", -180.0, 180.0, 0.0001, 4, 139.0, "longitude, degrees east"};
inline constexpr TRealSetting kSiteHeight{
    "HeightM", "site", "m", -500.0, 10000.0, 1.0, 0, 0.0, "height above sea level"};
inline constexpr TRealSetting kTemperature{
    "TemperatureC", "temperature", "°C", -40.0, 40.0, 1.0, 1, 10.0, "air temperature at the site"};
inline constexpr TRealSetting kPressure{
    "PressureHPa", "pressure", "hPa", 500.0, 1100.0, 1.0, 1, 1013.25,
    "air pressure at the site (default: from the height and the temperature)"};
// What a capture was taken with, beyond the window's settings: where the zenith lay in the
// frame (a position angle, 0 toward the top edge, 90 toward the right edge) and the lever the
// two-prism corrector was set to (its range kAdcLeverRange). The capture's altitude is the
// Altitude setting's.
inline constexpr TRealSetting kZenithAngle{
    "ZenithDeg", "zenith", "°", 0.0, 360.0, 1.0, 1, 0.0, "the zenith's direction in the frame"};
inline constexpr TRealSetting kCaptureLever{
    "LeverDeg", "lever", "°", kAdcLeverRange.Minimum, kAdcLeverRange.Maximum, 1.0, 1, 0.0,
    "the two-prism corrector's lever as set during the capture"};
// The air's relative humidity: 0 (dry, the model's own air) to 1 (saturated).
inline constexpr TRealSetting kHumidity{
    "Humidity", "humidity", "", 0.0, 1.0, 0.01, 2, 0.0,
    "relative humidity of the air at the site, 0 to 1"};
// The lowest apparent altitude the model takes (the altitude spin's minimum), degrees: a
// night's rows, the planner's charts and the window set from the sky all stop there.
inline constexpr double kLowestAltitudeDeg = SettingOf(&TSettings::Altitude).Minimum;

// A calendar date, for the ranges of the evening.
struct TCalendarDate {
  int Year;
  int Month;  // 1 ... 12
  int Day;    // 1 ... 31
};
// The evenings the night can be computed for (local dates, first and last included). The sky
// computation itself takes instants from 1000 to 3000, but only in 1900 ... 2100 are its
// theories at their quoted accuracy (Sky.h, ComputeSkyPosition Note 4) and the time scales
// sound: before 1960 there is no UTC and ERFA's leap-second table gives TT - UTC its earliest
// value, and UT1 - UTC, taken as 0, is unknown decades ahead. Every part (the table program,
// the planner) offers this one span.
inline constexpr TCalendarDate kFirstEvening{1900, 1, 1};
inline constexpr TCalendarDate kLastEvening{2100, 12, 31};

// The tolerance of the re-adjustment schedule, pixels: how far beyond the best the setting in
// force may fall behind before the corrector is re-adjusted (Schedule.h). Half a pixel is
// usual; 100 pixels is far past any useful plan.
inline constexpr TRealSetting kScheduleTolerance{
    "TolerancePx", "schedule", "px", 0.0, 100.0, 0.1, 2, 0.5,
    "tolerance of the re-adjustment schedule"};
// The residual of a schedule kept within its tolerance saws between zero and about the
// tolerance: the planner's residual axis shows at most this many times the tolerance, and the
// night's worst rows (a corrector at its limit, tens of pixels) run off its top rather than
// flatten the saw-tooth.
inline constexpr double kResidualScaleTolerances = 4;

// A site's name: at most this many characters (code points), none of them a control
// character; lists show at most kSiteNameShownChars of it, elided.
inline constexpr int kSiteNameMaxChars = 100;
inline constexpr int kSiteNameShownChars = 40;
// The zone a message gives as an example of a name the site's clock takes.
inline constexpr std::string_view kExampleZone = "Asia/Tokyo";
// The most characters (code points) a message quotes of what the user gave: a path, a name or
// a value read from a file.
inline constexpr int kQuotedChars = 80;

// The steps of the night's rows, minutes: the divisors of an hour that make clock times.
inline constexpr std::array<int, 12> kStepMinutes{1, 2, 3, 4, 5, 6, 10, 12, 15, 20, 30, 60};
inline constexpr int kDefaultStepMinutes = 10;

inline constexpr std::string_view kPrismTypeLogKey = "Type      ";

namespace detail {
// The table and the record's defaults must tell the same story; checked at compile time.
consteval bool NumericSettingsAreConsistent() {
  const TSettings defaults;
  for (const TNumericSetting& s : kNumericSettings) {
    if (defaults.*s.Field != s.Default || s.LogKey.size() != 10 || s.Step <= 0) return false;
    if (!s.Accepts(s.Default) || !s.Accepts(s.Maximum) || s.Scale <= 0) return false;
  }
  for (const TRealSetting& r : {kPixelSize, kAdcPrism, kAdcPosition})
    if (!(r.Minimum > 0 && r.Accepts(r.Default) && r.Step > 0 && r.Decimals >= 0)) return false;
  return kPrismTypeLogKey.size() == 10;
}
}  // namespace detail
static_assert(detail::NumericSettingsAreConsistent());

}  // namespace orvelan
