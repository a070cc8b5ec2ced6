// The value axes of the planner's chart, as plain numbers: ranges that hold the data and stay
// while they do, and the ranges of several axes side by side with their zeros at one height.
#pragma once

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

// The ranges widened so that zero is at the same height on every axis (each keeps its ticks):
// where a curve crosses the zero line of one axis it is zero on its own axis too. Zero sits
// at the fraction f = b / (b + a) of the height, where b is the largest share below zero that
// any range needs and a the largest share above it; each range is widened on one side only.
std::vector<TAxisRange> AlignZeros(std::span<const TAxisRange> ranges);

// The decimals that the labels of ticks at multiples of `tick` need (0 for 5, 1 for 0.5,
// 2 for 0.25).
int TickDecimals(double tick);

}  // namespace orvelan
