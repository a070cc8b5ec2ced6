// Where a planet, the Moon and the Sun stand for an observer: observed altitude and azimuth,
// parallactic angle and apparent diameter, through the IAU's standard routines (ERFA).
//
// Plain C++ on Debian's liberfa; no Qt. Angles in and out are degrees, except where a name
// says otherwise. Time is UTC throughout: a TUtcSeconds counts seconds since
// 1970-01-01T00:00:00Z without leap seconds (POSIX time, as time_t and
// std::chrono::sys_seconds count), so every whole second of a leap-second day is reachable
// except the leap second itself (23:59:60).
//
// Every function throws TSkyError for input outside the ranges given here or for an ERFA
// call that fails. ERFA's status +1 ("dubious year": a date past the end of the leap-second
// table, or one of the ephemerides outside its best range) is a warning and is accepted: the
// leap seconds still to come move the time by a second or so, far less than anything shown.
// eraPlan94's +2 ("failed to converge": Kepler's equation not solved to 1e-12 in its ten
// Newton steps) is an error, though it does not arise from kFirstUtc to kEndUtc: the largest
// eccentricity there is Mercury's 0.21, for which Newton's method is done in five steps at
// most (sky_test sweeps the range).
#pragma once

#include <cstdint>
#include <optional>

#include "SkyError.h"
#include "model/Bodies.h"
#include "model/Settings.h"

namespace orvelan::sky {

// Seconds since 1970-01-01T00:00:00Z, UTC without leap seconds (POSIX time).
using TUtcSeconds = std::int64_t;

// The bodies whose places are computed (model/Bodies.h).
using TBody = orvelan::TBody;

// The English name of `body` ("Mercury" ... "Sun"), as messages write it.
const char* BodyName(TBody body) noexcept;

// The observer's place on the WGS84 ellipsoid.
struct TSite {
  double LatitudeDeg = 0;   // geodetic latitude, degrees north (kSiteLatitude's range)
  double LongitudeDeg = 0;  // degrees east, west negative (kSiteLongitude's range)
  double HeightM = 0;       // height above the ellipsoid, metres (kSiteHeight's range)
};

// The air at the site, and the colour the refraction is computed for.
struct TAir {
  double TemperatureC = 10;           // ambient temperature, deg C (-100 ... 60)
  std::optional<double> PressureHPa;  // hPa (0 ... 1200); empty: DefaultPressureHPa
  double RelativeHumidity = 0.5;      // 0 ... 1
  double WavelengthNm = 550;          // nanometres (300 ... 2000); 550: the green filter
};

// The lowest valid instant, 1000-01-01T00:00:00Z, and the first instant past the valid range,
// 3000-01-01T00:00:00Z: the span of the planetary theory (Note 4 of ComputeSkyPosition).
inline constexpr TUtcSeconds kFirstUtc = -30610224000;
inline constexpr TUtcSeconds kEndUtc = 32503680000;

// - - - - - - - - - - - - - - - - -
//  D e f a u l t P r e s s u r e H P a
// - - - - - - - - - - - - - - - - -
//
// The pressure of an isothermal atmosphere at a height, for a site without a barometer.
//
// Given:
//   heightM       double   height above sea level (m)
//   temperatureC  double   ambient temperature (deg C)
//
// Returned (function value):
//                 double   pressure (hPa)
//
// Notes:
// 1) p = 1013.25 exp(-h / (29.3 T)), T = 273.15 + temperatureC kelvin: the standard
//    sea-level pressure and a scale height of 29.3 m per kelvin (R / (M g) for dry air).
// 2) At 10 deg C it is within 0.2 % of the International Standard Atmosphere up to 2000 m and
//    within 0.7 % at 3000 m; the weather moves the real pressure by more than that.
// Reference: the note on pressure in ERFA's eraAtco13 (after SOFA).
double DefaultPressureHPa(double heightM, double temperatureC) noexcept;

// The pressure that the computations use for `air` at `site`: air.PressureHPa when given,
// DefaultPressureHPa(site.HeightM, air.TemperatureC) otherwise (hPa).
double PressureAtSite(const TAir& air, const TSite& site) noexcept;

// What ComputeSkyPosition returns.
struct TSkyPosition {
  double AltitudeDeg = 0;        // observed altitude of the centre, with refraction
  double AzimuthDeg = 0;         // observed azimuth, from north through east (0 ... 360)
  double ParallacticDeg = 0;     // parallactic angle, positive west of the meridian (-180 ... 180)
  double DiameterArcsec = 0;     // apparent equatorial diameter seen from the site, arcseconds
  double SunAltitudeDeg = 0;     // the Sun's centre without refraction (airless), degrees
  double RightAscensionDeg = 0;  // topocentric astrometric place (ICRS) handed to the
  double DeclinationDeg = 0;     // observed-place transformation (Note 2), degrees
  double DistanceAu = 0;         // from the site along the light's path (au, Note 5)

  friend bool operator==(const TSkyPosition&, const TSkyPosition&) = default;
};

// - - - - - - - - - - - - - - - - -
//  C o m p u t e S k y P o s i t i o n
// - - - - - - - - - - - - - - - - -
//
// Observed place of a planet, the Moon or the Sun for an observer on the Earth.
//
// Given:
//   body     TBody         the body
//   site     TSite         geodetic latitude and longitude (deg), height (m)
//   air      TAir          temperature (deg C), pressure (hPa), humidity (0-1),
//                          wavelength (nm)
//   utc      TUtcSeconds   instant (POSIX seconds, UTC; kFirstUtc <= utc < kEndUtc)
//
// Returned (function value):
//            TSkyPosition  altitude, azimuth, parallactic angle, diameter, the Sun's airless
//                          altitude, the topocentric astrometric RA/Dec and the distance
//
// Notes:
// 1) Time: UTC -> TAI -> TT (eraDtf2d, eraUtctai, eraTaitt); TT stands for TDB (they differ
//    by under 2 ms). UT1 is taken equal to UTC (eraUtcut1 with UT1-UTC = 0; |UT1-UTC| < 0.9 s
//    moves the hour angle by up to 14 arcsec) and the polar motion is zero.
// 2) Geometry, with barycentric light time: the Earth from eraEpv00; a planet from
//    eraPlan94 at t - tau, tau iterated: from the place at t, then from the place at t - tau,
//    whose velocity carries it over the last sliver of a second (two evaluations);
//    the Moon from eraMoon98 (geocentric), carried back over its 1.3 s of light time by its
//    own and the Earth's velocities; the Sun at the origin of Plan94's heliocentric frame. Each
//    body's place at t - tau minus the site's place at t, both barycentric, is the topocentric
//    astrometric vector: the site's geocentric position (from the ERFA site parameters, eraPvtob
//    rotated into the GCRS) is subtracted before the direction is formed, so the topocentric
//    parallax (up to 1 degree for the Moon, 9 arcsec for the Sun) is exact, not a first-order
//    correction.
// 3) Observed place: the astrometric direction through eraAtciq (light deflection by the
//    Sun, aberration with the site's barycentric velocity, bias-precession-nutation to the
//    CIRS) and eraAtioq (Earth rotation, refraction), with the site parameters of eraApco
//    assembled exactly as eraApco13 assembles them: this is the path of eraAtco13, for which
//    the direction counts as a star without parallax. Refraction is eraRefco's
//    A tan z + B tan^3 z model at the pressure, temperature, humidity and wavelength of `air`.
//    The parallactic angle is eraHd2pa of the observed (refracted) hour angle and declination
//    that eraAtioq returns: the angle seen in the eyepiece between the directions to the
//    celestial pole and to the zenith. The Sun's airless altitude is the same chain with both
//    refraction constants zero.
// 4) Accuracy (1900 ... 2100): the direction is limited by the theories: Plan94's quoted
//    worst heliocentric longitude errors against DE200 are 7 arcsec (Mercury, Venus), 9 (the
//    Earth-Moon barycentre), 26 (Mars), 78 (Jupiter), 87 (Saturn), 86 (Uranus) and 11
//    (Neptune), 1000 ... 3000 no worse than 1.5 times those; Moon98's worst geocentric error
//    is 18 arcsec (RMS 2.9); eraEpv00 is good to a few km. The refraction model adds under
//    0.05 arcsec above 20 degrees altitude, under 30 arcsec at 5 degrees (eraAtioq Note 2),
//    for air as given. Outside 1900 ... 2100 eraEpv00 degrades slowly.
// 5) The diameter is 2 asin(R / d) with d = DistanceAu, the length of the light's path in
//    the frame of the body's theory: the Sun's for the planets and the Sun, the Earth's for
//    the Moon (the distances almanacs give), and R the body's RadiusKm in kBodies
//    (model/Bodies.h): a planet's IAU equatorial radius (Archinal et al. 2018), the Sun's
//    nominal radius (IAU 2015 Resolution B3), the Moon's mean radius. Venus's is the solid
//    surface; its cloud tops stand about 70 km higher.
//    Measured in the site's own moving frame instead, a planet's size would differ by up to
//    1e-4 of itself (aberration), less than 0.01 arcsec.
//
// References:
//   Kaplan, G.H., The IAU Resolutions on Astronomical Reference Systems, Time Scales and
//   Earth Rotation Models, USNO Circular 179 (2005).
//   Simon, J.L. et al., Astron. Astrophys. 282, 663 (1994) (Plan94).
//   Meeus, J., Astronomical Algorithms, 2nd ed., Willmann-Bell (1998), ch. 47 (Moon98).
//   Archinal, B.A. et al., Celest. Mech. Dyn. Astr. 130, 22 (2018) (radii).
//   ERFA (Essential Routines for Fundamental Astronomy), after IAU SOFA: eraApco13,
//   eraAtco13, eraAtciq, eraAtioq, eraRefco, eraHd2pa.
TSkyPosition ComputeSkyPosition(TBody body, const TSite& site, const TAir& air, TUtcSeconds utc);

// Apparent place of a body seen from the Earth's centre.
struct TApparentPlace {
  double RightAscensionDeg = 0;  // true equator and equinox of date (0 ... 360)
  double DeclinationDeg = 0;
  double DistanceAu = 0;  // from the Earth's centre along the light's path (au)
};

// - - - - - - - - - - - - - - - - - - - - - - - -
//  G e o c e n t r i c A p p a r e n t P l a c e
// - - - - - - - - - - - - - - - - - - - - - - - -
//
// The geocentric apparent place, as almanacs tabulate it: the geometry of ComputeSkyPosition
// for an observer at the Earth's centre, then eraAtciq with eraApci13's parameters, and the
// right ascension moved from the CIO to the equinox by the equation of the origins.
//
// Given:
//   body      TBody           the body
//   tt1, tt2  double          TT as a two-part Julian Date (any split; TT stands for TDB)
//
// Returned (function value):
//             TApparentPlace  apparent RA, Dec (deg) and distance (au)
//
// Notes:
// 1) The instant must fall in 1000 ... 3000 (Julian Dates 2086302.5 ... 2816787.5).
// 2) Accuracy as ComputeSkyPosition Note 4; the Moon's place here is geocentric (no parallax).
TApparentPlace GeocentricApparentPlace(TBody body, double tt1, double tt2);

// An observed place without a diameter.
struct TObservedPlace {
  double AltitudeDeg = 0;     // observed altitude (with refraction unless the pressure is 0)
  double AzimuthDeg = 0;      // from north through east (0 ... 360)
  double ParallacticDeg = 0;  // positive west of the meridian (-180 ... 180)
};

// - - - - - - - - - - - - - - - - - - - - -
//  O b s e r v e A p p a r e n t P l a c e
// - - - - - - - - - - - - - - - - - - - - -
//
// Observed place of a fixed direction given as a geocentric apparent place.
//
// Given:
//   raDeg    double          apparent right ascension, true equinox of date (deg)
//   decDeg   double          apparent declination (deg, -90 ... 90)
//   site     TSite           as ComputeSkyPosition
//   air      TAir            as ComputeSkyPosition; pressure 0 gives the airless place
//   utc      TUtcSeconds     as ComputeSkyPosition
//
// Returned (function value):
//            TObservedPlace  altitude, azimuth and parallactic angle (deg)
//
// Notes:
// 1) The right ascension is moved from the equinox to the CIO by the equation of the origins
//    (eraEo06a), then eraAtioq with eraApio13's parameters (Earth rotation, diurnal
//    aberration, refraction) gives the observed place; the parallactic angle is eraHd2pa of
//    the observed hour angle and declination. UT1 = UTC and zero polar motion, as in
//    ComputeSkyPosition.
// 2) A direction carries no distance, so no parallax is applied: the place is right for the
//    stars and for a body whose topocentric apparent place is given.
TObservedPlace ObserveApparentPlace(double raDeg, double decDeg, const TSite& site, const TAir& air,
                                    TUtcSeconds utc);

}  // namespace orvelan::sky
