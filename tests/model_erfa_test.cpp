// The layered atmosphere against ERFA's refraction constants (the IAU's standard library):
// an independent check of how far the model's dispersion can be trusted. Atmosphere.h quotes
// the figures measured here.
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/Atmosphere.h"
#include "model/Settings.h"
#include "model/SiteAir.h"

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

// The site's air: the refractivity ratio against the ratio of ERFA's refraction constant A to
// its value in the model's standard air, across the nights imagers meet.
TEST(SiteAirAgainstErfa, RatioAgreesWithinOnePercent) {
  double standardA = 0, standardB = 0;
  eraRefco(kStandardPressureHPa, kStandardTemperatureC, 0.0, 0.55, &standardA, &standardB);
  double worst = 0;
  for (double t = -20; t <= 30; t += 5)
    for (double p = 600; p <= 1050; p += 50)
      for (const double humidity : {0.0, 0.5, 1.0}) {
        double a = 0, b = 0;
        eraRefco(p, t, humidity, 0.55, &a, &b);
        const double ratio = RefractivityRatio(t, p, humidity);
        EXPECT_NEAR(ratio / (a / standardA), 1.0, 0.01) << t << " °C " << p << " hPa " << humidity;
        worst = std::max(worst, std::abs(ratio / (a / standardA) - 1.0));
      }
  RecordProperty("worst", std::to_string(worst));
  // The model's own air leaves every number as it is; a cold night at a high site refracts
  // more than its pressure alone says, a warm low one less.
  EXPECT_EQ(RefractivityRatio(kStandardTemperatureC, kStandardPressureHPa, 0.0), 1.0);
  EXPECT_GT(RefractivityRatio(-10, 850, 0), 850 / 1013.25);
  EXPECT_LT(RefractivityRatio(30, 1013.25, 1.0), RefractivityRatio(30, 1013.25, 0.0));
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
