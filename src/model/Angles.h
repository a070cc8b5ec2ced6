// Angles inside the model: pi and the two conversions, written once.
#pragma once

#include <numbers>

namespace orvelan::detail {

inline constexpr double kPi = std::numbers::pi;  // the double nearest pi

// Degrees to radians as deg x pi x (1 / 180), and back as rad x 180 / pi. The order of the
// operations fixes the rounding, and the model's results to the last bit depend on it.
constexpr double Radians(double degrees) noexcept { return degrees * kPi * (1.0 / 180.0); }
constexpr double Degrees(double radians) noexcept { return radians * 180.0 / kPi; }

}  // namespace orvelan::detail
