// What a capture's measured colour offsets mean: split along the vertical and across it, set
// against what the atmosphere less the corrector as set should have shown, and turned into the
// lever (or wedge angle) that takes them away.
//
// Offsets are in pixels of the frame, x toward its right edge and y toward its top edge as
// displayed. The zenith's direction in the frame is a position angle: 0° toward the top edge,
// 90° toward the right edge. The atmosphere lifts blue more than green and green more than red,
// so without a corrector blue minus green and green minus red point to the zenith.
#pragma once

#include <optional>

#include "Settings.h"
#include "Solver.h"

namespace orvelan {

// Green minus red and blue minus green in the frame, pixels.
struct TFrameOffsets {
  double GRx = 0, GRy = 0;
  double BGx = 0, BGy = 0;
};

// PositionAngleDeg: the direction of (x, y) in the frame, 0 ... 360 degrees from the top edge
// toward the right edge (0 for a zero offset).
double PositionAngleDeg(double x, double y) noexcept;

// The offsets along the vertical (toward the zenith positive) and across it (positive 90°
// clockwise from the zenith as displayed), pixels.
struct TAlongAcross {
  double GRAlong = 0, GRAcross = 0;
  double BGAlong = 0, BGAcross = 0;
  double BRAlong = 0, BRAcross = 0;  // blue minus red
  // Blue minus red's direction from the zenith, -180 ... 180 degrees, clockwise positive.
  double BRFromZenithDeg = 0;
};
TAlongAcross AlongAcross(const TFrameOffsets& offsets, double zenithDeg) noexcept;

// The corrector in front of the camera during the capture.
enum class TCorrectorKind { None, Wedge, TwoPrism };
struct TCorrectorSetting {
  TCorrectorKind Kind = TCorrectorKind::None;
  double AngleDeg = 0;     // the wedge's angle, or each prism's angle of the pair (kAdcPrism)
  double PositionMm = 0;   // distance to the sensor (the wedge's PrismPosition, kAdcPosition)
  double LeverDeg = 0;     // the pair's lever angle from neutral, degrees
};

// What the corrector as set moves green from red and blue from green on the sensor,
// micrometres, along the vertical away from the zenith (the atmosphere's direction taken as
// positive, so that what is left is the atmosphere's less these). `settings`: wavelengths,
// Glass and PrismType as for ComputePrism.
struct TCorrectorDispersion {
  double GR = 0;
  double BG = 0;
};
TCorrectorDispersion CorrectorDispersion(const TSettings& settings,
                                         const TCorrectorSetting& corrector);

// PredictOffsets: what the capture should show along the vertical, pixels, toward the zenith
// positive: the atmosphere at the apparent altitude `altitudeDeg` (in the altitude setting's
// range, any fraction of a degree) less the corrector as set. `settings`: Elevation,
// wavelengths, FocalLength, Glass, PrismType.
// Throws TComputationError on a floating-point fault.
struct TPredictedOffsets {
  double GRPx = 0;
  double BGPx = 0;
};
TPredictedOffsets PredictOffsets(const TSettings& settings, double altitudeDeg,
                                 double pixelSizeUm, const TCorrectorSetting& corrector);

// CorrectorOffVerticalDeg: how far the corrector was turned off the vertical, degrees, from
// the blue minus red left across the vertical and what the corrector as set moves blue from
// red: asin(-across / corrector's blue minus red), positive clockwise as displayed. Empty when
// the corrector moves nothing or the across part exceeds what it can make.
std::optional<double> CorrectorOffVerticalDeg(const TSettings& settings,
                                              const TCorrectorSetting& corrector,
                                              double brAcrossPx, double pixelSizeUm);

// SuggestCorrection: the lever (TwoPrism, degrees) or the wedge angle (Wedge, degrees) that
// cancels what the capture shows: the best one (the criterion of Solver.h) against the
// dispersion that the corrector as set and the measured offsets along the vertical
// (`grAlongPx`, `bgAlongPx`, toward the zenith positive) add up to. For a capture without a
// corrector, give the corrector to be used, with a lever or angle of 0.
TCorrection SuggestCorrection(const TSettings& settings, const TCorrectorSetting& corrector,
                              double grAlongPx, double bgAlongPx, double pixelSizeUm);

}  // namespace orvelan
