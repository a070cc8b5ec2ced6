// The night's rows: where a body stands at each step of a night, at the instants when it is
// worth observing.
#pragma once

#include <cstdint>
#include <vector>

#include "Sky.h"

namespace orvelan::sky {

// The Sun's centre must be below this airless altitude for a row (deg): the conventional
// sunset, 34 arcmin of horizontal refraction plus 16 arcmin of solar semi-diameter.
inline constexpr double kSunsetAltitudeDeg = -0.833;
// The body's observed altitude must be at least kLowestAltitudeDeg (model/Settings.h) for a row.
// At most this many instants in one request.
inline constexpr std::int64_t kMaxNightInstants = 1000000;

// What the rows are computed for.
struct TNightRequest {
  TBody Body = kDefaultBody;
  TSite Site;
  TAir Air;
  TUtcSeconds Start = 0;           // first instant (POSIX seconds, UTC)
  TUtcSeconds End = 0;             // instants stop before this one
  std::int64_t StepSeconds = 300;  // at least 1; 300: five minutes
  bool AllDay = false;             // keep the rows with the Sun up as well
};

// One instant of the night.
struct TNightRow {
  TUtcSeconds Utc = 0;        // the instant (POSIX seconds, UTC)
  double SunAltitudeDeg = 0;  // the Sun's centre, airless
  double AltitudeDeg = 0;     // the body's observed altitude, with refraction
  double AzimuthDeg = 0;      // from north through east (0 ... 360)
  double ParallacticDeg = 0;  // positive west of the meridian (-180 ... 180)
  double DiameterArcsec = 0;  // apparent equatorial diameter, arcseconds

  friend bool operator==(const TNightRow&, const TNightRow&) = default;
};

// - - - - - - - - - - - - - - - - -
//  C o m p u t e N i g h t R o w s
// - - - - - - - - - - - - - - - - -
//
// The rows of a night for one body, site and air.
//
// Given:
//   request  TNightRequest  body, site, air (as ComputeSkyPosition), first instant, end,
//                           step (s), all-day flag
//
// Returned (function value):
//            std::vector<TNightRow>  one row for each instant Start + k StepSeconds < End
//                           (k = 0, 1, ...) at which the Sun's airless altitude is below
//                           kSunsetAltitudeDeg (unless AllDay) and the body's observed
//                           altitude is at least kLowestAltitudeDeg, in time order
//
// Notes:
// 1) Every figure is that of ComputeSkyPosition at the row's instant, to within 1e-6 deg in
//    the altitudes, along the horizon (azimuth x cos altitude) and in the parallactic angle
//    below 85 deg altitude, and 1e-6 of the diameter: the Earth's heliocentric and barycentric
//    positions are interpolated (cubic Hermite from eraEpv00's positions and velocities,
//    velocities linear), the CIP X, Y and the CIO locator s (linear, from eraXys06a) and a
//    planet's heliocentric place at the light's departure (cubic Hermite on eraPlan94's
//    positions and their slopes), between nodes at most half a day apart; TT and UT1 run on
//    from the first instant when no leap second falls in the span; everything else,
//    the Moon included, is computed at every instant. Measured over a year of nights for
//    every body, the rows keep within 6e-7 deg of the one-instant figures.
// 2) The caller chooses the night: for the Sun's night at the site, Start and End are the
//    two mean solar noons of the site's longitude around it, as UTC seconds (the clock zone
//    that labels the instants plays no part).
// 3) End <= Start gives no rows. StepSeconds below 1, or more than kMaxNightInstants
//    instants, throw TSkyError, as do a site, air or instants outside the ranges of
//    ComputeSkyPosition (kFirstUtc <= Start, End <= kEndUtc).
// 4) Cost: eraApco and the Sun at every instant, the body only where the Sun allows a row;
//    eraEpv00, eraXys06a and five eraPlan94 once per node.
std::vector<TNightRow> ComputeNightRows(const TNightRequest& request);

}  // namespace orvelan::sky
