// The steps shared by the one-instant functions of Sky.h and the night's rows of Night.h.
// Private to the library: it exposes ERFA's parameter structure.
#pragma once

#include <erfa.h>
#include <erfam.h>

#include <array>

#include "Sky.h"

namespace orvelan::sky::detail {

using TVector = std::array<double, 3>;

// Checks of the public inputs; each throws TSkyError("<caller>: <what> ...").
void ValidateSite(const TSite& site, const char* caller);
void ValidateAir(const TAir& air, const char* caller);
void ValidateUtc(TUtcSeconds utc, const char* caller);

// The time scales of one instant (two-part Julian Dates).
struct TTimes {
  double Utc1 = 0, Utc2 = 0;  // UTC as ERFA's quasi Julian Date
  double Tt1 = 0, Tt2 = 0;    // TT
  double Ut11 = 0, Ut12 = 0;  // UT1, taken equal to UTC
};

// UTC -> TAI -> TT and UT1 (eraDtf2d, eraUtctai, eraTaitt, eraUtcut1). Status +1 accepted.
TTimes TimesOfUtc(TUtcSeconds utc);

// What the Earth does at one instant, independent of the site.
struct TEarthState {
  TTimes Times;
  double Heliocentric[2][3] = {};  // Earth's heliocentric position and velocity (au, au/d)
  double Barycentric[2][3] = {};   // Earth's barycentric position and velocity (au, au/d)
  double X = 0, Y = 0, S = 0;      // CIP X, Y and the CIO locator s (radians), IAU 2006/2000A
};

// The state from the theories themselves: eraEpv00 and eraXys06a at the instant's TT.
TEarthState EarthStateAt(TUtcSeconds utc);

// Refraction constants A, B (radians) of eraRefco for the air at the site.
struct TRefraction {
  double A = 0, B = 0;
};
TRefraction RefractionFor(const TAir& air, const TSite& site);

// The observer's side of the geometry, barycentric light time (Sky.h, ComputeSkyPosition
// Note 2): where the site is relative to the Sun and to the Earth's centre, and how fast the
// Earth and the Sun move.
struct TObserverGeometry {
  double Tt1 = 0, Tt2 = 0;
  TVector Heliocentric{};   // site's heliocentric position (au, ICRS axes)
  TVector Geocentric{};     // site's geocentric position (au, GCRS)
  TVector EarthVelocity{};  // Earth centre's barycentric velocity (au/d)
  TVector SunVelocity{};    // Sun's barycentric velocity (au/d)
};

// A site at one instant: ERFA's ICRS -> observed parameters (eraApco) and its geometry.
struct TObserver {
  eraASTROM Astrom{};
  TObserverGeometry Geometry;
  double LatitudeRad = 0;
};
TObserver ObserverAt(const TEarthState& earth, const TSite& site, TRefraction refraction);

// Light time for one au, days.
inline constexpr double kLightDaysPerAu = ERFA_AULT / ERFA_DAYSEC;

// Whether eraPlan94 gives the body: the planets, not the Moon or the Sun.
bool IsPlanet(TBody body) noexcept;

// Heliocentric position and velocity of a planet (au, au/d; J2000 mean equator, within
// 23 mas of the ICRS) at TDB tt1 + tt2, from eraPlan94.
struct TPlanetState {
  TVector Position{}, Velocity{};
};
TPlanetState PlanetAt(TBody body, double tt1, double tt2);

// A body seen from the observer.
struct TSighting {
  TVector Vector{};       // to where the light left the body, barycentric (au, ICRS axes)
  double DistanceAu = 0;  // length of the light's path, in the frame of the body's theory:
                          // the Sun's for the planets and the Sun, the Earth's for the Moon
  double LightTime = 0;   // days
};
TSighting BodyFromObserver(TBody body, const TObserverGeometry& observer);

// Observed place of a topocentric astrometric vector (radians): eraAtciq, eraAtioq, eraHd2pa.
struct TObserved {
  double Azimuth = 0, Zenith = 0, Parallactic = 0;
};
TObserved ObserveVector(const TVector& vector, const TObserver& observer);

// The Sun's airless altitude (degrees): ObserveVector with both refraction constants zero.
double SunAirlessAltitudeDeg(const TObserver& observer);

// Everything but the Sun's altitude for `body` as `sighting` has it (SunAltitudeDeg left 0).
TSkyPosition ObserveBody(TBody body, const TSighting& sighting, const TObserver& observer);

}  // namespace orvelan::sky::detail
