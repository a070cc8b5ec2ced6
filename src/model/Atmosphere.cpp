#include "Atmosphere.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "Angles.h"
#include "Describe.h"
#include "FloatingPoint.h"
#include "FormatNumber.h"
#include "Parallel.h"
#include "RefractiveIndexSeries.h"

namespace orvelan {

namespace {

constexpr double kScaleHeight = 7400.0;  // metres
constexpr int32_t kLayerThickness = 100;  // metres
constexpr int32_t kTopOfAtmosphere = 100000;  // metres: no layer starts at or above it

// exp(-h / H) for a height h in whole metres: the fall-off of refractivity with height.
double FallOff(int32_t h) noexcept { return std::exp(static_cast<double>(-h) / kScaleHeight); }

// Traces rays of several colours through the same layers, side by side. Within one ray every
// layer waits on the sine and arcsine of the layer below, so a lone trace leaves the
// processor idle for most of each step; the rays of other colours fill that time. Each ray
// sees exactly the operations of a trace of its own, so the results are the same bits.
// `refractivity`: the sea-level refractivity n - 1 of each ray's colour.
template <std::size_t N>
std::array<double, N> TraceRefractivities(const std::array<double, N>& refractivity,
                                          double altitude, int32_t elevation) noexcept {
  std::array<double, N> z;  // zenith angle of each ray, radians
  for (std::size_t i = 0; i < N; ++i) {
    // Apparent zenith angle at the observer.
    // (For a whole number of degrees, 90.0 - altitude is the same double as 90 - altitude.)
    z[i] = detail::Radians(90.0 - altitude);
  }
  // Snell's law at every layer boundary: sin(z) n_bottom = sin(z') n_top, with the index
  // n = exp(-h / H) N + 1. The top of one layer is the bottom of the next, and the fall-off
  // is the same for every colour, so each height's exponential is evaluated once.
  int32_t h = static_cast<int32_t>(static_cast<double>(elevation) + 1.0);
  std::array<double, N> nBottom;
  const double fallOff = FallOff(h);
  for (std::size_t i = 0; i < N; ++i) nBottom[i] = fallOff * refractivity[i] + 1.0;
  while (h < kTopOfAtmosphere) {
    const double fallOffTop = FallOff(h + kLayerThickness);
    for (std::size_t i = 0; i < N; ++i) {
      const double nTop = fallOffTop * refractivity[i] + 1.0;
      z[i] = std::asin((std::sin(z[i]) * nBottom[i]) / nTop);
      nBottom[i] = nTop;
    }
    h += kLayerThickness;
  }
  return z;
}

// The trace at whole wavelengths, the index from the series.
template <std::size_t N>
std::array<double, N> TraceUnchecked(const std::array<int32_t, N>& wavelengthsNm,
                                     double altitude, int32_t elevation,
                                     double refractivityScale = 1.0) noexcept {
  std::array<double, N> refractivity;
  for (std::size_t i = 0; i < N; ++i)
    refractivity[i] =
        (detail::EvaluateIndexSeries(detail::kAirCoefficients, wavelengthsNm[i]) - 1.0) *
        refractivityScale;
  return TraceRefractivities(refractivity, altitude, elevation);
}

std::string AltitudeArgument(double altitude) {
  return "altitude " + FormatShortest(altitude) + "°";
}
std::string ElevationArgument(int32_t elevation) {
  return "elevation " + std::to_string(elevation) + " m";
}

}  // namespace

namespace detail {
double TraceRefractivity(double refractivity, double altitudeDeg, int32_t elevation) noexcept {
  return TraceRefractivities(std::array{refractivity}, altitudeDeg, elevation)[0];
}
}  // namespace detail

double TraceZenithAngle(int32_t wavelengthNm, int32_t altitude, int32_t elevation) {
  return detail::CheckedComputation(
      [&] { return TraceUnchecked(std::array{wavelengthNm}, altitude, elevation)[0]; },
      [&] {
        return detail::DescribeCall("TraceZenithAngle", {std::to_string(wavelengthNm) + " nm",
                                                         AltitudeArgument(altitude),
                                                         ElevationArgument(elevation)});
      });
}

TAtmosphereResult ComputeAtmosphere(const TSettings& settings) {
  return ComputeAtmosphereAt(settings, settings.Altitude);
}

TAtmosphereResult ComputeAtmosphereAt(const TSettings& settings, double altitudeDeg,
                                      double refractivityScale) {
  return detail::CheckedComputation(
      [&] {
        TAtmosphereResult r;
        const std::array<int32_t, 3> wavelengths{settings.WavelengthR, settings.WavelengthG,
                                                 settings.WavelengthB};
        const auto [zenithR, zenithG, zenithB] =
            TraceUnchecked(wavelengths, altitudeDeg, settings.Elevation, refractivityScale);
        r.ZenithR = zenithR;
        r.ZenithG = zenithG;
        r.ZenithB = zenithB;
        // Angular differences times the focal length, millimetres, then micrometres.
        const double focalLength = settings.FocalLength;
        r.FocalGR = ((r.ZenithG - r.ZenithR) * focalLength) * 1000.0;
        r.FocalBG = ((r.ZenithB - r.ZenithG) * focalLength) * 1000.0;
        return r;
      },
      [&] {
        if (refractivityScale != 1.0)
          return detail::DescribeCall(
              "ComputeAtmosphere",
              {AltitudeArgument(altitudeDeg), ElevationArgument(settings.Elevation),
               "refractivity x " + FormatShortest(refractivityScale),
               detail::WavelengthsArgument(settings), detail::FocalLengthArgument(settings)});
        return detail::DescribeCall(
            "ComputeAtmosphere",
            {AltitudeArgument(altitudeDeg), ElevationArgument(settings.Elevation),
             detail::WavelengthsArgument(settings), detail::FocalLengthArgument(settings)});
      });
}

double ModelAirFallOff(int32_t elevation) noexcept {
  return FallOff(elevation);
}

std::vector<TAtmosphereResult> ComputeAtmosphereOverAltitudes(
    const TSettings& settings, std::span<const int16_t> altitudes, double refractivityScale) {
  std::vector<TAtmosphereResult> results(altitudes.size());
  // Each altitude is an atmosphere pass of its own, so a row is the window's to the last bit
  // and a fault names its settings; the altitudes are shared out among the cores.
  detail::ForEachRun(altitudes.size(), 1, [&](std::size_t first, std::size_t last) {
    TSettings at = settings;
    for (std::size_t i = first; i < last; ++i) {
      at.Altitude = altitudes[i];
      results[i] = ComputeAtmosphereAt(at, at.Altitude, refractivityScale);
    }
  });
  return results;
}

double SeparationBGArcsec(const TAtmosphereResult& r) noexcept {
  return detail::Degrees(r.ZenithB - r.ZenithG) * 3600.0;
}

double SeparationGRArcsec(const TAtmosphereResult& r) noexcept {
  return detail::Degrees(r.ZenithG - r.ZenithR) * 3600.0;
}

double TrueAltitudeDeg(const TAtmosphereResult& r) noexcept {
  // From the green ray.
  return 90.0 - detail::Degrees(r.ZenithG);
}

double LiftArcmin(const TAtmosphereResult& r, double altitude) noexcept {
  return (altitude - TrueAltitudeDeg(r)) * 60.0;
}

TAtmosphereReadouts AtmosphereReadouts(const TAtmosphereResult& r, int32_t altitude) {
  return {
      "B - G = " + FormatNumber("0.00", SeparationBGArcsec(r)) + "''",
      "G - R = " + FormatNumber("0.00", SeparationGRArcsec(r)) + "''",
      "Altitude = " + FormatNumber("0.00", TrueAltitudeDeg(r)) + "°",
      "Difference = " + FormatNumber("0.00", LiftArcmin(r, altitude)) + "'",
  };
}

}  // namespace orvelan
