// The two-prism corrector: two identical wedges turned against each other by a lever.
#pragma once

#include "Atmosphere.h"
#include "Settings.h"
#include "Solver.h"

namespace orvelan {

// What the pair does on the sensor.
struct TTwoPrismResult {
  double ShiftR = 0, ShiftG = 0, ShiftB = 0;  // mm
  double ResidualGR = 0, ResidualBG = 0;      // micrometres
};

// The prism angle the table program and the planner offer by default, degrees.
inline constexpr double kDefaultAdcPrismDeg = 2.0;

TTwoPrismResult ComputeTwoPrism(const TSettings& settings, const TAtmosphereResult& atmosphere,
                                double alphaDeg, double leverDeg);

TCorrection BestLeverAngle(const TSettings& settings, const TAtmosphereResult& atmosphere,
                           double alphaDeg);

}  // namespace orvelan
