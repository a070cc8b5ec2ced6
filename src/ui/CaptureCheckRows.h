// What the capture check makes of a measurement, in the current language: the capture's
// altitude from the sky, the rows of its table (each offset measured beside what the model
// predicts), the words saying what to change, and the table as the window shows it and as Copy
// puts it on the clipboard.
#pragma once

#include <QString>

#include <optional>
#include <vector>

#include "capture/Measure.h"
#include "model/CaptureCheck.h"
#include "model/Settings.h"
#include "ui/CaptureCheckWindow.h"

namespace orvelan::check {

// A row of the table: a name, the measured value and, along the vertical, the predicted one.
struct TRow {
  QString Name;
  QString Measured;
  QString Predicted;
};

// What the offsets are weighed against: the setup's settings at the capture's bands, the
// corrector as set during the capture, the pixel size and the prediction at the capture's
// altitude.
struct TWeighing {
  TSettings Settings;
  TCorrectorSetting Corrector;
  double PixelUm;
  TPredictedOffsets Predicted;
};

// The table as the window shows it and as Copy puts it on the clipboard (tab-separated).
struct TTable {
  QString Html;
  QString Plain;
};

// The setup's settings, at the bands' effective wavelengths when it names filters or a camera
// (as orvelan-measure --filters --camera predicts). Throws TCurveError as NamedBands does.
TSettings WeighedSettings(const TCheckSetup& setup);

// The rows of the offsets measured in the frame: G−R and B−G, then B−R's length and direction.
std::vector<TRow> MeasuredRows(const capture::TOffsets& offsets, const TFrameOffsets& frame);
// With the zenith's direction known: the rows along and across the vertical, measured and
// predicted, added to `rows`, and what to change in words.
QString SuggestionAlongZenith(const TWeighing& w, const TAlongAcross& a, std::vector<TRow>& rows);
// Without the zenith's direction: the predicted rows alone, and where B−R points.
QString SuggestionWithoutZenith(const TWeighing& w, const TFrameOffsets& frame,
                                std::vector<TRow>& rows);
// The rows of the measurement itself, after the others: its frames and their scatter.
void AddFrameRows(const capture::TMeasurement& m, std::vector<TRow>& rows);

TTable Tabled(const std::vector<TRow>& rows);

// The capture's altitude from the planet and the site at the capture's middle time, and in
// words where the altitude comes from; no altitude where the altitude box is to be used (the
// capture has no time, or the altitude is out of the model's range: the words say which), and
// no words either without a site in the setup or a capture.
struct TSkyAltitude {
  std::optional<double> AltitudeDeg;
  QString Words;
};
TSkyAltitude SkyAltitude(const TCheckSetup& setup, const std::optional<capture::TCaptureInfo>& info);

}  // namespace orvelan::check
