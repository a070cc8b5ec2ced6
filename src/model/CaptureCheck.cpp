#include "CaptureCheck.h"

#include <cmath>
#include <stdexcept>

#include "Angles.h"
#include "Atmosphere.h"
#include "Prism.h"
#include "TwoPrism.h"

namespace orvelan {

namespace {

// The settings with the corrector's distance to the sensor (whole millimetres, as its box).
TSettings WithPosition(TSettings s, const TCorrectorSetting& corrector) {
  s.PrismPosition = static_cast<int16_t>(std::lround(corrector.PositionMm));
  return s;
}

}  // namespace

double PositionAngleDeg(double x, double y) noexcept {
  if (x == 0 && y == 0) return 0;
  const double a = detail::Degrees(std::atan2(x, y));
  return a < 0 ? a + 360 : a;
}

TAlongAcross AlongAcross(const TFrameOffsets& o, double zenithDeg) noexcept {
  const double t = detail::Radians(zenithDeg);
  // Toward the zenith (sin t, cos t); 90° clockwise from it (cos t, -sin t).
  const auto along = [&](double x, double y) { return x * std::sin(t) + y * std::cos(t); };
  const auto across = [&](double x, double y) { return x * std::cos(t) - y * std::sin(t); };
  TAlongAcross r;
  r.GRAlong = along(o.GRx, o.GRy);
  r.GRAcross = across(o.GRx, o.GRy);
  r.BGAlong = along(o.BGx, o.BGy);
  r.BGAcross = across(o.BGx, o.BGy);
  r.BRAlong = r.GRAlong + r.BGAlong;
  r.BRAcross = r.GRAcross + r.BGAcross;
  r.BRFromZenithDeg = detail::Degrees(std::atan2(r.BRAcross, r.BRAlong));
  return r;
}

TCorrectorDispersion CorrectorDispersion(const TSettings& settings,
                                         const TCorrectorSetting& corrector) {
  const TAtmosphereResult none;  // only the corrector's own shifts are read
  switch (corrector.Kind) {
    case TCorrectorKind::None: return {};
    case TCorrectorKind::Wedge: {
      const TPrismResult w =
          ComputeWedge(settings, none, corrector.AngleDeg, corrector.PositionMm);
      return {w.PrismGR, w.PrismBG};
    }
    case TCorrectorKind::TwoPrism: {
      const TTwoPrismResult p = ComputeTwoPrism(WithPosition(settings, corrector), none,
                                                corrector.AngleDeg, corrector.LeverDeg);
      return {(p.ShiftG - p.ShiftR) * 1000, (p.ShiftB - p.ShiftG) * 1000};
    }
  }
  throw std::invalid_argument("CorrectorDispersion: no such corrector");  // unreachable
}

TPredictedOffsets PredictOffsets(const TSettings& settings, double altitudeDeg,
                                 double pixelSizeUm, const TCorrectorSetting& corrector) {
  const TAtmosphereResult air = ComputeAtmosphereAt(settings, altitudeDeg);
  const TCorrectorDispersion c = CorrectorDispersion(settings, corrector);
  return {MicrometresToPixels(air.FocalGR - c.GR, pixelSizeUm),
          MicrometresToPixels(air.FocalBG - c.BG, pixelSizeUm)};
}

std::optional<double> CorrectorOffVerticalDeg(const TSettings& settings,
                                              const TCorrectorSetting& corrector,
                                              double brAcrossPx, double pixelSizeUm) {
  const TCorrectorDispersion c = CorrectorDispersion(settings, corrector);
  const double br = MicrometresToPixels(c.GR + c.BG, pixelSizeUm);
  // The corrector turned clockwise by d moves blue from red by br away from the zenith, turned
  // by d: its across part is -br sin d, and all of what is left across is its.
  if (br == 0 || std::abs(brAcrossPx) > std::abs(br)) return std::nullopt;
  return detail::Degrees(std::asin(-brAcrossPx / br));
}

TCorrection SuggestCorrection(const TSettings& settings, const TCorrectorSetting& corrector,
                              double grAlongPx, double bgAlongPx, double pixelSizeUm) {
  const TCorrectorDispersion c = CorrectorDispersion(settings, corrector);
  // The atmosphere the capture shows: what the corrector took away plus what is left.
  TAtmosphereResult shown;
  shown.FocalGR = c.GR + grAlongPx * pixelSizeUm;
  shown.FocalBG = c.BG + bgAlongPx * pixelSizeUm;
  switch (corrector.Kind) {
    case TCorrectorKind::TwoPrism:
      return BestLeverAngle(WithPosition(settings, corrector), shown, corrector.AngleDeg);
    case TCorrectorKind::Wedge:
      return BestWedgeAngle(WithPosition(settings, corrector), shown);
    case TCorrectorKind::None: break;
  }
  throw std::invalid_argument("SuggestCorrection: a corrector to suggest for is needed");
}

}  // namespace orvelan
