// The planner charts' axes as plain numbers: round ticks, ranges held while the data stay within
// them, zeros aligned across axes, and the night's hour ticks, runs of rows and twilight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "planner/ChartAxes.h"

using namespace orvelan;

namespace {

TEST(ChartAxes, RoundTicksDivideTheSpanIntoAtMostFive) {
  const struct {
    double Span, Tick;
  } cases[] = {{10, 2}, {7.5, 2}, {10.01, 2.5}, {12.5, 2.5}, {12.6, 5}, {26, 10},
               {0.9, 0.2}, {0.03, 0.01}, {90, 20}, {0, 1}, {-3, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Span);
    EXPECT_DOUBLE_EQ(RoundTick(c.Span), c.Tick);
  }
}

TEST(ChartAxes, TickDecimalsShowEveryTickExactly) {
  const struct {
    double Tick;
    int Decimals;
  } cases[] = {{10, 0}, {5, 0}, {2.5, 1}, {0.5, 1}, {0.25, 2}, {0.2, 1}, {0.001, 3}, {0.0025, 4}};
  for (const auto& c : cases) EXPECT_EQ(TickDecimals(c.Tick), c.Decimals) << c.Tick;
}

// Held while the data stay within, else grown to take in the data and what it held.
TEST(ChartAxes, ARangeIsHeldWhileTheDataStayWithinIt) {
  const TAxisRange zeroToEight{0, 8, 2};
  const struct {
    const char* Name;
    std::optional<TAxisRange> Held;
    double Low, High;
    TAxisRange Expected;
  } cases[] = {
      {"first data, rounded out with zero", std::nullopt, 0.3, 7.5, {0, 8, 2}},
      {"held: smaller data", zeroToEight, 0.1, 3.2, zeroToEight},
      {"held: up to its edges", zeroToEight, 0, 8, zeroToEight},
      {"left above: anew", zeroToEight, 0, 8.1, {0, 10, 2}},
      {"left below zero: anew", zeroToEight, -0.1, 7, {-2, 8, 2}},
      {"all below zero", std::nullopt, -3, -1, {-3, 0, 1}},
      {"wide negative", zeroToEight, -21.3, 7.2, {-30, 10, 10}},
      {"left above a range below zero: both kept", TAxisRange{-2, 8, 2}, 0, 9, {-2.5, 10, 2.5}},
      {"nothing but zero", std::nullopt, 0, 0, {0, 1, 0.2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TAxisRange range = HoldRange(c.Held, c.Low, c.High);
    EXPECT_EQ(range, c.Expected) << range.Low << " " << range.High << " " << range.Tick;
    EXPECT_LE(range.Low, std::min({c.Low, 0.0, c.Held ? c.Held->Low : 0.0}));
    EXPECT_GE(range.High, std::max({c.High, 0.0, c.Held ? c.Held->High : 0.0}));
  }
}

// The residual's axis: the tolerance's few times at most, however far the worst rows go; the
// data where they stay below; the tolerance at least.
TEST(ChartAxes, TheResidualsAxisShowsAFewTolerances) {
  const struct {
    double Tolerance, Highest;
    TAxisRange Expected;
  } cases[] = {
      {0.25, 47, {0, 1, 0.2}},   // a corrector at its limit: off the scale
      {0.5, 35, {0, 2, 0.5}},
      {0.25, 0.7, {0, 0.8, 0.2}},  // within it: the data, rounded out
      {0.5, 0.05, {0, 0.5, 0.1}},  // below the tolerance: the tolerance
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Highest);
    EXPECT_EQ(ResidualRange(c.Tolerance, c.Highest), c.Expected);
  }
}

// Each range keeps what it held and one of its ends; zero sits at one height on all.
TEST(ChartAxes, AligningPutsEveryZeroAtOneHeight) {
  const struct {
    const char* Name;
    std::vector<TAxisRange> Ranges;
    std::vector<TAxisRange> Expected;
  } cases[] = {
      {"arcseconds a little below zero, the angles above",
       {{-1, 9, 2}, {0, 6, 1}, {0, 90, 15}},
       {{-1, 10, 2}, {-0.6, 6, 1}, {-9, 90, 15}}},
      {"all from zero up: unchanged", {{0, 8, 2}, {0, 10, 2}}, {{0, 8, 2}, {0, 10, 2}}},
      {"all down to zero: unchanged", {{-4, 0, 1}, {-10, 0, 2}}, {{-4, 0, 1}, {-10, 0, 2}}},
      {"one below, one above: zero halfway", {{-4, 0, 1}, {0, 6, 1}}, {{-4, 4, 1}, {-6, 6, 1}}},
      {"one axis alone: unchanged", {{-2, 8, 2}}, {{-2, 8, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<TAxisRange> aligned = AlignZeros(c.Ranges);
    ASSERT_EQ(aligned.size(), c.Expected.size());
    const double zero = -aligned[0].Low / (aligned[0].High - aligned[0].Low);
    for (std::size_t i = 0; i < aligned.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(aligned[i].Low, c.Expected[i].Low, 1e-12);
      EXPECT_NEAR(aligned[i].High, c.Expected[i].High, 1e-12);
      EXPECT_EQ(aligned[i].Tick, c.Ranges[i].Tick);
      EXPECT_NEAR(-aligned[i].Low / (aligned[i].High - aligned[i].Low), zero, 1e-12);
      EXPECT_TRUE(aligned[i].Low == c.Ranges[i].Low || aligned[i].High == c.Ranges[i].High);
    }
  }
}

constexpr double kHour = 3600.0 * 1000;  // ms

// Whole hours of the labelling clock at both ends, the interval growing with the span.
TEST(ChartAxes, HourTicksFallOnWholeHoursOfTheLabellingClock) {
  const std::function<std::int64_t(double)> utc = [](double) { return 0; };
  const std::function<std::int64_t(double)> india = [](double) {
    return 5 * 3600 * 1000 + 1800 * 1000;
  };
  // Summer time from 05:00: the clock goes from UTC + 0 to UTC + 1.
  const std::function<std::int64_t(double)> summer = [](double x) {
    return x < 5 * kHour ? 0 : 3600 * 1000;
  };
  const struct {
    const char* Name;
    double Start, End;  // hours
    const std::function<std::int64_t(double)>* Offset;
    TTimeAxis Expected;  // in hours
  } cases[] = {
      {"an evening, hourly", 17 + 1 / 6.0, 23 + 5 / 6.0, &utc, {17, 24, 8}},
      {"12 hours: still hourly", 0, 12, &utc, {0, 12, 13}},
      {"13 hours: every two", 1, 14, &utc, {0, 14, 8}},
      {"30 hours: every four", 1, 31, &utc, {0, 32, 9}},
      {"one instant: one interval", 3, 3, &utc, {3, 4, 2}},
      {"a half-hour zone: whole hours of its clock", 0, 2.25, &india, {-0.5, 2.5, 4}},
      {"the clock changing in between", 1.5, 8.5, &summer, {1, 9, 9}},
      {"two-hour ticks across the change: whole intervals", 0, 13, &summer, {0, 14, 8}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const TTimeAxis axis = HourTicks(c.Start * kHour, c.End * kHour, *c.Offset);
    EXPECT_DOUBLE_EQ(axis.Left, c.Expected.Left * kHour);
    EXPECT_DOUBLE_EQ(axis.Right, c.Expected.Right * kHour);
    EXPECT_EQ(axis.TickCount, c.Expected.TickCount);
  }
}

// A run ends at a row not kept and at a gap in the times.
TEST(ChartAxes, RunsEndAtARowNotKeptAndAtAGap) {
  const struct {
    const char* Name;
    std::vector<std::int64_t> Times;
    std::vector<bool> Keep;
    std::vector<TRun> Expected;
  } cases[] = {
      {"no rows", {}, {}, {}},
      {"one row", {600}, {true}, {{0, 0}}},
      {"all kept, no gap", {0, 600, 1200}, {true, true, true}, {{0, 2}}},
      {"none kept", {0, 600}, {false, false}, {}},
      {"a row not kept", {0, 600, 1200, 1800}, {true, false, true, true}, {{0, 0}, {2, 3}}},
      {"a gap", {0, 600, 1800, 2400}, {true, true, true, true}, {{0, 1}, {2, 3}}},
      {"a start between two steps", {420, 600, 1200}, {true, true, true}, {{0, 2}}},
      {"a gap just over a step", {0, 601, 1201}, {true, true, true}, {{0, 0}, {1, 2}}},
      {"kept at the ends only", {0, 600, 1200}, {true, false, true}, {{0, 0}, {2, 2}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::vector<TRun> runs = Runs(c.Times, 600, [&c](std::size_t i) { return c.Keep[i]; });
    EXPECT_EQ(runs, c.Expected);
  }
}

// Twilight: the Sun above -18 degrees, half a step either side of each run of such rows.
TEST(ChartAxes, TwilightSpansTheRowsWithTheSunAboveAstronomicalNight) {
  const struct {
    const char* Name;
    std::vector<std::int64_t> Times;
    std::vector<double> SunDeg;
    std::vector<TTimeSpan> Expected;
  } cases[] = {
      {"evening and morning",
       {0, 600, 1200, 1800, 2400, 3000},
       {-10, -17, -19, -25, -19, -17.9},
       {{-300, 900}, {2700, 3300}}},
      {"-18 itself is night", {0, 600, 1200}, {-17.99, -18, -18}, {{-300, 300}}},
      {"no night at all", {0, 600, 1200}, {-5, -12, -5}, {{-300, 1500}}},
      {"all night", {0, 600}, {-30, -40}, {}},
      {"a gap in the rows splits it", {0, 600, 1800}, {-10, -10, -10}, {{-300, 900}, {1500, 2100}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    EXPECT_EQ(TwilightSpans(c.Times, c.SunDeg, 600), c.Expected);
  }
}

}  // namespace
