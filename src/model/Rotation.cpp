#include "Rotation.h"

#include <numbers>

namespace orvelan {

std::optional<double> RotationLimitSeconds(TBody body, double scaleArcsec,
                                           double diameterArcsec) noexcept {
  const double periodHours = BodyFacts(body).RotationHours;
  if (periodHours == 0) return std::nullopt;
  return scaleArcsec * (periodHours * 3600.0) / (std::numbers::pi * diameterArcsec);
}

}  // namespace orvelan
