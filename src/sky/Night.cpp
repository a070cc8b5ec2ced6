#include "Night.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "SkyCore.h"

namespace orvelan::sky {

namespace {

using detail::TVector;

constexpr std::int64_t kNodeSpacing = 43200;  // seconds between interpolation nodes

// The time scales of `utc` from those of `node`, seconds apart without a leap second
// between: TT and UT1 (= UTC) run with the POSIX seconds.
detail::TTimes TimesFrom(const detail::TTimes& node, TUtcSeconds nodeUtc, TUtcSeconds utc) {
  const double days = static_cast<double>(utc - nodeUtc) / 86400.0;
  detail::TTimes t = node;
  t.Utc2 += days;
  t.Tt2 += days;
  t.Ut12 += days;
  return t;
}

// Cubic Hermite interpolation on 0 ... 1 between two positions with their velocities; the
// velocity weights carry the span, in the velocities' unit of time.
struct THermite {
  double P0, V0, P1, V1;

  THermite(double u, double span) noexcept {
    const double u2 = u * u, u3 = u2 * u;
    P0 = 2 * u3 - 3 * u2 + 1;
    V0 = (u3 - 2 * u2 + u) * span;
    P1 = -2 * u3 + 3 * u2;
    V1 = (u3 - u2) * span;
  }
  double operator()(double p0, double v0, double p1, double v1) const noexcept {
    return P0 * p0 + V0 * v0 + P1 * p1 + V1 * v1;
  }
};

// TT days from `origin` to `t`.
double DaysSince(const detail::TTimes& origin, const detail::TTimes& t) noexcept {
  return (t.Tt1 - origin.Tt1) + (t.Tt2 - origin.Tt2);
}

// The Earth's state between two nodes of the plain computation (Night.h Note 1).
detail::TEarthState InterpolateEarth(const detail::TEarthState& a, const detail::TEarthState& b,
                                     const detail::TTimes& t) {
  const double span = DaysSince(a.Times, b.Times);
  const double u = DaysSince(a.Times, t) / span;
  const THermite h(u, span);
  detail::TEarthState e;
  e.Times = t;
  for (int i = 0; i < 3; ++i) {
    e.Heliocentric[0][i] =
        h(a.Heliocentric[0][i], a.Heliocentric[1][i], b.Heliocentric[0][i], b.Heliocentric[1][i]);
    e.Barycentric[0][i] =
        h(a.Barycentric[0][i], a.Barycentric[1][i], b.Barycentric[0][i], b.Barycentric[1][i]);
    e.Heliocentric[1][i] = a.Heliocentric[1][i] + u * (b.Heliocentric[1][i] - a.Heliocentric[1][i]);
    e.Barycentric[1][i] = a.Barycentric[1][i] + u * (b.Barycentric[1][i] - a.Barycentric[1][i]);
  }
  e.X = a.X + u * (b.X - a.X);
  e.Y = a.Y + u * (b.Y - a.Y);
  e.S = a.S + u * (b.S - a.S);
  return e;
}

// A planet as its light left it, seen from a node: the emission time (TT days since the
// first node), the light time and the planet's heliocentric place and velocity then.
struct TPlanetNode {
  double Emitted = 0, LightTime = 0;
  detail::TPlanetState State;
};

// The planet's vector from the observer at TT days `t` since the first node, as
// BodyFromObserver gives it, with the planet's heliocentric place interpolated between the
// emissions seen from two nodes (cubic Hermite on Plan94's positions and their slopes).
detail::TSighting PlanetFromObserver(const TPlanetNode& a, const TPlanetNode& b, double t,
                                     const detail::TObserverGeometry& o) {
  const double span = b.Emitted - a.Emitted;
  auto place = [&](double emitted) {
    const THermite h((emitted - a.Emitted) / span, span);
    TVector p;
    for (int i = 0; i < 3; ++i) {
      p[i] = h(a.State.Position[i], a.State.Velocity[i], b.State.Position[i], b.State.Velocity[i]);
    }
    return p;
  };
  auto fromObserver = [&](double tau) {
    const TVector p = place(t - tau);
    return TVector{p[0] - o.Heliocentric[0], p[1] - o.Heliocentric[1], p[2] - o.Heliocentric[2]};
  };
  // The nodes' light time, interpolated over the instants of arrival, is right to some
  // milliseconds; the place it gives settles the light time to nanoseconds.
  const double u = (t - a.Emitted - a.LightTime) / (span + b.LightTime - a.LightTime);
  const TVector d = fromObserver(a.LightTime + u * (b.LightTime - a.LightTime));
  const double tau = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) * detail::kLightDaysPerAu;
  detail::TSighting sighting{fromObserver(tau), 0, tau};
  for (int i = 0; i < 3; ++i) sighting.Vector[i] -= tau * o.SunVelocity[i];
  const TVector& v = sighting.Vector;
  sighting.DistanceAu = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  return sighting;
}

constexpr const char* kCaller = "ComputeNightRows";

// The number of instants of a request, after its checks (Night.h); 0 for an empty span.
std::int64_t InstantCount(const TNightRequest& r) {
  detail::ValidateSite(r.Site, kCaller);
  detail::ValidateAir(r.Air, kCaller);
  if (r.StepSeconds < 1) {
    throw TSkyError(std::string(kCaller) + ": step " + std::to_string(r.StepSeconds) +
                    " s is below 1 s");
  }
  if (r.End <= r.Start) return 0;
  detail::ValidateUtc(r.Start, kCaller);
  if (r.End > kEndUtc) {
    throw TSkyError(std::string(kCaller) + ": end " + std::to_string(r.End) +
                    " s is past 3000-01-01 UTC");
  }
  const std::int64_t count = (r.End - r.Start - 1) / r.StepSeconds + 1;
  if (count > kMaxNightInstants) {
    throw TSkyError(std::string(kCaller) + ": " + std::to_string(count) +
                    " instants are more than " + std::to_string(kMaxNightInstants));
  }
  return count;
}

// The planet seen from the Earth at a node: its light time, when its light left it (TT days
// since the first node) and its place and velocity then.
TPlanetNode PlanetNodeAt(const TNightRequest& r, const detail::TEarthState& node,
                         const detail::TTimes& first, const detail::TRefraction& refraction) {
  TPlanetNode p;
  p.LightTime =
      detail::BodyFromObserver(r.Body, detail::ObserverAt(node, r.Site, refraction).Geometry)
          .LightTime;
  p.Emitted = DaysSince(first, node.Times) - p.LightTime;
  // Plan94's own velocity leaves out the perturbations' rates (up to 2e-3 of itself for
  // Uranus): the velocity here is the slope of its positions 0.01 day either side.
  const double tt2 = node.Times.Tt2 - p.LightTime, h = 0.01;
  p.State.Position = detail::PlanetAt(r.Body, node.Times.Tt1, tt2).Position;
  const TVector before = detail::PlanetAt(r.Body, node.Times.Tt1, tt2 - h).Position;
  const TVector after = detail::PlanetAt(r.Body, node.Times.Tt1, tt2 + h).Position;
  for (int i = 0; i < 3; ++i) p.State.Velocity[i] = (after[i] - before[i]) / (2 * h);
  return p;
}

}  // namespace

std::vector<TNightRow> ComputeNightRows(const TNightRequest& request) {
  const TNightRequest& r = request;
  const std::int64_t count = InstantCount(r);
  if (count == 0) return {};
  const TUtcSeconds last = r.Start + (count - 1) * r.StepSeconds;
  const detail::TRefraction refraction = detail::RefractionFor(r.Air, r.Site);
  const bool planet = detail::IsPlanet(r.Body);

  // Nodes from the first instant to the last, half a day apart; the last node is the last
  // instant. A lone instant is computed as ComputeSkyPosition computes it.
  std::vector<detail::TEarthState> nodes;
  for (TUtcSeconds t = r.Start;; t += kNodeSpacing) {
    nodes.push_back(detail::EarthStateAt(std::min(t, last)));
    if (t >= last) break;
  }
  const detail::TTimes& first = nodes.front().Times;
  std::vector<TPlanetNode> planetNodes;
  if (planet) {
    for (const detail::TEarthState& node : nodes) {
      planetNodes.push_back(PlanetNodeAt(r, node, first, refraction));
    }
  }
  // Without a leap second in the span, TT - UTC stays as it is at the first instant.
  const double elapsed = DaysSince(first, nodes.back().Times) * 86400.0;
  const bool steady = std::fabs(elapsed - static_cast<double>(last - r.Start)) < 0.5;

  std::vector<TNightRow> rows;
  for (std::int64_t k = 0; k < count; ++k) {
    const TUtcSeconds utc = r.Start + k * r.StepSeconds;
    const detail::TTimes times = steady ? TimesFrom(first, r.Start, utc) : detail::TimesOfUtc(utc);
    const bool lone = nodes.size() == 1;
    const auto node =
        lone ? std::size_t{0}
             : static_cast<std::size_t>(std::min<std::int64_t>(
                   (utc - r.Start) / kNodeSpacing, static_cast<std::int64_t>(nodes.size()) - 2));
    const detail::TObserver observer =
        detail::ObserverAt(lone ? nodes[0] : InterpolateEarth(nodes[node], nodes[node + 1], times),
                           r.Site, refraction);
    const double sun = detail::SunAirlessAltitudeDeg(observer);
    if (!r.AllDay && !(sun < kSunsetAltitudeDeg)) continue;
    const detail::TSighting sighting =
        planet && !lone ? PlanetFromObserver(planetNodes[node], planetNodes[node + 1],
                                             DaysSince(first, times), observer.Geometry)
                        : detail::BodyFromObserver(r.Body, observer.Geometry);
    const TSkyPosition p = detail::ObserveBody(r.Body, sighting, observer);
    if (!(p.AltitudeDeg >= kLowestAltitudeDeg)) continue;
    rows.push_back({utc, sun, p.AltitudeDeg, p.AzimuthDeg, p.ParallacticDeg, p.DiameterArcsec});
  }
  return rows;
}

}  // namespace orvelan::sky
