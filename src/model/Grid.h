// Whether a whole number is one of the values a setting can take.
#pragma once

namespace orvelan {

// True when `value` lies in [minimum, maximum] and on the grid minimum + k x step (step > 0).
// Wide integers, so that typed texts far outside a 16-bit setting are judged without overflow.
constexpr bool OnGrid(long long value, long long minimum, long long maximum,
                      long long step) noexcept {
  return value >= minimum && value <= maximum && (value - minimum) % step == 0;
}

}  // namespace orvelan
