// When to re-adjust the corrector over a night: the one rule that the table program and the
// planner both follow.
//
// A corrector setting (a wedge angle, or the lever of the two-prism corrector) moves each
// colour by a fixed amount on the sensor, whatever the altitude. Set at one instant, it goes
// on removing that amount while the atmosphere's dispersion grows or shrinks and, on an
// equatorial mount, turns against the camera with the parallactic angle. The rule re-adjusts
// as late as it can: when the setting in force leaves the worse colour more than a tolerance
// (in pixels) beyond what the best setting of that instant would leave.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "AltitudeTable.h"
#include "Settings.h"

namespace orvelan {

// How the camera is carried. On an alt-az mount the camera keeps its angle to the horizon, so
// the dispersion (always vertical) keeps its direction on the sensor. On an equatorial mount
// the camera keeps its angle to the celestial pole, and the dispersion turns on the sensor
// with the parallactic angle.
enum class TMount { AltAz, Equatorial };
// The mounts as the command line and the settings spell them, by TMount.
inline constexpr std::array<std::string_view, 2> kMountNames{"altaz", "equatorial"};

// Which corrector a schedule is for.
enum class TCorrector {
  Wedge,     // one wedge: the setting is its angle (TAltitudeRow::BestAngleDeg)
  TwoPrism,  // two counter-turned wedges: the setting is the lever (TAltitudeRow::AdcLeverDeg)
};

// One instant of the night, as the schedule reads it.
struct TScheduleRow {
  double FocalGR = 0;         // atmosphere's green minus red on the sensor, micrometres
  double FocalBG = 0;         // atmosphere's blue minus green on the sensor, micrometres
  double ParallacticDeg = 0;  // parallactic angle, degrees (any value; only differences count)
  double BestSettingDeg = 0;  // the corrector's best setting at this instant, degrees
  double BestResidualGR = 0;  // what the best setting leaves, green minus red, micrometres
  double BestResidualBG = 0;  // the same, blue minus green
  bool AtLimit = false;       // the best setting is an end of the corrector's range, which
                              // stopped it: the corrector is at its limit

  friend bool operator==(const TScheduleRow&, const TScheduleRow&) = default;
};

// The schedule's rows from the table's rows and a parallactic angle per row.
//
// Given:
//   rows            TAltitudeRow[n]  the night's rows, in time order
//   parallacticDeg  double[n]        parallactic angle at each row (degrees)
//   corrector       TCorrector       Wedge: best setting BestAngleDeg, residuals
//                                    BestResidualGR/BG; TwoPrism: AdcLeverDeg, AdcResidualGR/BG
// Returned:
//                   TScheduleRow[n]  FocalGR and FocalBG copied, the corrector's best setting
//                                    and residuals, the parallactic angle, and AtLimit from
//                                    BestLimited (Wedge) or AdcLimited (TwoPrism)
//
// Notes:
// 1) Throws std::invalid_argument when the two spans differ in length, and for TwoPrism when
//    a row carries no two-prism figures: a lever of 0 leaves the atmosphere's whole
//    separation, so a row with lever 0, both residuals 0 and a non-zero separation can only
//    be a row computed without a two-prism corrector (TTableRequest::AdcPrismDeg unset).
std::vector<TScheduleRow> ScheduleRows(std::span<const TAltitudeRow> rows,
                                       std::span<const double> parallacticDeg,
                                       TCorrector corrector);

// One re-adjustment of the corrector.
struct TAdjustment {
  std::size_t Row = 0;         // index of the row where it happens
  double SettingDeg = 0;       // the setting made there: that row's best setting, degrees
  double TurnDeg = 0;          // parallactic angle there minus at the previous adjustment,
                               // degrees in (-180, 180]; 0 at the first row and on alt-az
  double WorstResidualPx = 0;  // worse pair's residual just after it, pixels

  friend bool operator==(const TAdjustment&, const TAdjustment&) = default;
};

struct TSchedule {
  std::vector<TAdjustment> Adjustments;  // in row order; the first at row 0 (none for no rows)
  std::vector<double> ResidualPx;        // per row: the worse pair's residual that the setting
                                         // in force (after any adjustment there) leaves, pixels

  friend bool operator==(const TSchedule&, const TSchedule&) = default;
};

inline constexpr double kDefaultTolerancePx = kScheduleTolerance.Default;

// Walks the night once and re-adjusts by the rule.
//
// Given:
//   rows         TScheduleRow[n]  the night's rows, in time order (ScheduleRows)
//   pixelSizeUm  double           camera pixel size (micrometres, finite, > 0)
//   tolerancePx  double           how far beyond the best the setting may fall behind
//                                 (pixels, finite, >= 0; default 0.5)
//   mount        TMount           AltAz (default) or Equatorial
// Returned:
//                TSchedule        the adjustments and the residual per row
//
// Notes:
// 1) A setting made at row k removes, per colour pair, C = D_k - R_k (micrometres), where D is
//    the pair's separation and R the residual that the best setting leaves at that row. At a
//    later row i it leaves, per pair,
//      alt-az:      |D_i - C|
//      equatorial:  sqrt(D_i^2 + C^2 - 2 D_i C cos(q_i - q_k))     (law of cosines)
//    with q the parallactic angle. The equatorial form is computed as
//    sqrt((D_i - C)^2 + 4 D_i C sin^2((q_i - q_k) / 2)), the same quantity without the
//    cancellation of the first form near q_i = q_k, and D_i - C as (D_i - D_k) + R_k, so that
//    at an unchanged separation and angle the setting leaves exactly R_k.
// 2) The first row is always an adjustment. Row i > 0 is re-adjusted when
//      worse residual left (px) - max(|R_gr,i|, |R_bg,i|) (px) > tolerancePx,
//    the worse residual being the larger of the two pairs' residuals. There the row's best
//    setting is made, and its parallactic angle is the new reference q_k.
// 3) At an adjustment the residual is that of the best setting, max(|R_gr|, |R_bg|) / pixel,
//    so every residual of ResidualPx minus its row's best is at most tolerancePx, on either
//    mount. With tolerance 0 every row whose best setting differs from the one in force (and
//    so leaves less) is re-adjusted.
// 4) Accuracy: a setting's colour shifts do not depend on the altitude, so C is the setting's
//    own separation to rounding; the residuals agree with a direct evaluation of the setting
//    to a few units in the last place of the separations. The equatorial form holds the
//    corrector's shifts fixed on the sensor while the dispersion turns with q.
// 5) Throws std::invalid_argument for a pixel size or tolerance out of range, and for a row
//    with a field that is not finite (naming the row and the field). No rows: an empty
//    schedule.
TSchedule ComputeSchedule(std::span<const TScheduleRow> rows, double pixelSizeUm,
                          double tolerancePx = kDefaultTolerancePx,
                          TMount mount = TMount::AltAz);

// One line of the schedule as it is written out: an adjustment, or a row where the corrector
// reaches or leaves its limit, or the night's last row, so that the lines run to the end of
// the night and no span at the limit goes unsaid.
struct TScheduleEntry {
  std::size_t Row = 0;
  bool Adjusted = false;   // an adjustment is made at this row
  double SettingDeg = 0;   // the setting in force after the row, degrees
  double TurnDeg = 0;      // the adjustment's turn; 0 at a row without one
  double ResidualPx = 0;   // the schedule's residual at the row (TSchedule::ResidualPx)
  bool AtLimit = false;    // the row's best setting is at the corrector's limit

  friend bool operator==(const TScheduleEntry&, const TScheduleEntry&) = default;
};

// The lines of a schedule, in row order, one per row that is an adjustment, the first row of a
// run of rows at the limit, the first row after such a run, or the last row.
//
// Given:
//   rows      TScheduleRow[n]  the rows the schedule was computed from
//   schedule  TSchedule        ComputeSchedule of those rows
// Returned:
//             TScheduleEntry[]  empty for no rows
//
// Throws std::invalid_argument when the schedule is not one of n rows.
std::vector<TScheduleEntry> ScheduleEntries(std::span<const TScheduleRow> rows,
                                            const TSchedule& schedule);

}  // namespace orvelan
