#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "capture/Measure.h"
#include "capture/Reader.h"

namespace {

// A SER video in memory of 16 frames of 1936 x 1096 8-bit RGGB samples (the size of common
// planetary cameras): a limb-darkened disc of 180 pixels' radius, red and blue a pixel and a
// half either side of green, moved a little from frame to frame, with a pattern of noise.
const std::vector<std::byte>& SerVideo() {
  static const std::vector<std::byte> video = [] {
    constexpr int kWidth = 1936;
    constexpr int kHeight = 1096;
    constexpr int kFrames = 16;
    std::vector<std::byte> bytes(178 + std::size_t{kWidth} * kHeight * kFrames);
    std::memcpy(bytes.data(), "LUCAM-RECORDER", 14);
    const auto put = [&](std::size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); };
    put(18, 8);  // RGGB
    put(26, kWidth);
    put(30, kHeight);
    put(34, 8);
    put(38, kFrames);
    uint32_t noise = 1;
    for (int f = 0; f < kFrames; ++f) {
      std::byte* frame = bytes.data() + 178 + std::size_t{kWidth} * kHeight * f;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          const int channel = (y % 2) + (x % 2);  // 0 red, 1 green, 2 blue
          const double dx = x - 968.3 - 1.5 * (channel - 1) - 0.7 * (f % 5);
          const double dy = y - 548.6 + 0.4 * (f % 3);
          const double r2 = (dx * dx + dy * dy) / (180.0 * 180.0);
          noise = noise * 1664525U + 1013904223U;
          double v = 6 + (noise >> 29);
          if (r2 < 1) v += 200 * (1 - 0.5 * (1 - std::sqrt(1 - r2)));
          frame[std::size_t{kWidth} * y + x] = static_cast<std::byte>(std::lround(v));
        }
    }
    return bytes;
  }();
  return video;
}

// The colour offsets of the whole video, frame by frame.
void BM_MeasureSer(benchmark::State& state) {
  const std::vector<std::byte>& video = SerVideo();
  for (auto _ : state) {
    const auto reader = orvelan::capture::OpenSerBytes(video);
    const orvelan::capture::TMeasurement m = orvelan::capture::MeasureCapture(*reader);
    benchmark::DoNotOptimize(m);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(video.size()));
}
BENCHMARK(BM_MeasureSer)->Unit(benchmark::kMillisecond);

// The floor of BM_MeasureSer: the same bytes read once and summed.
void BM_SumSerBytes(benchmark::State& state) {
  const std::vector<std::byte>& video = SerVideo();
  for (auto _ : state) {
    uint64_t sum = 0;
    for (std::size_t i = 178; i < video.size(); ++i) sum += std::to_integer<uint8_t>(video[i]);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(video.size()));
}
BENCHMARK(BM_SumSerBytes)->Unit(benchmark::kMillisecond);

}  // namespace
