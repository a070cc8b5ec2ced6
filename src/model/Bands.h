// Filter bands: what a camera behind a filter sees of the atmosphere's dispersion.
//
// A band is a passband (a flat top between two edges, or a table of transmission against
// wavelength) times the camera's response (flat, or a table). Within it every wavelength lands
// at its own place, so a band has
//   - an effective wavelength: the one whose image lies at the band's mean image position,
//     each wavelength weighted by transmission x response (a source of flat spectrum);
//   - a smear: the distance between the images of the band's two edges (for a table, where
//     transmission x response falls to half its peak).
//
// Two forms of the same figures:
//   The plain definition (BandByTrace) traces the atmosphere at every sample of the band.
//   The fast form (PrepareBand once, then BandAt per altitude) uses that the refraction's
//   wavelength dependence factors out of the trace. Flat layers keep n sin z, so a ray leaves
//   the top with sin z_top = sin z_apparent x (1 + f_o N) / (1 + f_t N), N the sea-level
//   refractivity of its colour, f_o and f_t the fall-off of the air at the observer and at
//   the top. f_t N is below 4e-10, so sin z_top / sin z_apparent - 1 = K N: one trace at any
//   wavelength gives K for its altitude, site and air, and every other wavelength's image is
//   asin(sin z_apparent x (1 + K N(l))). The band's mean image comes from the weighted mean,
//   variance and third moment of N over the band (the arcsine's series to third order), so a
//   row costs no more than its one trace.
//   Against the plain form (tests/model_bands_test.cpp: 5 to 89 degrees, sea level and
//   3000 m, the model's air and 0.6 of it, bands of 14 to 620 nm across 300 ... 1000 nm):
//     effective wavelength   within 8e-7 nm (the plain form's bisection stops at 1e-6 nm)
//     its image              within 2e-13 rad (4e-8 arcseconds), worst at 5 degrees
//     smear                  within 1.1e-9 of itself (4e-8 for a 14 nm band, whose smear
//                            is a hundredth of an arcsecond)
//   A factor proportional to N alone, R(l) = R(l_e) N(l) / N(l_e) on the angle rather than
//   on its sine, would be off by 2 % in the smear at 5 degrees and 0.07 % at 20: the
//   arcsine's curvature.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Settings.h"

namespace orvelan {

// The wavelengths a band may reach (kBandRange of Settings.h). The air's series falls
// strictly from 300 to 1000 nm (tests/model_bands_test.cpp).
inline constexpr double kBandMinimumNm = kBandRange.Minimum;
inline constexpr double kBandMaximumNm = kBandRange.Maximum;

// One point of a curve: a wavelength (nm) and a transmission or response (0 ... 1, or any
// scale: only ratios count).
struct TCurvePoint {
  double WavelengthNm = 0;
  double Value = 0;
  friend bool operator==(const TCurvePoint&, const TCurvePoint&) = default;
};

// A curve sampled at increasing wavelengths, read between its points linearly and as zero
// outside them. Empty: flat (1 everywhere).
using TCurve = std::vector<TCurvePoint>;

// A filter's passband: a flat top from FromNm to ToNm when Transmission is empty; otherwise the
// table (FromNm and ToNm not read).
struct TBand {
  double FromNm = 0;
  double ToNm = 0;
  TCurve Transmission;
};

// Why a band or a curve cannot be used, in one English sentence, or "" when it can: edges
// reversed or equal, outside kBandMinimumNm ... kBandMaximumNm, a table with fewer than two
// points, wavelengths not increasing, a value outside kCurveValueRange, or nothing
// transmitted.
std::string BandProblem(const TBand& band, const TCurve& response);

// AirRefractivityAt: the sea-level refractivity n - 1 of the model's air at any wavelength
// (nm, 300 ... 1000, a fraction included); AirIndex's series (at a whole wavelength,
// AirIndex(l) - 1 to the last bit). Throws TComputationError on a floating-point fault.
double AirRefractivityAt(double wavelengthNm);

// TraceZenithAngleAt: TraceZenithAngle at any wavelength and altitude, the air's refractivity
// scaled by `refractivityScale` (1 for the model's own air; see the site's air).
double TraceZenithAngleAt(double wavelengthNm, double altitudeDeg, int32_t elevation,
                          double refractivityScale = 1.0);

// What the fast form keeps of a band: none of it depends on the altitude, the site or the air.
struct TPreparedBand {
  double MeanNm = 0;            // where N is its weighted mean over the band, nm: the
                                // effective wavelength at the zenith; a row traces it
  double MeanRefractivity = 0;  // the weighted mean of N over the band
  double Variance = 0;          // and the weighted mean of (N - mean)^2
  double ThirdMoment = 0;       // and of (N - mean)^3
  double Slope = 0;             // dN / dl at MeanNm, per nm
  double LowEdgeNm = 0;         // the band's edges: a flat top's, or where transmission x
  double HighEdgeNm = 0;        //   response falls to half its peak, nm
  double LowRefractivity = 0;   // N at the edges
  double HighRefractivity = 0;

  friend bool operator==(const TPreparedBand&, const TPreparedBand&) = default;
};

// PrepareBand: the band's moments and edges. The band must pass BandProblem
// (std::invalid_argument otherwise); TComputationError on a floating-point fault.
TPreparedBand PrepareBand(const TBand& band, const TCurve& response = {});

// RefractionFactor: K of a trace (see the top of this file) from the apparent altitude
// (degrees), the zenith angle the trace left the top at (radians) and the model-air
// refractivity N of the traced wavelength (AirRefractivityAt: the air's scale, if any, is
// then part of K). 0 at the zenith, where no colour moves.
double RefractionFactor(double altitudeDeg, double zenithTop, double refractivity) noexcept;

// ZenithFromFactor: the zenith angle at the top of a ray of model-air refractivity N,
// asin(sin z_apparent x (1 + K N)).
double ZenithFromFactor(double altitudeDeg, double factor, double refractivity) noexcept;

// A band's figures at one altitude.
struct TBandFigures {
  double EffectiveNm = 0;      // the wavelength whose image lies at the band's mean image, nm
  double ZenithEffective = 0;  // its zenith angle at the top, radians
  double SmearRad = 0;         // the low edge's zenith angle minus the high edge's, radians
};

// BandAt: the band at an apparent altitude (degrees) from the factor K of a trace there.
TBandFigures BandAt(const TPreparedBand& band, double altitudeDeg, double factor) noexcept;

// BandByTrace: the same figures by their definition: every sample of the band (the grid
// PrepareBand weighs, 0.5 nm apart) traced in full, the mean image position taken, and the
// wavelength whose trace lands there sought by bisection.
struct TTracedBand {
  double EffectiveNm = 0;
  double LowEdgeNm = 0, HighEdgeNm = 0;
  double SmearRad = 0;         // trace at the low edge minus trace at the high edge
  double ZenithEffective = 0;  // the trace at EffectiveNm
};
TTracedBand BandByTrace(const TBand& band, const TCurve& response, double altitudeDeg,
                        int32_t elevation, double refractivityScale = 1.0);

}  // namespace orvelan
