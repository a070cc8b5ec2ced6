#include "TwoPrism.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Angles.h"
#include "Describe.h"
#include "FloatingPoint.h"
#include "FormatNumber.h"
#include "Prism.h"
#include "Search.h"

namespace orvelan {

namespace {

// The pair at a strength k = 2 sin(phi): each colour deviated by k (asin(n sin alpha) - alpha).
// Unlike the lever angle, k goes on past both ends of its range (0 ... 2): below 0 the pair
// turns the other way, above 2 it is a stronger pair than the two wedges can make.
TTwoPrismResult PairUnchecked(const TSettings& s, const TAtmosphereResult& atmosphere,
                              const detail::TWedgeIndices& n, double alphaDeg,
                              double strength) noexcept {
  const double alpha = detail::Radians(alphaDeg);
  const double sinAlpha = std::sin(alpha);
  const detail::TShiftsAndResiduals on = detail::ShiftsAndResiduals(
      atmosphere, strength * (std::asin(n.R * sinAlpha) - alpha),
      strength * (std::asin(n.G * sinAlpha) - alpha),
      strength * (std::asin(n.B * sinAlpha) - alpha), s.PrismPosition);
  return {on.ShiftR, on.ShiftG, on.ShiftB, on.ResidualGR, on.ResidualBG};
}

// The strength k = 2 sin(phi) of a lever angle phi (degrees).
double Strength(double leverDeg) noexcept { return 2.0 * std::sin(detail::Radians(leverDeg)); }

// Each wedge deviates by asin(n sin alpha) - alpha; turned by +phi and -phi from the setting
// where they cancel, the two add up along the sky's vertical to 2 sin(phi) times that.
TTwoPrismResult TwoPrismUnchecked(const TSettings& s, const TAtmosphereResult& atmosphere,
                                  const detail::TWedgeIndices& n, double alphaDeg,
                                  double leverDeg) noexcept {
  return PairUnchecked(s, atmosphere, n, alphaDeg, Strength(leverDeg));
}

std::string DescribeTwoPrism(const char* operation, const TSettings& s, double alphaDeg) {
  return detail::DescribeSolverCall(operation, s) + " with prisms of " +
         FormatShortest(alphaDeg) + "°";
}

}  // namespace

namespace detail {
double TwoPrismShiftMm(const TSettings& settings, double index, double alphaDeg,
                       double leverDeg) noexcept {
  const double alpha = Radians(alphaDeg);
  return std::tan(Strength(leverDeg) * (std::asin(index * std::sin(alpha)) - alpha)) *
         settings.PrismPosition;
}
}  // namespace detail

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
        TCorrection c = detail::Solve(
            [&](double strength) {
              const TTwoPrismResult r =
                  PairUnchecked(settings, atmosphere, indices, alphaDeg, strength);
              return detail::TResidualPair{r.ResidualGR, r.ResidualBG};
            },
            Strength(kAdcLeverRange.Minimum), Strength(kAdcLeverRange.Maximum));
        c.Value = std::clamp(detail::Degrees(std::asin(c.Value / 2.0)), kAdcLeverRange.Minimum,
                             kAdcLeverRange.Maximum);
        const TTwoPrismResult at =
            TwoPrismUnchecked(settings, atmosphere, indices, alphaDeg, c.Value);
        c.ResidualGR = at.ResidualGR;
        c.ResidualBG = at.ResidualBG;
        return c;
      },
      [&] { return DescribeTwoPrism("BestLeverAngle", settings, alphaDeg); });
}

}  // namespace orvelan
