// The night as rows: for a planet, a site and an evening, the instants worth observing, each
// with where the planet stands and the altitude table's figures at its observed altitude.
// Shared by orvelan-table and the planner, so that both write the same file for the same
// inputs. Time is UTC inside; the night is the Sun's at the site's longitude, and the site's
// time zone only labels its instants on the local clock.
#pragma once

#include <QDate>
#include <QString>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/AltitudeTable.h"
#include "model/Schedule.h"
#include "model/Settings.h"
#include "sky/Night.h"

namespace orvelan {

// What the night is computed for.
struct TNightTableRequest {
  // The settings, the wedge angle and the optional columns. Altitude is not read (each row has
  // its own) and Elevation is replaced by the site's height (ModelElevation).
  TTableRequest Table;
  sky::TBody Body = kDefaultBody;
  sky::TSite Site;
  sky::TAir Air;  // temperature and pressure; refraction is computed for the green filter
  QDate Date;     // the evening's local date
  QTimeZone Zone;
  int StepMinutes = kDefaultStepMinutes;
  bool AllDay = false;  // keep the rows with the Sun up as well
};

struct TNightTableRow {
  sky::TNightRow Sky;
  TAltitudeRow Row;  // the altitude table's row at the observed altitude Sky.AltitudeDeg
  // The planet the row is of: a plan's rows are of several, each row's figures its own.
  sky::TBody Body = kDefaultBody;

  friend bool operator==(const TNightTableRow&, const TNightTableRow&) = default;
};

// A column a night adds before the altitude table's: its CSV name, unit, the pattern the
// text format rounds it with, and its value.
struct TNightSkyColumn {
  std::string_view Name;
  std::string_view Unit;
  std::string_view Pattern;
  double (*Value)(const sky::TNightRow&);
};
// sun_altitude_deg, planet_azimuth_deg, parallactic_angle_deg, planet_diameter_arcsec, in
// the order the files write them after time_utc and time_local.
std::span<const TNightSkyColumn> NightSkyColumns();

// The rotation budget, the last column of a night with a pixel size: the seconds until a
// feature at the disc's centre moves one pixel (Rotation.h), at the row's diameter and the
// pixel scale of the request's pixel size and focal length; empty for the Moon.
struct TRotationColumn {
  std::string_view Name, Unit, Pattern;
};
inline constexpr TRotationColumn kRotationColumn{"rotation_limit_s", "s", "0.0"};
// Its value for a row, of the row's own planet (its Body): none without a pixel size or for a
// body that does not turn in view.
std::optional<double> NightRotationLimit(const TNightTableRequest& request,
                                         const TNightTableRow& row);

// The body of the planet kPlanetNames[index] names.
sky::TBody PlanetBody(std::size_t index);
// The index in kPlanetNames of a name, as typed (any case, spaces around), or -1.
int PlanetIndex(std::string_view name);

// The model's elevation for a site's height: whole metres, 0 below sea level.
int16_t ModelElevation(double heightM) noexcept;

// The span of the evening's night as UTC seconds: the Sun's night at the site's longitude
// (SolarNightSpan: mean solar noon to the next, on whole hours of UTC), whatever zone labels
// it. Throws sky::TSkyError for a date the zone's clocks skipped (DateExists).
std::pair<sky::TUtcSeconds, sky::TUtcSeconds> NightSpan(QDate date, const QTimeZone& zone,
                                                        double longitudeDeg);
std::pair<sky::TUtcSeconds, sky::TUtcSeconds> NightSpan(const TNightTableRequest& request);

// Where the site's zone is far from the Sun there (ZoneFarFromSun), one English line that says
// so: "warning: time zone UTC (UTC+00:00) is more than 3 hours from the Sun's time at longitude
// 139.77° (about UTC+09:19): the night is ..."; empty otherwise.
std::string FarZoneWarning(const TNightTableRequest& request);

// The rows: each instant of the span's start + k x StepMinutes before its end (NightSpan) at which
// the Sun's centre is below -0.833 degrees (airless; any time with AllDay) and the planet's
// observed altitude is at least kLowestAltitudeDeg, in time order. The altitude table's figures are
// traced at the row's fractional altitude, the rows shared out among the cores. Throws
// sky::TSkyError for a site, air or date the sky computation refuses and TComputationError
// for a floating-point fault of the model.
std::vector<TNightTableRow> ComputeNightTable(const TNightTableRequest& request);
// The same rows at the instants start + k x stepSeconds before end (seconds, UTC), kept by
// the same rule: ComputeNightTable is this from noon to noon at the request's step.
std::vector<TNightTableRow> ComputeNightTableBetween(const TNightTableRequest& request,
                                                     sky::TUtcSeconds start, sky::TUtcSeconds end,
                                                     std::int64_t stepSeconds);

// Whether two requests give the same night's rows: everything but the altitude and the planet
// size of the window's settings, and their elevation, which the site's height replaces.
bool SameNight(const TNightTableRequest& a, const TNightTableRequest& b);

// Why a night has no rows, in one English sentence (for a request whose rows are empty).
std::string WhyNoRows(const TNightTableRequest& request);

// The columns of a night's rows after the sky's: every column of the altitude table
// (TableColumns) in its order, then whether each corrector is at its limit, 1 or 0:
// adc_at_limit right after the two-prism columns (with a prism angle), then
// best_angle_at_limit for the best wedge.
std::vector<TTableColumn> NightColumns(const TTableRequest& request);

// The UTC offsets (seconds) the site's clock keeps over the evening's night (NightSpan), in
// the order it keeps them: one, or more where the clocks change during the night.
std::vector<int> NightOffsets(const TNightTableRequest& request);

// An instant of the night on the site's clock, as every list of the night writes it: "22:30",
// and on a night with more than one offset (NightOffsets) with its offset, "01:30+01:00" and
// "01:30+00:00", so that no two instants read alike.
QString NightClockTime(const TNightTableRequest& request, sky::TUtcSeconds utc);

// The first line of the night's texts, naming the zone and its offsets over the night:
// "time zone: Europe/London (UTC+01:00, then UTC+00:00)", without a line end.
std::string ZoneLine(const TNightTableRequest& request);

// CSV: time_utc (2026-12-12T10:00:00Z), time_local (2026-12-12T19:00:00+09:00),
// sun_altitude_deg, planet_azimuth_deg, parallactic_angle_deg, planet_diameter_arcsec, then
// NightColumns in order, then with a pixel size rotation_limit_s (empty for the Moon);
// numbers in full, as TableCsv writes them; a header line, then a line
// per row, ended by line feeds.
std::string NightCsv(const TNightTableRequest& request, std::span<const TNightTableRow> rows);
// NightCsv in its two parts: the header line, and the rows' lines, each after `lead` (a first
// column's value with its comma, as a plan's file writes the planet).
std::string NightCsvHeader(const TNightTableRequest& request);
std::string NightCsvRows(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                         std::string_view lead = {});

// The zone's line, then the same columns aligned and rounded as the window rounds, time_utc
// as HH:MM in UTC, time_local as NightClockTime writes it.
std::string NightText(const TNightTableRequest& request, std::span<const TNightTableRow> rows);

// When to re-adjust the corrector over the night: the schedule of the rows for the request's
// corrector (the two-prism corrector when the request has its prism angle, the wedge
// otherwise) at its pixel size, which the request must have (std::invalid_argument
// otherwise), for a tolerance in pixels and a mount (see Schedule.h for the rule).
TSchedule NightSchedule(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                        double tolerancePx, TMount mount);

// The lines of the night's schedule (ScheduleEntries): every adjustment, where the corrector
// reaches its limit and where it leaves it, and the night's last row.
std::vector<TScheduleEntry> NightScheduleEntries(const TNightTableRequest& request,
                                                 std::span<const TNightTableRow> rows,
                                                 const TSchedule& schedule);

// The schedule as a file, one line per NightScheduleEntries: time_utc, time_local,
// altitude_deg, parallactic_angle_deg, setting_deg (the wedge angle or the lever in force
// there), turn_deg (how far to turn the corrector about the optical axis since the last
// adjustment; 0 on a line without one), worst_residual_px (the worse pair's residual there)
// and at_limit (1 where the corrector is at its limit, else 0), numbers in full.
std::string ScheduleCsv(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                        const TSchedule& schedule);

// One line of the schedule in the pieces that its text shows, rounded as it shows them: the
// time (NightClockTime), whether the setting is made there, which setting it is, the setting
// (one decimal), the turn since the last adjustment with its sign ("+4.2", one decimal; none on
// the schedule's first line, where the corrector is set up afresh, thick side toward the
// horizon, not turned from anything), the
// altitude (one decimal) and the worse residual (two decimals), all in degrees but the last,
// pixels; and the corrector's limit: where it is at it (AtLimit) and what would help, or
// where it has just left it.
struct TScheduleLine {
  std::string Time;
  bool Adjusted = false;  // the setting is made here; otherwise the one in force is kept
  bool Lever = false;     // the two-prism corrector's lever; the wedge's angle otherwise
  std::string SettingDeg;
  std::string TurnDeg;
  std::string AltitudeDeg;
  std::string WorstPx;
  bool AtLimit = false;
  bool LeftLimit = false;  // the first line after a span at the limit
  std::string Helps;       // at the limit: "a larger prism angle or a longer distance"
};
TScheduleLine ScheduleLine(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                           std::span<const TScheduleEntry> entries, std::size_t index);

// The zone's line, on an equatorial mount which way a positive turn goes, then one line per
// NightScheduleEntries: "22:30  set lever 73.1°, turn +4.2°" on an equatorial mount past the
// first setting, "set lever 73.1°, thick side toward the horizon" at the first and on an
// alt-az mount (where the horizon stays put on the sensor), "keep lever 90.0°" where nothing
// is set; the altitude and the worse residual, aligned, and at the limit "corrector at its
// limit: 12.40 px left; a larger prism angle or a longer distance would help" (after it:
// "corrector off its limit").
std::string ScheduleText(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                         const TSchedule& schedule, TMount mount);

}  // namespace orvelan
