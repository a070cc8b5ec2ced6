// The air at the site: how much more or less it refracts than the model's own air.
//
// The model's air (Atmosphere.h, RefractiveIndex.h) is standard air: dry, 15 °C and
// 1013.25 hPa at sea level. Another air scales every refractivity by RefractivityRatio, which
// reaches the dispersion, the lift and the true altitude alike. The ratio hardly depends on
// the wavelength (the water term alone does, by 0.1 % of itself from 440 to 660 nm): it is
// taken at 550 nm.
#pragma once

#include <cstdint>

namespace orvelan {

// The model's standard air.
inline constexpr double kStandardTemperatureC = 15.0;
inline constexpr double kStandardPressureHPa = 1013.25;

// RefractivityRatio: (n - 1) of the site's air over (n - 1) of the model's standard air.
//
// Given:
//   temperatureC  double  air temperature (°C), kTemperature's range (Settings.h)
//   pressureHPa   double  air pressure (hPa), kPressure's range
//   humidity      double  relative humidity, 0 ... 1 (kHumidity)
// Returned (function value): the ratio; exactly 1 for 15 °C, 1013.25 hPa and 0.
//
// Notes:
// 1) Edlén's dependence on temperature and pressure, and his water-vapour term:
//      (n - 1)_tp = (n - 1)_s p [1 + (0.817 - 0.0133 t) 1e-6 p] / (720.775 (1 + 0.0036610 t))
//      n_tpf - n_tp = -f (5.722 - 0.0457 s^2) 1e-8
//    p and f (the water vapour's partial pressure) in torr, t in °C, s the wavenumber in
//    1/micrometre; f = humidity x the saturation pressure over water by the Magnus form of
//    Alduchov and Eskridge, 6.1094 exp(17.625 t / (t + 243.04)) hPa.
// 2) Against ERFA's eraRefco (refraction constant A at 550 nm over its value in standard
//    air), -20 ... +30 °C, 600 ... 1050 hPa, humidity 0 ... 1: within 0.14 %
//    (tests/model_erfa_test.cpp).
//
// References:
//   Edlén, B., "The refractive index of air", Metrologia 2, 71-80 (1966), equations 1, 2, 3
//   and 11 (the temperature and pressure, and the water).
//   Alduchov, O.A., Eskridge, R.E., "Improved Magnus form approximation of saturation vapor
//   pressure", J. Appl. Meteor. 35, 601-609 (1996).
double RefractivityRatio(double temperatureC, double pressureHPa, double humidity) noexcept;

// SiteRefractivityScale: what the model's refractivity is multiplied by for the site's air.
// The model's air already thins with the height (Atmosphere.h), so the scale is the ratio over
// the model air's fall-off at the observer's height: RefractivityRatio / ModelAirFallOff.
// At sea level in standard dry air, exactly 1.
double SiteRefractivityScale(double temperatureC, double pressureHPa, double humidity,
                             int32_t elevation) noexcept;

}  // namespace orvelan
