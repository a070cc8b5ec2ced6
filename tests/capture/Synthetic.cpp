#include "Synthetic.h"

#include <fitsio.h>

#include <QImage>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <stdexcept>

namespace orvelan::capture::testing {

namespace {

// The scene's brightness of colour c at (x, y) (full-frame pixels, y up) for a planet centred
// at (cx, cy).
double Brightness(const TScene& s, int c, double x, double y, double cx, double cy) {
  const double dx = x - cx;
  const double dy = y - cy;
  const double a = s.Radius;
  const double b = s.Radius * (1 - s.Flattening);
  const double q = (dx / a) * (dx / a) + (dy / b) * (dy / b);
  const bool onDisc = q < 1;
  double v = s.Sky;
  if (s.Ring) {
    const double t = std::hypot(dx / a, dy / (0.35 * a));
    if (t >= 1.6 && t <= 2.2 && (!onDisc || dy < 0)) return v + 0.55 * s.Brightness[c];
  }
  if (!onDisc) return v;
  double disc = s.Brightness[c] * (1 - s.LimbDarkening[c] * (1 - std::sqrt(1 - q)));
  for (const TBelt& belt : s.Belts) {
    const double d = (dy / b - belt.Latitude) / belt.HalfWidth;
    disc *= 1 - belt.Depth[c] * std::exp(-d * d);
  }
  return v + disc;
}

// Whether the pixel at (x, y) lies within a pixel and a half of an outline, where it is
// sampled 4 x 4 times instead of once.
bool NearOutline(const TScene& s, double x, double y, double cx, double cy) {
  const double dx = x - cx;
  const double dy = y - cy;
  const double b = s.Radius * (1 - s.Flattening);
  const double r = std::hypot(dx / s.Radius, dy / b);
  if (std::abs(r - 1) * b < 1.5) return true;
  if (!s.Ring) return false;
  const double t = std::hypot(dx / s.Radius, dy / (0.35 * s.Radius));
  return std::min(std::abs(t - 1.6), std::abs(t - 2.2)) * 0.35 * s.Radius < 1.5;
}

std::vector<double> GaussianBlur(const std::vector<double>& in, int w, int h, double sigma) {
  if (sigma <= 0) return in;
  const int radius = static_cast<int>(std::ceil(3.5 * sigma));
  std::vector<double> kernel(2 * radius + 1);
  double sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += kernel[i + radius] = std::exp(-0.5 * i * i / (sigma * sigma));
  for (double& k : kernel) k /= sum;
  std::vector<double> mid(in.size());
  std::vector<double> out(in.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = 0;
      for (int i = -radius; i <= radius; ++i) v += kernel[i + radius] * in[y * w + std::clamp(x + i, 0, w - 1)];
      mid[y * w + x] = v;
    }
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double v = 0;
      for (int i = -radius; i <= radius; ++i) v += kernel[i + radius] * mid[std::clamp(y + i, 0, h - 1) * w + x];
      out[y * w + x] = v;
    }
  return out;
}

// The channel (0 red, 1 green, 2 blue) of the Bayer site at column x of stored row y.
int SiteChannel(TColor pattern, int x, int y) {
  const std::string_view name = ColorName(pattern);
  const char c = name[(y % 2) * 2 + x % 2];
  return c == 'R' ? 0 : c == 'G' ? 1 : 2;
}

void Put(std::vector<std::byte>& out, int64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xff));
}

void Check(int status, const char* what) {
  if (status != 0) throw std::runtime_error(std::string("cfitsio: ") + what);
}

}  // namespace

std::vector<TPicture> Render(const TScene& s) {
  std::mt19937 random(s.Seed);
  std::uniform_real_distribution<double> jitter(-s.Jitter, s.Jitter);
  std::normal_distribution<double> normal;
  const std::array<std::array<double, 2>, 3> offsets{s.RedOffset, std::array<double, 2>{0, 0},
                                                      s.BlueOffset};
  std::vector<TPicture> frames;
  for (int f = 0; f < s.Frames; ++f) {
    const double jx = jitter(random);
    const double jy = jitter(random);
    TPicture p{s.Width, s.Height, {}};
    for (int c = 0; c < 3; ++c) {
      const double cx = s.CenterX + offsets[c][0] + jx;
      const double cy = s.CenterY + offsets[c][1] + jy;
      std::vector<double> sharp(static_cast<std::size_t>(s.Width) * s.Height);
      for (int row = 0; row < s.Height; ++row) {
        const double y = s.Height - 1 - row;
        for (int x = 0; x < s.Width; ++x) {
          double v = 0;
          if (s.Smooth && NearOutline(s, x, y, cx, cy)) {
            for (int i = 0; i < 4; ++i)
              for (int j = 0; j < 4; ++j)
                v += Brightness(s, c, x + (i - 1.5) / 4, y + (j - 1.5) / 4, cx, cy) / 16;
          } else {
            v = Brightness(s, c, x, y, cx, cy);
          }
          sharp[row * s.Width + x] = v;
        }
      }
      std::vector<double> plane = GaussianBlur(sharp, s.Width, s.Height, s.Blur[c]);
      for (double& v : plane)
        v += normal(random) * std::sqrt(std::max(v, 0.0) / s.FullWellPhotons + s.ReadNoise * s.ReadNoise);
      p.Planes[c] = std::move(plane);
    }
    frames.push_back(std::move(p));
  }
  return frames;
}

std::array<double, 4> TrueOffsets(const TScene& s) {
  return {-s.RedOffset[0], -s.RedOffset[1], s.BlueOffset[0], s.BlueOffset[1]};
}

std::vector<uint16_t> Stored(const TPicture& p, TColor color, bool bottomUp, int bits) {
  const double top = (1 << bits) - 1;
  const auto level = [&](int c, int x, int storedRow) {
    const int row = bottomUp ? p.Height - 1 - storedRow : storedRow;
    const double v = p.Planes[c][static_cast<std::size_t>(row) * p.Width + x];
    return static_cast<uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * top));
  };
  std::vector<uint16_t> out;
  if (color == TColor::Planes) {
    for (int c = 0; c < 3; ++c)
      for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) out.push_back(level(c, x, y));
    return out;
  }
  for (int y = 0; y < p.Height; ++y)
    for (int x = 0; x < p.Width; ++x) {
      if (color == TColor::Rgb || color == TColor::Bgr) {
        for (int i = 0; i < 3; ++i) out.push_back(level(color == TColor::Rgb ? i : 2 - i, x, y));
      } else if (IsBayer(color)) {
        out.push_back(level(SiteChannel(color, x, y), x, y));
      } else {
        out.push_back(level(1, x, y));
      }
    }
  return out;
}

std::vector<std::byte> SerBytes(const std::vector<TPicture>& frames, const TSerOptions& o) {
  std::vector<std::byte> out;
  for (char ch : std::string_view("LUCAM-RECORDER")) out.push_back(static_cast<std::byte>(ch));
  const int colorId = o.Color == TColor::Mono   ? 0
                      : IsBayer(o.Color)        ? 8 + static_cast<int>(o.Color) - 1
                      : o.Color == TColor::Rgb ? 100
                                                : 101;
  const TPicture& first = frames.front();
  for (int64_t v : {0, colorId, 0, first.Width, first.Height, o.Bits, static_cast<int>(frames.size())})
    Put(out, v, 4);
  out.resize(out.size() + 3 * 40, std::byte{' '});
  const int64_t start = o.FrameTimes.empty() ? 0 : o.FrameTimes.front();
  Put(out, start, 8);
  Put(out, start, 8);
  for (const TPicture& p : frames)
    for (uint16_t v : Stored(p, o.Color, false, o.Bits)) Put(out, v, o.Bits > 8 ? 2 : 1);
  for (TTicks t : o.FrameTimes) Put(out, t, 8);
  out.resize(out.size() - static_cast<std::size_t>(o.CutBytes));
  return out;
}

void WriteFile(const std::string& path, const std::vector<std::byte>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

void WriteFits(const std::string& path, const TPicture& p, const TFitsOptions& o) {
  std::remove(path.c_str());
  fitsfile* file = nullptr;
  int status = 0;
  Check(fits_create_diskfile(&file, path.c_str(), &status), "create");
  std::array<long, 3> axes{p.Width, p.Height, 3};
  const int bitpix = o.Bitpix == 16 ? USHORT_IMG : o.Bitpix;
  Check(fits_create_img(file, bitpix, o.Color == TColor::Planes ? 3 : 2, axes.data(), &status), "image");
  if (IsBayer(o.Color)) {
    std::string name = o.BayerKey.empty() ? std::string(ColorName(o.Color)) : o.BayerKey;
    Check(fits_write_key(file, TSTRING, "BAYERPAT", name.data(), nullptr, &status), "BAYERPAT");
    int x = o.XBayerOffset;
    int y = o.YBayerOffset;
    if (x != 0) Check(fits_write_key(file, TINT, "XBAYROFF", &x, nullptr, &status), "XBAYROFF");
    if (y != 0) Check(fits_write_key(file, TINT, "YBAYROFF", &y, nullptr, &status), "YBAYROFF");
  }
  if (o.TopDown) {
    std::string order = "TOP-DOWN";
    Check(fits_write_key(file, TSTRING, "ROWORDER", order.data(), nullptr, &status), "ROWORDER");
  }
  if (!o.DateObs.empty()) {
    std::string date = o.DateObs;
    Check(fits_write_key(file, TSTRING, "DATE-OBS", date.data(), nullptr, &status), "DATE-OBS");
  }
  const std::vector<uint16_t> samples = Stored(p, o.Color, !o.TopDown, o.Bitpix == 8 ? 8 : 16);
  const auto n = static_cast<LONGLONG>(samples.size());
  if (o.Bitpix == 8) {
    std::vector<unsigned char> bytes(samples.begin(), samples.end());
    Check(fits_write_img(file, TBYTE, 1, n, bytes.data(), &status), "write");
  } else if (o.Bitpix == 16) {
    std::vector<unsigned short> words(samples.begin(), samples.end());
    Check(fits_write_img(file, TUSHORT, 1, n, words.data(), &status), "write");
  } else {
    std::vector<float> reals(samples.begin(), samples.end());
    if (o.Blank) reals[0] = std::numeric_limits<float>::quiet_NaN();
    Check(fits_write_img(file, TFLOAT, 1, n, reals.data(), &status), "write");
  }
  Check(fits_close_file(file, &status), "close");
}

void WriteImage(const std::string& path, const TPicture& p, int bits) {
  QImage image(p.Width, p.Height, bits == 8 ? QImage::Format_RGB888 : QImage::Format_RGBX64);
  const std::vector<uint16_t> samples = Stored(p, TColor::Rgb, false, bits);
  for (int y = 0; y < p.Height; ++y) {
    uchar* line = image.scanLine(y);
    for (int x = 0; x < p.Width; ++x)
      for (int c = 0; c < 3; ++c) {
        const uint16_t v = samples[(static_cast<std::size_t>(y) * p.Width + x) * 3 + c];
        if (bits == 8)
          line[3 * x + c] = static_cast<uchar>(v);
        else
          reinterpret_cast<uint16_t*>(line)[4 * x + c] = v;
      }
    if (bits != 8)
      for (int x = 0; x < p.Width; ++x) reinterpret_cast<uint16_t*>(line)[4 * x + 3] = 0xffff;
  }
  if (!image.save(QString::fromStdString(path))) throw std::runtime_error("cannot write " + path);
}

}  // namespace orvelan::capture::testing
