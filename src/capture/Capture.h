// A capture as the measuring reads it: what kind of file, how its colours are laid out, and its
// frames one at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvelan::capture {

// The kinds of file read, with their names as the measuring program prints them.
enum class TFormat { Ser, Fits, Png, Tiff };
inline constexpr std::array<std::string_view, 4> kFormatNames{"ser", "fits", "png", "tiff"};

// How the colours of a frame are laid out. Bayer patterns name the colours of the 2 x 2 cell
// from its top-left site along the first stored row, then the second row; Rgb and Bgr are three
// samples per pixel in that order; Planes is three whole planes, red, green and blue.
enum class TColor { Mono, Rggb, Grbg, Gbrg, Bggr, Rgb, Bgr, Planes };
// The names printed for a layout (a cube of planes is printed as RGB).
inline constexpr std::array<std::string_view, 8> kColorNames{
    "Mono", "RGGB", "GRBG", "GBRG", "BGGR", "RGB", "BGR", "RGB"};

inline std::string_view FormatName(TFormat f) { return kFormatNames[static_cast<std::size_t>(f)]; }
inline std::string_view ColorName(TColor c) { return kColorNames[static_cast<std::size_t>(c)]; }
inline constexpr bool IsBayer(TColor c) { return c >= TColor::Rggb && c <= TColor::Bggr; }

// The type of a stored sample once read: 8 and 16-bit integers as they are, everything else
// (32-bit integers, floats, scaled integers of FITS) as floats.
enum class TSample { U8, U16, F32 };
inline constexpr std::size_t SampleBytes(TSample s) {
  return s == TSample::U8 ? 1 : s == TSample::U16 ? 2 : 4;
}

// Times are counts of 100 ns since 0001-01-01 00:00 UTC (the count SER files store).
using TTicks = int64_t;
// The count as POSIX seconds (UTC without leap seconds), to the nearest second.
int64_t UnixSecondsOfTicks(TTicks ticks);
// Whether `ticks` falls in the years the sky is computed for (1900 ... 2100, Settings.h); a
// time outside them in a file is taken as no time at all.
bool IsPlausibleTime(TTicks ticks);
// ISO 8601 with a Z, to the millisecond: "2024-03-05T21:14:07.250Z".
std::string FormatTicksUtc(TTicks ticks);
// Parses the date and time of a FITS header ("2024-03-05T21:14:07.25", UTC unless a Z or an
// offset such as +09:00 follows, or a date alone); a leap second is read as the next second.
// Empty if it is no such date.
std::optional<TTicks> ParseIsoUtc(std::string_view text);

// What the file says about itself, known once it is opened.
struct TCaptureInfo {
  TFormat Format = TFormat::Ser;
  TColor Color = TColor::Mono;
  int Width = 0;
  int Height = 0;
  int Bits = 8;               // significant bits of a sample as stored (8 ... 16, 32, -32 ...)
  TSample Sample = TSample::U8;
  bool BottomUp = false;      // the first stored row is the bottom row of the picture
  int64_t Frames = 0;         // whole frames in the file
  int64_t MissingFrames = 0;  // frames the header announces that the file ends before or inside
  std::optional<TTicks> FirstTime;  // time of the first and the last frame, when the file has them
  std::optional<TTicks> LastTime;
};

// One frame: the samples of the layout of TCaptureInfo, rows one after another, each row of
// Width pixels (three samples each for Rgb and Bgr), three such planes for Planes.
struct TFrame {
  const std::byte* Data = nullptr;  // valid until the next frame is read
  int64_t Index = 0;                // 0 for the first frame
};

// Why a file cannot be read, in a sentence that names no file (the caller adds it).
class TCaptureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace orvelan::capture
