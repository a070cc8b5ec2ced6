// Setup files: everything a user sets for one telescope and camera (the twelve settings of the
// window, the planner's inputs, the planet and the site) in a small JSON document, to keep one
// setup per telescope and camera and pass it on.
//
// The format (version 6), one object with exactly these members:
//
//   {
//     "format": "orvelan-setup",
//     "version": 6,
//     "Altitude": 45, "Elevation": 0, "PlanetSize": 30,
//     "WavelengthR": 660, "WavelengthG": 550, "WavelengthB": 440,
//     "FocalLength": 6000, "PrismAngle": 0, "PrismPosition": 50, "ImageShift": 0,
//     "Glass": "BK7",
//     "PrismType": "Single",
//     "PixelSizeUm": 3.75, "AdcPrismDeg": 2, "AdcPositionMm": null,
//     "PlannerMode": "altitude",
//     "Planet": "saturn",
//     "Site": {"Name": "Tokyo", "LatitudeDeg": 35.68, "LongitudeDeg": 139.77, "HeightM": 40,
//              "TimeZone": "Asia/Tokyo"},
//     "Mount": "altaz", "TolerancePx": 0.5,
//     "Filters": "rgb", "Camera": null,
//     "NightPlan": [{"Planet": "saturn", "From": "17:00", "Until": "20:00"},
//                   {"Planet": "jupiter", "From": "22:00", "Until": "04:00"}]
//   }
//
// The ten whole numbers are the spin positions in the units of the window's spin buttons
// (PrismAngle in tenths of a degree), each within the spin's range and on its step. "Glass" is
// "BK7" or "SF2", "PrismType" "Single" or "Hybrid".
//
// The planner's three inputs (kPixelSize, kAdcPrism, kAdcPosition, keyed by their Name) are
// each a number within the setting's range (TRealSetting::Accepts, as orvelan-table and the
// planner take them; whole for a setting of no decimals), or null for none: the member must be
// there either way, so that a misspelt name is refused rather than read as none. Numbers are
// written as the planner's boxes show them, rounded to the setting's decimals (5, not
// 4.999999999999998), and read rounded the same way.
//
// "PlannerMode" is how the planner lays out the night: "altitude" or "tonight"
// (kPlannerModeNames). "Planet" is one of kPlanetNames. "Site" is the site in use, an object
// with exactly the five members shown (the latitude, longitude and height in the ranges of
// kSiteLatitude, kSiteLongitude and kSiteHeight, a non-empty name and an IANA time zone this
// system knows: what SiteProblem accepts), or null when no site is kept.
//
// "Mount" is how the camera is carried, one of kMountNames; "TolerancePx" is the tolerance of
// the re-adjustment schedule, a number within kScheduleTolerance's range, read rounded to its
// decimals.
//
// "Filters" and "Camera" are the filters and the camera the planner's bands come from, by the
// names orvelan-table's --filters and --camera take (Curves.h): "Filters" one name or three
// separated by commas, "Camera" one name, each at most kBandNameMaxChars characters without
// control characters, or null for none. Whether a name is known is not checked here: a user's
// curve may be missing on another machine, and the planner says so when it uses the setup.
//
// "NightPlan" is the night plan (NightPlan.h): an array, empty for none, of one object per planet
// with exactly "Planet" (one of kPlanetNames), "From" and "Until" (times HH:MM of the site's
// clock, 00:00 to 23:59; a night runs from evening to morning), in the order of their spans, each
// running forward and none overlapping the next (PlanProblem on a clock of one offset).
//
// Version 5 is the same without "NightPlan"; it leaves the plan as it is. Version 4 is also
// without "Filters" and "Camera"; it leaves the filters and the camera as they are. Version 3 is also without "Mount" and "TolerancePx"; it leaves the mount and the
// tolerance as they are. Version 2 is also without "PlannerMode", "Planet" and "Site" (its
// planner lays out the altitudes); version 1 is also without the planner's three members. All
// still open; a version 1 file leaves the planner's inputs as they are, and neither version 1
// nor 2 changes the planet or the sites. Members of a later version are refused in an
// earlier one. A file is at most kSetupMaxBytes long.
#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "files/Sites.h"
#include "model/Schedule.h"
#include "model/Settings.h"
#include "night/NightPlan.h"

namespace orvelan {

inline constexpr int kSetupFormatVersion = 6;
inline constexpr qint64 kSetupMaxBytes = qint64{64} * 1024;

// The ending of a setup file's name, without the dot ("orvelan"): what Save As adds to a name
// without one, what the file dialogs offer and what the desktop knows setups by. Files of any
// name open (older setups end in ".json").
QString SetupFileSuffix();

// How the planner lays out the night: over the altitudes, or over tonight's clock for a planet
// and a site.
enum class TPlannerMode { ByAltitude, Tonight };
// The modes as files and the preferences name them, in the order of TPlannerMode.
inline constexpr std::array<std::string_view, 2> kPlannerModeNames{"altitude", "tonight"};

// The planner's inputs beyond the window's settings, each optional: none leaves its columns
// out. A value and its meaning are those of the setting of the same name.
struct TPlannerInputs {
  std::optional<double> PixelSizeUm;    // kPixelSize
  std::optional<double> AdcPrismDeg;    // kAdcPrism
  std::optional<double> AdcPositionMm;  // kAdcPosition
  TPlannerMode Mode = TPlannerMode::ByAltitude;

  friend bool operator==(const TPlannerInputs&, const TPlannerInputs&) = default;
};

// Each planner input with its setting, in the order files write them.
struct TPlannerInput {
  const TRealSetting* Setting;
  std::optional<double> TPlannerInputs::*Field;
};
inline constexpr std::array<TPlannerInput, 3> kPlannerInputs{{
    {&kPixelSize, &TPlannerInputs::PixelSizeUm},
    {&kAdcPrism, &TPlannerInputs::AdcPrismDeg},
    {&kAdcPosition, &TPlannerInputs::AdcPositionMm},
}};

// `value` as a box of `setting` shows it: rounded to the setting's decimals.
double RoundedAsShown(const TRealSetting& setting, double value);

// The sky of a setup: the planet chosen and the site in use.
struct TSetupSky {
  int Planet = kDefaultPlanetIndex;  // index of kPlanetNames, as LastPlanet
  std::optional<TSavedSite> Site;  // none when no site is kept

  friend bool operator==(const TSetupSky&, const TSetupSky&) = default;
};

// How the night's re-adjustments are planned: the mount and the schedule's tolerance.
struct TSetupPlan {
  TMount Mount = TMount::AltAz;
  double TolerancePx = kScheduleTolerance.Default;

  friend bool operator==(const TSetupPlan&, const TSetupPlan&) = default;
};

// The filters and the camera of the planner's bands, by name; none: the window's three
// wavelengths (no filters), a flat response (no camera).
struct TSetupBands {
  std::optional<QString> Filters;  // one name, or three separated by commas
  std::optional<QString> Camera;

  friend bool operator==(const TSetupBands&, const TSetupBands&) = default;
};
// The most characters (code points) of "Filters" or "Camera" in a file.
inline constexpr int kBandNameMaxChars = 300;
// Whether `text` can be a setup's "Filters" (`three`: one name or three) or "Camera" (one
// name): names separated by commas, none empty, at most kBandNameMaxChars characters in all,
// without control characters. The preferences hold the planner's names to the same rule.
bool BandNamesFit(const QString& text, bool three);

// What a setup file holds.
struct TSetup {
  TSettings Settings;
  std::optional<TPlannerInputs> Planner;  // none in a file of version 1
  std::optional<TSetupSky> Sky;           // none in a file of version 1 or 2
  std::optional<TSetupPlan> Plan;         // none in a file of version 1, 2 or 3
  std::optional<TSetupBands> Bands;       // none in a file of version 1 to 4
  std::optional<TNightPlan> NightPlan;    // none in a file of version 1 to 5

  friend bool operator==(const TSetup&, const TSetup&) = default;
};

// A setup that cannot be read or written; the message names the field (or the file) and what
// is allowed, in words for the user.
class TSetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The document (the current version) of a snapshot, the planner's inputs, the sky, the plan,
// the bands and the night plan, indented, ending with a line feed; the numbers rounded as their boxes show
// them.
QByteArray SetupJson(const TSettings& settings, const TPlannerInputs& planner = {},
                     const TSetupSky& sky = {}, const TSetupPlan& plan = {},
                     const TSetupBands& bands = {}, const TNightPlan& nightPlan = {});

// Checks every member of a document and returns what it holds. Throws TSetupError for an
// empty or oversized text, text that is not a JSON object, a member given twice in any object
// (named with its path, "Site/Name"), another format, a newer version, a
// missing or unknown member, a window setting that is not a whole number, out of range or off
// the step, an unknown glass or prism type, a planner input that is neither null nor a
// number in its range (whole where the setting has no decimals), an unknown planner mode or
// planet, a site that is neither null nor an object of the five members that SiteProblem
// accepts, an unknown mount or a tolerance that is not a number in its range, filters or a
// camera that are neither null nor names as described above, and a night plan that is not an
// array of such steps or whose spans do not run forward in order without overlapping.
TSetup ParseSetup(const QByteArray& json);

// Reads and checks a setup file. Only a regular file is read: a FIFO, a device or a folder is
// refused at once, without waiting for a writer. Throws TSetupError naming the file when it
// cannot be read or does not pass ParseSetup.
TSetup LoadSetup(const QString& path);

// Writes a setup file (the current version) atomically: the old file stays whole unless the
// new one is complete, and only a regular file or a new name is written (see
// WriteFileAtomically). A document that ParseSetup would refuse (a planner input out of its
// range) is not written.
// Throws TSetupError naming the file and the reason on any failure.
void SaveSetup(const QString& path, const TSettings& settings, const TPlannerInputs& planner,
               const TSetupSky& sky = {}, const TSetupPlan& plan = {},
               const TSetupBands& bands = {}, const TNightPlan& nightPlan = {});

}  // namespace orvelan
