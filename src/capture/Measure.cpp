#include "Measure.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <vector>

namespace orvelan::capture {

namespace {

// One colour's samples as a picture of its own: sample (u, v) lies `Step` samples apart along
// a row and `RowStep` between rows, and is the frame's pixel (X0 + Pitch u, Row0 + Pitch v).
struct TPlane {
  const std::byte* Base = nullptr;
  TSample Sample = TSample::U8;
  int64_t Step = 1;
  int64_t RowStep = 0;
  int Width = 0;
  int Height = 0;
  int X0 = 0;
  int Row0 = 0;
  int Pitch = 1;
  int Channel = 0;  // 0 red, 1 green, 2 blue

  float At(int u, int v) const {
    const int64_t i = v * RowStep + u * Step;
    switch (Sample) {
      case TSample::U8: return std::to_integer<uint8_t>(Base[i]);
      case TSample::U16: {
        uint16_t s = 0;
        std::memcpy(&s, Base + 2 * i, 2);
        return s;
      }
      case TSample::F32: {
        float s = 0;
        std::memcpy(&s, Base + 4 * i, 4);
        return std::isfinite(s) ? s : 0.0F;  // a blank (NaN) sample of FITS counts as dark
      }
    }
    return 0;
  }
};

// The planes of a frame: four Bayer sites, or three colours.
std::vector<TPlane> Planes(const TCaptureInfo& info, const TFrame& frame) {
  const int w = info.Width;
  const int h = info.Height;
  const auto bytes = static_cast<int64_t>(SampleBytes(info.Sample));
  std::vector<TPlane> planes;
  if (IsBayer(info.Color)) {
    const std::string_view name = ColorName(info.Color);
    for (int dy = 0; dy < 2; ++dy)
      for (int dx = 0; dx < 2; ++dx) {
        const char c = name[2 * dy + dx];
        TPlane p{frame.Data + (int64_t{dy} * w + dx) * bytes,
                 info.Sample,
                 2,
                 2 * int64_t{w},
                 (w - dx + 1) / 2,
                 (h - dy + 1) / 2,
                 dx,
                 dy,
                 2,
                 c == 'R' ? 0 : c == 'G' ? 1 : 2};
        planes.push_back(p);
      }
  } else if (info.Color == TColor::Rgb || info.Color == TColor::Bgr) {
    for (int i = 0; i < 3; ++i)
      planes.push_back({frame.Data + i * bytes, info.Sample, 3, 3 * int64_t{w}, w, h, 0, 0, 1,
                        info.Color == TColor::Rgb ? i : 2 - i});
  } else if (info.Color == TColor::Planes) {
    for (int i = 0; i < 3; ++i)
      planes.push_back(
          {frame.Data + i * int64_t{w} * h * bytes, info.Sample, 1, w, w, h, 0, 0, 1, i});
  } else {
    throw TCaptureError("a mono capture has no colours to compare");
  }
  return planes;
}

// The part of a plane around its planet, as floats, with the sky's level and the level that
// separates the planet from it.
struct TPatch {
  int U0 = 0;  // plane position of the patch's first sample
  int V0 = 0;
  int Width = 0;
  int Height = 0;
  std::vector<float> Samples;
  float Sky = 0;
  float Threshold = 0;
  int Inside = 4;  // samples from a limb's threshold crossing to where its light is taken
  float At(int u, int v) const { return Samples[static_cast<std::size_t>(v) * Width + u]; }
};

float Quantile(std::vector<float>& values, double q) {
  const auto k = static_cast<std::ptrdiff_t>(q * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + k, values.end());
  return values[static_cast<std::size_t>(k)];
}

// Copies the samples of rows v0 ... v0 + h - 1 and columns u0 ... u0 + w - 1 of a plane.
template <class T>
void CopyPatch(const TPlane& p, int u0, int v0, int w, int h, float* out) {
  for (int v = 0; v < h; ++v) {
    const std::byte* row = p.Base + ((v0 + v) * p.RowStep + int64_t{u0} * p.Step) * int64_t{sizeof(T)};
    for (int u = 0; u < w; ++u) {
      T s;
      std::memcpy(&s, row + u * p.Step * int64_t{sizeof(T)}, sizeof(T));
      if constexpr (std::is_floating_point_v<T>) {
        *out++ = std::isfinite(s) ? s : 0.0F;
      } else {
        *out++ = static_cast<float>(s);
      }
    }
  }
}

// Finds the planet on a coarse grid of the plane (about 32 x 32 samples): the sky is the 5 %
// level, the planet's light the 99.5 % level, the noise the median difference of neighbours.
// A planet stands at least ten noises above the sky; the patch is the box of the grid samples
// above a third of the way from the sky to the planet's light, with a margin for the limb.
std::optional<TPatch> FindPlanet(const TPlane& p) {
  TPatch patch;
  patch.Inside = p.Pitch == 2 ? 1 : 4;
  const int stride = std::max(1, std::min(p.Width, p.Height) / 32);
  std::vector<float> levels;
  std::vector<float> differences;
  for (int v = 0; v < p.Height; v += stride)
    for (int u = 0; u + 1 < p.Width; u += stride) {
      const float s = p.At(u, v);
      levels.push_back(s);
      differences.push_back(std::abs(s - p.At(u + 1, v)));
    }
  if (levels.size() < 16) return std::nullopt;
  patch.Sky = Quantile(levels, 0.05);
  const float light = Quantile(levels, 0.995);
  const float noise = Quantile(differences, 0.5) / 0.954F;  // of a Gaussian's neighbours
  if (!(light - patch.Sky > 10 * std::max(noise, 1e-6F))) return std::nullopt;
  patch.Threshold = patch.Sky + (light - patch.Sky) / 3;
  int u0 = p.Width;
  int u1 = -1;
  int v0 = p.Height;
  int v1 = -1;
  int above = 0;
  for (int v = 0; v < p.Height; v += stride)
    for (int u = 0; u < p.Width; u += stride)
      if (p.At(u, v) > patch.Threshold) {
        u0 = std::min(u0, u);
        u1 = std::max(u1, u);
        v0 = std::min(v0, v);
        v1 = std::max(v1, v);
        ++above;
      }
  if (above < 4) return std::nullopt;
  const int margin = stride + 8;
  patch.U0 = std::max(0, u0 - margin);
  patch.V0 = std::max(0, v0 - margin);
  patch.Width = std::min(p.Width, u1 + margin + 1) - patch.U0;
  patch.Height = std::min(p.Height, v1 + margin + 1) - patch.V0;
  patch.Samples.resize(static_cast<std::size_t>(patch.Width) * patch.Height);
  float* out = patch.Samples.data();
  switch (p.Sample) {
    case TSample::U8: CopyPatch<uint8_t>(p, patch.U0, patch.V0, patch.Width, patch.Height, out); break;
    case TSample::U16: CopyPatch<uint16_t>(p, patch.U0, patch.V0, patch.Width, patch.Height, out); break;
    case TSample::F32: CopyPatch<float>(p, patch.U0, patch.V0, patch.Width, patch.Height, out); break;
  }
  return patch;
}

// Along one line of n samples (sample i at line(i)): the limbs' places, where the line crosses
// half-way from the sky to the planet's own light just inside each limb, near its first and
// its last crossing of the threshold; empty when the line does not cross the planet.
template <class Line>
std::optional<std::pair<double, double>> Limbs(int n, float sky, float threshold, int inside,
                                               const Line& line) {
  int first = 0;
  while (first < n && line(first) < threshold) ++first;
  if (first >= n) return std::nullopt;
  int last = n - 1;
  while (line(last) < threshold) --last;
  if (last - first < 2 * inside + 2) return std::nullopt;
  // From the crossing at `near`, stepping `dir` inward: the level half-way to the light
  // `inside` samples in, and where the line crosses it around `near`.
  const auto limb = [&](int near, int dir) -> std::optional<double> {
    const int in = near + dir * inside;
    const float light = (line(in) + line(in + dir) + line(in - dir)) / 3;
    const float half = sky + (light - sky) / 2;
    int i = near;  // the first sample at or above half, from outside
    while (i != in && line(i) < half) i += dir;
    while (i - dir >= 0 && i - dir < n && line(i - dir) >= half) i -= dir;
    if (i - dir < 0 || i - dir >= n) return std::nullopt;
    // Between the samples i - dir and i, on the cubic through them and their outer
    // neighbours (Catmull-Rom): a straight line would be bent by the limb's curve, by as much
    // as a tenth of the samples' spacing.
    const auto at = [&](int k) { return line(std::clamp(k, 0, n - 1)); };
    const double p0 = at(i - 2 * dir);
    const double p1 = at(i - dir);
    const double p2 = at(i);
    const double p3 = at(i + dir);
    if (!(p2 > p1)) return std::nullopt;
    const auto curve = [&](double t) {
      return 0.5 * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                    (3 * p1 - p0 - 3 * p2 + p3) * t * t * t);
    };
    double lo = 0;
    double hi = 1;
    for (int step = 0; step < 16; ++step) {  // to 2e-5 of a sample
      const double mid = 0.5 * (lo + hi);
      (curve(mid) < half ? lo : hi) = mid;
    }
    return i - dir + dir * 0.5 * (lo + hi);
  };
  const auto left = limb(first, +1);
  const auto right = limb(last, -1);
  if (!left || !right || *right <= *left) return std::nullopt;
  return std::pair{*left, *right};
}

constexpr double kShortestRow = 0.6;
constexpr double kShortestColumn = 0.85;

// The centre of the chords' middles: the chords of at least 60 % of the longest, the middles
// more than four spreads from their median left out; empty without any.
std::optional<double> ChordCentre(const std::vector<std::pair<double, double>>& chords,
                                  double shortest) {
  double longest = 0;
  for (const auto& [a, b] : chords) longest = std::max(longest, b - a);
  std::vector<float> middles;
  for (const auto& [a, b] : chords)
    if (b - a >= shortest * longest) middles.push_back(static_cast<float>(0.5 * (a + b)));
  if (middles.size() < 3) return std::nullopt;
  std::vector<float> sorted = middles;
  const float median = Quantile(sorted, 0.5);
  std::vector<float> deviations(middles.size());
  std::transform(middles.begin(), middles.end(), deviations.begin(),
                 [&](float m) { return std::abs(m - median); });
  // At least half a sample: on a sharp limb the middles fall on a few places a sample apart,
  // and those are no outliers.
  const float spread = std::max(Quantile(deviations, 0.5), 0.5F);
  double sum = 0;
  int count = 0;
  for (float m : middles)
    if (std::abs(m - median) <= 4 * spread) {
      sum += m;
      ++count;
    }
  return sum / count;
}

// The planet's place on a patch, in its own samples (u right, v down the stored rows).
std::optional<TPoint> OutlineCentre(const TPatch& p) {
  std::vector<std::pair<double, double>> rows;
  for (int v = 0; v < p.Height; ++v)
    if (auto l = Limbs(p.Width, p.Sky, p.Threshold, p.Inside, [&](int u) { return p.At(u, v); }))
      rows.push_back(*l);
  std::vector<std::pair<double, double>> columns;
  for (int u = 0; u < p.Width; ++u)
    if (auto l = Limbs(p.Height, p.Sky, p.Threshold, p.Inside, [&](int v) { return p.At(u, v); }))
      columns.push_back(*l);
  const auto x = ChordCentre(rows, kShortestRow);
  const auto y = ChordCentre(columns, kShortestColumn);
  if (!x || !y) return std::nullopt;
  return TPoint{*x, *y};
}

std::optional<TPoint> CentroidCentre(const TPatch& p) {
  const float floor = p.Sky + (p.Threshold - p.Sky) / 3;
  double sum = 0;
  double su = 0;
  double sv = 0;
  for (int v = 0; v < p.Height; ++v)
    for (int u = 0; u < p.Width; ++u) {
      const double w = std::max(0.0F, p.At(u, v) - floor);
      sum += w;
      su += w * u;
      sv += w * v;
    }
  if (sum <= 0) return std::nullopt;
  return TPoint{su / sum, sv / sum};
}

double Mean(const std::vector<double>& v) {
  double s = 0;
  for (double x : v) s += x;
  return s / static_cast<double>(v.size());
}
double Deviation(const std::vector<double>& v) {
  if (v.size() < 2) return 0;
  const double m = Mean(v);
  double s = 0;
  for (double x : v) s += (x - m) * (x - m);
  return std::sqrt(s / static_cast<double>(v.size() - 1));
}

}  // namespace

std::optional<std::array<TPoint, 3>> LocatePlanet(const TCaptureInfo& info, const TFrame& frame,
                                                  TMethod method) {
  std::array<TPoint, 3> sum{};
  std::array<int, 3> count{};
  for (const TPlane& plane : Planes(info, frame)) {
    const std::optional<TPatch> patch = FindPlanet(plane);
    if (!patch) return std::nullopt;
    const std::optional<TPoint> at =
        method == TMethod::Outline ? OutlineCentre(*patch) : CentroidCentre(*patch);
    if (!at) return std::nullopt;
    // Back to the frame: the plane's samples are the frame's pixels (X0 + Pitch u, ...).
    const double x = plane.X0 + plane.Pitch * (patch->U0 + at->X);
    const double row = plane.Row0 + plane.Pitch * (patch->V0 + at->Y);
    sum[plane.Channel].X += x;
    sum[plane.Channel].Y += info.BottomUp ? row : info.Height - 1 - row;
    ++count[plane.Channel];
  }
  for (int c = 0; c < 3; ++c) {
    sum[c].X /= count[c];
    sum[c].Y /= count[c];
  }
  return sum;
}

TMeasurement MeasureCapture(TCaptureReader& reader, TMethod method, const TProgress& progress) {
  std::array<std::vector<double>, 4> offsets;  // GR x, GR y, BG x, BG y per frame
  TMeasurement m;
  int64_t read = 0;
  while (const std::optional<TFrame> frame = reader.Next()) {
    ++read;
    if (const auto at = LocatePlanet(reader.Info(), *frame, method)) {
      const auto& [r, g, b] = *at;
      offsets[0].push_back(g.X - r.X);
      offsets[1].push_back(g.Y - r.Y);
      offsets[2].push_back(b.X - g.X);
      offsets[3].push_back(b.Y - g.Y);
    } else {
      ++m.FramesWithoutPlanet;
    }
    if (progress && !progress(read)) break;
  }
  if (read == 0 && reader.Info().Color == TColor::Mono)
    throw TCaptureError("a mono capture has no colours to compare");
  if (offsets[0].empty())
    throw TCaptureError(read == 0 ? "the capture has no whole frame" : "no planet found in the capture");
  m.Frames = static_cast<int64_t>(offsets[0].size());
  m.Offsets = {{Mean(offsets[0]), Mean(offsets[1])}, {Mean(offsets[2]), Mean(offsets[3])}};
  m.Scatter = {{Deviation(offsets[0]), Deviation(offsets[1])},
               {Deviation(offsets[2]), Deviation(offsets[3])}};
  return m;
}

void TMeanFrame::Add(const TCaptureInfo& info, const TFrame& frame) {
  const std::vector<TPlane> planes = Planes(info, frame);
  if (Frames_ == 0) {
    Width_ = info.Width;
    Height_ = info.Height;
    Pitch_ = IsBayer(info.Color) ? 2 : 1;
    BottomUp_ = info.BottomUp;
    CellsX_ = (Width_ + Pitch_ - 1) / Pitch_;
    CellsY_ = (Height_ + Pitch_ - 1) / Pitch_;
    for (std::vector<float>& sum : Sum_)
      sum.assign(static_cast<std::size_t>(CellsX_) * CellsY_, 0.0F);
  }
  std::array<int, 3> sites{};
  for (const TPlane& p : planes) ++sites[p.Channel];
  for (const TPlane& p : planes) {
    const float weight = 1.0F / static_cast<float>(sites[p.Channel]);
    std::vector<float>& sum = Sum_[p.Channel];
    for (int v = 0; v < p.Height && v < CellsY_; ++v) {
      float* row = sum.data() + static_cast<std::size_t>(v) * CellsX_;
      for (int u = 0; u < p.Width && u < CellsX_; ++u) row[u] += weight * p.At(u, v);
    }
  }
  ++Frames_;
}

QImage TMeanFrame::Picture() const {
  if (Frames_ == 0) return {};
  std::array<float, 3> top{};
  for (int c = 0; c < 3; ++c)
    for (const float s : Sum_[c]) top[c] = std::max(top[c], s);
  QImage picture(Width_, Height_, QImage::Format_RGB32);
  for (int row = 0; row < Height_; ++row) {
    const int stored = BottomUp_ ? Height_ - 1 - row : row;
    const std::size_t cells = static_cast<std::size_t>(stored / Pitch_) * CellsX_;
    auto* line = reinterpret_cast<QRgb*>(picture.scanLine(row));
    for (int x = 0; x < Width_; ++x) {
      const std::size_t i = cells + static_cast<std::size_t>(x / Pitch_);
      std::array<int, 3> level{};
      for (int c = 0; c < 3; ++c)
        level[c] = top[c] > 0 ? static_cast<int>(std::lround(255.0F * Sum_[c][i] / top[c])) : 0;
      line[x] = qRgb(level[0], level[1], level[2]);
    }
  }
  return picture;
}

std::optional<TMeanFrame::TDisc> TMeanFrame::Disc() const {
  if (Frames_ == 0) return std::nullopt;
  const std::vector<float>& green = Sum_[1];
  std::vector<float> sorted = green;
  const float sky = Quantile(sorted, 0.1);
  const float brightest = *std::max_element(green.begin(), green.end());
  if (!(brightest > sky)) return std::nullopt;
  const float half = sky + 0.5F * (brightest - sky);
  double sumX = 0;
  double sumY = 0;
  int64_t n = 0;
  for (int v = 0; v < CellsY_; ++v)
    for (int u = 0; u < CellsX_; ++u)
      if (green[static_cast<std::size_t>(v) * CellsX_ + u] > half) {
        sumX += u;
        sumY += v;
        ++n;
      }
  // A cell's centre in the frame's pixels, then rows from the top as displayed.
  const double inCell = (Pitch_ - 1) / 2.0;
  const double stored = Pitch_ * sumY / static_cast<double>(n) + inCell;
  TDisc disc;
  disc.X = Pitch_ * sumX / static_cast<double>(n) + inCell;
  disc.Y = BottomUp_ ? Height_ - 1 - stored : stored;
  disc.Radius = Pitch_ * std::sqrt(static_cast<double>(n) / std::numbers::pi);
  return disc;
}

}  // namespace orvelan::capture
