#include "Schedule.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "Angles.h"
#include "FormatNumber.h"

namespace orvelan {

namespace {

void CheckFinite(std::size_t row, const char* field, double value) {
  if (!std::isfinite(value)) {
    throw std::invalid_argument("ComputeSchedule: row " + std::to_string(row) + " has " +
                                field + " = " + FormatShortest(value) + ", not a finite number");
  }
}

void CheckRow(std::size_t i, const TScheduleRow& r) {
  CheckFinite(i, "FocalGR", r.FocalGR);
  CheckFinite(i, "FocalBG", r.FocalBG);
  CheckFinite(i, "ParallacticDeg", r.ParallacticDeg);
  CheckFinite(i, "BestSettingDeg", r.BestSettingDeg);
  CheckFinite(i, "BestResidualGR", r.BestResidualGR);
  CheckFinite(i, "BestResidualBG", r.BestResidualBG);
}

// A turn in degrees brought into (-180, 180].
double WrapTurnDeg(double turnDeg) {
  const double wrapped = std::remainder(turnDeg, 360.0);  // exact, in [-180, 180]
  return wrapped == -180.0 ? 180.0 : wrapped;
}

// What a setting leaves of one pair (micrometres) at a row of separation `separation`, made
// where the pair's separation was `separationAtSet` and it left `residualAtSet`, the
// dispersion turned by `turnDeg` since: see note 1 of ComputeSchedule.
double LeftOfPair(double separation, double separationAtSet, double residualAtSet,
                  double turnDeg, TMount mount) {
  const double removed = separationAtSet - residualAtSet;
  const double along = (separation - separationAtSet) + residualAtSet;  // separation - removed
  if (mount == TMount::AltAz) return std::abs(along);
  const double half = std::sin(turnDeg * detail::kPi / 360.0);
  const double squared = along * along + 4.0 * separation * removed * half * half;
  return std::sqrt(std::max(0.0, squared));
}

double WorseOfPairs(double gr, double bg) { return std::max(std::abs(gr), std::abs(bg)); }

}  // namespace

std::vector<TScheduleRow> ScheduleRows(std::span<const TAltitudeRow> rows,
                                       std::span<const double> parallacticDeg,
                                       TCorrector corrector) {
  if (rows.size() != parallacticDeg.size()) {
    throw std::invalid_argument("ScheduleRows: " + std::to_string(rows.size()) + " rows but " +
                                std::to_string(parallacticDeg.size()) + " parallactic angles");
  }
  std::vector<TScheduleRow> out(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TAltitudeRow& r = rows[i];
    TScheduleRow& s = out[i];
    s.FocalGR = r.FocalGR;
    s.FocalBG = r.FocalBG;
    s.ParallacticDeg = parallacticDeg[i];
    if (corrector == TCorrector::Wedge) {
      s.BestSettingDeg = r.BestAngleDeg;
      s.BestResidualGR = r.BestResidualGR;
      s.BestResidualBG = r.BestResidualBG;
      s.AtLimit = r.BestLimited;
    } else {
      // A lever of 0 leaves the whole separation: all three zero with a separation means the
      // row was computed without the two-prism corrector.
      if (r.AdcLeverDeg == 0 && r.AdcResidualGR == 0 && r.AdcResidualBG == 0 &&
          (r.FocalGR != 0 || r.FocalBG != 0)) {
        throw std::invalid_argument("ScheduleRows: row " + std::to_string(i) + " (altitude " +
                                    FormatShortest(r.Altitude) +
                                    ") has no two-prism figures; compute the rows with a "
                                    "two-prism angle");
      }
      s.BestSettingDeg = r.AdcLeverDeg;
      s.BestResidualGR = r.AdcResidualGR;
      s.BestResidualBG = r.AdcResidualBG;
      s.AtLimit = r.AdcLimited;
    }
  }
  return out;
}

TSchedule ComputeSchedule(std::span<const TScheduleRow> rows, double pixelSizeUm,
                          double tolerancePx, TMount mount) {
  if (!std::isfinite(pixelSizeUm) || pixelSizeUm <= 0) {
    throw std::invalid_argument("ComputeSchedule: the pixel size must be a finite number of "
                                "micrometres above 0, not " + FormatShortest(pixelSizeUm));
  }
  if (!std::isfinite(tolerancePx) || tolerancePx < 0) {
    throw std::invalid_argument("ComputeSchedule: the tolerance must be a finite number of "
                                "pixels, 0 or more, not " + FormatShortest(tolerancePx));
  }
  for (std::size_t i = 0; i < rows.size(); ++i) CheckRow(i, rows[i]);

  TSchedule schedule;
  schedule.ResidualPx.reserve(rows.size());
  std::size_t set = 0;  // the row where the setting in force was made
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TScheduleRow& row = rows[i];
    const double bestPx = WorseOfPairs(row.BestResidualGR, row.BestResidualBG) / pixelSizeUm;
    bool adjust = i == 0;
    if (!adjust) {
      const TScheduleRow& at = rows[set];
      const double turnDeg = row.ParallacticDeg - at.ParallacticDeg;
      const double leftPx =
          WorseOfPairs(LeftOfPair(row.FocalGR, at.FocalGR, at.BestResidualGR, turnDeg, mount),
                       LeftOfPair(row.FocalBG, at.FocalBG, at.BestResidualBG, turnDeg, mount)) /
          pixelSizeUm;
      adjust = leftPx - bestPx > tolerancePx;
      if (!adjust) schedule.ResidualPx.push_back(leftPx);
    }
    if (adjust) {
      const double turnDeg = (i == 0 || mount == TMount::AltAz)
                                 ? 0.0
                                 : WrapTurnDeg(row.ParallacticDeg - rows[set].ParallacticDeg);
      schedule.Adjustments.push_back({i, row.BestSettingDeg, turnDeg, bestPx});
      schedule.ResidualPx.push_back(bestPx);
      set = i;
    }
  }
  return schedule;
}

std::vector<TScheduleEntry> ScheduleEntries(std::span<const TScheduleRow> rows,
                                            const TSchedule& schedule) {
  const bool consistent =
      schedule.ResidualPx.size() == rows.size() &&
      (rows.empty() ? schedule.Adjustments.empty()
                    : !schedule.Adjustments.empty() && schedule.Adjustments.front().Row == 0 &&
                          schedule.Adjustments.back().Row < rows.size());
  if (!consistent) {
    throw std::invalid_argument("ScheduleEntries: the schedule is not one of " +
                                std::to_string(rows.size()) + " rows");
  }
  std::vector<TScheduleEntry> entries;
  auto next = schedule.Adjustments.begin();
  double setting = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    TScheduleEntry entry{i, false, setting, 0.0, schedule.ResidualPx[i], rows[i].AtLimit};
    if (next != schedule.Adjustments.end() && next->Row == i) {
      entry.Adjusted = true;
      entry.SettingDeg = setting = next->SettingDeg;
      entry.TurnDeg = next->TurnDeg;
      ++next;
    }
    const bool limitChanges = i > 0 && rows[i].AtLimit != rows[i - 1].AtLimit;
    if (entry.Adjusted || limitChanges || i + 1 == rows.size()) entries.push_back(entry);
  }
  return entries;
}

}  // namespace orvelan
