/*
 * Turns chart data into axis numbers. HoldRange rounds the data and zero out to whole ticks of
 * RoundTick, and keeps a held range while the data still fits it. ResidualRange clamps a
 * residual's top before passing it to HoldRange, and AlignZeros widens several ranges so that zero
 * sits at one height. HourTicks lays hour ticks over a night, and Runs groups rows into gap-free
 * runs that TwilightSpans shades.
 */
#include "planner/ChartAxes.h"

#include <algorithm>
#include <cmath>

#include "model/Settings.h"

namespace orvelan {

// Span 7: least 1.4, power 1, and 2 is the first multiple not below it. Span 35: least 7 passes 5,
// so 10. The factor 1 - 1e-12 keeps a multiple that equals least but for rounding.
double RoundTick(double span) {
  if (!(span > 0)) return 1;
  const double least = span / 5;
  const double power = std::pow(10.0, std::floor(std::log10(least)));
  for (const double multiple : {1.0, 2.0, 2.5, 5.0}) {
    if (multiple * power >= least * (1 - 1e-12)) return multiple * power;
  }
  return 10 * power;
}

TAxisRange HoldRange(const std::optional<TAxisRange>& held, double low, double high) {
  low = std::min(low, 0.0);
  high = std::max(high, 0.0);
  if (held) {
    if (held->Low <= low && high <= held->High) return *held;
    low = std::min(low, held->Low);
    high = std::max(high, held->High);
  }
  // When both are zero: the default range, 0 to 1 in ticks of 0.2.
  if (!(high > low)) return {};
  const double tick = RoundTick(high - low);
  // Data -3 to 7: span 10, tick 2, range -4 to 8.
  TAxisRange range{std::floor(low / tick) * tick, std::ceil(high / tick) * tick, tick};
  // The quotients are rounded: a bound one ulp inside the data moves out by a tick.
  if (range.Low > low) range.Low -= tick;
  if (range.High < high) range.High += tick;
  return range;
}

TAxisRange ResidualRange(double tolerancePx, double highestPx) {
  return HoldRange(std::nullopt, 0,
                   std::clamp(highestPx, tolerancePx, kResidualScaleTolerances * tolerancePx));
}

std::vector<TAxisRange> AlignZeros(std::span<const TAxisRange> ranges) {
  double below = 0, above = 0;  // the largest shares of the height below and above zero
  for (const TAxisRange& r : ranges) {
    below = std::max(below, -r.Low / (r.High - r.Low));
    above = std::max(above, r.High / (r.High - r.Low));
  }
  std::vector<TAxisRange> aligned(ranges.begin(), ranges.end());
  if (below == 0 || above == 0) return aligned;  // zero at the foot, or at the head, of every axis
  const double f = below / (below + above);      // the height of zero, 0 < f < 1
  for (TAxisRange& r : aligned) {
    // Widen the side that does not bind: r.High / (1 - f) against -r.Low / f.
    if (r.High * f >= -r.Low * (1 - f)) {
      // The ranges [-2, 8] and [-5, 5] give f = 0.5 / 1.3; the first widens down to -5, the second
      // up to 8.
      r.Low = std::min(r.Low, -r.High * f / (1 - f));
    } else {
      r.High = std::max(r.High, -r.Low * (1 - f) / f);
    }
  }
  return aligned;
}

int TickDecimals(double tick) {
  int decimals = 0;
  // 0.25 becomes 2.5, then 25: two decimals.
  for (double scaled = tick; decimals < 9 && std::abs(scaled - std::round(scaled)) > 1e-9 * scaled;
       scaled *= 10)
    ++decimals;
  return decimals;
}

TTimeAxis HourTicks(double start, double end, const std::function<std::int64_t(double)>& offsetMs) {
  constexpr std::int64_t kHourMs = std::int64_t{3600} * 1000;
  const double hours = (end - start) / static_cast<double>(kHourMs);
  const std::int64_t tickMs = (hours <= 12 ? 1 : (hours <= 24 ? 2 : 4)) * kHourMs;
  const auto onTick = [&offsetMs, tickMs](double x, bool up) {
    const auto offset = static_cast<double>(offsetMs(x));
    const double wall = x + offset, tick = static_cast<double>(tickMs);
    return (up ? std::ceil(wall / tick) : std::floor(wall / tick)) * tick - offset;
  };
  TTimeAxis axis;
  axis.Left = onTick(start, false);
  // Whole intervals of real time from the left end, when the clock changes in between too.
  const double tick = static_cast<double>(tickMs);
  // The 1e-9 keeps a quotient a hair above a whole number from adding an interval. 18:20 to 04:10
  // gives hour ticks from 18:00 to 05:00: 11 intervals, 12 ticks.
  const auto intervals =
      std::max(1L, std::lround(std::ceil((onTick(end, true) - axis.Left) / tick - 1e-9)));
  axis.Right = axis.Left + static_cast<double>(intervals) * tick;
  axis.TickCount = static_cast<int>(intervals) + 1;
  return axis;
}

std::vector<TRun> Runs(std::span<const std::int64_t> times, std::int64_t step,
                       const std::function<bool(std::size_t)>& keep) {
  std::vector<TRun> runs;
  for (std::size_t i = 0; i < times.size();) {
    if (!keep(i)) {
      ++i;
      continue;
    }
    // Times 0, 60, 120, 300 with step 60 give the runs 0 to 2 and 3 to 3; keep may be asked twice
    // about the row that ends a run.
    std::size_t j = i;
    while (j + 1 < times.size() && keep(j + 1) && times[j + 1] - times[j] <= step) ++j;
    runs.push_back({i, j});
    i = j + 1;
  }
  return runs;
}

std::vector<TTimeSpan> TwilightSpans(std::span<const std::int64_t> times,
                                     std::span<const double> sunDeg, std::int64_t step) {
  // With step 60, a run of rows at 100 to 220 is shaded from 70 to 250.
  std::vector<TTimeSpan> spans;
  for (const TRun& run :
       Runs(times, step, [sunDeg](std::size_t i) { return sunDeg[i] > kAstronomicalNightDeg; }))
    spans.push_back({times[run.First] - step / 2, times[run.Last] + step / 2});
  return spans;
}

}  // namespace orvelan
