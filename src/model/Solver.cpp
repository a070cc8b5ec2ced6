#include "Solver.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Describe.h"
#include "FloatingPoint.h"
#include "Search.h"

namespace orvelan {

namespace {

detail::TResidualPair ResidualsOf(const TPrismResult& r) noexcept {
  return {r.ResidualGR, r.ResidualBG};
}

// The wedge angle spin's positions and its units per degree.
constexpr int kAngleFirst = SettingOf(&TSettings::PrismAngle).Minimum;
constexpr int kAngleLast = SettingOf(&TSettings::PrismAngle).Maximum;
constexpr double kAngleScale = SettingOf(&TSettings::PrismAngle).Scale;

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
        return detail::Solve(
            [&](double angleDeg) {
              return ResidualsOf(
                  detail::WedgeUnchecked(settings, atmosphere, indices, angleDeg, position));
            },
            kWedgeAngleRange.Minimum, kWedgeAngleRange.Maximum);
      },
      [&] { return detail::DescribeSolverCall("BestWedgeAngle", settings); });
}

int16_t BestSpinPosition(const TSettings& settings, const TAtmosphereResult& atmosphere) {
  return detail::CheckedComputation(
      [&] {
        const detail::TWedgeIndices indices = detail::WedgeIndices(settings);
        const double position = settings.PrismPosition;
        return BestWholeStep(
            [&](int tenths) {
              const TPrismResult r = detail::WedgeUnchecked(settings, atmosphere, indices,
                                                            tenths / kAngleScale, position);
              return WorseResidual(r.ResidualGR, r.ResidualBG);
            },
            kAngleFirst, kAngleLast);
      },
      [&] { return detail::DescribeSolverCall("BestSpinPosition", settings); });
}

std::optional<TPositionSolution> BestPrismPosition(const TSettings& settings,
                                                   const TAtmosphereResult& atmosphere) {
  if (settings.PrismAngle == 0) return std::nullopt;
  return detail::CheckedComputation(
      [&] {
        const detail::TWedgeIndices indices = detail::WedgeIndices(settings);
        const double angleDeg = settings.PrismAngle / kAngleScale;
        const auto residuals = [&](double positionMm) {
          return ResidualsOf(
              detail::WedgeUnchecked(settings, atmosphere, indices, angleDeg, positionMm));
        };
        TPositionSolution p;
        p.Continuous = detail::Solve(residuals, 0.0, 100.0);
        p.WholeMillimetres = BestWholeStep(
            [&](int mm) {
              const auto [gr, bg] = residuals(mm);
              return WorseResidual(gr, bg);
            },
            0, 100);
        return p;
      },
      [&] { return detail::DescribeSolverCall("BestPrismPosition", settings); });
}

double MicrometresToPixels(double micrometres, double pixelSizeUm) noexcept {
  return micrometres / pixelSizeUm;
}

double ArcsecPerPixel(const TSettings& settings, double pixelSizeUm) noexcept {
  return SensorToSkyArcsec(settings, pixelSizeUm);
}

}  // namespace orvelan
