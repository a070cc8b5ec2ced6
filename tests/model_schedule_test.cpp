#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>
#include <ostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/AltitudeTable.h"
#include "model/Atmosphere.h"
#include "model/Prism.h"
#include "model/Schedule.h"

namespace orvelan {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr auto AltAz = TMount::AltAz;
constexpr auto Equatorial = TMount::Equatorial;

const char* Name(TMount m) { return m == AltAz ? "alt-az" : "equatorial"; }

TScheduleRow Row(double gr, double bg, double q, double setting, double rgr, double rbg,
                 bool atLimit = false) {
  return {gr, bg, q, setting, rgr, rbg, atLimit};
}

std::vector<std::size_t> RowsOf(const TSchedule& s) {
  std::vector<std::size_t> rows;
  for (const TAdjustment& a : s.Adjustments) rows.push_back(a.Row);
  return rows;
}

// ---- The rule written out plainly, as a reference -------------------------------------------

// The dispersion of each pair as a vector on the sensor, pointing along the parallactic angle
// on an equatorial mount; the setting made at row k as the vector it removed there.
double PlainLeft(TMount mount, double d, double q, double dAtSet, double rAtSet, double qAtSet) {
  const double c = dAtSet - rAtSet;
  if (mount == AltAz) return std::abs(d - c);
  const double rad = std::numbers::pi / 180;
  return std::hypot(d * std::cos(q * rad) - c * std::cos(qAtSet * rad),
                    d * std::sin(q * rad) - c * std::sin(qAtSet * rad));
}

TSchedule PlainWalk(const std::vector<TScheduleRow>& rows, double pixel, double tau, TMount mount) {
  TSchedule out;
  std::size_t k = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const TScheduleRow& r = rows[i];
    const double best = std::max(std::abs(r.BestResidualGR), std::abs(r.BestResidualBG)) / pixel;
    double left = best;
    if (i > 0) {
      const TScheduleRow& s = rows[k];
      const double gr = PlainLeft(mount, r.FocalGR, r.ParallacticDeg, s.FocalGR,
                                  s.BestResidualGR, s.ParallacticDeg);
      const double bg = PlainLeft(mount, r.FocalBG, r.ParallacticDeg, s.FocalBG,
                                  s.BestResidualBG, s.ParallacticDeg);
      left = std::max(gr, bg) / pixel;
    }
    if (i == 0 || left - best > tau) {
      double turn = 0;
      if (i > 0 && mount == Equatorial) {
        turn = r.ParallacticDeg - rows[k].ParallacticDeg;
        while (turn > 180) turn -= 360;
        while (turn <= -180) turn += 360;
      }
      out.Adjustments.push_back({i, r.BestSettingDeg, turn, best});
      left = best;
      k = i;
    }
    out.ResidualPx.push_back(left);
  }
  return out;
}

// A made-up night of table rows: separations that drift, best settings and residuals that
// wander, a parallactic angle that turns mostly one way and crosses +-180.
std::vector<TAltitudeRow> MadeUpNight(unsigned seed, std::size_t n) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> drift(-0.8, 1.2), residual(-1.5, 1.5),
      setting(-10, 10), lever(0, 90);
  std::vector<TAltitudeRow> rows(n);
  double gr = 6, bg = 12;
  for (TAltitudeRow& r : rows) {
    gr = std::max(0.0, gr + drift(random));
    bg = std::max(0.0, bg + 2 * drift(random));
    r.FocalGR = gr;
    r.FocalBG = bg;
    r.BestAngleDeg = setting(random);
    r.BestResidualGR = residual(random);
    r.BestResidualBG = residual(random);
    r.AdcLeverDeg = lever(random);
    r.AdcResidualGR = residual(random);
    r.AdcResidualBG = residual(random);
  }
  return rows;
}

std::vector<double> TurningAngles(unsigned seed, std::size_t n) {
  std::mt19937 random(seed + 1);
  std::uniform_real_distribution<double> step(-2, 9);
  std::vector<double> q(n);
  double angle = 120;
  for (double& a : q) {
    angle += step(random);
    if (angle > 180) angle -= 360;  // reported as the sky reports it, in (-180, 180]
    a = angle;
  }
  return q;
}

struct WalkCase {
  const char* name;
  TMount mount;
  TCorrector corrector;
  double tolerancePx;
  double pixelUm;
  unsigned seed;
};
void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

const WalkCase kWalkCases[] = {
    {"alt-az wedge", AltAz, TCorrector::Wedge, 0.5, 3.75, 1},
    {"alt-az two-prism", AltAz, TCorrector::TwoPrism, 0.5, 2.9, 2},
    {"equatorial wedge", Equatorial, TCorrector::Wedge, 0.5, 3.75, 3},
    {"equatorial two-prism", Equatorial, TCorrector::TwoPrism, 1.0, 2.4, 4},
    {"alt-az wedge, tolerance 0", AltAz, TCorrector::Wedge, 0, 3.75, 5},
    {"equatorial two-prism, coarse", Equatorial, TCorrector::TwoPrism, 3.0, 5.86, 6},
};

class ScheduleWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(ScheduleWalk, AgreesWithThePlainWalk) {
  const WalkCase& c = GetParam();
  const std::size_t n = 400;
  const std::vector<TAltitudeRow> night = MadeUpNight(c.seed, n);
  const std::vector<double> q = TurningAngles(c.seed, n);
  const std::vector<TScheduleRow> rows = ScheduleRows(night, q, c.corrector);

  // The reference reads the table rows' fields itself.
  std::vector<TScheduleRow> plainRows;
  for (std::size_t i = 0; i < n; ++i) {
    const TAltitudeRow& r = night[i];
    plainRows.push_back(c.corrector == TCorrector::Wedge
                            ? Row(r.FocalGR, r.FocalBG, q[i], r.BestAngleDeg, r.BestResidualGR,
                                  r.BestResidualBG)
                            : Row(r.FocalGR, r.FocalBG, q[i], r.AdcLeverDeg, r.AdcResidualGR,
                                  r.AdcResidualBG));
  }
  EXPECT_EQ(rows, plainRows);

  const TSchedule got = ComputeSchedule(rows, c.pixelUm, c.tolerancePx, c.mount);
  const TSchedule want = PlainWalk(plainRows, c.pixelUm, c.tolerancePx, c.mount);
  ASSERT_GE(want.Adjustments.size(), 5u) << "the made-up night should need re-adjusting";
  ASSERT_EQ(RowsOf(got), RowsOf(want));
  for (std::size_t j = 0; j < want.Adjustments.size(); ++j) {
    const TAdjustment& g = got.Adjustments[j];
    const TAdjustment& w = want.Adjustments[j];
    EXPECT_EQ(g.SettingDeg, w.SettingDeg) << "row " << w.Row;
    EXPECT_NEAR(g.TurnDeg, w.TurnDeg, 1e-9) << "row " << w.Row;
    EXPECT_EQ(g.WorstResidualPx, w.WorstResidualPx) << "row " << w.Row;
  }
  ASSERT_EQ(got.ResidualPx.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    EXPECT_NEAR(got.ResidualPx[i], want.ResidualPx[i], 1e-9) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(MadeUpNights, ScheduleWalk, testing::ValuesIn(kWalkCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           std::replace_if(name.begin(), name.end(),
                                           [](char ch) { return !std::isalnum(ch); }, '_');
                           return name;
                         });

// ---- Cases to check by hand ----------------------------------------------------------------

// A planet that stays at one altitude: the same separations and best setting on every row,
// the parallactic angle turning by `stepDeg` per row.
std::vector<TScheduleRow> ConstantAltitude(double rgr, double rbg, double stepDeg) {
  std::vector<TScheduleRow> rows;
  for (int i = 0; i < 10; ++i) rows.push_back(Row(4, 10, 30 + stepDeg * i, 1.7, rgr, rbg));
  return rows;
}

TEST(ScheduleConstantAltitude, AltAzNeverReadjusts) {
  // On alt-az the setting leaves exactly its own residuals, bit for bit, however q turns.
  for (const auto& [rgr, rbg] : {std::pair{0.0, 0.0}, std::pair{0.3, -0.45}}) {
    const TSchedule s = ComputeSchedule(ConstantAltitude(rgr, rbg, 5), 5.0, 0.0, AltAz);
    EXPECT_EQ(RowsOf(s), std::vector<std::size_t>{0});
    EXPECT_EQ(s.Adjustments[0], (TAdjustment{0, 1.7, 0, std::max(rgr, -rbg) / 5.0}));
    EXPECT_EQ(s.ResidualPx, std::vector<double>(10, std::max(rgr, -rbg) / 5.0));
  }
}

TEST(ScheduleConstantAltitude, EquatorialReadjustsAsTheParallacticAngleTurns) {
  // The best setting removes all: C = D. Turned by t, blue-green (10 um, 2 px) is left with
  // 2 x 2 sin(t/2) px, over 0.5 px once sin(t/2) > 0.125, t > 14.4 degrees: with 5 degrees a
  // row, at every third row, turned by 15 degrees.
  for (const double step : {5.0, -5.0}) {
    const TSchedule s = ComputeSchedule(ConstantAltitude(0, 0, step), 5.0, 0.5, Equatorial);
    EXPECT_EQ(RowsOf(s), (std::vector<std::size_t>{0, 3, 6, 9})) << step;
    EXPECT_EQ(s.Adjustments[0].TurnDeg, 0);
    for (std::size_t j = 1; j < s.Adjustments.size(); ++j) {
      EXPECT_DOUBLE_EQ(s.Adjustments[j].TurnDeg, 3 * step);
      EXPECT_EQ(s.Adjustments[j].SettingDeg, 1.7);
      EXPECT_EQ(s.Adjustments[j].WorstResidualPx, 0);
    }
    for (std::size_t i = 0; i < s.ResidualPx.size(); ++i) {
      const double turnRad = static_cast<double>(i % 3) * step * std::numbers::pi / 180;
      EXPECT_NEAR(s.ResidualPx[i], 4 * std::abs(std::sin(turnRad / 2)), 1e-12) << i;
    }
  }
}

TEST(ScheduleTolerance, ZeroReadjustsWhereverTheBestSettingChanges) {
  // Separations proportional to the best setting; each best setting leaves 0.1 / -0.2 um.
  const std::vector<double> settings{1, 1, 2, 2, 2, 3, 1, 1};
  std::vector<TScheduleRow> rows;
  for (const double s : settings) rows.push_back(Row(2 * s, 5 * s, 10, s, 0.1, -0.2));
  for (const TMount mount : {AltAz, Equatorial}) {
    const TSchedule s = ComputeSchedule(rows, 2.0, 0.0, mount);
    EXPECT_EQ(RowsOf(s), (std::vector<std::size_t>{0, 2, 5, 6})) << Name(mount);
    std::vector<double> made;
    for (const TAdjustment& a : s.Adjustments) made.push_back(a.SettingDeg);
    EXPECT_EQ(made, (std::vector<double>{1, 2, 3, 1})) << Name(mount);
    EXPECT_EQ(s.ResidualPx, std::vector<double>(settings.size(), 0.1)) << Name(mount);
  }
}

TEST(ScheduleTolerance, ReadjustsOnlyBeyondTheBestPlusTolerance) {
  // Alt-az, pixel 1 um, best leaves 0.25 um everywhere; the separation grows by 0.25 um a
  // row, so the setting made at row k leaves 0.25 + 0.25 (i - k) at row i.
  std::vector<TScheduleRow> rows;
  for (int i = 0; i < 9; ++i) rows.push_back(Row(0, 10 + 0.25 * i, 0, i, 0, 0.25));
  struct Case {
    double tolerancePx;
    std::vector<std::size_t> rows;
  };
  const Case cases[] = {
      {0.5, {0, 3, 6}},
      {0.75, {0, 4, 8}},
      {0.2, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
      {2.0, {0}},
  };
  for (const Case& c : cases) {
    const TSchedule s = ComputeSchedule(rows, 1.0, c.tolerancePx);
    EXPECT_EQ(RowsOf(s), c.rows) << "tolerance " << c.tolerancePx;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_LE(s.ResidualPx[i] - 0.25, c.tolerancePx) << i;
    }
  }
}

struct TurnCase {
  double q0, q1, turnDeg;
};
void PrintTo(const TurnCase& c, std::ostream* os) { *os << c.q0 << " to " << c.q1; }
class ScheduleTurn : public testing::TestWithParam<TurnCase> {};

TEST_P(ScheduleTurn, IsWrappedIntoMinus180To180OnEquatorialAndZeroOnAltAz) {
  const TurnCase& c = GetParam();
  // The separation doubles, so both mounts re-adjust at row 1 with tolerance 0.
  const std::vector<TScheduleRow> rows{Row(3, 7, c.q0, 1, 0, 0), Row(6, 14, c.q1, 2, 0, 0)};
  const TSchedule eq = ComputeSchedule(rows, 1.0, 0.0, Equatorial);
  ASSERT_EQ(RowsOf(eq), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(eq.Adjustments[0].TurnDeg, 0);
  EXPECT_EQ(eq.Adjustments[1].TurnDeg, c.turnDeg);
  const TSchedule altaz = ComputeSchedule(rows, 1.0, 0.0, AltAz);
  ASSERT_EQ(RowsOf(altaz), (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(altaz.Adjustments[1].TurnDeg, 0);
}

INSTANTIATE_TEST_SUITE_P(Turns, ScheduleTurn,
                         testing::Values(TurnCase{170, -170, 20}, TurnCase{-170, 175, -15},
                                         TurnCase{179, -179, 2}, TurnCase{-179, 179, -2},
                                         TurnCase{0, 180, 180}, TurnCase{0, -180, 180},
                                         TurnCase{90, -90, 180}, TurnCase{-90, 90, 180},
                                         TurnCase{30, 400, 10}, TurnCase{10, 40.5, 30.5}));

// ---- Input -----------------------------------------------------------------------------------

TEST(ScheduleInput, NoRowsIsAnEmptySchedule) {
  EXPECT_EQ(ComputeSchedule({}, 3.75), TSchedule{});
  EXPECT_EQ(ComputeSchedule({}, 3.75, 0, Equatorial), TSchedule{});
  EXPECT_TRUE(ScheduleRows({}, {}, TCorrector::TwoPrism).empty());
}

TEST(ScheduleInput, BadPixelSizeOrToleranceThrowsNamingIt) {
  struct Case {
    double pixelUm, tolerancePx;
    const char* says;
  };
  const std::vector<TScheduleRow> rows{Row(4, 10, 0, 1, 0.1, 0.2)};
  for (const Case& c : {Case{0, 0.5, "pixel size"}, Case{-3.75, 0.5, "pixel size"},
                        Case{kNaN, 0.5, "pixel size"}, Case{kInf, 0.5, "pixel size"},
                        Case{3.75, -0.1, "tolerance"}, Case{3.75, kNaN, "tolerance"},
                        Case{3.75, kInf, "tolerance"}}) {
    for (const auto& input : {std::vector<TScheduleRow>{}, rows}) {
      try {
        ComputeSchedule(input, c.pixelUm, c.tolerancePx);
        ADD_FAILURE() << "no error for " << c.pixelUm << " / " << c.tolerancePx;
      } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_NO_THROW(ComputeSchedule(rows, 1e-6, 0.0));
}

TEST(ScheduleInput, ARowThatIsNotFiniteThrowsNamingRowAndField) {
  struct Case {
    double TScheduleRow::*field;
    const char* name;
  };
  for (const Case& c : {Case{&TScheduleRow::FocalGR, "FocalGR"},
                        Case{&TScheduleRow::FocalBG, "FocalBG"},
                        Case{&TScheduleRow::ParallacticDeg, "ParallacticDeg"},
                        Case{&TScheduleRow::BestSettingDeg, "BestSettingDeg"},
                        Case{&TScheduleRow::BestResidualGR, "BestResidualGR"},
                        Case{&TScheduleRow::BestResidualBG, "BestResidualBG"}}) {
    for (const double bad : {kNaN, -kInf}) {
      std::vector<TScheduleRow> rows(4, Row(4, 10, 0, 1, 0.1, 0.2));
      rows[2].*c.field = bad;
      try {
        ComputeSchedule(rows, 3.75);
        ADD_FAILURE() << "no error for " << c.name;
      } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find(std::string("row 2 has ") + c.name),
                  std::string::npos)
            << e.what();
      }
    }
  }
}

TEST(ScheduleInput, RowsNeedOneAngleEachAndTwoPrismFigures) {
  std::vector<TAltitudeRow> night(3);
  for (TAltitudeRow& r : night) {
    r.FocalGR = 5;
    r.FocalBG = 9;
    r.AdcLeverDeg = 12;
    r.AdcResidualGR = 0.5;
  }
  EXPECT_THROW(ScheduleRows(night, std::vector<double>(2), TCorrector::Wedge),
               std::invalid_argument);
  EXPECT_THROW(ScheduleRows(night, std::vector<double>(4), TCorrector::TwoPrism),
               std::invalid_argument);
  EXPECT_NO_THROW(ScheduleRows(night, std::vector<double>(3), TCorrector::TwoPrism));

  // Rows computed without a two-prism angle carry lever 0 and no residual at all.
  night[1].AdcLeverDeg = 0;
  night[1].AdcResidualGR = 0;
  EXPECT_THROW(ScheduleRows(night, std::vector<double>(3), TCorrector::TwoPrism),
               std::invalid_argument);
  EXPECT_NO_THROW(ScheduleRows(night, std::vector<double>(3), TCorrector::Wedge));
  // ... unless there is nothing to correct (the zenith).
  night[1].FocalGR = night[1].FocalBG = 0;
  EXPECT_NO_THROW(ScheduleRows(night, std::vector<double>(3), TCorrector::TwoPrism));
}

// ---- The lines written out: adjustments, the corrector's limit, the night's end -------------

// A planet sinking one step per row on alt-az: the best setting grows until it stops at the
// limit (the rows marked 1), where what is left grows instead. Entering and leaving the limit
// and the last row are lines even where nothing is set.
TEST(ScheduleEntries, AddTheLimitsEdgesAndTheLastRow) {
  const struct {
    const char* name;
    std::string limits;  // per row: 1 at the limit
    double tolerancePx;
    std::vector<std::size_t> rows;  // the lines' rows
  } cases[] = {
      {"never at the limit, few adjustments", "000000", 100, {0, 5}},
      {"enters and leaves", "001100", 100, {0, 2, 4, 5}},
      {"at the limit from the first row to the end", "111111", 100, {0, 5}},
      {"leaves at the last row", "111110", 100, {0, 5}},
      {"every row adjusted: no line twice", "001101", 0, {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& c : cases) {
    std::vector<TScheduleRow> rows;
    double setting = 10;
    for (std::size_t i = 0; i < c.limits.size(); ++i) {
      const bool at = c.limits[i] == '1';
      if (!at) setting += 5;
      // At the limit the setting stays and leaves more of the growing separation.
      rows.push_back(Row(4 + i, 10 + 2.0 * i, 0, setting, 0.1, at ? 0.2 + i : -0.1, at));
    }
    const TSchedule schedule = ComputeSchedule(rows, 2.0, c.tolerancePx, AltAz);
    const std::vector<TScheduleEntry> entries = ScheduleEntries(rows, schedule);
    std::vector<std::size_t> got;
    std::size_t adjustment = 0;
    for (const TScheduleEntry& e : entries) {
      got.push_back(e.Row);
      EXPECT_EQ(e.AtLimit, c.limits[e.Row] == '1') << c.name << ", row " << e.Row;
      EXPECT_EQ(e.ResidualPx, schedule.ResidualPx[e.Row]) << c.name << ", row " << e.Row;
      while (adjustment + 1 < schedule.Adjustments.size() &&
             schedule.Adjustments[adjustment + 1].Row <= e.Row) {
        ++adjustment;
      }
      const TAdjustment& inForce = schedule.Adjustments[adjustment];
      EXPECT_EQ(e.Adjusted, inForce.Row == e.Row) << c.name << ", row " << e.Row;
      EXPECT_EQ(e.SettingDeg, inForce.SettingDeg) << c.name << ", row " << e.Row;
      EXPECT_EQ(e.TurnDeg, e.Adjusted ? inForce.TurnDeg : 0.0) << c.name << ", row " << e.Row;
    }
    EXPECT_EQ(got, c.rows) << c.name;
  }
  EXPECT_TRUE(ScheduleEntries({}, ComputeSchedule({}, 2.0)).empty());
  const std::vector<TScheduleRow> two{Row(4, 10, 0, 1, 0, 0), Row(5, 12, 0, 2, 0, 0)};
  EXPECT_THROW(ScheduleEntries(two, ComputeSchedule(std::vector<TScheduleRow>{two[0]}, 2.0)),
               std::invalid_argument);
}

// ---- With the real model ---------------------------------------------------------------------

TEST(ScheduleRealNight, FallingPlanetStaysWithinTheBestPlusTolerance) {
  const double pixelUm = 3.75;
  TTableRequest request;
  request.PixelSizeUm = pixelUm;
  request.AdcPrismDeg = 2.0;
  std::vector<int16_t> altitudes = AltitudeRange(10, 60, 1);
  std::reverse(altitudes.begin(), altitudes.end());  // 60 down to 10
  const std::vector<TAltitudeRow> night = ComputeAltitudeTable(request, altitudes);
  const std::vector<double> q(night.size(), 0.0);

  for (const TCorrector corrector : {TCorrector::Wedge, TCorrector::TwoPrism}) {
    const std::vector<TScheduleRow> rows = ScheduleRows(night, q, corrector);
    const TSchedule s = ComputeSchedule(rows, pixelUm);
    EXPECT_GT(s.Adjustments.size(), 2u);
    EXPECT_LT(s.Adjustments.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const double bestPx =
          std::max(std::abs(rows[i].BestResidualGR), std::abs(rows[i].BestResidualBG)) / pixelUm;
      EXPECT_LE(s.ResidualPx[i] - bestPx, kDefaultTolerancePx) << altitudes[i];
      EXPECT_GE(s.ResidualPx[i] - bestPx, -1e-9) << altitudes[i];
    }
    for (const TAdjustment& a : s.Adjustments) {
      EXPECT_EQ(a.SettingDeg, rows[a.Row].BestSettingDeg);
    }
  }

  // The wedge held between adjustments: the schedule's residual is what that wedge really
  // leaves at each altitude.
  const TSchedule s = ComputeSchedule(ScheduleRows(night, q, TCorrector::Wedge), pixelUm);
  std::size_t j = 0;
  for (std::size_t i = 0; i < night.size(); ++i) {
    while (j + 1 < s.Adjustments.size() && s.Adjustments[j + 1].Row <= i) ++j;
    TSettings at = request.Settings;
    at.Altitude = altitudes[i];
    const TPrismResult held = ComputeWedge(at, ComputeAtmosphere(at), s.Adjustments[j].SettingDeg,
                                           at.PrismPosition);
    EXPECT_NEAR(s.ResidualPx[i],
                std::max(std::abs(held.ResidualGR), std::abs(held.ResidualBG)) / pixelUm, 1e-9)
        << altitudes[i];
  }
}

}  // namespace
}  // namespace orvelan
