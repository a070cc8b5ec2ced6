// The night as rows: for a planet, a site and an evening, the instants worth observing, each
// with where the planet stands and the altitude table's figures at its observed altitude.
// Shared by orvelan-table and the planner, so that both write the same file for the same
// inputs. Time is UTC inside; the site's time zone only names the evening and writes the
// local clock.
#pragma once

#include <QDate>
#include <QTimeZone>

#include <cstdint>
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

// The body of the planet kPlanetNames[index] names.
sky::TBody PlanetBody(std::size_t index);
// The index in kPlanetNames of a name, as typed (any case, spaces around), or -1.
int PlanetIndex(std::string_view name);

// The model's elevation for a site's height: whole metres, 0 below sea level.
int16_t ModelElevation(double heightM) noexcept;

// Local noon of `date` and local noon of the next day the zone's clock shows (past a day it
// skipped), as UTC seconds: the span of the evening's night, whatever the clocks do in
// between. Throws sky::TSkyError for a date the clocks skipped (DateExists).
std::pair<sky::TUtcSeconds, sky::TUtcSeconds> NightSpan(QDate date, const QTimeZone& zone);

// The rows: each instant of local noon + k x StepMinutes before the next local noon at which
// the Sun's centre is below -0.833 degrees (airless; any time with AllDay) and the planet's
// observed altitude is at least kLowestAltitudeDeg, in time order. The altitude table's figures are
// traced at the row's fractional altitude, the rows shared out among the cores. Throws
// sky::TSkyError for a site, air or date the sky computation refuses and TComputationError
// for a floating-point fault of the model.
std::vector<TNightTableRow> ComputeNightTable(const TNightTableRequest& request);

// Why a night has no rows, in one English sentence (for a request whose rows are empty).
std::string WhyNoRows(const TNightTableRequest& request);

// CSV: time_utc (2026-12-12T10:00:00Z), time_local (2026-12-12T19:00:00+09:00),
// sun_altitude_deg, planet_azimuth_deg, parallactic_angle_deg, planet_diameter_arcsec, then
// every column of the altitude table (TableColumns) in its order; numbers in full, as
// TableCsv writes them; a header line, then a line per row, ended by line feeds.
std::string NightCsv(const TNightTableRequest& request, std::span<const TNightTableRow> rows);

// The same columns aligned and rounded as the window rounds, times as HH:MM (time_utc in UTC,
// time_local on the site's clock).
std::string NightText(const TNightTableRequest& request, std::span<const TNightTableRow> rows);

// When to re-adjust the corrector over the night: the schedule of the rows for the request's
// corrector (the two-prism corrector when the request has its prism angle, the wedge
// otherwise) at its pixel size, which the request must have (std::invalid_argument
// otherwise), for a tolerance in pixels and a mount (see Schedule.h for the rule).
TSchedule NightSchedule(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                        double tolerancePx, TMount mount);

// The schedule as a file: time_utc, time_local, altitude_deg, parallactic_angle_deg,
// setting_deg (the wedge angle or the lever), turn_deg (how far to turn the corrector about
// the optical axis since the last adjustment) and worst_residual_px, one line per adjustment,
// numbers in full.
std::string ScheduleCsv(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                        const TSchedule& schedule);

// One adjustment in the pieces that the schedule's text shows, rounded as it shows them: the
// time on the site's clock (HH:mm), which setting it is, the setting (one decimal), the turn
// since the last adjustment with its sign ("+4.2", one decimal), the altitude (one decimal)
// and the worse residual just after it (two decimals), all in degrees but the last, pixels.
struct TScheduleLine {
  std::string Time;
  bool Lever = false;  // the two-prism corrector's lever; the wedge's angle otherwise
  std::string SettingDeg;
  std::string TurnDeg;
  std::string AltitudeDeg;
  std::string WorstPx;
};
TScheduleLine ScheduleLine(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                           const TAdjustment& adjustment);

// One line per adjustment: "22:30  set lever 73.1°, turn +4.2°", then the altitude and the
// worse residual just after it, aligned.
std::string ScheduleText(const TNightTableRequest& request, std::span<const TNightTableRow> rows,
                         const TSchedule& schedule);

}  // namespace orvelan
