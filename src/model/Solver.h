// The correction computed instead of hunted for: the wedge angle, the spin position and the
// prism position that leave the least colour error, the lever angle of a two-prism corrector,
// and the figures in camera pixels.
//
// Every solver uses the wedge exactly as ComputePrism does (same indices, deviations, shifts
// and residuals) and one criterion: the larger of |ResidualGR| and |ResidualBG| in
// micrometres, the worse colour's distance from green on the sensor, as small as possible.
// One glass cannot bring both colours onto green at once; this keeps the worse one closest.
//
// Accuracy: the continuous solvers search by golden section after a scan of the range, to
// about 1e-12 of the range; within the ranges of the settings the criterion falls and then
// rises once along each search (each residual moves one way as the searched quantity grows),
// so the search finds the best value. The whole-step solvers evaluate every step.
#pragma once

#include <cstdint>
#include <optional>

#include "Atmosphere.h"
#include "Prism.h"
#include "Settings.h"

namespace orvelan {

// The criterion: max(|ResidualGR|, |ResidualBG|), micrometres.
double WorseResidual(double residualGR, double residualBG) noexcept;

// A solver's answer: the best value of what it searched, the two residuals there (micrometres)
// and whether the end of the allowed range stopped it (the error would fall further beyond).
struct TCorrection {
  double Value = 0;
  double ResidualGR = 0;
  double ResidualBG = 0;
  bool Limited = false;
};

// The wedge angle in degrees, anywhere in -10.0 ... +10.0, for the glass (or the hybrid pair)
// and the prism position of `settings`. A prism position of 0 moves nothing: the answer is
// then 0 with the atmosphere's residuals. PrismAngle of `settings` is not read.
TCorrection BestWedgeAngle(const TSettings& settings, const TAtmosphereResult& atmosphere);

// The whole-tenth position of the angle spin (-100 ... 100) with the least error, each
// position evaluated exactly as ComputePrism evaluates it; of equal errors the smaller angle
// wins, and of two equal sizes the positive one.
int16_t BestSpinPosition(const TSettings& settings, const TAtmosphereResult& atmosphere);

// The prism position for the wedge angle of `settings`: continuous in 0 ... 100 mm, and the
// best whole millimetre (evaluated as ComputePrism does; of equal errors the smaller wins).
struct TPositionSolution {
  TCorrection Continuous;  // Value in millimetres
  int16_t WholeMillimetres = 0;
};
// Empty for a wedge angle of 0, where no position helps.
std::optional<TPositionSolution> BestPrismPosition(const TSettings& settings,
                                                   const TAtmosphereResult& atmosphere);

// Micrometres on the sensor in pixels of pixelSizeUm, and the image scale.
double MicrometresToPixels(double micrometres, double pixelSizeUm) noexcept;
// Arcseconds on the sky per pixel at the focal length of `settings`.
double ArcsecPerPixel(const TSettings& settings, double pixelSizeUm) noexcept;

}  // namespace orvelan
