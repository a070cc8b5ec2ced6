// The two-prism corrector: two identical wedges in front of the sensor, each turned by the
// lever angle phi from the neutral setting where they cancel, in opposite directions. Its
// prism angle and distance are inputs of the table and the planner (kAdcPrism, kAdcPosition
// in Settings.h).
#pragma once

#include "Atmosphere.h"
#include "Settings.h"
#include "Solver.h"

namespace orvelan {

// What the pair does on the sensor.
struct TTwoPrismResult {
  double ShiftR = 0, ShiftG = 0, ShiftB = 0;  // image movement of each colour, mm
  double ResidualGR = 0, ResidualBG = 0;      // what is left of the atmosphere's, micrometres
};

// ComputeTwoPrism: the pair at one lever angle.
//
// Given:
//   settings    TSettings          wavelengths, Glass, PrismType as for ComputePrism (a
//                                  Hybrid pair uses SF2 / BK7); PrismPosition: the pair's
//                                  distance from the sensor (mm), up to kAdcPosition's 500
//   atmosphere  TAtmosphereResult  FocalGR and FocalBG (micrometres)
//   alphaDeg    double             angle of each wedge (degrees), kAdcPrism's 0.1 ... 10
//   leverDeg    double             lever angle phi (degrees), in kAdcLeverRange
// Returned (function value):
//               TTwoPrismResult
//
// Each colour is deviated by 2 sin(phi) (asin(n sin alpha) - alpha) along the sky's vertical
// and moved on the sensor by tan(deviation) x PrismPosition, as by the single wedge. A
// floating-point fault throws TComputationError.
TTwoPrismResult ComputeTwoPrism(const TSettings& settings, const TAtmosphereResult& atmosphere,
                                double alphaDeg, double leverDeg);

// BestLeverAngle: the lever angle with the least error (the criterion of Solver.h).
//
// Given:    settings, atmosphere, alphaDeg as for ComputeTwoPrism
// Returned (function value):
//           TCorrection  Value: the lever angle (degrees), in kAdcLeverRange (Settings.h),
//                        with ComputeTwoPrism's residuals there. Limited when even the
//                        range's top (or, for an atmosphere that needs the other direction,
//                        its bottom) is not enough: the corrector is at its limit.
//
// The search runs over the strength k = 2 sin(phi) of the lever's range, to a bracket of 2e-13 (Solver.h);
// through asin(k / 2) that is about 1e-11 degrees of lever, coarsening to about 3e-5 degrees
// as the lever nears the top of its range.
namespace detail {
// How far the pair moves the image of a beam of wedge index (or hybrid ratio) `index` on the
// sensor, mm: as ComputeTwoPrism moves each colour, PrismPosition from the sensor.
double TwoPrismShiftMm(const TSettings& settings, double index, double alphaDeg,
                       double leverDeg) noexcept;
}  // namespace detail

TCorrection BestLeverAngle(const TSettings& settings, const TAtmosphereResult& atmosphere,
                           double alphaDeg);

}  // namespace orvelan
