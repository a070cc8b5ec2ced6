// The colour offsets of a capture: where the planet stands in each colour, to a fraction of a
// pixel, and green minus red and blue minus green over a video's frames.
//
// Coordinates: pixels of the full frame, x toward the right edge and y toward the top edge of
// the frame as displayed (a FITS frame stored bottom row first is displayed that way up).
//
// The method: each colour's planet is located by its outline, not by its light. A plain
// centroid of brightness moves with everything that differs between the colours (belts darker
// in blue, limb darkening stronger in blue, a ring), by most of a pixel on a planet's disc.
// The outline does not: along every row crossing the planet, each limb is placed where the
// brightness passes half-way from the sky to the planet's light just inside that limb (4 pixels
// in; 2 on a Bayer colour's own sites, which lie 2 apart), read off a cubic through the four
// samples around it, and the middle of the two limbs is the row's centre; the same down every
// column gives the height. What blurs or darkens a limb blurs and darkens the opposite limb
// alike, so the middle stays put; taking the light close to the limb keeps belts out of it, and
// a ring's outline is as symmetric as the disc's. Only the rows of at least 60 % of the longest
// and the columns of at least 85 % are used: shorter chords meet the limb at a glancing angle,
// and the columns' ends would reach the belts of high latitudes, which differ north and south.
// Chord centres more than four spreads (and two samples) from their median are dropped (a
// cosmic ray, a moon).
//
// Compared on synthetic 30-frame videos of such a disc (tests/capture_measure_test.cpp), the
// centroid is off by about 1.07 pixels in blue minus green, the outline by 0.02.
//
// Bayer frames are measured on the colour's own sites, without inventing the missing colours:
// each of the four sites of the 2 x 2 cell is its own half-size picture, whose pixel (u, v) is
// the frame's pixel (2u + dx, 2v + dy), dx and dy the site's place in the cell; a position
// found on it is taken back to the frame by that same rule, so every site's place in the cell
// is accounted for. The two green sites are measured apart and their positions averaged.
//
// A video: every frame is measured on its own (the frames' jitter moves the three colours
// together, so their offsets are untouched by it), and the offsets are averaged over the
// frames in which the planet was found; their standard deviation is the scatter.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include <QImage>

#include "Capture.h"
#include "Reader.h"

namespace orvelan::capture {

enum class TMethod {
  Outline,   // the middle of the limbs, as above
  Centroid,  // the plain centroid of brightness above the sky (for comparison)
};

struct TPoint {
  double X = 0;
  double Y = 0;
};

// Green minus red and blue minus green, pixels.
struct TOffsets {
  TPoint GR;
  TPoint BG;
};

// Where the planet stands in red, green and blue in one frame; empty when there is no planet
// (a blank or flat frame). Throws TCaptureError for a mono capture.
std::optional<std::array<TPoint, 3>> LocatePlanet(const TCaptureInfo& info, const TFrame& frame,
                                                  TMethod method = TMethod::Outline);

struct TMeasurement {
  int64_t Frames = 0;               // frames measured
  int64_t FramesWithoutPlanet = 0;  // frames read in which no planet was found
  TOffsets Offsets;                 // mean over the frames measured
  TOffsets Scatter;                 // standard deviation between them (0 for one frame)
};

// Called after each frame with the frames read so far; returning false stops the reading (the
// frames read until then are measured).
using TProgress = std::function<bool(int64_t framesRead)>;

// Measures every frame of `reader`. Throws TCaptureError for a mono capture, a capture in which
// no frame shows a planet, or a file that cannot be read any further.
TMeasurement MeasureCapture(TCaptureReader& reader, TMethod method = TMethod::Outline,
                            const TProgress& progress = {});

// The mean of a capture's frames, for showing it: red, green and blue at every pixel of the
// frame, a Bayer cell's colours at each of its four pixels (its two greens averaged), rows from
// the top as displayed.
class TMeanFrame {
 public:
  // Adds a frame of `info` (the first frame fixes the size). Throws TCaptureError for a mono
  // capture.
  void Add(const TCaptureInfo& info, const TFrame& frame);
  int64_t Frames() const { return Frames_; }

  // The picture, each colour stretched from black to its brightest; null before any frame.
  QImage Picture() const;

  // The planet's disc in green, in pixels of the picture (x to the right, y down from the top
  // row, pixel centres at whole numbers): the centre of the pixels above half-way from the sky
  // to the brightest, and the radius of a circle of their area. Empty before any frame or on a
  // flat picture.
  struct TDisc {
    double X = 0;
    double Y = 0;
    double Radius = 0;
  };
  std::optional<TDisc> Disc() const;

 private:
  int Width_ = 0;
  int Height_ = 0;
  int Pitch_ = 1;           // pixels of the frame a cell spans: 2 for a Bayer mosaic
  bool BottomUp_ = false;
  int CellsX_ = 0;
  int CellsY_ = 0;
  int64_t Frames_ = 0;
  std::array<std::vector<float>, 3> Sum_;  // per cell, in stored row order
};

}  // namespace orvelan::capture
