// Atmospheric refraction and dispersion: the layered ray trace and its read-outs.
//
// The model atmosphere:
//   Horizontal layers of air 100 m thick, from the observer up to 100 km. At height h the
//   refractivity n - 1 is the sea-level refractivity of AirIndex (RefractiveIndex.h) times
//   exp(-h / H), H = 7400 m: refractivity in proportion to density, and the density of an
//   isothermal atmosphere at T = H M g / R = 7400 m x 0.0289644 kg/mol x 9.80665 m/s^2 /
//   8.31446 J/(mol K) = 253 K (-20 °C). The Earth is flat, the temperature does not fall
//   with height, the air is dry, and no pressure or temperature is read: the observer's
//   height alone sets the air there.
//   Flat layers keep n sin z the same at every boundary, so the trace comes to the single
//   step asin(n(observer) sin z / n(top)) to 1e-9 arcseconds: the scale height acts only
//   through the index at the observer's height.
//
// Accuracy:
//   Against ERFA's eraRefco (A tan z + B tan^3 z, dry air at 1013.25 hPa and 15 °C) at sea
//   level and 660 / 550 / 440 nm, model / ERFA - 1 (tests/model_erfa_test.cpp):
//
//     altitude   B - G      G - R      refraction of green
//        5°      +19.2 %    +20.7 %    +20.5 %
//       10°       +4.0 %     +5.3 %     +4.9 %
//       20°       +0.7 %     +1.9 %     +1.6 %
//       45°       -0.2 %     +1.1 %     +0.7 %
//
//   From 20° to 85° both separations agree within 2 %; what is left there comes from the
//   air index (note 3 of RefractiveIndex.h). Lower down the flat layers take over: with no
//   curvature the path through the air grows as tan z, and the model refracts and
//   disperses too much near the horizon.
//
// References:
//   ERFA, eraRefco (refco.c): the refraction constants A and B, derived from the IAU's
//   SOFA library.
//   U.S. Standard Atmosphere, 1976 (NOAA, NASA, USAF): M and g of the scale height.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Settings.h"

namespace orvelan {

// Where the three colours leave the model atmosphere and how far apart they land in the focal
// plane. All fields are zero before the first computation.
struct TAtmosphereResult {
  double ZenithR = 0;  // zenith angle of the red ray at the top of the atmosphere, radians
  double ZenithG = 0;  // same for green
  double ZenithB = 0;  // same for blue
  double FocalGR = 0;  // (ZenithG - ZenithR) x focal length: green minus red, micrometres
  double FocalBG = 0;  // (ZenithB - ZenithG) x focal length: blue minus green, micrometres

  friend bool operator==(const TAtmosphereResult&, const TAtmosphereResult&) = default;
};

// TraceZenithAngle: one ray traced from the observer up through the model atmosphere.
//
// Given:
//   wavelengthNm  int32_t  wavelength (nm), 300 ... 900
//   altitude      int32_t  apparent altitude of the planet (whole degrees), 5 ... 90
//   elevation     int32_t  observer's height above sea level (m), 0 ... 10000
// Returned (function value):
//                 double   zenith angle at the top of the atmosphere (radians)
//
// Notes:
// 1) The trace starts at elevation + 1 m and crosses layers while the lower edge of the next
//    layer is below 100000 m: 1000 layers from sea level, 900 from 10000 m. A start at or
//    above 100000 m crosses no layer and returns the apparent zenith angle unchanged.
// 2) Altitudes outside 0 ... 180 degrees are traced as given. A floating-point fault (an
//    arcsine argument beyond 1, a zero wavelength) throws TComputationError.
double TraceZenithAngle(int32_t wavelengthNm, int32_t altitude, int32_t elevation);

namespace detail {
// The trace of TraceZenithAngle for a ray whose sea-level refractivity n - 1 is given (any
// wavelength, any air), at an apparent altitude of any fraction of a degree; unchecked: the
// caller checks the floating-point flags. With AirIndex(l) - 1 and a whole altitude it is
// TraceZenithAngle(l, ...) to the last bit.
double TraceRefractivity(double refractivity, double altitudeDeg, int32_t elevation) noexcept;
}  // namespace detail

// ComputeAtmosphere: the red, green and blue rays and how far apart they land in the focal
// plane.
//
// Given:
//   settings  TSettings          Altitude, Elevation, WavelengthR/G/B as for
//                                TraceZenithAngle; FocalLength (mm), 1000 ... 30000
// Returned (function value):
//             TAtmosphereResult  the three zenith angles (radians), FocalGR and FocalBG
//                                (micrometres)
//
// Throws TComputationError on a floating-point fault. Accuracy: see the top of this file.
TAtmosphereResult ComputeAtmosphere(const TSettings& settings);

// ComputeAtmosphereAt: the same at an apparent altitude of any fraction of a degree (the
// night's rows, where the planet's place is computed); Altitude of `settings` is not read.
// At a whole number of degrees the result is ComputeAtmosphere's to the last bit.
//
//   altitudeDeg        double  apparent altitude, degrees, 5 ... 90
//   refractivityScale  double  the air's refractivity over the model's own (RefractivityRatio
//                              of SiteAir.h); 1, the default, changes nothing
TAtmosphereResult ComputeAtmosphereAt(const TSettings& settings, double altitudeDeg,
                                      double refractivityScale = 1.0);

// ModelAirFallOff: the model air's refractivity at the height `elevation` (m) over that at
// sea level, exp(-elevation / 7400 m): the air of a site at that height in the model.
double ModelAirFallOff(int32_t elevation) noexcept;

// ComputeAtmosphereOverAltitudes: ComputeAtmosphere at each of `altitudes` (whole degrees,
// 5 ... 90) in turn, the altitudes shared out among the processor's cores. Element i is
// ComputeAtmosphere(settings with Altitude = altitudes[i]) to the last bit. Throws that
// call's TComputationError on a floating-point fault.
// With a refractivityScale other than 1 each is ComputeAtmosphereAt with it.
std::vector<TAtmosphereResult> ComputeAtmosphereOverAltitudes(const TSettings& settings,
                                                             std::span<const int16_t> altitudes,
                                                             double refractivityScale = 1.0);

// The figures of a result that the read-outs show, as numbers (`altitude`: the apparent
// altitude the result was traced at, degrees):
//   SeparationBGArcsec  ZenithB - ZenithG: blue minus green on the sky (arcseconds)
//   SeparationGRArcsec  ZenithG - ZenithR: green minus red on the sky (arcseconds)
//   TrueAltitudeDeg     90° - ZenithG: the altitude outside the atmosphere (degrees)
//   LiftArcmin          altitude - TrueAltitudeDeg: how far the air lifts the planet
//                       (arcminutes)
double SeparationBGArcsec(const TAtmosphereResult& r) noexcept;
double SeparationGRArcsec(const TAtmosphereResult& r) noexcept;
double TrueAltitudeDeg(const TAtmosphereResult& r) noexcept;
double LiftArcmin(const TAtmosphereResult& r, double altitude) noexcept;

// The four atmosphere read-outs, each number formatted "0.00".
struct TAtmosphereReadouts {
  std::string SeparationBG;  // "B - G = 0.63''"       blue minus green on the sky, arcseconds
  std::string SeparationGR;  // "G - R = 0.34''"       green minus red on the sky, arcseconds
  std::string TrueAltitude;  // "Altitude = 44.98°"    altitude outside the atmosphere, degrees
  std::string Lift;          // "Difference = 0.96'"   how far the atmosphere lifts, arcminutes
};

// Forms the read-outs from a result and the apparent altitude (whole degrees) it was traced at.
TAtmosphereReadouts AtmosphereReadouts(const TAtmosphereResult& result, int32_t altitude);

}  // namespace orvelan
