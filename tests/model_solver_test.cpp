#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "model/Prism.h"
#include "model/Solver.h"
#include "model/TwoPrism.h"

namespace orvelan {
namespace {

struct SolverCase {
  const char* name;
  TSettings settings;
  bool angleLimited;  // the wedge angle range cannot reach the best
};

void PrintTo(const SolverCase& c, std::ostream* os) { *os << c.name; }

TSettings Make(int16_t altitude, TGlass glass, TPrismType type, int16_t r, int16_t g, int16_t b,
               int16_t position, int16_t angle = 0, int16_t focalLength = 6000) {
  TSettings s;
  s.Altitude = altitude;
  s.Glass = glass;
  s.PrismType = type;
  s.WavelengthR = r;
  s.WavelengthG = g;
  s.WavelengthB = b;
  s.PrismPosition = position;
  s.PrismAngle = angle;
  s.FocalLength = focalLength;
  return s;
}

constexpr auto BK7 = TGlass::BK7;
constexpr auto SF2 = TGlass::SF2;
constexpr auto Single = TPrismType::Single;
constexpr auto Hybrid = TPrismType::Hybrid;

const SolverCase kCases[] = {
    {"defaults, BK7", Make(45, BK7, Single, 660, 550, 440, 50, 10), false},
    {"SF2", Make(30, SF2, Single, 660, 550, 440, 50, 10), false},
    {"hybrid pair", Make(20, BK7, Hybrid, 660, 550, 440, 80, 30), false},
    {"Saturn at 25, 4000 mm", Make(25, BK7, Single, 650, 530, 450, 50, 38, 4000), false},
    {"reversed wavelengths", Make(15, BK7, Single, 440, 550, 660, 60, -20), false},
    {"green and red equal", Make(25, SF2, Single, 550, 550, 440, 40, 5), false},
    {"all three equal", Make(25, BK7, Single, 550, 550, 550, 40, 5), false},
    {"green outside red and blue", Make(10, BK7, Single, 500, 700, 400, 70, 10), true},
    {"green outside, reachable", Make(40, BK7, Single, 500, 700, 400, 70, 10), false},
    {"position 0", Make(10, SF2, Single, 660, 550, 440, 0, 50), false},
    {"altitude 90: nothing to correct", Make(90, BK7, Single, 660, 550, 440, 50, 10), false},
    {"low and close: the range cannot reach", Make(5, BK7, Single, 660, 550, 440, 5, 100), true},
};

const SolverCase& Named(std::string_view name) {
  for (const SolverCase& c : kCases) {
    if (c.name == name) return c;
  }
  throw std::logic_error("no such case");
}
const TSettings kDefaults = Named("defaults, BK7").settings;
const TSettings kAtSensor = Named("position 0").settings;
const TSettings kZenith = Named("altitude 90: nothing to correct").settings;
const TSettings kLowAndClose = Named("low and close: the range cannot reach").settings;

class Solvers : public testing::TestWithParam<SolverCase> {
 protected:
  const TSettings& S() const { return GetParam().settings; }
  TAtmosphereResult Atmosphere() const { return ComputeAtmosphere(S()); }
  double WedgeError(double angleDeg, double positionMm) const {
    const TPrismResult r = ComputeWedge(S(), Atmosphere(), angleDeg, positionMm);
    return WorseResidual(r.ResidualGR, r.ResidualBG);
  }
};

// The least error on a grid of `steps` + 1 points from low to high, and where it is.
template <class F>
std::pair<double, double> GridMinimum(F&& f, double low, double high, int steps) {
  double best = low, fBest = std::numeric_limits<double>::infinity();
  for (int i = 0; i <= steps; ++i) {
    const double x = low + (high - low) * i / steps;
    if (const double fx = f(x); fx < fBest) {
      best = x;
      fBest = fx;
    }
  }
  return {best, fBest};
}

TEST_P(Solvers, BestWedgeAngleBeatsEveryPointOfAFineGrid) {
  const TAtmosphereResult atmosphere = Atmosphere();
  const TCorrection c = BestWedgeAngle(S(), atmosphere);
  const auto error = [&](double a) { return WedgeError(a, S().PrismPosition); };
  const auto [gridAngle, gridError] = GridMinimum(error, -10.0, 10.0, 20000);

  EXPECT_LE(WorseResidual(c.ResidualGR, c.ResidualBG), gridError + 1e-9);
  EXPECT_GE(c.Value, -10.0);
  EXPECT_LE(c.Value, 10.0);
  EXPECT_EQ(c.Limited, GetParam().angleLimited);
  // The residuals reported are the wedge's at that angle, bit for bit.
  const TPrismResult at = ComputeWedge(S(), atmosphere, c.Value, S().PrismPosition);
  EXPECT_EQ(c.ResidualGR, at.ResidualGR);
  EXPECT_EQ(c.ResidualBG, at.ResidualBG);
  // Where the error has a single best angle, the solver finds it, not just a value as good.
  if (error(gridAngle) < error(0.0) - 1e-6 && !c.Limited) {
    EXPECT_NEAR(c.Value, gridAngle, 2e-3);
  }
  if (error(gridAngle) >= error(0.0)) {
    EXPECT_EQ(c.Value, 0.0) << "no angle helps: neutral";
  }
}

TEST_P(Solvers, BestSpinPositionIsTheBestOfAll201AsTheWindowComputesThem) {
  const TAtmosphereResult atmosphere = Atmosphere();
  TSettings s = S();
  int best = 0;
  double bestError = std::numeric_limits<double>::infinity();
  // Smallest sizes first, positive before negative: the first strict minimum wins ties.
  for (int size = 0; size <= 100; ++size) {
    for (const int tenths : {size, -size}) {
      s.PrismAngle = static_cast<int16_t>(tenths);
      const TPrismResult r = ComputePrism(s, atmosphere);
      if (const double e = WorseResidual(r.ResidualGR, r.ResidualBG); e < bestError) {
        best = tenths;
        bestError = e;
      }
    }
  }
  EXPECT_EQ(BestSpinPosition(S(), atmosphere), best);
}

TEST_P(Solvers, BestPrismPositionBeatsAFineGridAndEveryWholeMillimetre) {
  const TAtmosphereResult atmosphere = Atmosphere();
  const std::optional<TPositionSolution> p = BestPrismPosition(S(), atmosphere);
  if (S().PrismAngle == 0) {
    EXPECT_FALSE(p.has_value());
    return;
  }
  ASSERT_TRUE(p.has_value());
  const double angle = S().PrismAngle / 10.0;
  const auto error = [&](double mm) { return WedgeError(angle, mm); };
  const auto [gridPosition, gridError] = GridMinimum(error, 0.0, 100.0, 20000);
  EXPECT_LE(WorseResidual(p->Continuous.ResidualGR, p->Continuous.ResidualBG), gridError + 1e-9);
  EXPECT_GE(p->Continuous.Value, 0.0);
  EXPECT_LE(p->Continuous.Value, 100.0);

  TSettings s = S();
  int best = 0;
  double bestError = std::numeric_limits<double>::infinity();
  for (int mm = 0; mm <= 100; ++mm) {
    s.PrismPosition = static_cast<int16_t>(mm);
    const TPrismResult r = ComputePrism(s, atmosphere);
    if (const double e = WorseResidual(r.ResidualGR, r.ResidualBG); e < bestError) {
      best = mm;
      bestError = e;
    }
  }
  EXPECT_EQ(p->WholeMillimetres, best);
}

TEST_P(Solvers, BestLeverAngleBeatsAFineGrid) {
  const TAtmosphereResult atmosphere = Atmosphere();
  for (const double alpha : {kAdcPrism.Default, 0.5, 6.0}) {
    SCOPED_TRACE(alpha);
    const TCorrection c = BestLeverAngle(S(), atmosphere, alpha);
    const auto error = [&](double lever) {
      const TTwoPrismResult r = ComputeTwoPrism(S(), atmosphere, alpha, lever);
      return WorseResidual(r.ResidualGR, r.ResidualBG);
    };
    const auto [gridLever, gridError] = GridMinimum(error, 0.0, 90.0, 18000);
    EXPECT_LE(WorseResidual(c.ResidualGR, c.ResidualBG), gridError + 1e-9);
    EXPECT_GE(c.Value, 0.0);
    EXPECT_LE(c.Value, 90.0);
    // Limited exactly when the grid's best is an end and a stronger pair (the error still
    // falls towards 90 degrees) or one turned the other way (negative levers) would do better.
    const bool endFalls = (gridLever == 90.0 && error(90.0) < error(89.999)) ||
                          (gridLever == 0.0 && error(-0.001) < error(0.0));
    EXPECT_EQ(c.Limited, endFalls);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Solvers, testing::ValuesIn(kCases));

TEST(Solvers, NothingToCorrectOrNothingThatHelpsGivesTheNeutralSetting) {
  const TSettings zenith = kZenith;
  const TCorrection straightUp = BestWedgeAngle(zenith, ComputeAtmosphere(zenith));
  EXPECT_EQ(straightUp.Value, 0.0);
  EXPECT_EQ(straightUp.ResidualGR, 0.0);
  EXPECT_EQ(straightUp.ResidualBG, 0.0);
  EXPECT_EQ(BestSpinPosition(zenith, ComputeAtmosphere(zenith)), 0);

  const TSettings atSensor = kAtSensor;
  const TAtmosphereResult a = ComputeAtmosphere(atSensor);
  const TCorrection none = BestWedgeAngle(atSensor, a);
  EXPECT_EQ(none.Value, 0.0);
  EXPECT_FALSE(none.Limited);
  EXPECT_EQ(none.ResidualGR, a.FocalGR);
  EXPECT_EQ(BestLeverAngle(atSensor, a, 2.0).Value, 0.0);
}

TEST(Solvers, TheLowSunCaseIsLimitedAtTheSteepestWedge) {
  const TSettings s = kLowAndClose;
  const TCorrection c = BestWedgeAngle(s, ComputeAtmosphere(s));
  EXPECT_EQ(c.Value, 10.0);
  EXPECT_TRUE(c.Limited);
  EXPECT_EQ(BestSpinPosition(s, ComputeAtmosphere(s)), 100);
}

TEST(TwoPrism, NeutralLeverMovesNothingAndFullLeverDoublesOneWedge) {
  const TSettings s = kDefaults;
  const TAtmosphereResult a = ComputeAtmosphere(s);
  const TTwoPrismResult neutral = ComputeTwoPrism(s, a, 2.0, 0.0);
  EXPECT_EQ(neutral.ShiftG, 0.0);
  EXPECT_EQ(neutral.ResidualGR, a.FocalGR);
  EXPECT_EQ(neutral.ResidualBG, a.FocalBG);
  // At 90 degrees the two wedges act together: twice one wedge's deviation.
  const TPrismResult one = ComputeWedge(s, a, 2.0, s.PrismPosition);
  const TTwoPrismResult full = ComputeTwoPrism(s, a, 2.0, 90.0);
  EXPECT_NEAR(full.ShiftG, std::tan(2.0 * one.DeviationG) * s.PrismPosition, 1e-12);
}

TEST(Pixels, ResidualsAndImageScale) {
  EXPECT_EQ(MicrometresToPixels(7.5, 3.75), 2.0);
  EXPECT_EQ(MicrometresToPixels(-2.9, 2.9), -1.0);
  TSettings s;
  s.FocalLength = 4000;
  // 206264.8" per radian: 3.75 um at 4000 mm is 0.1934" a pixel.
  EXPECT_NEAR(ArcsecPerPixel(s, 3.75), 206264.806 * 3.75e-3 / 4000.0, 1e-9);
}

}  // namespace
}  // namespace orvelan
