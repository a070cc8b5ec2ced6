// orvelan-measure's CSV: the header and one row per measured capture.
#pragma once

#include <stdexcept>
#include <string>

#include "capture/Measure.h"
#include "measure/MeasureArguments.h"

namespace orvelan {

// A capture that was measured but whose row cannot be made: no time to find the planet's
// altitude at, or the planet too low for the model then.
class TRowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The header line (with its line end): the columns of every row, then those `job` adds.
std::string MeasureHeader(const TMeasureJob& job);

// The capture's apparent altitude, degrees: the job's, or the planet's from the site at the
// job's time or the capture's middle time. Throws TRowError when the capture has no time or
// the planet is outside the altitude setting's range then; sky::TSkyError from the sky.
double CaptureAltitudeDeg(const TMeasureJob& job, const capture::TCaptureInfo& info);

// The row of one capture (with its line end). Pixels to 3 decimals, the altitude to 2, other
// degrees to 1; the time is the middle of the first and the last frame's, empty when the file
// has none. Throws as CaptureAltitudeDeg, and TComputationError from the model.
std::string MeasureRow(const std::string& file, const capture::TCaptureInfo& info,
                       const capture::TMeasurement& measurement, const TMeasureJob& job);

}  // namespace orvelan
