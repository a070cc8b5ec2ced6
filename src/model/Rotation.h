// The rotation budget: how long a capture may run before the planet's turning smears it.
#pragma once

#include <optional>

#include "Bodies.h"

namespace orvelan {

// RotationLimitSeconds: the seconds until a feature at the centre of the disc moves one pixel.
//
// Given:
//   body            TBody   its rotation period P (RotationHours of kBodies)
//   scaleArcsec     double  the pixel scale, arcseconds per pixel (> 0)
//   diameterArcsec  double  the disc's apparent diameter D, arcseconds (> 0)
// Returned (function value):
//   scale x P / (pi x D), P in seconds: at the centre a feature moves at pi D / P arcseconds
//   per second (the equator's speed, 2 pi (D / 2) per period); none for a body without a
//   period (the Moon).
std::optional<double> RotationLimitSeconds(TBody body, double scaleArcsec,
                                           double diameterArcsec) noexcept;

}  // namespace orvelan
