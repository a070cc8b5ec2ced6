// The command line of orvelan-measure: the captures to measure and what to add to their rows,
// or why not.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

#include "capture/CaptureSky.h"
#include "model/AltitudeTable.h"
#include "model/CaptureCheck.h"
#include "sky/Sky.h"

namespace orvelan {

// Where the altitude of each capture comes from: the planet seen from the site at the
// capture's middle time, or at Time for every file when given.
using TSkyAltitude = capture::TCaptureSky;

struct TMeasureJob {
  QStringList Files;
  std::optional<double> ZenithDeg;  // the zenith's position angle in the frame
  // The optics: Settings (elevation, focal length, wavelengths, glass, the wedge's position)
  // and the pixel size; the corrector's fields are read into Corrector.
  TTableRequest Optics;
  // The capture's apparent altitude, degrees, or where to find it; at most one of the two.
  // Either one adds the predicted offsets (Optics.PixelSizeUm is then set).
  std::optional<double> AltitudeDeg;
  std::optional<TSkyAltitude> Sky;
  // The corrector as set during the capture (Kind None without one); with ZenithDeg it adds
  // the suggestion (Optics.PixelSizeUm is then set).
  TCorrectorSetting Corrector;

  bool Predicts() const noexcept { return AltitudeDeg || Sky; }
  bool Suggests() const noexcept {
    return ZenithDeg && Corrector.Kind != TCorrectorKind::None;
  }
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

// Reads the arguments (the program's name first). The optics' options are orvelan-table's,
// with its ranges and defaults.
TMeasureCommand ParseMeasureArguments(const QStringList& arguments);

}  // namespace orvelan
