/*
 * Checks a picture's size, allocates its padded blue-green-red rows, and reads, writes or fills
 * its pixels. Each constructor validates both sides before anything is allocated. Pixel and
 * SetPixel check bounds, while Fill writes through Row directly.
 */
#include "framework/RgbImage.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace orvelan {

namespace {
// Returns the side unchanged, so it can sit in a member initialiser. It throws before any
// allocation.
int CheckedSide(int side, const char* what) {
  if (side < 0 || side > TRgbImage::kMaxSide) {
    throw std::invalid_argument(std::string("TRgbImage: ") + what + " " + std::to_string(side) +
                                " is outside 0 ... " + std::to_string(TRgbImage::kMaxSide));
  }
  return side;
}
}  // namespace

// The stride rounds 3 × width up to a multiple of four. For width 5, (15 + 3) & ~3 = 16. For width
// 0 it is 0.
TRgbImage::TRgbImage(int width, int height, TUninitialized)
    : FWidth(CheckedSide(width, "width")),
      FHeight(CheckedSide(height, "height")),
      FStride((static_cast<std::ptrdiff_t>(width) * 3 + 3) & ~std::ptrdiff_t{3}) {
  const auto size = static_cast<std::size_t>(FStride) * static_cast<std::size_t>(FHeight);
  // A zero width or height leaves FBytes null, and Bits() then returns nullptr.
  if (size > 0) FBytes.reset(new uint8_t[size]);  // default-initialised: left undefined
}

TRgbImage::TRgbImage(int width, int height) : TRgbImage(width, height, TUninitialized{}) {
  if (FBytes) {
    std::memset(FBytes.get(), 0,
                static_cast<std::size_t>(FStride) * static_cast<std::size_t>(FHeight));
  }
}

TColor TRgbImage::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) {
    throw std::out_of_range("TRgbImage::Pixel(" + std::to_string(x) + ", " + std::to_string(y) +
                            ") outside " + std::to_string(FWidth) + " x " +
                            std::to_string(FHeight));
  }
  // Bytes are stored blue, green, red, so p[2] is the red channel.
  const uint8_t* p = Row(y) + kBytesPerPixel * x;
  return RgbColor(p[2], p[1], p[0]);
}

void TRgbImage::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= FWidth || y >= FHeight) {
    throw std::out_of_range("TRgbImage::SetPixel(" + std::to_string(x) + ", " +
                            std::to_string(y) + ") outside " + std::to_string(FWidth) + " x " +
                            std::to_string(FHeight));
  }
  uint8_t* p = Row(y) + kBytesPerPixel * x;
  p[0] = BlueOf(color);
  p[1] = GreenOf(color);
  p[2] = RedOf(color);
}

void TRgbImage::Fill(TColor color) {
  if (FWidth == 0 || FHeight == 0) return;
  const uint8_t b = BlueOf(color), g = GreenOf(color), r = RedOf(color);
  uint8_t* first = Row(0);
  // When all three bytes are equal, one memset covers every row, padding included.
  if (b == g && g == r) {
    std::memset(first, b, static_cast<std::size_t>(FStride) * static_cast<std::size_t>(FHeight));
    return;
  }
  // Builds row 0 once. The other rows copy only its pixel bytes, leaving their padding unwritten.
  for (int x = 0; x < FWidth; ++x) {
    first[kBytesPerPixel * x] = b;
    first[kBytesPerPixel * x + 1] = g;
    first[kBytesPerPixel * x + 2] = r;
  }
  for (int y = 1; y < FHeight; ++y) std::memcpy(Row(y), first, static_cast<std::size_t>(kBytesPerPixel * FWidth));
}

}  // namespace orvelan
