#include "Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "FloatingPoint.h"
#include "FormatNumber.h"

namespace orvelan {

namespace {

double Pi() noexcept { return 4.0 * std::atan(1.0); }

struct TResidualPair {
  double GR, BG;
};

// The least of f over [low, high] for a criterion that falls and then rises (either part may
// be empty): golden-section search down to a bracket of 1e-13 of the range, then the best of
// its ends and middle, and of the ends of the range themselves.
template <class F>
double GoldenSectionMinimum(F&& f, double low, double high) noexcept {
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;  // 0.618...
  const double tolerance = (high - low) * 1e-13;
  double a = low, b = high;
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double fc = f(c), fd = f(d);
  while (b - a > tolerance) {
    if (fc <= fd) {  // the least lies in [a, d]
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = f(c);
    } else {  // in [c, b]
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = f(d);
    }
  }
  double best = a;
  double fBest = f(a);
  for (const double x : {0.5 * (a + b), b, low, high}) {
    if (const double fx = f(x); fx < fBest || (fx == fBest && (x == low || x == high))) {
      best = x;
      fBest = fx;
    }
  }
  return best;
}

// The answer of a continuous search over [low, high] of residuals(x), which must also be
// defined a little beyond both ends. 0 is preferred when it is as good: with nothing to
// correct (or nothing that helps) the neutral setting is the honest answer. Limited when the
// answer is an end of the range and the error would fall further beyond it.
template <class Residuals>
TCorrection Solve(Residuals&& residuals, double low, double high) noexcept {
  const auto criterion = [&](double x) {
    const auto [gr, bg] = residuals(x);
    return WorseResidual(gr, bg);
  };
  TCorrection c;
  c.Value = GoldenSectionMinimum(criterion, low, high);
  if (low <= 0.0 && 0.0 <= high && criterion(0.0) <= criterion(c.Value)) c.Value = 0.0;
  const double step = (high - low) * 1e-9;
  c.Limited = (c.Value == low && criterion(low - step) < criterion(low)) ||
              (c.Value == high && criterion(high + step) < criterion(high));
  const auto [gr, bg] = residuals(c.Value);
  c.ResidualGR = gr;
  c.ResidualBG = bg;
  return c;
}

TResidualPair ResidualsOf(const TPrismResult& r) noexcept { return {r.ResidualGR, r.ResidualBG}; }

std::string Describe(const char* operation, const TSettings& s) {
  return std::string(operation) + "(wavelengths " + std::to_string(s.WavelengthR) + "/" +
         std::to_string(s.WavelengthG) + "/" + std::to_string(s.WavelengthB) +
         " nm, position " + std::to_string(s.PrismPosition) + " mm, focal length " +
         std::to_string(s.FocalLength) + " mm)";
}

// The best of the whole steps first ... last of f (integers), ties to the smaller size and
// then to the positive one.
template <class F>
int16_t BestWholeStep(F&& f, int first, int last) {
  int best = first;
  double fBest = f(first);
  for (int k = first + 1; k <= last; ++k) {
    const double fk = f(k);
    const bool smaller = std::abs(k) < std::abs(best) || (std::abs(k) == std::abs(best) && k > best);
    if (fk < fBest || (fk == fBest && smaller)) {
      best = k;
      fBest = fk;
    }
  }
  return static_cast<int16_t>(best);
}

}  // namespace

double WorseResidual(double residualGR, double residualBG) noexcept {
  return std::max(std::abs(residualGR), std::abs(residualBG));
}

TCorrection BestWedgeAngle(const TSettings& settings, const TAtmosphereResult& atmosphere) {
  return detail::CheckedComputation(
      [&] {
        const detail::TWedgeIndices indices = detail::WedgeIndices(settings);
        const double position = settings.PrismPosition;
        return Solve(
            [&](double angleDeg) {
              return ResidualsOf(
                  detail::WedgeUnchecked(settings, atmosphere, indices, angleDeg, position));
            },
            -10.0, 10.0);
      },
      [&] { return Describe("BestWedgeAngle", settings); });
}

int16_t BestSpinPosition(const TSettings& settings, const TAtmosphereResult& atmosphere) {
  return detail::CheckedComputation(
      [&] {
        const detail::TWedgeIndices indices = detail::WedgeIndices(settings);
        const double position = settings.PrismPosition;
        return BestWholeStep(
            [&](int tenths) {
              const TPrismResult r =
                  detail::WedgeUnchecked(settings, atmosphere, indices, tenths / 10.0, position);
              return WorseResidual(r.ResidualGR, r.ResidualBG);
            },
            -100, 100);
      },
      [&] { return Describe("BestSpinPosition", settings); });
}

std::optional<TPositionSolution> BestPrismPosition(const TSettings& settings,
                                                   const TAtmosphereResult& atmosphere) {
  if (settings.PrismAngle == 0) return std::nullopt;
  return detail::CheckedComputation(
      [&] {
        const detail::TWedgeIndices indices = detail::WedgeIndices(settings);
        const double angleDeg = settings.PrismAngle / 10.0;
        const auto residuals = [&](double positionMm) {
          return ResidualsOf(
              detail::WedgeUnchecked(settings, atmosphere, indices, angleDeg, positionMm));
        };
        TPositionSolution p;
        p.Continuous = Solve(residuals, 0.0, 100.0);
        p.WholeMillimetres = BestWholeStep(
            [&](int mm) {
              const auto [gr, bg] = residuals(mm);
              return WorseResidual(gr, bg);
            },
            0, 100);
        return p;
      },
      [&] { return Describe("BestPrismPosition", settings); });
}

namespace {

// The pair at a strength k = 2 sin(phi): each colour deviated by k (asin(n sin alpha) - alpha).
// Unlike the lever angle, k goes on past both ends of its range (0 ... 2): below 0 the pair
// turns the other way, above 2 it is a stronger pair than the two wedges can make.
TTwoPrismResult PairUnchecked(const TSettings& s, const TAtmosphereResult& atmosphere,
                              const detail::TWedgeIndices& n, double alphaDeg,
                              double strength) noexcept {
  const double alpha = alphaDeg * Pi() * (1.0 / 180.0);
  const double sinAlpha = std::sin(alpha);
  const double lever = s.PrismPosition;
  TTwoPrismResult r;
  r.ShiftR = std::tan(strength * (std::asin(n.R * sinAlpha) - alpha)) * lever;
  r.ShiftG = std::tan(strength * (std::asin(n.G * sinAlpha) - alpha)) * lever;
  r.ShiftB = std::tan(strength * (std::asin(n.B * sinAlpha) - alpha)) * lever;
  r.ResidualGR = atmosphere.FocalGR - (r.ShiftG - r.ShiftR) * 1000.0;
  r.ResidualBG = atmosphere.FocalBG - (r.ShiftB - r.ShiftG) * 1000.0;
  return r;
}

// Each wedge deviates by asin(n sin alpha) - alpha; turned by +phi and -phi from the setting
// where they cancel, the two add up along the sky's vertical to 2 sin(phi) times that.
TTwoPrismResult TwoPrismUnchecked(const TSettings& s, const TAtmosphereResult& atmosphere,
                                  const detail::TWedgeIndices& n, double alphaDeg,
                                  double leverDeg) noexcept {
  const double phi = leverDeg * Pi() * (1.0 / 180.0);
  return PairUnchecked(s, atmosphere, n, alphaDeg, 2.0 * std::sin(phi));
}

std::string DescribeTwoPrism(const char* operation, const TSettings& s, double alphaDeg) {
  return Describe(operation, s) + " with prisms of " + FormatShortest(alphaDeg) + "°";
}

}  // namespace

TTwoPrismResult ComputeTwoPrism(const TSettings& settings, const TAtmosphereResult& atmosphere,
                                double alphaDeg, double leverDeg) {
  return detail::CheckedComputation(
      [&] {
        return TwoPrismUnchecked(settings, atmosphere, detail::WedgeIndices(settings), alphaDeg,
                                 leverDeg);
      },
      [&] { return DescribeTwoPrism("ComputeTwoPrism", settings, alphaDeg); });
}

TCorrection BestLeverAngle(const TSettings& settings, const TAtmosphereResult& atmosphere,
                           double alphaDeg) {
  return detail::CheckedComputation(
      [&] {
        // The search runs over the strength, which can tell whether a stronger pair would
        // help; the answer is then given as the lever angle and its own residuals.
        const detail::TWedgeIndices indices = detail::WedgeIndices(settings);
        TCorrection c = Solve(
            [&](double strength) {
              const TTwoPrismResult r =
                  PairUnchecked(settings, atmosphere, indices, alphaDeg, strength);
              return TResidualPair{r.ResidualGR, r.ResidualBG};
            },
            0.0, 2.0);
        c.Value = std::clamp(std::asin(c.Value / 2.0) * 180.0 / Pi(), 0.0, 90.0);
        const TTwoPrismResult at = TwoPrismUnchecked(settings, atmosphere, indices, alphaDeg, c.Value);
        c.ResidualGR = at.ResidualGR;
        c.ResidualBG = at.ResidualBG;
        return c;
      },
      [&] { return DescribeTwoPrism("BestLeverAngle", settings, alphaDeg); });
}

double MicrometresToPixels(double micrometres, double pixelSizeUm) noexcept {
  return micrometres / pixelSizeUm;
}

double ArcsecPerPixel(const TSettings& settings, double pixelSizeUm) noexcept {
  return SensorToSkyArcsec(settings, pixelSizeUm);
}

}  // namespace orvelan
