#include "Prism.h"

#include <cmath>
#include <string>

#include "Angles.h"
#include "Describe.h"
#include "FloatingPoint.h"
#include "FormatNumber.h"
#include "RefractiveIndexSeries.h"

namespace orvelan {

namespace {

double IndexOf(const TSettings& s, double wavelengthNm) noexcept {
  const auto EvaluateIndexSeries = detail::EvaluateIndexSeriesAt;
  if (s.PrismType == TPrismType::Hybrid) {
    // SF2 set against BK7: the ratio takes the place of the index.
    return EvaluateIndexSeries(detail::kSF2Coefficients, wavelengthNm) /
           EvaluateIndexSeries(detail::kBK7Coefficients, wavelengthNm);
  }
  return EvaluateIndexSeries(
      s.Glass == TGlass::SF2 ? detail::kSF2Coefficients : detail::kBK7Coefficients, wavelengthNm);
}

double SkyArcsec(double micrometres, double focalLength) noexcept {
  return std::atan(micrometres * 0.001 / focalLength) * 3600.0 * 180.0 / detail::kPi;
}

}  // namespace

namespace detail {

double WedgeIndexAt(const TSettings& s, double wavelengthNm) noexcept {
  return IndexOf(s, wavelengthNm);
}

TWedgeIndices WedgeIndices(const TSettings& s) noexcept {
  return {IndexOf(s, s.WavelengthR), IndexOf(s, s.WavelengthG), IndexOf(s, s.WavelengthB)};
}

TShiftsAndResiduals ShiftsAndResiduals(const TAtmosphereResult& atmosphere, double deviationR,
                           double deviationG, double deviationB,
                           double distanceToSensorMm) noexcept {
  TShiftsAndResiduals r;
  r.ShiftR = std::tan(deviationR) * distanceToSensorMm;
  r.ShiftG = std::tan(deviationG) * distanceToSensorMm;
  r.ShiftB = std::tan(deviationB) * distanceToSensorMm;
  r.PrismGR = (r.ShiftG - r.ShiftR) * 1000.0;
  r.PrismBG = (r.ShiftB - r.ShiftG) * 1000.0;
  r.ResidualGR = atmosphere.FocalGR - r.PrismGR;
  r.ResidualBG = atmosphere.FocalBG - r.PrismBG;
  return r;
}

TPrismResult WedgeUnchecked(const TSettings& s, const TAtmosphereResult& atmosphere,
                            const TWedgeIndices& indices, double angleDeg,
                            double positionMm) noexcept {
  TPrismResult r;
  r.WedgeAngle = Radians(angleDeg);
  r.IndexR = indices.R;
  r.IndexG = indices.G;
  r.IndexB = indices.B;
  // A beam square on to the first face leaves the second, inclined at A, with
  // sin(A + deviation) = n sin A.
  const double sinA = std::sin(r.WedgeAngle);
  r.DeviationR = std::asin(r.IndexR * sinA) - r.WedgeAngle;
  r.DeviationG = std::asin(r.IndexG * sinA) - r.WedgeAngle;
  r.DeviationB = std::asin(r.IndexB * sinA) - r.WedgeAngle;
  // The beam turns positionMm in front of the sensor: the shifts there, the wedge's own
  // colour separations and what is left of the atmosphere's.
  const TShiftsAndResiduals shifts =
      ShiftsAndResiduals(atmosphere, r.DeviationR, r.DeviationG, r.DeviationB, positionMm);
  r.ShiftR = shifts.ShiftR;
  r.ShiftG = shifts.ShiftG;
  r.ShiftB = shifts.ShiftB;
  r.Displacement = s.ImageShift + r.ShiftG;
  r.PrismGR = shifts.PrismGR;
  r.PrismBG = shifts.PrismBG;
  r.ResidualGR = shifts.ResidualGR;
  r.ResidualBG = shifts.ResidualBG;
  // Residuals as angles on the sky: micrometres to millimetres, over the focal length.
  const double focalLength = s.FocalLength;
  r.ResidualGRArcsec = SkyArcsec(r.ResidualGR, focalLength);
  r.ResidualBGArcsec = SkyArcsec(r.ResidualBG, focalLength);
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
      [&] {
        return detail::DescribeCall(
            "ComputePrism",
            {"wedge " + FormatShortest(angleDeg) + "°",
             "position " + FormatShortest(positionMm) + " mm",
             detail::WavelengthsArgument(settings), detail::FocalLengthArgument(settings)});
      });
}

double SensorToSkyArcsec(const TSettings& settings, double micrometres) noexcept {
  return SkyArcsec(micrometres, settings.FocalLength);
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
