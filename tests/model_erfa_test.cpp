// The layered atmosphere against ERFA's refraction constants (the IAU's standard library):
// an independent check of how far the model's dispersion can be trusted. Atmosphere.h quotes
// the figures measured here.
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <cmath>

#include "model/Atmosphere.h"

namespace orvelan {
namespace {

// Refraction at apparent zenith distance z for a wavelength in micrometres, arcseconds:
// A tan z + B tan^3 z with ERFA's constants for dry air at 1013.25 hPa and 15 degrees C.
double ErfaRefractionArcsec(double zenithRad, double wavelengthUm) {
  double a = 0, b = 0;
  eraRefco(1013.25, 15.0, 0.0, wavelengthUm, &a, &b);
  const double t = std::tan(zenithRad);
  return (a * t + b * t * t * t) * ERFA_DR2AS;
}

TEST(AtmosphereAgainstErfa, DispersionAgreesWithinTwoPercentFromTwentyDegreesUp) {
  for (int altitude = 20; altitude < 90; altitude += 5) {
    TSettings s;  // sea level, 660 / 550 / 440 nm
    s.Altitude = static_cast<int16_t>(altitude);
    const TAtmosphereResult model = ComputeAtmosphere(s);
    const double z = (90 - altitude) * ERFA_DD2R;
    const double bg = ErfaRefractionArcsec(z, 0.44) - ErfaRefractionArcsec(z, 0.55);
    const double gr = ErfaRefractionArcsec(z, 0.55) - ErfaRefractionArcsec(z, 0.66);
    EXPECT_NEAR(SeparationBGArcsec(model) / bg, 1.0, 0.02) << altitude << "°";
    EXPECT_NEAR(SeparationGRArcsec(model) / gr, 1.0, 0.02) << altitude << "°";
  }
}

TEST(AtmosphereAgainstErfa, FlatLayersOverEstimateNearTheHorizon) {
  // A plane-parallel atmosphere has no curvature to shorten the path near the horizon: at 5
  // degrees the model gives more than ERFA, by well over the 2 % it keeps higher up.
  TSettings s;
  s.Altitude = 5;
  const double z = 85 * ERFA_DD2R;
  const double bg = ErfaRefractionArcsec(z, 0.44) - ErfaRefractionArcsec(z, 0.55);
  EXPECT_GT(SeparationBGArcsec(ComputeAtmosphere(s)) / bg, 1.1);
}

struct QuotedFigures {
  int altitude;
  double bg, gr, refraction;  // model / ERFA - 1, as Atmosphere.h quotes them
};

TEST(AtmosphereAgainstErfa, MatchesTheFiguresAtmosphereHQuotes) {
  constexpr QuotedFigures kQuoted[] = {
      {5, 0.192, 0.207, 0.205}, {10, 0.040, 0.053, 0.049},
      {20, 0.007, 0.019, 0.016}, {45, -0.002, 0.011, 0.007}};
  for (const QuotedFigures& q : kQuoted) {
    TSettings s;
    s.Altitude = static_cast<int16_t>(q.altitude);
    const TAtmosphereResult model = ComputeAtmosphere(s);
    const double z = (90 - q.altitude) * ERFA_DD2R;
    const double bg = ErfaRefractionArcsec(z, 0.44) - ErfaRefractionArcsec(z, 0.55);
    const double gr = ErfaRefractionArcsec(z, 0.55) - ErfaRefractionArcsec(z, 0.66);
    const double refraction = LiftArcmin(model, q.altitude) * 60.0;
    EXPECT_NEAR(SeparationBGArcsec(model) / bg - 1.0, q.bg, 0.0005) << q.altitude << "°";
    EXPECT_NEAR(SeparationGRArcsec(model) / gr - 1.0, q.gr, 0.0005) << q.altitude << "°";
    EXPECT_NEAR(refraction / ErfaRefractionArcsec(z, 0.55) - 1.0, q.refraction, 0.0005)
        << q.altitude << "°";
  }
}

}  // namespace
}  // namespace orvelan
