// Synthetic captures of a planet with known colour offsets, and the writers that store them as
// SER, FITS, PNG and TIFF files (for the tests only).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "capture/Capture.h"

namespace orvelan::capture::testing {

// A dark band across the disc at a latitude (the disc's y from its centre over its polar
// radius, -1 ... 1), of a half-width, dimming each colour by its own depth (0 ... 1).
struct TBelt {
  double Latitude;
  double HalfWidth;
  std::array<double, 3> Depth;  // red, green, blue
};

// What is drawn. Positions are in pixels of the full frame, x toward the right edge, y toward
// the top edge as displayed, from the bottom-left pixel's centre.
struct TScene {
  int Width = 256;
  int Height = 192;
  double CenterX = 127.3;  // green image's centre
  double CenterY = 95.6;
  double Radius = 48;      // equatorial radius, pixels
  double Flattening = 0.06;
  // Where red and blue stand relative to green, (x, y).
  std::array<double, 2> RedOffset{0.0, 0.0};
  std::array<double, 2> BlueOffset{0.0, 0.0};
  std::array<double, 3> Brightness{0.80, 0.85, 0.65};    // of full scale, at the disc's centre
  std::array<double, 3> LimbDarkening{0.30, 0.50, 0.80};  // linear coefficient u
  std::array<double, 3> Blur{1.1, 1.4, 2.0};              // Gaussian sigma, pixels (0: none)
  bool Smooth = true;  // outlines sampled 4 x 4 times a pixel; false: hard-edged, as drawn
  // Belts north of the equator darker in blue than the southern ones, as on a giant planet.
  std::vector<TBelt> Belts{{0.22, 0.10, {0.15, 0.35, 0.65}}, {-0.30, 0.07, {0.05, 0.15, 0.35}},
                           {0.55, 0.12, {0.05, 0.20, 0.40}}};
  bool Ring = false;   // a ring of 1.6 ... 2.2 radii, tilted to 0.35 of its width
  double Sky = 0.02;   // background, of full scale
  double FullWellPhotons = 4000;  // photons at full scale (photon noise)
  double ReadNoise = 0.004;       // of full scale
  int Frames = 1;
  double Jitter = 0;   // largest shift of a frame from the centre, pixels, each axis
  uint32_t Seed = 1;
};

// One frame as displayed: three planes of Width x Height samples of 0 ... 1 (noise added,
// not quantized), row 0 the top row.
struct TPicture {
  int Width = 0;
  int Height = 0;
  std::array<std::vector<double>, 3> Planes;
};

// The frames of a scene, each jittered and with fresh noise.
std::vector<TPicture> Render(const TScene& scene);

// The truth the measuring should find: green minus red and blue minus green, (x, y).
std::array<double, 4> TrueOffsets(const TScene& scene);

// A picture's samples as a file stores them: rows in stored order (the bottom row first when
// `bottomUp`), in the layout of `color` (a Bayer mosaic keeps the one colour of each site),
// quantized to `bits` (8 or 16).
std::vector<uint16_t> Stored(const TPicture& picture, TColor color, bool bottomUp, int bits);

// The files. Times are SER's 100 ns counts.
struct TSerOptions {
  TColor Color = TColor::Rggb;
  int Bits = 8;
  std::vector<TTicks> FrameTimes;  // the trailer, when not empty
  int64_t CutBytes = 0;            // bytes cut off the end
};
std::vector<std::byte> SerBytes(const std::vector<TPicture>& frames, const TSerOptions& options);
void WriteFile(const std::string& path, const std::vector<std::byte>& bytes);

struct TFitsOptions {
  TColor Color = TColor::Rggb;  // a Bayer pattern, or Planes
  int Bitpix = 16;              // 8, 16 (unsigned through BZERO), 32 or -32
  bool TopDown = false;         // ROWORDER = 'TOP-DOWN'
  std::string DateObs = {};     // DATE-OBS, when not empty
  // When not empty: the BAYERPAT written instead of Color's, with XBAYROFF and YBAYROFF.
  std::string BayerKey = {};
  int XBayerOffset = 0;
  int YBayerOffset = 0;
  bool Blank = false;           // the first sample NaN (a blank), for floats
};
void WriteFits(const std::string& path, const TPicture& picture, const TFitsOptions& options);

// PNG or TIFF by the file's suffix, 8 or 16 bits a channel.
void WriteImage(const std::string& path, const TPicture& picture, int bits);

}  // namespace orvelan::capture::testing
