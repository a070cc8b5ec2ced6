// orvelan-measure's CSV: the header and one row per measured capture.
#pragma once

#include <string>

#include "capture/Measure.h"
#include "measure/MeasureArguments.h"

namespace orvelan {

// The header line (with its line end): the columns of every row, then those `job` adds.
std::string MeasureHeader(const TMeasureJob& job);

// The row of one capture (with its line end). Pixels to 3 decimals, degrees to 1; the time
// is the middle of the first and the last frame's, empty when the file has none.
std::string MeasureRow(const std::string& file, const capture::TCaptureInfo& info,
                       const capture::TMeasurement& measurement, const TMeasureJob& job);

}  // namespace orvelan
