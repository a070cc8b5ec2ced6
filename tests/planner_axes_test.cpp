// The planner chart's value axes as plain numbers: round ticks, ranges held while the data stay
// within them, and zeros aligned across axes.
#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
