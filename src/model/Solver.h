// The correction computed instead of hunted for: the wedge angle, the spin position and the
// prism position that leave the least colour error, and the figures in camera pixels. The
// two-prism corrector's lever has its own file, TwoPrism.h.
//
// Every solver uses the wedge exactly as ComputePrism does (same indices, deviations, shifts
// and residuals) and one criterion: the larger of |ResidualGR| and |ResidualBG| in
// micrometres, the worse colour's distance from green on the sensor, as small as possible.
// One glass cannot bring both colours onto green at once; this keeps the worse one closest.
//
// Accuracy: the continuous solvers run a golden-section search over the whole range until
// the bracket is 1e-13 of the range, then take the best of the bracket's ends and middle and
// of the range's own ends. Within the ranges of the settings the criterion falls and then
// rises once along each search (each residual moves one way as the searched quantity grows),
// so the search finds the best value to that bracket. The whole-step solvers evaluate every
// step.
#pragma once

#include <cstdint>
#include <optional>

#include "Atmosphere.h"
#include "Prism.h"
#include "Settings.h"

namespace orvelan {

// WorseResidual: the criterion, max(|residualGR|, |residualBG|); all in micrometres.
double WorseResidual(double residualGR, double residualBG) noexcept;

// A solver's answer.
struct TCorrection {
  double Value = 0;       // the best value of what was searched, in its unit
  double ResidualGR = 0;  // what is left there, micrometres
  double ResidualBG = 0;
  bool Limited = false;   // the end of the allowed range stopped it: the error would fall
                          // further beyond
};

// BestWedgeAngle: the wedge angle with the least error.
//
// Given:
//   settings    TSettings          wavelengths, FocalLength, PrismPosition, Glass, PrismType
//                                  as for ComputePrism; PrismAngle is not read
//   atmosphere  TAtmosphereResult  FocalGR and FocalBG (micrometres)
// Returned (function value):
//               TCorrection        Value: the angle (degrees), anywhere in kWedgeAngleRange
//                                  (Settings.h); Limited when an end of it stopped the search
//
// A prism position of 0 moves nothing: the answer is then 0 with the atmosphere's residuals.
TCorrection BestWedgeAngle(const TSettings& settings, const TAtmosphereResult& atmosphere);

// BestSpinPosition: the whole-tenth position of the angle spin with the least error.
//
// Given:    settings, atmosphere as for BestWedgeAngle
// Returned (function value):
//           int16_t  PrismAngle (tenths of a degree), in the angle spin's range
//
// Each position is evaluated exactly as ComputePrism evaluates it; of equal errors the
// smaller angle wins, and of two equal sizes the positive one.
int16_t BestSpinPosition(const TSettings& settings, const TAtmosphereResult& atmosphere);

// BestPrismPosition: the distance from the wedge to the sensor with the least error, for the
// wedge angle of `settings`.
//
// Given:    settings, atmosphere as for ComputePrism; PrismPosition is not read
// Returned (function value):
//           empty for a wedge angle of 0, where no position helps; otherwise
//           Continuous        TCorrection  Value in millimetres, 0 ... 100
//           WholeMillimetres  int16_t      the best whole millimetre, 0 ... 100, evaluated as
//                                          ComputePrism does; of equal errors the smaller wins
struct TPositionSolution {
  TCorrection Continuous;
  int16_t WholeMillimetres = 0;
};
std::optional<TPositionSolution> BestPrismPosition(const TSettings& settings,
                                                   const TAtmosphereResult& atmosphere);

// MicrometresToPixels: micrometres on the sensor in pixels of pixelSizeUm (micrometres, > 0).
double MicrometresToPixels(double micrometres, double pixelSizeUm) noexcept;
// ArcsecPerPixel: the image scale, arcseconds on the sky per pixel of pixelSizeUm
// (micrometres, > 0) at the focal length of `settings` (SensorToSkyArcsec of one pixel).
double ArcsecPerPixel(const TSettings& settings, double pixelSizeUm) noexcept;

}  // namespace orvelan
