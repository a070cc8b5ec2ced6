#include "measure/MeasureRow.h"

#include <cmath>
#include <cstdio>

#include "model/CaptureCheck.h"

namespace orvelan {

namespace {

// A CSV field: quoted, its quotes doubled, when it holds a comma, a quote or a line end.
std::string Field(const std::string& text) {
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

std::string MeasureHeader(const TMeasureJob& job) {
  std::string header =
      "file,format,color,width,height,frames,time_utc,gr_x_px,gr_y_px,bg_x_px,bg_y_px,"
      "br_length_px,br_direction_deg";
  if (job.ZenithDeg) header += ",gr_along_px,bg_along_px,br_across_px";
  return header + '\n';
}

std::string MeasureRow(const std::string& file, const capture::TCaptureInfo& info,
                       const capture::TMeasurement& m, const TMeasureJob& job) {
  const TFrameOffsets o{m.Offsets.GR.X, m.Offsets.GR.Y, m.Offsets.BG.X, m.Offsets.BG.Y};
  const double brX = o.GRx + o.BGx;
  const double brY = o.GRy + o.BGy;
  std::string time;
  if (info.FirstTime && info.LastTime)
    time = capture::FormatTicksUtc(*info.FirstTime + (*info.LastTime - *info.FirstTime) / 2);
  std::string row = Field(file) + ',' + std::string(capture::FormatName(info.Format)) + ',' +
                    std::string(capture::ColorName(info.Color)) + ',' +
                    std::to_string(info.Width) + ',' + std::to_string(info.Height) + ',' +
                    std::to_string(m.Frames) + ',' + time;
  for (double px : {o.GRx, o.GRy, o.BGx, o.BGy, std::hypot(brX, brY)}) row += ',' + Fixed(px, 3);
  row += ',' + Fixed(PositionAngleDeg(brX, brY), 1);
  if (job.ZenithDeg) {
    const TAlongAcross a = AlongAcross(o, *job.ZenithDeg);
    for (double px : {a.GRAlong, a.BGAlong, a.BRAcross}) row += ',' + Fixed(px, 3);
  }
  return row + '\n';
}

}  // namespace orvelan
