// The continuous search behind the solvers (Solver.cpp, TwoPrism.cpp), for the model's own use.
#pragma once

#include <cmath>

#include "Solver.h"

namespace orvelan::detail {

struct TResidualPair {
  double GR, BG;  // micrometres
};

// The least of f over [low, high] for a criterion that falls and then rises (either part may
// be empty): golden-section search down to a bracket of 1e-13 of the range, then the best of
// its ends and middle, and of the ends of the range themselves.
template <class F>
double GoldenSectionMinimum(F&& f, double low, double high) noexcept {
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;  // 0.618...
  const double tolerance = (high - low) * 1e-13;
  double a = low, b = high;
  double c = b - ratio * (b - a), d = a + ratio * (b - a);
  double fc = f(c), fd = f(d);
  while (b - a > tolerance) {
    if (fc <= fd) {  // the least lies in [a, d]
      b = d;
      d = c;
      fd = fc;
      c = b - ratio * (b - a);
      fc = f(c);
    } else {  // in [c, b]
      a = c;
      c = d;
      fc = fd;
      d = a + ratio * (b - a);
      fd = f(d);
    }
  }
  double best = a;
  double fBest = f(a);
  for (const double x : {0.5 * (a + b), b, low, high}) {
    if (const double fx = f(x); fx < fBest || (fx == fBest && (x == low || x == high))) {
      best = x;
      fBest = fx;
    }
  }
  return best;
}

// The answer of a continuous search over [low, high] of residuals(x) (a TResidualPair), which
// must also be defined a little beyond both ends. 0 is preferred when it is as good: with
// nothing to correct (or nothing that helps) the neutral setting is the honest answer. Limited
// when the answer is an end of the range and the error would fall further beyond it.
template <class Residuals>
TCorrection Solve(Residuals&& residuals, double low, double high) noexcept {
  const auto criterion = [&](double x) {
    const auto [gr, bg] = residuals(x);
    return WorseResidual(gr, bg);
  };
  TCorrection c;
  c.Value = GoldenSectionMinimum(criterion, low, high);
  if (low <= 0.0 && 0.0 <= high && criterion(0.0) <= criterion(c.Value)) c.Value = 0.0;
  const double step = (high - low) * 1e-9;
  c.Limited = (c.Value == low && criterion(low - step) < criterion(low)) ||
              (c.Value == high && criterion(high + step) < criterion(high));
  const auto [gr, bg] = residuals(c.Value);
  c.ResidualGR = gr;
  c.ResidualBG = bg;
  return c;
}

}  // namespace orvelan::detail
