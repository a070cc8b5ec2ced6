#include "Prism.h"

#include <cmath>
#include <string>

#include "FloatingPoint.h"
#include "FormatNumber.h"
#include "RefractiveIndexSeries.h"

namespace orvelan {

namespace {

double IndexOf(const TSettings& s, int32_t wavelengthNm) noexcept {
  using detail::EvaluateIndexSeries;
  if (s.PrismType == TPrismType::Hybrid) {
    // SF2 set against BK7: the ratio takes the place of the index.
    return EvaluateIndexSeries(detail::kSF2Coefficients, wavelengthNm) /
           EvaluateIndexSeries(detail::kBK7Coefficients, wavelengthNm);
  }
  return EvaluateIndexSeries(
      s.Glass == TGlass::SF2 ? detail::kSF2Coefficients : detail::kBK7Coefficients, wavelengthNm);
}

double Pi() noexcept { return 4.0 * std::atan(1.0); }

double SkyArcsec(double micrometres, double focalLength, double pi) noexcept {
  return std::atan(micrometres * 0.001 / focalLength) * 3600.0 * 180.0 / pi;
}

std::string Describe(const TSettings& s, double angleDeg, double positionMm) {
  return "ComputePrism(wedge " + FormatShortest(angleDeg) + "°, position " +
         FormatShortest(positionMm) + " mm, wavelengths " + std::to_string(s.WavelengthR) +
         "/" + std::to_string(s.WavelengthG) + "/" + std::to_string(s.WavelengthB) +
         " nm, focal length " + std::to_string(s.FocalLength) + " mm)";
}

}  // namespace

namespace detail {

TWedgeIndices WedgeIndices(const TSettings& s) noexcept {
  return {IndexOf(s, s.WavelengthR), IndexOf(s, s.WavelengthG), IndexOf(s, s.WavelengthB)};
}

TPrismResult WedgeUnchecked(const TSettings& s, const TAtmosphereResult& atmosphere,
                            const TWedgeIndices& indices, double angleDeg,
                            double positionMm) noexcept {
  const double pi = Pi();
  TPrismResult r;
  // Wedge angle: degrees to radians.
  r.WedgeAngle = angleDeg * pi * (1.0 / 180.0);
  r.IndexR = indices.R;
  r.IndexG = indices.G;
  r.IndexB = indices.B;
  // A beam square on to the first face leaves the second, inclined at A, with
  // sin(A + deviation) = n sin A.
  const double sinA = std::sin(r.WedgeAngle);
  r.DeviationR = std::asin(r.IndexR * sinA) - r.WedgeAngle;
  r.DeviationG = std::asin(r.IndexG * sinA) - r.WedgeAngle;
  r.DeviationB = std::asin(r.IndexB * sinA) - r.WedgeAngle;
  // The beam turns PrismPosition millimetres in front of the sensor.
  const double lever = positionMm;
  r.ShiftR = std::tan(r.DeviationR) * lever;
  r.ShiftG = std::tan(r.DeviationG) * lever;
  r.ShiftB = std::tan(r.DeviationB) * lever;
  r.Displacement = s.ImageShift + r.ShiftG;
  // The wedge's own colour separations, micrometres, and what is left of the atmosphere's.
  r.PrismGR = (r.ShiftG - r.ShiftR) * 1000.0;
  r.PrismBG = (r.ShiftB - r.ShiftG) * 1000.0;
  r.ResidualGR = atmosphere.FocalGR - r.PrismGR;
  r.ResidualBG = atmosphere.FocalBG - r.PrismBG;
  // Residuals as angles on the sky: micrometres to millimetres, over the focal length.
  const double focalLength = s.FocalLength;
  r.ResidualGRArcsec = SkyArcsec(r.ResidualGR, focalLength, pi);
  r.ResidualBGArcsec = SkyArcsec(r.ResidualBG, focalLength, pi);
  return r;
}

}  // namespace detail

TPrismResult ComputePrism(const TSettings& settings, const TAtmosphereResult& atmosphere) {
  return ComputeWedge(settings, atmosphere, settings.PrismAngle / 10.0, settings.PrismPosition);
}

TPrismResult ComputeWedge(const TSettings& settings, const TAtmosphereResult& atmosphere,
                          double angleDeg, double positionMm) {
  return detail::CheckedComputation(
      [&] {
        return detail::WedgeUnchecked(settings, atmosphere, detail::WedgeIndices(settings),
                                      angleDeg, positionMm);
      },
      [&] { return Describe(settings, angleDeg, positionMm); });
}

double SensorToSkyArcsec(const TSettings& settings, double micrometres) noexcept {
  return SkyArcsec(micrometres, settings.FocalLength, Pi());
}

TPrismReadouts PrismReadouts(const TPrismResult& p, const TAtmosphereResult& a) {
  static constexpr const char* kMicrometres = " μm";
  static constexpr const char* kArcseconds = " ''";
  static constexpr const char* kOnTheSky = "      = ";
  return {
      "G - R = " + FormatNumber("0.0", p.PrismGR) + kMicrometres,
      "B - G = " + FormatNumber("0.0", p.PrismBG) + kMicrometres,
      "移動量 = " + FormatNumber("0.00", p.Displacement) + " mm",
      "G - R = " + FormatNumber("0.00", a.FocalGR) + kMicrometres,
      "B - G = " + FormatNumber("0.00", a.FocalBG) + kMicrometres,
      "dGR = " + FormatNumber("0.000", p.ResidualGR) + kMicrometres,
      kOnTheSky + FormatNumber("0.000", p.ResidualGRArcsec) + kArcseconds,
      "dBG = " + FormatNumber("0.000", p.ResidualBG) + kMicrometres,
      kOnTheSky + FormatNumber("0.000", p.ResidualBGArcsec) + kArcseconds,
  };
}

}  // namespace orvelan
