// The axes of the planner's charts, as plain numbers: value ranges that hold the data and stay
// while they do, the ranges of several axes side by side with their zeros at one height, and
// the night's time axis with its hour ticks, its twilight and the gaps between its rows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace orvelan {

// A range of an axis, Low <= 0 <= High and Low < High, with the interval of its ticks
// (ticks at the whole multiples of Tick, zero among them).
struct TAxisRange {
  double Low = 0;
  double High = 1;
  double Tick = 0.2;
  friend bool operator==(const TAxisRange&, const TAxisRange&) = default;
};

// The round tick interval for a span: 1, 2, 2.5 or 5 times a power of ten, the least that
// divides the span into at most five intervals. 1 for a span of 0 or less.
double RoundTick(double span);

// The range an axis shows for data from `low` to `high` (NaN-free): `held` while the data and
// zero lie within it, so that the axis stays still as the values change; else the data, zero
// and the held range together, rounded out to the whole ticks of RoundTick. A range only ever
// grows: going back and forth across its edge does not make it jump.
TAxisRange HoldRange(const std::optional<TAxisRange>& held, double low, double high);

// The residual's axis, pixels: from zero to the highest residual, but at least to the tolerance
// and at most to kResidualScaleTolerances (Settings.h) times it, rounded out as HoldRange does.
TAxisRange ResidualRange(double tolerancePx, double highestPx);

// The ranges widened so that zero is at the same height on every axis (each keeps its ticks):
// where a curve crosses the zero line of one axis it is zero on its own axis too. Zero sits
// at the fraction f = b / (b + a) of the height, where b is the largest share below zero that
// any range needs and a the largest share above it; each range is widened on one side only.
std::vector<TAxisRange> AlignZeros(std::span<const TAxisRange> ranges);

// The decimals that the labels of ticks at multiples of `tick` need (0 for 5, 1 for 0.5,
// 2 for 0.25).
int TickDecimals(double tick);

// The time axis of a night's chart, in milliseconds on the clock that labels it: its ends,
// on whole ticks, and the number of ticks (both ends included).
struct TTimeAxis {
  double Left = 0;
  double Right = 0;
  int TickCount = 0;
  friend bool operator==(const TTimeAxis&, const TTimeAxis&) = default;
};

// Hours at the ticks: the span from `start` to `end` (ms, real time) rounded out to a tick interval
// of one hour (for a span of up to 12 hours), two (up to 24) or four, the left end on a whole tick
// of the clock that labels the axis and the ticks whole intervals of real time from it (where the
// clock changes, on whole hours of its new offset); `offsetMs(x)` is that clock's offset from UTC
// at x (ms). At least one interval.
TTimeAxis HourTicks(double start, double end, const std::function<std::int64_t(double)>& offsetMs);

// A run of rows, the first and the last included.
struct TRun {
  std::size_t First = 0;
  std::size_t Last = 0;
  friend bool operator==(const TRun&, const TRun&) = default;
};

// The runs of rows that `keep` takes, unbroken by a gap: `times` (seconds, ascending) are the
// rows' instants, and a row whose time does not follow its neighbour's within `step` starts a
// run of its own (the night's rows leave out the instants when the planet is too low; a part of
// the night may begin between two instants, less than a step before the next).
std::vector<TRun> Runs(std::span<const std::int64_t> times, std::int64_t step,
                       const std::function<bool(std::size_t)>& keep);

// The Sun's centre below this is astronomical night, degrees; above it is twilight (or day).
inline constexpr double kAstronomicalNightDeg = -18.0;

// A span of time, seconds.
struct TTimeSpan {
  std::int64_t From = 0;
  std::int64_t To = 0;
  friend bool operator==(const TTimeSpan&, const TTimeSpan&) = default;
};

// The twilight shaded on a night's chart: each run of rows (Runs) with the Sun above
// kAstronomicalNightDeg (`sunDeg`, one per row), from half a step before its first row to half
// a step after its last.
std::vector<TTimeSpan> TwilightSpans(std::span<const std::int64_t> times,
                                     std::span<const double> sunDeg, std::int64_t step);

}  // namespace orvelan
