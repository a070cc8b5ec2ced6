// The one failure of the sky computations: input out of range, or an ERFA call that refused.
#pragma once

#include <stdexcept>

namespace orvelan::sky {

// The message names the operation with its arguments and what was wrong, for example
// "ComputeSkyPosition: latitude 95 deg is outside -90 ... 90" or
// "eraUtctai(2461000.5, 0.25): status -1 (unacceptable date)".
class TSkyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orvelan::sky
