// Where the planets stand: against published examples, against an independent computation of
// the classical kind, and the night's rows against the one-instant computation.
#include <gtest/gtest.h>

#include <erfa.h>
#include <erfam.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sky/Night.h"
#include "sky/Sky.h"

namespace orvelan::sky {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDeg = kPi / 180.0;

// POSIX seconds of a UTC calendar date and time.
TUtcSeconds Utc(int y, unsigned m, unsigned d, int hour = 0, int minute = 0, int second = 0) {
  using namespace std::chrono;
  const sys_seconds t =
      sys_days{year{y} / month{m} / day{d}} + hours{hour} + minutes{minute} + seconds{second};
  return t.time_since_epoch().count();
}

double Hms(double h, double m, double s) { return (h + m / 60 + s / 3600) * 15; }
double Dms(int sign, double d, double m, double s) { return sign * (d + m / 60 + s / 3600); }

// Difference of two angles in degrees, wrapped into -180 ... 180.
double AngleDiff(double a, double b) { return std::remainder(a - b, 360.0); }

// ---------------------------------------------------------------------------------------
// Published apparent places (Meeus, Astronomical Algorithms, 2nd ed., 1998).

struct PublishedPlace {
  const char* name;
  TBody body;
  int y, m, d;         // 0h TT of this date
  double ra, dec, au;  // apparent RA, Dec (deg), distance (au)
  double toleranceArcsec, toleranceAu;
};

// Venus (example 33.a, full VSOP87): Plan94's worst heliocentric longitude error for Venus
// is 7" (1800-2100), 5.5" seen from 0.91 au; its worst radius error 1100 km (7.4e-6 au).
// Measured: 0.32" in RA, 0.16" in Dec, 3.6e-6 au.
// The Sun (example 25.b, the full-theory figures of 1992 October 13.0): eraEpv00 is good
// to a few km; Meeus's truncated VSOP87 to about 1". Measured: 0.05", 0.02", 8e-7 au.
// The Moon (example 47.a): Moon98 is the book's own series, so only the frames, the
// nutation and the light time can differ. Measured: 0.03", 0.006", under 0.05 km.
constexpr double kKmPerAu = 149597870.7;
const PublishedPlace kPublished[] = {
    {"Venus_1992_12_20", TBody::Venus, 1992, 12, 20, Hms(21, 4, 41.454), Dms(-1, 18, 53, 16.84),
     0.910947, 6.0, 7.4e-6},
    {"Sun_1992_10_13", TBody::Sun, 1992, 10, 13, Hms(13, 13, 30.749), Dms(-1, 7, 47, 1.74),
     0.99760775, 1.0, 1e-6},
    {"Moon_1992_04_12", TBody::Moon, 1992, 4, 12, 134.688470, 13.768368, 368409.7 / kKmPerAu, 0.5,
     0.5 / kKmPerAu},
};

class Published : public testing::TestWithParam<PublishedPlace> {};

TEST_P(Published, ApparentPlaceAgreesWithinTheTheorysAccuracy) {
  const PublishedPlace& c = GetParam();
  double tt1 = 0, tt2 = 0;
  ASSERT_EQ(eraCal2jd(c.y, c.m, c.d, &tt1, &tt2), 0);
  const TApparentPlace p = GeocentricApparentPlace(c.body, tt1, tt2);
  EXPECT_NEAR(AngleDiff(p.RightAscensionDeg, c.ra) * 3600 * std::cos(c.dec * kDeg), 0,
              c.toleranceArcsec);
  EXPECT_NEAR((p.DeclinationDeg - c.dec) * 3600, 0, c.toleranceArcsec);
  EXPECT_NEAR(p.DistanceAu, c.au, c.toleranceAu);
}

INSTANTIATE_TEST_SUITE_P(Meeus, Published, testing::ValuesIn(kPublished),
                         [](const auto& info) { return std::string(info.param.name); });

// Meeus example 13.b: the apparent place of Venus on 1987 April 10 at 19:21:00 UT from
// 38d55'17" N, 77d03'56" W: airless altitude 15.1249 deg, azimuth 68.0337 deg from the south,
// 248.0337 deg from the north. UT1 stands for UT in the book and equals UTC here.
TEST(ObserveApparentPlace, MeeusHorizontalCoordinates) {
  const TSite site{Dms(1, 38, 55, 17), Dms(-1, 77, 3, 56), 0};
  TAir air;
  air.PressureHPa = 0.0;
  const TObservedPlace p = ObserveApparentPlace(Hms(23, 9, 16.641), Dms(-1, 6, 43, 11.61), site,
                                                air, Utc(1987, 4, 10, 19, 21));
  EXPECT_NEAR(p.AltitudeDeg, 15.1249, 0.0005);
  EXPECT_NEAR(p.AzimuthDeg, 248.0337, 0.0005);
}

// On the celestial equator six hours west of the meridian, a point sets due west and its
// parallactic angle is 90 deg minus the latitude (positive: west of the meridian).
TEST(ObserveApparentPlace, ParallacticAngleOnTheEquatorSixHoursWest) {
  TAir air;
  air.PressureHPa = 0.0;
  const TUtcSeconds utc = Utc(2026, 3, 20, 21, 30);
  for (const double latitude : {-62.5, -33.9, 0.0, 10.0, 35.7, 52.0, 78.2}) {
    const TSite site{latitude, 139.77, 40};
    // Apparent RA for an hour angle of +90 deg: local apparent sidereal time minus 90 deg.
    double utc1 = 0, utc2 = 0, tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0;
    ASSERT_EQ(eraDtf2d("UTC", 2026, 3, 20, 21, 30, 0, &utc1, &utc2), 0);
    ASSERT_EQ(eraUtctai(utc1, utc2, &tai1, &tai2), 0);
    ASSERT_EQ(eraTaitt(tai1, tai2, &tt1, &tt2), 0);
    const double last = eraGst06a(utc1, utc2, tt1, tt2) / kDeg + site.LongitudeDeg;
    const TObservedPlace p = ObserveApparentPlace(last - 90, 0, site, air, utc);
    EXPECT_NEAR(p.ParallacticDeg, 90 - latitude, 1e-6) << latitude;
    EXPECT_NEAR(p.AltitudeDeg, 0, 1e-6) << latitude;
    EXPECT_NEAR(p.AzimuthDeg, 270, 1e-6) << latitude;
  }
}

// ---------------------------------------------------------------------------------------
// The observed place is eraAtco13's for the topocentric astrometric direction returned: the
// site parameters are assembled as eraApco13 assembles them.

struct Instant {
  TBody body;
  TSite site;
  TUtcSeconds utc;
};

const Instant kInstants[] = {
    {TBody::Jupiter, {35.68, 139.77, 40}, Utc(2026, 12, 13, 15, 0)},
    {TBody::Moon, {-33.45, -70.67, 570}, Utc(2025, 8, 3, 23, 10)},
    {TBody::Saturn, {52.52, 13.40, 34}, Utc(2028, 9, 30, 21, 45)},
    {TBody::Mars, {19.82, -155.47, 4205}, Utc(2029, 4, 1, 9, 0)},
    {TBody::Sun, {-12.05, -77.04, 150}, Utc(2030, 1, 15, 18, 0)},
};

TEST(ComputeSkyPosition, IsEraAtco13OfTheDirectionItReturns) {
  for (const Instant& c : kInstants) {
    TAir air;
    air.TemperatureC = 3;
    air.WavelengthNm = 656;
    const TSkyPosition p = ComputeSkyPosition(c.body, c.site, air, c.utc);
    double utc1 = 0, utc2 = 0;
    const std::time_t t = c.utc;
    std::tm tm{};
    gmtime_r(&t, &tm);
    ASSERT_GE(eraDtf2d("UTC", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                       tm.tm_sec, &utc1, &utc2),
              0);
    double aob = 0, zob = 0, hob = 0, dob = 0, rob = 0, eo = 0;
    ASSERT_GE(eraAtco13(p.RightAscensionDeg * kDeg, p.DeclinationDeg * kDeg, 0, 0, 0, 0, utc1, utc2,
                        0, c.site.LongitudeDeg * kDeg, c.site.LatitudeDeg * kDeg, c.site.HeightM, 0,
                        0, DefaultPressureHPa(c.site.HeightM, 3), 3, 0.5, 0.656, &aob, &zob, &hob,
                        &dob, &rob, &eo),
              0);
    EXPECT_NEAR(p.AltitudeDeg, 90 - zob / kDeg, 1e-8) << BodyName(c.body);
    EXPECT_NEAR(AngleDiff(p.AzimuthDeg, aob / kDeg), 0, 1e-8) << BodyName(c.body);
    EXPECT_NEAR(p.ParallacticDeg, eraHd2pa(hob, dob, c.site.LatitudeDeg * kDeg) / kDeg, 1e-8)
        << BodyName(c.body);
  }
}

// ---------------------------------------------------------------------------------------
// An independent computation of the classical kind (Meeus): geocentric light-time place,
// first-order annual aberration, the equinox-based precession-nutation matrix, a sidereal
// time of our own, the parallax as a vector in the frame of date, Meeus's horizontal
// coordinates and Saemundsson's refraction.

struct Classical {
  double altitude, azimuth, parallactic, diameter, sunAltitude;
};

// Geocentric vector of the body (au, GCRS) with light time and, for all but the Moon,
// first-order annual aberration applied as a change of direction. The Moon's light time and
// aberration cancel but for 0.7" and are both left out.
std::vector<double> ClassicalGeocentric(TBody body, double tt, const double earthHelio[3],
                                        const double earthVelocity[3]) {
  double g[3] = {};
  if (body == TBody::Moon) {
    double pv[2][3];
    eraMoon98(tt, 0, pv);
    return {pv[0][0], pv[0][1], pv[0][2]};
  }
  if (body == TBody::Sun) {
    for (int i = 0; i < 3; ++i) g[i] = -earthHelio[i];
  } else {
    const int np[] = {1, 2, 4, 5, 6, 7, 8};
    double tau = 0;
    for (int pass = 0; pass < 3; ++pass) {
      double pv[2][3];
      eraPlan94(tt - tau, 0, np[static_cast<int>(body)], pv);
      for (int i = 0; i < 3; ++i) g[i] = pv[0][i] - earthHelio[i];
      tau = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]) * 0.0057755183;
    }
  }
  const double r = std::sqrt(g[0] * g[0] + g[1] * g[1] + g[2] * g[2]);
  const double c = 173.1446327;  // au per day
  double u[3], uv = 0;
  for (int i = 0; i < 3; ++i) {
    u[i] = g[i] / r;
    uv += u[i] * earthVelocity[i] / c;
  }
  double n = 0;
  for (int i = 0; i < 3; ++i) {
    u[i] += earthVelocity[i] / c - u[i] * uv;
    n += u[i] * u[i];
  }
  n = std::sqrt(n);
  return {u[0] / n * r, u[1] / n * r, u[2] / n * r};
}

// The place of `body` for the default air at `site`, or without air for a pressure of 0.
Classical ClassicalPlace(TBody body, const TSite& site, TUtcSeconds utc, bool withAir) {
  // UTC to TT with TAI - UTC = 37 s (true since 2017 and as long as no leap second comes).
  const double jdUt = 2440587.5 + static_cast<double>(utc) / 86400.0;
  const double jdTt = jdUt + (37.0 + 32.184) / 86400.0;
  double helio[2][3], bary[2][3];
  eraEpv00(jdTt, 0, helio, bary);
  // Sidereal time (Meeus 12.4) plus the equation of the equinoxes.
  const double d = jdUt - 2451545.0, t = d / 36525.0;
  const double gmst =
      280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0;
  double dpsi = 0, deps = 0;
  eraNut06a(jdTt, 0, &dpsi, &deps);
  const double eps = eraObl06(jdTt, 0) + deps;
  const double last = (gmst + dpsi * std::cos(eps) / kDeg + site.LongitudeDeg) * kDeg;
  // The site in the frame of date (WGS84; Meeus ch. 11).
  const double a = 6378137.0, f = 1 / 298.257223563, phi = site.LatitudeDeg * kDeg;
  const double u = std::atan((1 - f) * std::tan(phi));
  const double rhoSin = ((1 - f) * std::sin(u) + site.HeightM / a * std::sin(phi)) * a / ERFA_DAU;
  const double rhoCos = (std::cos(u) + site.HeightM / a * std::cos(phi)) * a / ERFA_DAU;
  const double siteDate[3] = {rhoCos * std::cos(last), rhoCos * std::sin(last), rhoSin};

  double matrix[3][3];
  eraPnm06a(jdTt, 0, matrix);
  auto topocentric = [&](TBody b) {
    const std::vector<double> g = ClassicalGeocentric(b, jdTt, helio[0], bary[1]);
    std::vector<double> v(3);
    for (int i = 0; i < 3; ++i) {
      v[i] = matrix[i][0] * g[0] + matrix[i][1] * g[1] + matrix[i][2] * g[2] - siteDate[i];
    }
    return v;
  };
  // Meeus 13.5, 13.6: altitude and azimuth (from the north here) of a vector of date.
  auto horizontal = [&](const std::vector<double>& v, double& altitude, double& azimuth) {
    const double ra = std::atan2(v[1], v[0]);
    const double dec = std::atan2(v[2], std::hypot(v[0], v[1]));
    const double h = last - ra;
    altitude =
        std::asin(std::sin(phi) * std::sin(dec) + std::cos(phi) * std::cos(dec) * std::cos(h));
    azimuth =
        std::atan2(std::sin(h), std::cos(h) * std::sin(phi) - std::tan(dec) * std::cos(phi)) + kPi;
  };
  Classical out{};
  const std::vector<double> v = topocentric(body);
  double altitude = 0, azimuth = 0;
  horizontal(v, altitude, azimuth);
  // Saemundsson (Meeus 16.4) for 1010 hPa and 10 deg C, scaled to the default air.
  const double h = altitude / kDeg;
  const double pressure = withAir ? DefaultPressureHPa(site.HeightM, 10) : 0;
  const double refraction =
      (1.02 / std::tan((h + 10.3 / (h + 5.11)) * kDeg) + 0.0019279) / 60 * pressure / 1010;
  out.altitude = h + refraction;
  out.azimuth = azimuth / kDeg;
  // The parallactic angle (Meeus 14.1) where the refracted direction points.
  const double alt = out.altitude * kDeg;
  const double dec =
      std::asin(std::sin(phi) * std::sin(alt) + std::cos(phi) * std::cos(alt) * std::cos(azimuth));
  const double ha =
      std::atan2(-std::cos(alt) * std::sin(azimuth),
                 std::cos(phi) * std::sin(alt) - std::sin(phi) * std::cos(alt) * std::cos(azimuth));
  out.parallactic =
      std::atan2(std::sin(ha), std::tan(phi) * std::cos(dec) - std::sin(dec) * std::cos(ha)) / kDeg;
  const double radiusKm[] = {2440.53, 6051.8, 3396.19, 71492, 60268, 25559, 24764, 1737.4, 695700};
  const double distanceKm = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * ERFA_DAU / 1000;
  out.diameter = 2 * std::asin(radiusKm[static_cast<int>(body)] / distanceKm) / kDeg * 3600;
  double sunAzimuth = 0;
  horizontal(topocentric(TBody::Sun), out.sunAltitude, sunAzimuth);
  out.sunAltitude /= kDeg;
  return out;
}

struct ClassicalCase {
  TBody body;
  double toleranceDeg;       // altitude, azimuth along the horizon, parallactic angle
  double diameterTolerance;  // relative
};

class AgainstClassical : public testing::TestWithParam<ClassicalCase> {};

// The figures measured: altitudes within 0.0029 deg for every body, nearly all of it
// Saemundsson's refraction against ERFA's at 10 deg: without air, within 0.0001 deg (the
// Moon 0.00016, Uranus 0.00055 in conjunction with the Sun, where only ERFA bends the light
// round the Sun); azimuths within 0.0001 deg (Uranus 0.0005), parallactic angles within
// 0.001 deg, the Sun's airless altitude within 0.0001 deg, diameters within 3e-7 of
// themselves.
//
// Every hour of a day in 2025, 2027 and 2030 (the last two past the leap-second table, where
// ERFA returns status +1) from three sites, wherever the body stands above 10 deg.
TEST_P(AgainstClassical, AltitudeAzimuthParallacticAndDiameterAgree) {
  const ClassicalCase& c = GetParam();
  const TSite sites[] = {{35.68, 139.77, 40}, {-33.45, -70.67, 570}, {64.15, -21.94, 20}};
  TAir airless;
  airless.PressureHPa = 0.0;
  int compared = 0;
  for (const TSite& site : sites) {
    for (const TUtcSeconds day : {Utc(2025, 5, 17), Utc(2027, 11, 2), Utc(2030, 2, 23)}) {
      for (int hour = 0; hour < 24; ++hour) {
        const TUtcSeconds utc = day + hour * TUtcSeconds{3600};
        const TSkyPosition p = ComputeSkyPosition(c.body, site, TAir{}, utc);
        const Classical q = ClassicalPlace(c.body, site, utc, true);
        const std::string where = std::to_string(site.LatitudeDeg) + " " + std::to_string(utc);
        EXPECT_NEAR(p.SunAltitudeDeg, q.sunAltitude, 0.0005) << where;
        if (p.AltitudeDeg < 10) continue;
        ++compared;
        EXPECT_NEAR(p.AltitudeDeg, q.altitude, c.toleranceDeg) << where;
        // Without air, only the geometry is left to differ.
        EXPECT_NEAR(ComputeSkyPosition(c.body, site, airless, utc).AltitudeDeg,
                    ClassicalPlace(c.body, site, utc, false).altitude, 0.001)
            << where;
        EXPECT_NEAR(AngleDiff(p.AzimuthDeg, q.azimuth) * std::cos(p.AltitudeDeg * kDeg), 0,
                    c.toleranceDeg)
            << where;
        if (p.AltitudeDeg < 80) {
          EXPECT_NEAR(AngleDiff(p.ParallacticDeg, q.parallactic), 0, c.toleranceDeg) << where;
        }
        EXPECT_NEAR(p.DiameterArcsec / q.diameter, 1, c.diameterTolerance) << where;
      }
    }
  }
  EXPECT_GT(compared, 10);
}

INSTANTIATE_TEST_SUITE_P(Bodies, AgainstClassical,
                         testing::Values(ClassicalCase{TBody::Mercury, 0.005, 1e-6},
                                         ClassicalCase{TBody::Venus, 0.005, 1e-6},
                                         ClassicalCase{TBody::Mars, 0.005, 1e-6},
                                         ClassicalCase{TBody::Jupiter, 0.005, 1e-6},
                                         ClassicalCase{TBody::Saturn, 0.005, 1e-6},
                                         ClassicalCase{TBody::Uranus, 0.005, 1e-6},
                                         ClassicalCase{TBody::Neptune, 0.005, 1e-6},
                                         ClassicalCase{TBody::Moon, 0.02, 1e-5},
                                         ClassicalCase{TBody::Sun, 0.005, 1e-6}),
                         [](const auto& info) { return std::string(BodyName(info.param.body)); });

// ---------------------------------------------------------------------------------------
// The air.

TEST(DefaultPressureHPa, IsTheIsothermalAtmosphereCloseToTheStandardOne) {
  EXPECT_DOUBLE_EQ(DefaultPressureHPa(0, 10), 1013.25);
  EXPECT_NEAR(DefaultPressureHPa(29.3 * 283.15, 10), 1013.25 / std::exp(1.0), 1e-9);
  // The International Standard Atmosphere at 1000, 2000 and 3000 m.
  struct Level {
    double height, pressure;
  };
  for (const Level l : {Level{1000, 898.76}, Level{2000, 794.95}, Level{3000, 701.12}}) {
    EXPECT_NEAR(DefaultPressureHPa(l.height, 10) / l.pressure, 1, 0.01) << l.height;
  }
  // Colder air is denser: the pressure falls faster with height.
  EXPECT_LT(DefaultPressureHPa(2000, -10), DefaultPressureHPa(2000, 10));
}

TEST(PressureAtSite, IsTheDefaultUnlessGivenAndTheRefractionUsesIt) {
  const TSite site{-24.63, -70.40, 2635};
  TAir air;
  air.TemperatureC = 4;
  EXPECT_EQ(PressureAtSite(air, site), DefaultPressureHPa(2635, 4));
  const TUtcSeconds utc = Utc(2026, 12, 1, 3, 0);
  const TSkyPosition defaulted = ComputeSkyPosition(TBody::Saturn, site, air, utc);
  air.PressureHPa = DefaultPressureHPa(2635, 4);
  EXPECT_EQ(ComputeSkyPosition(TBody::Saturn, site, air, utc), defaulted);
  // Sea-level pressure lifts the planet more; no air at all lifts it not at all.
  air.PressureHPa = 1013.25;
  const double seaLevel = ComputeSkyPosition(TBody::Saturn, site, air, utc).AltitudeDeg;
  air.PressureHPa = 0.0;
  const double airless = ComputeSkyPosition(TBody::Saturn, site, air, utc).AltitudeDeg;
  ASSERT_GT(defaulted.AltitudeDeg, 10);
  EXPECT_GT(seaLevel, defaulted.AltitudeDeg);
  EXPECT_GT(defaulted.AltitudeDeg, airless);
  // Refraction scales with the density: 0.74 of sea level's here, to within 1 %.
  EXPECT_NEAR((defaulted.AltitudeDeg - airless) / (seaLevel - airless),
              DefaultPressureHPa(2635, 4) / 1013.25, 0.01);
}

// ---------------------------------------------------------------------------------------
// Bad input.

struct BadInput {
  const char* name;
  std::function<void()> call;
  const char* message;
};

TSite Site(double latitude, double longitude, double height) {
  return {latitude, longitude, height};
}
TAir Air(double temperature, std::optional<double> pressure, double humidity, double wavelength) {
  return {temperature, pressure, humidity, wavelength};
}
const TUtcSeconds kNow = Utc(2026, 12, 12, 12);

const BadInput kBadInputs[] = {
    {"Latitude", [] { ComputeSkyPosition(TBody::Mars, Site(91, 0, 0), TAir{}, kNow); },
     "ComputeSkyPosition: latitude (deg) 91 is outside -90 ... 90"},
    {"Longitude", [] { ComputeSkyPosition(TBody::Mars, Site(0, NAN, 0), TAir{}, kNow); },
     "ComputeSkyPosition: longitude (deg) nan is outside -180 ... 180"},
    {"Height", [] { ComputeSkyPosition(TBody::Mars, Site(0, 0, 12000), TAir{}, kNow); },
     "ComputeSkyPosition: height (m) 12000 is outside -500 ... 10000"},
    {"Temperature", [] { ComputeSkyPosition(TBody::Moon, TSite{}, Air(-120, {}, 0.5, 550), kNow); },
     "ComputeSkyPosition: temperature (deg C) -120 is outside -100 ... 60"},
    {"Pressure", [] { ComputeSkyPosition(TBody::Moon, TSite{}, Air(10, -5.0, 0.5, 550), kNow); },
     "ComputeSkyPosition: pressure (hPa) -5 is outside 0 ... 1200"},
    {"Humidity", [] { ComputeSkyPosition(TBody::Moon, TSite{}, Air(10, {}, 1.5, 550), kNow); },
     "ComputeSkyPosition: relative humidity 1.5 is outside 0 ... 1"},
    {"Wavelength", [] { ComputeSkyPosition(TBody::Sun, TSite{}, Air(10, {}, 0.5, 0.55), kNow); },
     "ComputeSkyPosition: wavelength (nm) 0.55 is outside 300 ... 2000"},
    {"Year3000", [] { ComputeSkyPosition(TBody::Sun, TSite{}, TAir{}, kEndUtc); },
     "ComputeSkyPosition: instant 32503680000 s is outside 1000-01-01 ... 2999-12-31 UTC"},
    {"Declination", [] { ObserveApparentPlace(10, 95, TSite{}, TAir{}, kNow); },
     "ObserveApparentPlace: declination (deg) 95 is outside -90 ... 90"},
    {"TerrestrialTime", [] { GeocentricApparentPlace(TBody::Venus, 2900000.5, 0); },
     "GeocentricApparentPlace: TT 2900000.5 + 0 is outside 1000 ... 3000 (JD 2086302.5 ... "
     "2816787.5)"},
    {"Step",
     [] {
       ComputeNightRows({TBody::Venus, TSite{}, TAir{}, kNow, kNow + 3600, 0, false});
     },
     "ComputeNightRows: step 0 s is below 1 s"},
    {"Instants",
     [] {
       ComputeNightRows({TBody::Venus, TSite{}, TAir{}, kNow, kNow + 2000000, 1, false});
     },
     "ComputeNightRows: 2000000 instants are more than 1000000"},
    {"NightEnd",
     [] {
       ComputeNightRows({TBody::Venus, TSite{}, TAir{}, kNow, kEndUtc + 1, 86400, false});
     },
     "ComputeNightRows: end 32503680001 s is past 3000-01-01 UTC"},
    {"NightSite",
     [] {
       ComputeNightRows({TBody::Venus, Site(-90.5, 0, 0), TAir{}, kNow, kNow + 60, 60, false});
     },
     "ComputeNightRows: latitude (deg) -90.5 is outside -90 ... 90"},
};

class Rejects : public testing::TestWithParam<BadInput> {};

// ComputeSkyPosition refuses eraPlan94's "failed to converge"; over the whole range of
// instants, every 13 days (which walks through Mercury's 88-day orbit), it never comes.
TEST(ComputeSkyPosition, KeplersEquationConvergesForEveryPlanetOverTheRange) {
  constexpr double kFirstTt = 2086302.5, kLastTt = 2816787.5;  // 1000-01-01 ... 3000-01-01
  for (const TBodyFacts& b : kBodies) {
    if (b.Plan94 == 0) continue;
    double pv[2][3];
    for (double tt = kFirstTt; tt < kLastTt; tt += 13) {
      const int status = eraPlan94(tt, 0, b.Plan94, pv);
      ASSERT_TRUE(status == 0 || status == 1) << b.Name << " " << tt << ": " << status;
    }
  }
}

TEST_P(Rejects, WithAMessageNamingTheCallAndTheValue) {
  try {
    GetParam().call();
    ADD_FAILURE() << "no exception";
  } catch (const TSkyError& e) {
    EXPECT_STREQ(e.what(), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, Rejects, testing::ValuesIn(kBadInputs),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------
// The night's rows.

struct NightCase {
  const char* name;
  TBody body;
  TSite site;
  TUtcSeconds start, end;
  std::int64_t step;
};

// Local noon to local noon: Tokyo (UTC+9), Santiago (UTC-4 in July, UTC-3 in December) and
// Reykjavik (UTC); the last night has the leap second at the end of 2016 in it.
const NightCase kNights[] = {
    {"JupiterTokyo",
     TBody::Jupiter,
     {35.68, 139.77, 40},
     Utc(2026, 12, 12, 3),
     Utc(2026, 12, 13, 3),
     300},
    {"MoonSantiago",
     TBody::Moon,
     {-33.45, -70.67, 570},
     Utc(2027, 7, 10, 16),
     Utc(2027, 7, 11, 16),
     600},
    {"SaturnReykjavik",
     TBody::Saturn,
     {64.15, -21.94, 20},
     Utc(2029, 10, 1, 12),
     Utc(2029, 10, 2, 12),
     420},
    {"JupiterAcrossALeapSecond",
     TBody::Jupiter,
     {-33.45, -70.67, 570},
     Utc(2016, 12, 31, 15),
     Utc(2017, 1, 1, 15),
     600},
};

class NightRows : public testing::TestWithParam<NightCase> {};

// The rows are the instants start + k step before the end where the one-instant computation
// has the Sun below -0.833 deg (unless all day) and the body at 5 deg or more, with its
// figures to within 1e-6 deg (the night interpolates the Earth and a planet between nodes).
// A Jupiter night checks the planet's interpolation, a Moon night the Moon's own path, a
// Saturn night with a step of 7 minutes an end that is not on the grid, and the leap second
// the time scales of every instant.
TEST_P(NightRows, AreTheOneInstantPlacesWhereTheSunIsDownAndTheBodyUp) {
  const NightCase& c = GetParam();
  for (const bool allDay : {false, true}) {
    const TNightRequest request{c.body, c.site, TAir{}, c.start, c.end, c.step, allDay};
    const std::vector<TNightRow> rows = ComputeNightRows(request);
    std::size_t next = 0, instants = 0, daytime = 0;
    for (TUtcSeconds t = c.start; t < c.end; t += c.step) {
      ++instants;
      const TSkyPosition p = ComputeSkyPosition(c.body, c.site, TAir{}, t);
      const bool sunDown = p.SunAltitudeDeg < kSunsetAltitudeDeg;
      ASSERT_GT(std::fabs(p.SunAltitudeDeg - kSunsetAltitudeDeg), 1e-5) << "too close to call";
      ASSERT_GT(std::fabs(p.AltitudeDeg - kLowestAltitudeDeg), 1e-5) << "too close to call";
      if (!(sunDown || allDay) || p.AltitudeDeg < kLowestAltitudeDeg) {
        EXPECT_TRUE(next == rows.size() || rows[next].Utc != t) << t;
        continue;
      }
      ASSERT_LT(next, rows.size()) << t;
      const TNightRow& row = rows[next++];
      EXPECT_EQ(row.Utc, t);
      daytime += sunDown ? 0 : 1;
      EXPECT_NEAR(row.SunAltitudeDeg, p.SunAltitudeDeg, 1e-6) << t;
      EXPECT_NEAR(row.AltitudeDeg, p.AltitudeDeg, 1e-6) << t;
      EXPECT_NEAR(AngleDiff(row.AzimuthDeg, p.AzimuthDeg) * std::cos(p.AltitudeDeg * kDeg), 0, 1e-6)
          << t;
      if (p.AltitudeDeg < 85) {
        EXPECT_NEAR(AngleDiff(row.ParallacticDeg, p.ParallacticDeg), 0, 1e-6) << t;
      }
      EXPECT_NEAR(row.DiameterArcsec / p.DiameterArcsec, 1, 1e-6) << t;
    }
    EXPECT_EQ(next, rows.size());
    // Each case has rows and leaves instants out; all day adds daytime rows.
    EXPECT_GT(rows.size(), 10u);
    EXPECT_LT(rows.size(), instants);
    EXPECT_EQ(daytime > 0, allDay);
    for (const TNightRow& row : rows) {
      EXPECT_GE(row.AltitudeDeg, kLowestAltitudeDeg);
      if (!allDay) {
        EXPECT_LT(row.SunAltitudeDeg, kSunsetAltitudeDeg);
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Nights, NightRows, testing::ValuesIn(kNights),
                         [](const auto& info) { return std::string(info.param.name); });

// Svalbard at midsummer: the Sun never sets, so there is no night; all day, Jupiter
// (declination +22 deg, never lower than 10 deg there) gives a row at every instant.
TEST(ComputeNightRows, MidnightSunLeavesNoRowsUnlessAllDay) {
  TNightRequest request{
      TBody::Jupiter, {78.22, 15.65, 10}, TAir{}, Utc(2026, 6, 20, 11), Utc(2026, 6, 21, 11), 600,
      false};
  EXPECT_TRUE(ComputeNightRows(request).empty());
  request.AllDay = true;
  const std::vector<TNightRow> rows = ComputeNightRows(request);
  ASSERT_EQ(rows.size(), 144u);
  for (std::size_t k = 0; k < rows.size(); ++k) {
    EXPECT_EQ(rows[k].Utc, request.Start + static_cast<TUtcSeconds>(k) * 600);
    EXPECT_GT(rows[k].SunAltitudeDeg, 0);
    EXPECT_GE(rows[k].AltitudeDeg, kLowestAltitudeDeg);
  }
}

TEST(ComputeNightRows, AnEmptySpanHasNoRowsAndOneInstantItsOwnPlace) {
  const TSite site{35.68, 139.77, 40};
  const TUtcSeconds t = Utc(2026, 12, 12, 20);
  EXPECT_TRUE(ComputeNightRows({TBody::Jupiter, site, TAir{}, t, t, 300, false}).empty());
  EXPECT_TRUE(ComputeNightRows({TBody::Jupiter, site, TAir{}, t, t - 300, 300, false}).empty());
  const std::vector<TNightRow> one =
      ComputeNightRows({TBody::Jupiter, site, TAir{}, t, t + 1, 300, false});
  const TSkyPosition p = ComputeSkyPosition(TBody::Jupiter, site, TAir{}, t);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], (TNightRow{t, p.SunAltitudeDeg, p.AltitudeDeg, p.AzimuthDeg, p.ParallacticDeg,
                               p.DiameterArcsec}));
}

}  // namespace
}  // namespace orvelan::sky
