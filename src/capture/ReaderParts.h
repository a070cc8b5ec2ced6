// The parts the capture readers share: the frame limits of every format and a reader of one
// frame held whole. Inside src/capture only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QIODevice>

#include "Reader.h"

namespace orvelan::capture::detail {

// The largest frame side and frame taken: beyond them a header is taken to be damaged.
constexpr int kMaxSide = 65536;
constexpr int64_t kMaxFrameBytes = int64_t{1} << 31;

inline int SamplesPerPixel(TColor color) {
  return color == TColor::Rgb || color == TColor::Bgr || color == TColor::Planes ? 3 : 1;
}

// Room for `bytes` in 64-bit words, which keep every sample type aligned.
inline std::vector<uint64_t> WordsFor(int64_t bytes) {
  return std::vector<uint64_t>(static_cast<std::size_t>((bytes + 7) / 8));
}

// One frame held whole (FITS, PNG, TIFF).
class TSingleFrameReader final : public TCaptureReader {
 public:
  TSingleFrameReader(const TCaptureInfo& info, std::vector<uint64_t> data)
      : Data_(std::move(data)) {
    Info_ = info;
  }
  std::optional<TFrame> Next() override {
    if (Done_ || Info_.Frames == 0) return std::nullopt;
    Done_ = true;
    return TFrame{reinterpret_cast<const std::byte*>(Data_.data()), 0};
  }

 private:
  std::vector<uint64_t> Data_;  // 64-bit words keep every sample type aligned
  bool Done_ = false;
};

// The PNG or TIFF image in `file`, open for reading (through Qt's image readers).
std::unique_ptr<TCaptureReader> OpenImage(QIODevice& file);

}  // namespace orvelan::capture::detail
