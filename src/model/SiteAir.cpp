#include "SiteAir.h"

#include <cmath>

#include "Atmosphere.h"
#include "RefractiveIndexSeries.h"

namespace orvelan {

namespace {

constexpr double kHPaPerTorr = 1.33322368;
constexpr double kReferenceNm = 550.0;

// Edlén's temperature and pressure factor (p in torr, t in °C).
double DensityFactor(double t, double pTorr) noexcept {
  return pTorr * (1.0 + (0.817 - 0.0133 * t) * 1e-6 * pTorr) / (720.775 * (1.0 + 0.0036610 * t));
}

}  // namespace

double RefractivityRatio(double temperatureC, double pressureHPa, double humidity) noexcept {
  const double standard = DensityFactor(kStandardTemperatureC, kStandardPressureHPa / kHPaPerTorr);
  const double dry = DensityFactor(temperatureC, pressureHPa / kHPaPerTorr) / standard;
  if (humidity == 0) return dry;
  const double saturationHPa =
      6.1094 * std::exp(17.625 * temperatureC / (temperatureC + 243.04));
  const double waterTorr = humidity * saturationHPa / kHPaPerTorr;
  const double sigma = 1000.0 / kReferenceNm;  // 1 / micrometre
  const double refractivity =
      detail::EvaluateIndexSeriesAt(detail::kAirCoefficients, kReferenceNm) - 1.0;
  return dry - waterTorr * (5.722 - 0.0457 * sigma * sigma) * 1e-8 / refractivity;
}

double SiteRefractivityScale(double temperatureC, double pressureHPa, double humidity,
                             int32_t elevation) noexcept {
  const double ratio = RefractivityRatio(temperatureC, pressureHPa, humidity);
  return ratio / ModelAirFallOff(elevation);
}

}  // namespace orvelan
