// The command line of orvelan-measure: the captures to measure and what to add to their rows,
// or why not.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace orvelan {

struct TMeasureJob {
  QStringList Files;
  std::optional<double> ZenithDeg;  // the zenith's position angle in the frame
};

// --help or --version: the text to print on standard output, then exit 0.
struct TMeasureInfo {
  QString Text;
};

// Bad input: one line for standard error (no line end), then exit 2.
struct TMeasureUsageError {
  QString Message;
};

using TMeasureCommand = std::variant<TMeasureJob, TMeasureInfo, TMeasureUsageError>;

// Reads the arguments (the program's name first).
TMeasureCommand ParseMeasureArguments(const QStringList& arguments);

}  // namespace orvelan
