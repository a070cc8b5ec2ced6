// The wedge prism in front of the sensor: deviations, focal-plane shifts and the colour error
// left after it.
#pragma once

#include <string>

#include "Atmosphere.h"
#include "Settings.h"

namespace orvelan {

struct TPrismResult {
  double WedgeAngle = 0;  // wedge angle A, radians
  double IndexR = 0;      // refractive index (or SF2/BK7 index ratio for Hybrid), red
  double IndexG = 0;
  double IndexB = 0;
  double DeviationR = 0;  // asin(index x sin A) - A, radians
  double DeviationG = 0;
  double DeviationB = 0;
  double ShiftR = 0;      // tan(deviation) x PrismPosition: image movement on the sensor, mm
  double ShiftG = 0;
  double ShiftB = 0;
  double Displacement = 0;      // ImageShift + ShiftG: green image from the optical axis, mm
  double PrismGR = 0;           // (ShiftG - ShiftR) x 1000, micrometres
  double PrismBG = 0;           // (ShiftB - ShiftG) x 1000, micrometres
  double ResidualGR = 0;        // FocalGR - PrismGR, micrometres
  double ResidualBG = 0;        // FocalBG - PrismBG, micrometres
  double ResidualGRArcsec = 0;  // ResidualGR as an angle on the sky, arcseconds
  double ResidualBGArcsec = 0;  // ResidualBG as an angle on the sky, arcseconds

  friend bool operator==(const TPrismResult&, const TPrismResult&) = default;
};

// ComputePrism: the wedge of `settings` against the atmosphere's colour separations.
//
// Given:
//   settings    TSettings          WavelengthR/G/B (nm), 300 ... 900; FocalLength (mm),
//                                  1000 ... 30000; PrismAngle (tenths of a degree),
//                                  -100 ... 100; PrismPosition (mm from the sensor), 0 ... 100;
//                                  ImageShift (mm), -10 ... 10; Glass; PrismType
//   atmosphere  TAtmosphereResult  FocalGR and FocalBG (micrometres); nothing else is read
// Returned (function value):
//               TPrismResult       every field as listed above
//
// Notes:
// 1) A beam square on to the first face leaves the second, inclined at A, deviated by
//    asin(n sin A) - A, and lands tan(deviation) x PrismPosition from where it would have.
//    A Single wedge uses the index of its glass; a Hybrid wedge the ratio SF2 / BK7, and
//    ignores Glass. A negative angle gives negative deviations and shifts.
// 2) The formulas are exact for that geometry (a thin wedge, the beam's axis square on); the
//    colour separations are as good as the index dispersions (note 3 of RefractiveIndex.h):
//    within 0.06 % of N-BK7's for BK7; the SF2 series is an F2 glass, 10 % below SF2's.
// 3) A floating-point fault (a focal length of 0, an arcsine argument beyond 1 for an
//    out-of-range angle) throws TComputationError.
TPrismResult ComputePrism(const TSettings& settings, const TAtmosphereResult& atmosphere);

// ComputeWedge: ComputePrism for a wedge of any angle at any distance from the sensor.
//
// Given:
//   settings, atmosphere  as for ComputePrism; PrismAngle and PrismPosition are not read
//   angleDeg    double     wedge angle (degrees, not tenths), -10 ... 10
//   positionMm  double     distance from the wedge to the sensor (mm), 0 ... 100
// Returned (function value):
//               TPrismResult
//
// With angleDeg = PrismAngle / 10.0 and positionMm = PrismPosition the result is
// ComputePrism's to the last bit. The solvers search over these two.
TPrismResult ComputeWedge(const TSettings& settings, const TAtmosphereResult& atmosphere,
                          double angleDeg, double positionMm);

// SensorToSkyArcsec: a distance on the sensor as an angle on the sky at the focal length of
// `settings`: atan(micrometres x 0.001 / FocalLength) x 3600 x 180 / pi.
//
// Given:   micrometres  double  distance on the sensor (micrometres)
// Returned (function value):    angle on the sky (arcseconds)
double SensorToSkyArcsec(const TSettings& settings, double micrometres) noexcept;

namespace detail {
// The two halves of ComputeWedge without the floating-point check, for the solvers, which
// evaluate one glass at many angles and check once: the three indices (or hybrid ratios) of
// the settings' wavelengths, and the wedge with them.
struct TWedgeIndices {
  double R = 0, G = 0, B = 0;
};
TWedgeIndices WedgeIndices(const TSettings& settings) noexcept;
// The index (or hybrid ratio) of the settings' wedge at any wavelength, a fraction included.
double WedgeIndexAt(const TSettings& settings, double wavelengthNm) noexcept;

// The step every wedge (and the two-prism corrector) ends with: beams of the three colours,
// deviated by the given angles (radians) distanceToSensorMm in front of the sensor, land
// tan(deviation) x distance away; their differences are the wedge's colour separations and
// what those leave of the atmosphere's (only FocalGR and FocalBG of `atmosphere` are read).
struct TShiftsAndResiduals {
  double ShiftR = 0, ShiftG = 0, ShiftB = 0;  // mm
  double PrismGR = 0, PrismBG = 0;            // (ShiftG - ShiftR), (ShiftB - ShiftG) x 1000, um
  double ResidualGR = 0, ResidualBG = 0;      // FocalGR - PrismGR, FocalBG - PrismBG, um
};
TShiftsAndResiduals ShiftsAndResiduals(const TAtmosphereResult& atmosphere, double deviationR,
                                       double deviationG, double deviationB,
                                       double distanceToSensorMm) noexcept;

TPrismResult WedgeUnchecked(const TSettings& settings, const TAtmosphereResult& atmosphere,
                            const TWedgeIndices& indices, double angleDeg,
                            double positionMm) noexcept;
}  // namespace detail

// The nine prism read-outs: prefix, the value formatted by FormatNumber, suffix.
struct TPrismReadouts {
  std::string PrismGR;           // "G - R = 3.8 μm"       the wedge's green minus red
  std::string PrismBG;           // "B - G = 6.8 μm"       the wedge's blue minus green
  std::string Displacement;      // "移動量 = 0.45 mm"      green image from the optical axis
  std::string FocalGR;           // "G - R = 9.88 μm"      atmosphere's green minus red
  std::string FocalBG;           // "B - G = 18.37 μm"     atmosphere's blue minus green
  std::string ResidualGR;        // "dGR = 6.113 μm"       green minus red left after the wedge
  std::string ResidualGRArcsec;  // "      = 0.210 ''"     the same on the sky
  std::string ResidualBG;        // "dBG = 11.609 μm"      blue minus green left after the wedge
  std::string ResidualBGArcsec;  // "      = 0.399 ''"     the same on the sky
};

// PrismReadouts: the nine texts of a wedge result and the atmosphere it was set against.
TPrismReadouts PrismReadouts(const TPrismResult& prism, const TAtmosphereResult& atmosphere);

}  // namespace orvelan
