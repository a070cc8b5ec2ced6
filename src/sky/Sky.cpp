#include "Sky.h"

#include <erfa.h>
#include <erfam.h>

#include <chrono>
#include <cmath>
#include <cstddef>
#include <sstream>
#include <string>

#include "SkyCore.h"

namespace orvelan::sky {

namespace {

// Numbers in messages: enough digits to find the input again.
std::string Number(double value) {
  std::ostringstream text;
  text.precision(12);
  text << value;
  return text.str();
}

[[noreturn]] void FailRange(const char* caller, const std::string& what, double value,
                            const char* range) {
  throw TSkyError(std::string(caller) + ": " + what + " " + Number(value) + " is outside " + range);
}

void CheckRange(const char* caller, const char* what, double value, double low, double high,
                const char* range) {
  if (!(value >= low && value <= high)) FailRange(caller, what, value, range);
}

// A site's coordinate in its setting's range.
void CheckSetting(const char* caller, const char* what, double value, const TRealSetting& setting) {
  if (!setting.Accepts(value)) {
    FailRange(caller, what, value,
              (Number(setting.Minimum) + " ... " + Number(setting.Maximum)).c_str());
  }
}

// An ERFA call that failed: a negative status, or one that means failure (eraPlan94's +2).
// `call` holds the name and the arguments.
[[noreturn]] void FailCall(const std::string& call, int status, const char* meaning) {
  throw TSkyError(call + ": status " + std::to_string(status) + " (" + meaning + ")");
}

std::string Call(const char* name, double a, double b) {
  return std::string(name) + "(" + Number(a) + ", " + Number(b) + ")";
}

double Norm(const detail::TVector& v) noexcept {
  return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

}  // namespace

const char* BodyName(TBody body) noexcept { return BodyFacts(body).Name; }

double DefaultPressureHPa(double heightM, double temperatureC) noexcept {
  return 1013.25 * std::exp(-heightM / (29.3 * (273.15 + temperatureC)));
}

double PressureAtSite(const TAir& air, const TSite& site) noexcept {
  return air.PressureHPa ? *air.PressureHPa : DefaultPressureHPa(site.HeightM, air.TemperatureC);
}

namespace detail {

void ValidateSite(const TSite& site, const char* caller) {
  CheckSetting(caller, "latitude (deg)", site.LatitudeDeg, kSiteLatitude);
  CheckSetting(caller, "longitude (deg)", site.LongitudeDeg, kSiteLongitude);
  CheckSetting(caller, "height (m)", site.HeightM, kSiteHeight);
}

void ValidateAir(const TAir& air, const char* caller) {
  CheckRange(caller, "temperature (deg C)", air.TemperatureC, -100, 60, "-100 ... 60");
  if (air.PressureHPa) {
    CheckRange(caller, "pressure (hPa)", *air.PressureHPa, 0, 1200, "0 ... 1200");
  }
  CheckRange(caller, "relative humidity", air.RelativeHumidity, 0, 1, "0 ... 1");
  CheckRange(caller, "wavelength (nm)", air.WavelengthNm, 300, 2000, "300 ... 2000");
}

void ValidateUtc(TUtcSeconds utc, const char* caller) {
  if (utc < kFirstUtc || utc >= kEndUtc) {
    throw TSkyError(std::string(caller) + ": instant " + std::to_string(utc) +
                    " s is outside 1000-01-01 ... 2999-12-31 UTC");
  }
}

TTimes TimesOfUtc(TUtcSeconds utc) {
  using namespace std::chrono;
  // Calendar date and time of day: ERFA's quasi Julian Date counts the days of UTC, each of
  // its own length (86401 s on a day with a leap second), so it is formed from the calendar.
  const sys_seconds instant{seconds{utc}};
  const sys_days day = floor<days>(instant);
  const year_month_day date{day};
  const auto secondOfDay = static_cast<int>((instant - day).count());
  const int year = static_cast<int>(date.year());
  const int month = static_cast<int>(static_cast<unsigned>(date.month()));
  const int dayOfMonth = static_cast<int>(static_cast<unsigned>(date.day()));
  const int hour = secondOfDay / 3600, minute = secondOfDay / 60 % 60;
  const double second = secondOfDay % 60;

  TTimes t;
  if (const int j =
          eraDtf2d("UTC", year, month, dayOfMonth, hour, minute, second, &t.Utc1, &t.Utc2);
      j < 0) {
    FailCall("eraDtf2d(\"UTC\", " + std::to_string(year) + ", " + std::to_string(month) + ", " +
                 std::to_string(dayOfMonth) + ", " + std::to_string(hour) + ", " +
                 std::to_string(minute) + ", " + Number(second) + ")",
             j, "bad date or time");
  }
  double tai1 = 0, tai2 = 0;
  if (const int j = eraUtctai(t.Utc1, t.Utc2, &tai1, &tai2); j < 0) {
    FailCall(Call("eraUtctai", t.Utc1, t.Utc2), j, "unacceptable date");
  }
  eraTaitt(tai1, tai2, &t.Tt1, &t.Tt2);
  if (const int j = eraUtcut1(t.Utc1, t.Utc2, 0.0, &t.Ut11, &t.Ut12); j < 0) {
    FailCall(Call("eraUtcut1", t.Utc1, t.Utc2), j, "unacceptable date");
  }
  return t;
}

TEarthState EarthStateAt(TUtcSeconds utc) {
  TEarthState e;
  e.Times = TimesOfUtc(utc);
  // Status +1 is only a date outside 1900 ... 2100; no negative status exists.
  (void)eraEpv00(e.Times.Tt1, e.Times.Tt2, e.Heliocentric, e.Barycentric);
  eraXys06a(e.Times.Tt1, e.Times.Tt2, &e.X, &e.Y, &e.S);
  return e;
}

TRefraction RefractionFor(const TAir& air, const TSite& site) {
  TRefraction r;
  eraRefco(PressureAtSite(air, site), air.TemperatureC, air.RelativeHumidity,
           air.WavelengthNm / 1000.0, &r.A, &r.B);
  return r;
}

TObserver ObserverAt(const TEarthState& earth, const TSite& site, TRefraction refraction) {
  const TTimes& t = earth.Times;
  TObserver o;
  o.LatitudeRad = site.LatitudeDeg * ERFA_DD2R;
  // The site parameters as eraApco13 forms them, from the Earth's state given.
  const double theta = eraEra00(t.Ut11, t.Ut12);
  const double sp = eraSp00(t.Tt1, t.Tt2);
  double ebpv[2][3], ehp[3];
  for (int i = 0; i < 3; ++i) {
    ebpv[0][i] = earth.Barycentric[0][i];
    ebpv[1][i] = earth.Barycentric[1][i];
    ehp[i] = earth.Heliocentric[0][i];
  }
  eraApco(t.Tt1, t.Tt2, ebpv, ehp, earth.X, earth.Y, earth.S, theta, site.LongitudeDeg * ERFA_DD2R,
          o.LatitudeRad, site.HeightM, 0.0, 0.0, sp, refraction.A, refraction.B, &o.Astrom);
  // The site relative to the Sun and to the Earth's centre, from the vectors eraApco formed.
  TObserverGeometry& g = o.Geometry;
  g.Tt1 = t.Tt1;
  g.Tt2 = t.Tt2;
  for (int i = 0; i < 3; ++i) {
    g.Heliocentric[i] = o.Astrom.eh[i] * o.Astrom.em;
    g.Geocentric[i] = o.Astrom.eb[i] - earth.Barycentric[0][i];
    g.EarthVelocity[i] = earth.Barycentric[1][i];
    g.SunVelocity[i] = earth.Barycentric[1][i] - earth.Heliocentric[1][i];
  }
  return o;
}

bool IsPlanet(TBody body) noexcept { return BodyFacts(body).Plan94 != 0; }

TPlanetState PlanetAt(TBody body, double tt1, double tt2) {
  const int np = BodyFacts(body).Plan94;
  double pv[2][3];
  // +1 is a date outside 1000 ... 3000, which the range of instants keeps out; +2, Kepler's
  // equation left unsolved, is an error (Sky.h).
  if (const int j = eraPlan94(tt1, tt2, np, pv); j < 0 || j == 2) {
    FailCall(std::string("eraPlan94(") + Number(tt1) + ", " + Number(tt2) + ", " +
                 std::to_string(np) + ")",
             j, j < 0 ? "illegal planet number" : "failed to converge");
  }
  return {TVector{pv[0][0], pv[0][1], pv[0][2]}, TVector{pv[1][0], pv[1][1], pv[1][2]}};
}

TSighting BodyFromObserver(TBody body, const TObserverGeometry& o) {
  TSighting sighting;
  TVector& d = sighting.Vector;
  double tau = 0;  // light time, days
  if (body == TBody::Sun) {
    // The Sun sits at the origin of the heliocentric frame; it moves with its barycentric
    // velocity during the light time.
    for (int i = 0; i < 3; ++i) d[i] = -o.Heliocentric[i];
    tau = Norm(d) * kLightDaysPerAu;
    for (int i = 0; i < 3; ++i) d[i] -= tau * o.SunVelocity[i];
    sighting.DistanceAu = Norm(d);
  } else if (body == TBody::Moon) {
    // 1.3 s of light time: the Moon's and the Earth's velocities carry the positions back.
    double pv[2][3];
    eraMoon98(o.Tt1, o.Tt2, pv);
    for (int i = 0; i < 3; ++i) d[i] = pv[0][i] - o.Geocentric[i];
    tau = Norm(d) * kLightDaysPerAu;
    for (int i = 0; i < 3; ++i) d[i] -= tau * pv[1][i];
    sighting.DistanceAu = Norm(d);
    for (int i = 0; i < 3; ++i) d[i] -= tau * o.EarthVelocity[i];
  } else {
    // The planet where its light left. The light time from the planet's place at t is right
    // to v / c of itself; the place at t - tau gives it to (v / c)^2, and the planet's
    // velocity there carries the place over that last sliver (under a second).
    TPlanetState planet;
    for (int pass = 0; pass < 2; ++pass) {
      planet = PlanetAt(body, o.Tt1, o.Tt2 - tau);
      for (int i = 0; i < 3; ++i) d[i] = planet.Position[i] - o.Heliocentric[i];
      if (pass == 0) tau = Norm(d) * kLightDaysPerAu;
    }
    const double settled = Norm(d) * kLightDaysPerAu;
    for (int i = 0; i < 3; ++i) {
      d[i] -= (settled - tau) * planet.Velocity[i] + settled * o.SunVelocity[i];
    }
    tau = settled;
    sighting.DistanceAu = Norm(d);
  }
  sighting.LightTime = tau;
  return sighting;
}

TObserved ObserveVector(const TVector& vector, const TObserver& observer) {
  double v[3] = {vector[0], vector[1], vector[2]};
  double ra = 0, dec = 0;
  eraC2s(v, &ra, &dec);
  // ICRS -> CIRS (light deflection, aberration, precession-nutation), then CIRS -> observed.
  // ERFA takes the parameters through a non-const pointer; it only reads them.
  eraASTROM astrom = observer.Astrom;
  double ri = 0, di = 0;
  eraAtciq(ra, dec, 0.0, 0.0, 0.0, 0.0, &astrom, &ri, &di);
  TObserved out;
  double hob = 0, dob = 0, rob = 0;
  eraAtioq(ri, di, &astrom, &out.Azimuth, &out.Zenith, &hob, &dob, &rob);
  out.Parallactic = eraHd2pa(hob, dob, observer.LatitudeRad);
  return out;
}

double SunAirlessAltitudeDeg(const TObserver& observer) {
  TObserver airless = observer;
  airless.Astrom.refa = 0;
  airless.Astrom.refb = 0;
  const TObserved sun =
      ObserveVector(BodyFromObserver(TBody::Sun, observer.Geometry).Vector, airless);
  return 90.0 - sun.Zenith * ERFA_DR2D;
}

TSkyPosition ObserveBody(TBody body, const TSighting& sighting, const TObserver& observer) {
  const TVector& d = sighting.Vector;
  const TObserved seen = ObserveVector(d, observer);
  TSkyPosition p;
  p.AltitudeDeg = 90.0 - seen.Zenith * ERFA_DR2D;
  p.AzimuthDeg = seen.Azimuth * ERFA_DR2D;
  p.ParallacticDeg = seen.Parallactic * ERFA_DR2D;
  p.DistanceAu = sighting.DistanceAu;
  const double distanceKm = p.DistanceAu * (ERFA_DAU / 1000.0);
  p.DiameterArcsec = 2.0 * std::asin(BodyFacts(body).RadiusKm / distanceKm) * ERFA_DR2AS;
  double v[3] = {d[0], d[1], d[2]};
  double ra = 0, dec = 0;
  eraC2s(v, &ra, &dec);
  p.RightAscensionDeg = eraAnp(ra) * ERFA_DR2D;
  p.DeclinationDeg = dec * ERFA_DR2D;
  return p;
}

}  // namespace detail

TSkyPosition ComputeSkyPosition(TBody body, const TSite& site, const TAir& air, TUtcSeconds utc) {
  constexpr const char* kCaller = "ComputeSkyPosition";
  detail::ValidateSite(site, kCaller);
  detail::ValidateAir(air, kCaller);
  detail::ValidateUtc(utc, kCaller);
  const detail::TObserver observer =
      detail::ObserverAt(detail::EarthStateAt(utc), site, detail::RefractionFor(air, site));
  TSkyPosition p =
      detail::ObserveBody(body, detail::BodyFromObserver(body, observer.Geometry), observer);
  p.SunAltitudeDeg = detail::SunAirlessAltitudeDeg(observer);
  return p;
}

TApparentPlace GeocentricApparentPlace(TBody body, double tt1, double tt2) {
  const double jd = tt1 + tt2;
  if (!(jd >= 2086302.5 && jd < 2816787.5)) {
    throw TSkyError("GeocentricApparentPlace: TT " + Number(tt1) + " + " + Number(tt2) +
                    " is outside 1000 ... 3000 (JD 2086302.5 ... 2816787.5)");
  }
  // The observer at the Earth's centre.
  double ehpv[2][3], ebpv[2][3];
  (void)eraEpv00(tt1, tt2, ehpv, ebpv);
  detail::TObserverGeometry g;
  g.Tt1 = tt1;
  g.Tt2 = tt2;
  for (int i = 0; i < 3; ++i) {
    g.Heliocentric[i] = ehpv[0][i];
    g.EarthVelocity[i] = ebpv[1][i];
    g.SunVelocity[i] = ebpv[1][i] - ehpv[1][i];
  }
  const detail::TSighting sighting = detail::BodyFromObserver(body, g);
  const detail::TVector& d = sighting.Vector;
  // ICRS -> CIRS for a geocentric observer, then the equinox-based right ascension.
  eraASTROM astrom;
  double eo = 0;
  eraApci13(tt1, tt2, &astrom, &eo);
  double v[3] = {d[0], d[1], d[2]};
  double ra = 0, dec = 0, ri = 0, di = 0;
  eraC2s(v, &ra, &dec);
  eraAtciq(ra, dec, 0.0, 0.0, 0.0, 0.0, &astrom, &ri, &di);
  return {eraAnp(ri - eo) * ERFA_DR2D, di * ERFA_DR2D, sighting.DistanceAu};
}

TObservedPlace ObserveApparentPlace(double raDeg, double decDeg, const TSite& site, const TAir& air,
                                    TUtcSeconds utc) {
  constexpr const char* kCaller = "ObserveApparentPlace";
  if (!std::isfinite(raDeg)) FailRange(kCaller, "right ascension (deg)", raDeg, "finite values");
  CheckRange(kCaller, "declination (deg)", decDeg, -90, 90, "-90 ... 90");
  detail::ValidateSite(site, kCaller);
  detail::ValidateAir(air, kCaller);
  detail::ValidateUtc(utc, kCaller);
  const detail::TTimes t = detail::TimesOfUtc(utc);
  eraASTROM astrom;
  const double phi = site.LatitudeDeg * ERFA_DD2R;
  if (const int j = eraApio13(t.Utc1, t.Utc2, 0.0, site.LongitudeDeg * ERFA_DD2R, phi, site.HeightM,
                              0.0, 0.0, PressureAtSite(air, site), air.TemperatureC,
                              air.RelativeHumidity, air.WavelengthNm / 1000.0, &astrom);
      j < 0) {
    FailCall(Call("eraApio13", t.Utc1, t.Utc2), j, "unacceptable date");
  }
  // Apparent (equinox-based) right ascension to CIO-based: add the equation of the origins.
  const double ri = eraAnp(raDeg * ERFA_DD2R + eraEo06a(t.Tt1, t.Tt2));
  double aob = 0, zob = 0, hob = 0, dob = 0, rob = 0;
  eraAtioq(ri, decDeg * ERFA_DD2R, &astrom, &aob, &zob, &hob, &dob, &rob);
  return {90.0 - zob * ERFA_DR2D, aob * ERFA_DR2D, eraHd2pa(hob, dob, phi) * ERFA_DR2D};
}

}  // namespace orvelan::sky
