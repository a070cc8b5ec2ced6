#include "Describe.h"

namespace orvelan::detail {

std::string DescribeCall(std::string_view operation, std::initializer_list<std::string> arguments) {
  std::string text(operation);
  text += '(';
  const char* separator = "";
  for (const std::string& argument : arguments) {
    text += separator;
    text += argument;
    separator = ", ";
  }
  return text + ')';
}

std::string WavelengthsArgument(const TSettings& s) {
  return "wavelengths " + std::to_string(s.WavelengthR) + "/" + std::to_string(s.WavelengthG) +
         "/" + std::to_string(s.WavelengthB) + " nm";
}

std::string FocalLengthArgument(const TSettings& s) {
  return "focal length " + std::to_string(s.FocalLength) + " mm";
}

std::string DescribeSolverCall(std::string_view operation, const TSettings& s) {
  return DescribeCall(operation, {WavelengthsArgument(s),
                                  "position " + std::to_string(s.PrismPosition) + " mm",
                                  FocalLengthArgument(s)});
}

}  // namespace orvelan::detail
