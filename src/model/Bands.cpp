#include "Bands.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "Angles.h"
#include "Atmosphere.h"
#include "Describe.h"
#include "FloatingPoint.h"
#include "FormatNumber.h"
#include "RefractiveIndexSeries.h"

namespace orvelan {

namespace {

constexpr double kSampleStepNm = 0.5;  // the grid a band is weighed on

// The curve's value at a wavelength: linear between points, zero outside, 1 for no curve.
double CurveAt(const TCurve& curve, double l) noexcept {
  if (curve.empty()) return 1.0;
  if (l < curve.front().WavelengthNm || l > curve.back().WavelengthNm) return 0.0;
  const auto next =
      std::upper_bound(curve.begin(), curve.end(), l,
                       [](double x, const TCurvePoint& p) { return x < p.WavelengthNm; });
  if (next == curve.end()) return curve.back().Value;
  const TCurvePoint& b = *next;
  const TCurvePoint& a = *(next - 1);
  return a.Value + (b.Value - a.Value) * (l - a.WavelengthNm) / (b.WavelengthNm - a.WavelengthNm);
}

std::string CurveProblem(const TCurve& curve, const char* what) {
  if (curve.empty()) return "";
  if (curve.size() < 2) return std::string(what) + " needs at least two points";
  for (std::size_t i = 0; i < curve.size(); ++i) {
    const TCurvePoint& p = curve[i];
    if (!(p.WavelengthNm >= kBandMinimumNm && p.WavelengthNm <= kBandMaximumNm))
      return std::string(what) + " reaches " + FormatShortest(p.WavelengthNm) +
             " nm, outside " + FormatShortest(kBandMinimumNm) + " ... " +
             FormatShortest(kBandMaximumNm) + " nm";
    if (!(p.Value >= kCurveValueRange.Minimum)) return std::string(what) + " has a negative value";
    if (!(p.Value <= kCurveValueRange.Maximum))
      return std::string(what) + " has a value above " + FormatNumber("0", kCurveValueRange.Maximum);
    if (i > 0 && !(p.WavelengthNm > curve[i - 1].WavelengthNm))
      return std::string(what) + "'s wavelengths do not increase";
  }
  return "";
}

// The band's samples: wavelengths 0.5 nm apart over where both curves are defined, the last
// step shorter, each with its trapezoid weight times transmission x response.
struct TSamples {
  std::vector<double> Nm;
  std::vector<double> Weight;     // quadrature weight x transmission x response
  std::vector<double> Intensity;  // transmission x response
  double LowEdgeNm = 0, HighEdgeNm = 0;
};

TSamples Sample(const TBand& band, const TCurve& response) {
  const bool table = !band.Transmission.empty();
  double from = table ? band.Transmission.front().WavelengthNm : band.FromNm;
  double to = table ? band.Transmission.back().WavelengthNm : band.ToNm;
  if (!response.empty()) {
    from = std::max(from, response.front().WavelengthNm);
    to = std::min(to, response.back().WavelengthNm);
  }
  TSamples s;
  const auto count = static_cast<std::size_t>(std::ceil((to - from) / kSampleStepNm - 1e-9));
  for (std::size_t i = 0; i <= count; ++i)
    s.Nm.push_back(i == count ? to : from + static_cast<double>(i) * kSampleStepNm);
  for (const double l : s.Nm)
    s.Intensity.push_back((table ? CurveAt(band.Transmission, l) : 1.0) * CurveAt(response, l));
  s.Weight.assign(s.Nm.size(), 0.0);
  for (std::size_t i = 0; i + 1 < s.Nm.size(); ++i) {
    const double half = 0.5 * (s.Nm[i + 1] - s.Nm[i]);
    s.Weight[i] += half * s.Intensity[i];
    s.Weight[i + 1] += half * s.Intensity[i + 1];
  }
  if (!table) {
    s.LowEdgeNm = band.FromNm;
    s.HighEdgeNm = band.ToNm;
    return s;
  }
  // Where the intensity first and last reaches half its peak, between samples linearly.
  const double half = 0.5 * *std::max_element(s.Intensity.begin(), s.Intensity.end());
  const auto crossing = [&](std::size_t inside, std::size_t outside) {
    const double a = s.Intensity[inside], b = s.Intensity[outside];
    return s.Nm[inside] + (s.Nm[outside] - s.Nm[inside]) * (a - half) / (a - b);
  };
  std::size_t first = 0;
  while (s.Intensity[first] < half) ++first;
  std::size_t last = s.Nm.size() - 1;
  while (s.Intensity[last] < half) --last;
  s.LowEdgeNm = first == 0 ? s.Nm.front() : crossing(first, first - 1);
  s.HighEdgeNm = last + 1 == s.Nm.size() ? s.Nm.back() : crossing(last, last + 1);
  return s;
}

// The wavelength in [from, to] where an increasing (or decreasing) function meets `target`,
// by bisection to a millionth of a nanometre.
double Solve(const std::function<double(double)>& f, double target, double from, double to) {
  const bool rising = f(to) > f(from);
  for (int i = 0; i < 60 && to - from > 1e-6; ++i) {
    const double mid = 0.5 * (from + to);
    if ((f(mid) < target) == rising)
      from = mid;
    else
      to = mid;
  }
  return 0.5 * (from + to);
}

double Refractivity(double l) noexcept {
  return detail::EvaluateIndexSeriesAt(detail::kAirCoefficients, l) - 1.0;
}

void Require(const TBand& band, const TCurve& response) {
  if (const std::string problem = BandProblem(band, response); !problem.empty())
    throw std::invalid_argument(problem);
}

std::string BandArgument(const TSamples& s) {
  return FormatShortest(s.Nm.front()) + "-" + FormatShortest(s.Nm.back()) + " nm";
}

}  // namespace

std::string BandProblem(const TBand& band, const TCurve& response) {
  if (band.Transmission.empty()) {
    const auto inRange = [](double l) { return l >= kBandMinimumNm && l <= kBandMaximumNm; };
    if (!inRange(band.FromNm) || !inRange(band.ToNm))
      return "a band " + FormatShortest(band.FromNm) + "-" + FormatShortest(band.ToNm) +
             " nm reaches outside " + FormatShortest(kBandMinimumNm) + " ... " +
             FormatShortest(kBandMaximumNm) + " nm";
    if (!(band.ToNm > band.FromNm))
      return "a band " + FormatShortest(band.FromNm) + "-" + FormatShortest(band.ToNm) +
             " nm does not run from the shorter wavelength to the longer";
  } else if (band.Transmission.size() < 2) {
    return "the transmission needs at least two points";
  }
  for (const auto& [curve, what] : {std::pair{&band.Transmission, "the transmission"},
                                    std::pair{&response, "the camera's response"}})
    if (std::string problem = CurveProblem(*curve, what); !problem.empty()) return problem;
  const TSamples s = [&] {
    // Curves that do not overlap leave no samples to weigh.
    const bool flat = band.Transmission.empty();
    const double from = flat ? band.FromNm : band.Transmission.front().WavelengthNm;
    const double to = flat ? band.ToNm : band.Transmission.back().WavelengthNm;
    if (!response.empty() &&
        (response.back().WavelengthNm <= from || response.front().WavelengthNm >= to))
      return TSamples{};
    return Sample(band, response);
  }();
  double total = 0;
  for (const double w : s.Weight) total += w;
  if (!(total > 0)) return "the band and the camera's response transmit nothing together";
  return "";
}

double AirRefractivityAt(double wavelengthNm) {
  return detail::CheckedComputation(
      [&] { return Refractivity(wavelengthNm); },
      [&] { return "AirRefractivityAt(" + FormatShortest(wavelengthNm) + " nm)"; });
}

double TraceZenithAngleAt(double wavelengthNm, double altitudeDeg, int32_t elevation,
                          double refractivityScale) {
  return detail::CheckedComputation(
      [&] {
        return detail::TraceRefractivity(Refractivity(wavelengthNm) * refractivityScale,
                                         altitudeDeg, elevation);
      },
      [&] {
        return detail::DescribeCall(
            "TraceZenithAngleAt",
            {FormatShortest(wavelengthNm) + " nm", "altitude " + FormatShortest(altitudeDeg) + "°",
             "elevation " + std::to_string(elevation) + " m",
             "refractivity x " + FormatShortest(refractivityScale)});
      });
}

TPreparedBand PrepareBand(const TBand& band, const TCurve& response) {
  Require(band, response);
  const TSamples s = Sample(band, response);
  return detail::CheckedComputation(
      [&] {
        std::vector<double> n(s.Nm.size());
        double total = 0, sum = 0;
        for (std::size_t i = 0; i < s.Nm.size(); ++i) {
          n[i] = Refractivity(s.Nm[i]);
          total += s.Weight[i];
          sum += s.Weight[i] * n[i];
        }
        TPreparedBand p;
        p.MeanRefractivity = sum / total;
        for (std::size_t i = 0; i < s.Nm.size(); ++i) {
          const double d = n[i] - p.MeanRefractivity;
          p.Variance += s.Weight[i] * d * d / total;
          p.ThirdMoment += s.Weight[i] * d * d * d / total;
        }
        p.MeanNm = Solve(Refractivity, p.MeanRefractivity, s.Nm.front(), s.Nm.back());
        constexpr double kStep = 0.01;  // nm, for the slope
        p.Slope = (Refractivity(p.MeanNm + kStep) - Refractivity(p.MeanNm - kStep)) / (2 * kStep);
        p.LowEdgeNm = s.LowEdgeNm;
        p.HighEdgeNm = s.HighEdgeNm;
        p.LowRefractivity = Refractivity(s.LowEdgeNm);
        p.HighRefractivity = Refractivity(s.HighEdgeNm);
        return p;
      },
      [&] { return detail::DescribeCall("PrepareBand", {BandArgument(s)}); });
}

double RefractionFactor(double altitudeDeg, double zenithTop, double refractivity) noexcept {
  const double sinApparent = std::sin(detail::Radians(90.0 - altitudeDeg));
  if (sinApparent == 0) return 0;
  return (std::sin(zenithTop) / sinApparent - 1.0) / refractivity;
}

double ZenithFromFactor(double altitudeDeg, double factor, double refractivity) noexcept {
  return std::asin(std::sin(detail::Radians(90.0 - altitudeDeg)) * (1.0 + factor * refractivity));
}

TBandFigures BandAt(const TPreparedBand& band, double altitudeDeg, double factor) noexcept {
  // z(N) = asin(u), u = s (1 + K N): the mean of z over the band to the third order of its
  // series about the mean N, then the N whose image lies there, and its wavelength by the
  // slope of N (the step from MeanNm is a few hundredths of a nanometre at most).
  const double s = std::sin(detail::Radians(90.0 - altitudeDeg));
  const double du = s * factor;  // du / dN
  const double u = s * (1.0 + factor * band.MeanRefractivity);
  const double c = 1.0 - u * u;
  const double second = u / (c * std::sqrt(c));                         // d2z / du2
  const double third = (1.0 + 2.0 * u * u) / (c * c * std::sqrt(c));   // d3z / du3
  const double meanZenith = std::asin(u) + 0.5 * second * du * du * band.Variance +
                            third * du * du * du * band.ThirdMoment / 6.0;
  TBandFigures f;
  f.ZenithEffective = meanZenith;
  const double n = du == 0 ? band.MeanRefractivity : (std::sin(meanZenith) / s - 1.0) / factor;
  f.EffectiveNm = band.MeanNm + (n - band.MeanRefractivity) / band.Slope;
  f.SmearRad = ZenithFromFactor(altitudeDeg, factor, band.LowRefractivity) -
               ZenithFromFactor(altitudeDeg, factor, band.HighRefractivity);
  return f;
}

TTracedBand BandByTrace(const TBand& band, const TCurve& response, double altitudeDeg,
                        int32_t elevation, double refractivityScale) {
  Require(band, response);
  const TSamples s = Sample(band, response);
  const auto trace = [&](double l) {
    return TraceZenithAngleAt(l, altitudeDeg, elevation, refractivityScale);
  };
  double sum = 0, total = 0;
  for (std::size_t i = 0; i < s.Nm.size(); ++i) {
    if (s.Weight[i] == 0) continue;
    sum += s.Weight[i] * trace(s.Nm[i]);
    total += s.Weight[i];
  }
  TTracedBand t;
  t.EffectiveNm = Solve(trace, sum / total, s.Nm.front(), s.Nm.back());
  t.ZenithEffective = trace(t.EffectiveNm);
  t.LowEdgeNm = s.LowEdgeNm;
  t.HighEdgeNm = s.HighEdgeNm;
  t.SmearRad = trace(s.LowEdgeNm) - trace(s.HighEdgeNm);
  return t;
}

}  // namespace orvelan
