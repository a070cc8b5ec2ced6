/*
 * Builds orvelan-measure's CSV output: a header whose columns follow the job's options, and one
 * row per capture. MeasureRow writes the measured offsets first. It then adds the along/across
 * split when a zenith angle is given, the predicted offsets at the capture's altitude, and last
 * the corrector suggestion, which reuses the along figures from the split. MeasureHeader adds its
 * columns under the same conditions and in the same order, which is what keeps the header and the
 * rows lined up.
 */
#include "measure/MeasureRow.h"

#include <cmath>
#include <cstdio>

#include "model/CaptureCheck.h"
#include "model/Solver.h"
#include "sky/Sky.h"

namespace orvelan {

namespace {

// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote or a line end.
std::string Field(const std::string& text) {
  // Text without any of these characters comes back unchanged. Otherwise, for example, a"b,c
  // becomes "a""b,c": the quote is doubled and the whole field is wrapped in quotes.
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string Fixed(double value, int decimals) {
  // What rounds to zero is printed without a sign: "0.000", not "-0.000".
  if (std::abs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

double CaptureAltitudeDeg(const TMeasureJob& job, const capture::TCaptureInfo& info) {
  // An altitude given outright wins over the sky. Otherwise Sky must hold a value, since value()
  // throws std::bad_optional_access when it is empty; callers reach this only when Predicts()
  // holds.
  if (job.AltitudeDeg) return *job.AltitudeDeg;
  const TSkyAltitude& at = job.Sky.value();
  // The planet's altitude is looked up with the optics' green wavelength.
  const std::optional<capture::TCaptureAltitude> found =
      capture::CaptureAltitude(at, job.Optics.Settings.WavelengthG, info);
  // An empty result is reported as the capture carrying no time; the message points the user to
  // --time.
  if (!found) throw TRowError("no time in the file to find the planet's altitude at: give --time");
  if (!found->InRange) {
    // The message quotes the bounds of the model's Altitude setting, so it always matches the
    // range actually checked.
    const TNumericSetting& range = SettingOf(&TSettings::Altitude);
    throw TRowError(std::string(sky::BodyName(at.Body)) + " stood at " +
                    Fixed(found->AltitudeDeg, 2) + " degrees then; the model takes " +
                    std::to_string(range.Minimum) + " to " + std::to_string(range.Maximum));
  }
  return found->AltitudeDeg;
}

std::string MeasureHeader(const TMeasureJob& job) {
  std::string header =
      "file,format,color,width,height,frames,time_utc,gr_x_px,gr_y_px,bg_x_px,bg_y_px,"
      "br_length_px,br_direction_deg";
  if (job.ZenithDeg) header += ",gr_along_px,bg_along_px,br_across_px";
  if (job.Predicts()) header += ",altitude_deg,predicted_gr_px,predicted_bg_px";
  if (job.Suggests()) {
    header += job.Corrector.Kind == TCorrectorKind::Wedge ? ",suggested_angle_deg"
                                                          : ",suggested_lever_deg";
  }
  return header + '\n';
}

std::string MeasureRow(const std::string& file, const capture::TCaptureInfo& info,
                       const capture::TMeasurement& m, const TMeasureJob& job) {
  // The red-to-blue offset is the sum of the two measured steps: for example, GR x 0.4 plus BG x
  // 0.3 gives BR x 0.7.
  const TFrameOffsets o{m.Offsets.GR.X, m.Offsets.GR.Y, m.Offsets.BG.X, m.Offsets.BG.Y};
  const double brX = o.GRx + o.BGx;
  const double brY = o.GRy + o.BGy;
  const std::optional<capture::TTicks> middle = capture::MiddleTime(info);
  const std::string time = middle ? capture::FormatTicksUtc(*middle) : std::string();
  std::string row = Field(file) + ',' + std::string(capture::FormatName(info.Format)) + ',' +
                    std::string(capture::ColorName(info.Color)) + ',' +
                    std::to_string(info.Width) + ',' + std::to_string(info.Height) + ',' +
                    std::to_string(m.Frames) + ',' + time;
  // The last value is the BR length: brX 0.3 and brY 0.4 give 0.500.
  for (double px : {o.GRx, o.GRy, o.BGx, o.BGy, std::hypot(brX, brY)}) row += ',' + Fixed(px, 3);
  row += ',' + Fixed(PositionAngleDeg(brX, brY), 1);
  // Kept outside the branch so that the suggestion below can read GRAlong and BGAlong. Suggests()
  // requires ZenithDeg, so `a` is always set whenever it is dereferenced there.
  std::optional<TAlongAcross> a;
  if (job.ZenithDeg) {
    a = AlongAcross(o, *job.ZenithDeg);
    for (double px : {a->GRAlong, a->BGAlong, a->BRAcross}) row += ',' + Fixed(px, 3);
  }
  const TSettings& settings = job.Optics.Settings;
  if (job.Predicts()) {
    // A TRowError or TSkyError thrown here leaves the row unreturned, so no partial line reaches
    // the output.
    const double altitude = CaptureAltitudeDeg(job, info);
    const TPredictedOffsets p =
        PredictOffsets(settings, altitude, job.Optics.PixelSizeUm.value(), job.Corrector);
    row += ',' + Fixed(altitude, 2) + ',' + Fixed(p.GRPx, 3) + ',' + Fixed(p.BGPx, 3);
  }
  if (job.Suggests()) {
    row += ',' + Fixed(SuggestCorrection(settings, job.Corrector, a->GRAlong, a->BGAlong,
                                         job.Optics.PixelSizeUm.value())
                           .Value,
                       1);
  }
  return row + '\n';
}

}  // namespace orvelan
