// How a model error names the call that failed, e.g. "ComputeAtmosphere(altitude 45°,
// elevation 0 m, wavelengths 660/550/0 nm, focal length 6000 mm)".
// The text goes before ": <fault>" in TComputationError (see FloatingPoint.h).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "Settings.h"

namespace orvelan::detail {

// "operation(argument, argument, ...)".
std::string DescribeCall(std::string_view operation, std::initializer_list<std::string> arguments);

// The arguments that several calls share, as DescribeCall writes them.
std::string WavelengthsArgument(const TSettings& s);  // "wavelengths 660/550/440 nm"
std::string FocalLengthArgument(const TSettings& s);  // "focal length 6000 mm"

// A wedge solver's call: "operation(wavelengths 660/550/440 nm, position 50 mm, focal length
// 6000 mm)", the settings every solver reads.
std::string DescribeSolverCall(std::string_view operation, const TSettings& s);

}  // namespace orvelan::detail
