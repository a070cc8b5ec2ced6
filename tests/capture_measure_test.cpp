// Measuring: the colour offsets of synthetic captures of every format and layout against the
// offsets they were drawn with.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>

#include "capture/Measure.h"
#include "capture/Synthetic.h"

namespace orvelan::capture {
namespace {

using testing::TScene;

struct TAccuracyCase {
  std::string Name;
  TFormat Format;
  TColor Color;
  int Bits;       // SER bits, FITS BITPIX, image bits
  int Frames;
  bool Ring;
  std::array<double, 2> Red;   // red and blue relative to green, pixels
  std::array<double, 2> Blue;
  double Goal;    // pixels, each offset's each axis
  bool Sharp = false;  // hard-edged, unblurred limbs: undersampled on Bayer sites
};

TScene SceneOf(const TAccuracyCase& c, uint32_t seed) {
  TScene s;
  s.Frames = c.Frames;
  s.Jitter = c.Frames > 1 ? 3 : 0;
  s.Ring = c.Ring;
  if (c.Ring) {
    s.Width = 320;
    s.Radius = 36;
  }
  if (c.Sharp) {
    s.Blur = {0, 0, 0};
    s.Smooth = false;
    s.FullWellPhotons = 1e12;  // and nearly noiseless: nothing spreads the limbs' places
    s.ReadNoise = 0;
  }
  s.RedOffset = c.Red;
  s.BlueOffset = c.Blue;
  s.Seed = seed;
  return s;
}

// The capture of a scene written in the case's format into `dir`; its path.
std::string Write(const TAccuracyCase& c, const TScene& scene, const QTemporaryDir& dir) {
  const std::vector<testing::TPicture> frames = testing::Render(scene);
  const char* suffix = c.Format == TFormat::Png ? ".png" : c.Format == TFormat::Tiff ? ".tif" : "";
  const std::string path = dir.filePath(QString("capture") + suffix).toStdString();
  if (c.Format == TFormat::Ser)
    testing::WriteFile(path, testing::SerBytes(frames, {c.Color, c.Bits, {}, 0}));
  else if (c.Format == TFormat::Fits)
    testing::WriteFits(path, frames[0], {.Color = c.Color, .Bitpix = c.Bits});
  else
    testing::WriteImage(path, frames[0], c.Bits);
  return path;
}

double WorstError(const TMeasurement& m, const std::array<double, 4>& truth) {
  const std::array<double, 4> got{m.Offsets.GR.X, m.Offsets.GR.Y, m.Offsets.BG.X, m.Offsets.BG.Y};
  double worst = 0;
  for (int i = 0; i < 4; ++i) worst = std::max(worst, std::abs(got[i] - truth[i]));
  return worst;
}

class MeasuresOffsets : public ::testing::TestWithParam<TAccuracyCase> {};

TEST_P(MeasuresOffsets, WithinTheGoal) {
  const TAccuracyCase& c = GetParam();
  const TScene scene = SceneOf(c, static_cast<uint32_t>(std::hash<std::string>{}(c.Name)));
  QTemporaryDir dir;
  const TMeasurement m = MeasureCapture(*OpenCapture(Write(c, scene, dir)));
  EXPECT_EQ(m.Frames, c.Frames);
  EXPECT_EQ(m.FramesWithoutPlanet, 0);
  EXPECT_LE(WorstError(m, testing::TrueOffsets(scene)), c.Goal);
  if (c.Frames > 1) {
    EXPECT_GT(m.Scatter.BG.X, 0);  // noise differs between frames
  }
}

INSTANTIATE_TEST_SUITE_P(
    Captures, MeasuresOffsets,
    ::testing::Values(
        TAccuracyCase{"ser_rggb8", TFormat::Ser, TColor::Rggb, 8, 30, false, {0.7, -1.3}, {-1.9, 2.4}, 0.05},
        TAccuracyCase{"ser_grbg16", TFormat::Ser, TColor::Grbg, 16, 30, false, {-0.45, 0.8}, {1.2, -2.1}, 0.05},
        TAccuracyCase{"ser_gbrg8", TFormat::Ser, TColor::Gbrg, 8, 30, false, {0.25, 1.6}, {0.3, -3.2}, 0.05},
        TAccuracyCase{"ser_bggr12", TFormat::Ser, TColor::Bggr, 12, 30, false, {1.1, 0.1}, {-2.3, -0.6}, 0.05},
        TAccuracyCase{"ser_rgb8", TFormat::Ser, TColor::Rgb, 8, 30, false, {-0.3, -0.9}, {0.6, 1.7}, 0.05},
        TAccuracyCase{"ser_bgr16_ring", TFormat::Ser, TColor::Bgr, 16, 30, true, {0.4, -0.6}, {-0.8, 1.4}, 0.05},
        TAccuracyCase{"ser_grbg8_sharp", TFormat::Ser, TColor::Grbg, 8, 30, false, {-1.5, 0}, {1.5, 0}, 0.05, true},
        TAccuracyCase{"ser_rggb8_ring", TFormat::Ser, TColor::Rggb, 8, 30, true, {-0.5, 0.9}, {1.0, -1.5}, 0.05},
        TAccuracyCase{"fits_rggb8", TFormat::Fits, TColor::Rggb, 8, 1, false, {0.6, 1.1}, {-1.4, -2.2}, 0.1},
        TAccuracyCase{"fits_gbrg16", TFormat::Fits, TColor::Gbrg, 16, 1, false, {-0.8, -0.4}, {1.5, 0.9}, 0.1},
        TAccuracyCase{"fits_grbg8", TFormat::Fits, TColor::Grbg, 8, 1, false, {1.3, 0.2}, {-2.7, 0.5}, 0.1},
        TAccuracyCase{"fits_bggr8", TFormat::Fits, TColor::Bggr, 8, 1, false, {-0.1, -1.0}, {0.4, 2.0}, 0.1},
        TAccuracyCase{"ser_rggb8_single", TFormat::Ser, TColor::Rggb, 8, 1, false, {0.9, 0.5}, {-1.7, -1.2}, 0.1},
        TAccuracyCase{"fits_cube_f32", TFormat::Fits, TColor::Planes, -32, 1, false, {0.2, 0.7}, {-0.5, -1.6}, 0.1},
        TAccuracyCase{"png_rgb8", TFormat::Png, TColor::Rgb, 8, 1, false, {-0.9, 1.3}, {1.8, -2.6}, 0.1},
        TAccuracyCase{"tiff_rgb16", TFormat::Tiff, TColor::Rgb, 16, 1, false, {0.5, -0.2}, {-1.1, 0.4}, 0.1}),
    [](const ::testing::TestParamInfo<TAccuracyCase>& info) { return info.param.Name; });

}  // namespace
}  // namespace orvelan::capture

namespace orvelan::capture {
namespace {

// On a belted, limb-darkened disc blurred more in blue, the plain centroid is fooled by most of
// a pixel; the outline is not.
TEST(Methods, TheOutlineIsNotFooledWhereTheCentroidIs) {
  const TAccuracyCase c{"ser_rggb8", TFormat::Ser, TColor::Rggb, 8, 30, false, {0.7, -1.3}, {-1.9, 2.4}, 0.05};
  const TScene scene = SceneOf(c, 7);
  const auto bytes = testing::SerBytes(testing::Render(scene), {c.Color, c.Bits, {}, 0});
  const auto truth = testing::TrueOffsets(scene);
  const double outline = WorstError(MeasureCapture(*OpenSerBytes(bytes), TMethod::Outline), truth);
  const double centroid = WorstError(MeasureCapture(*OpenSerBytes(bytes), TMethod::Centroid), truth);
  ::testing::Test::RecordProperty("outline_error_px", std::to_string(outline));
  ::testing::Test::RecordProperty("centroid_error_px", std::to_string(centroid));
  EXPECT_LE(outline, 0.05);
  EXPECT_GE(centroid, 0.5);
}

// A Bayer pattern given by BAYERPAT and its offsets (here RGGB moved a column and a row: BGGR),
// and a blank sample in a frame of floats, are measured as any other frame.
TEST(Fits, PatternOffsetsAndBlanks) {
  TScene s;
  s.BlueOffset = {1.2, -0.7};
  const testing::TPicture picture = testing::Render(s)[0];
  QTemporaryDir dir;
  const std::string path = dir.filePath("moved.fits").toStdString();
  const testing::TFitsOptions moved{
      .Color = TColor::Bggr, .BayerKey = "RGGB", .XBayerOffset = 1, .YBayerOffset = 1};
  testing::WriteFits(path, picture, moved);
  EXPECT_EQ(OpenCapture(path)->Info().Color, TColor::Bggr);
  EXPECT_LE(WorstError(MeasureCapture(*OpenCapture(path)), testing::TrueOffsets(s)), 0.1);

  const testing::TFitsOptions blank{.Color = TColor::Planes, .Bitpix = -32, .Blank = true};
  testing::WriteFits(path, picture, blank);
  EXPECT_LE(WorstError(MeasureCapture(*OpenCapture(path)), testing::TrueOffsets(s)), 0.1);
}

// Frames without a planet are counted and left out; a capture without any, or of one colour,
// is refused; the progress can stop the reading.
TEST(Videos, BlankFramesMonoAndStopping) {
  TScene s;
  s.Frames = 4;
  s.Jitter = 2;
  s.BlueOffset = {1.0, -0.5};
  std::vector<testing::TPicture> frames = testing::Render(s);
  TScene blank = s;
  blank.Brightness = {0, 0, 0};
  blank.Frames = 2;
  const std::vector<testing::TPicture> skies = testing::Render(blank);
  frames.insert(frames.begin() + 1, skies.begin(), skies.end());

  const auto video = testing::SerBytes(frames, {TColor::Bggr, 16, {}, 0});
  const TMeasurement m = MeasureCapture(*OpenSerBytes(video));
  EXPECT_EQ(m.Frames, 4);
  EXPECT_EQ(m.FramesWithoutPlanet, 2);
  EXPECT_NEAR(m.Offsets.BG.X, 1.0, 0.1);

  int64_t seen = 0;
  const TMeasurement first = MeasureCapture(*OpenSerBytes(video), TMethod::Outline, [&](int64_t read) {
    seen = read;
    return read < 1;
  });
  EXPECT_EQ(seen, 1);
  EXPECT_EQ(first.Frames, 1);

  const auto expectRefused = [](const std::vector<std::byte>& bytes, const std::string& reason) {
    try {
      MeasureCapture(*OpenSerBytes(bytes));
      ADD_FAILURE() << "measured: " << reason;
    } catch (const TCaptureError& e) {
      EXPECT_EQ(e.what(), reason);
    }
  };
  expectRefused(testing::SerBytes(skies, {TColor::Rggb, 8, {}, 0}), "no planet found in the capture");
  expectRefused(testing::SerBytes(frames, {TColor::Mono, 8, {}, 0}),
                "a mono capture has no colours to compare");
  const int64_t frameBytes = int64_t{s.Width} * s.Height;
  expectRefused(testing::SerBytes(frames, {TColor::Rggb, 8, {}, 5 * frameBytes + 1}),
                "the capture has no whole frame");
}

// The mean picture and its disc, the right way up in every layout: a mosaic (cells of 2 x 2),
// three samples a pixel, and planes stored bottom row first.
TEST(MeanFrame, ShowsTheDiscWhereItWasDrawn) {
  const QTemporaryDir dir;
  for (const TAccuracyCase& c : std::vector<TAccuracyCase>{
           {"ser_rggb", TFormat::Ser, TColor::Rggb, 8, 3, false, {}, {}, 0},
           {"ser_rgb", TFormat::Ser, TColor::Rgb, 16, 1, false, {}, {}, 0},
           {"fits_planes", TFormat::Fits, TColor::Planes, 16, 1, false, {}, {}, 0}}) {
    SCOPED_TRACE(c.Name);
    TScene scene = SceneOf(c, 5);
    scene.Jitter = 0;
    scene.CenterY = 120.4;  // well off the middle, so that a picture upside down shows
    const std::unique_ptr<TCaptureReader> reader = OpenCapture(Write(c, scene, dir));
    TMeanFrame mean;
    while (const std::optional<TFrame> frame = reader->Next()) mean.Add(reader->Info(), *frame);
    ASSERT_EQ(mean.Frames(), c.Frames);
    const std::optional<TMeanFrame::TDisc> disc = mean.Disc();
    ASSERT_TRUE(disc);
    EXPECT_NEAR(disc->X, scene.CenterX, 1.0);
    EXPECT_NEAR(disc->Y, scene.Height - 1 - scene.CenterY, 1.0);
    EXPECT_NEAR(disc->Radius, scene.Radius * std::sqrt(1 - scene.Flattening), 2.0);
    const QImage picture = mean.Picture();
    ASSERT_EQ(picture.size(), QSize(scene.Width, scene.Height));
    EXPECT_GT(qGreen(picture.pixel(qRound(disc->X), qRound(disc->Y))), 128);
    EXPECT_LT(qGreen(picture.pixel(qRound(disc->X), scene.Height - 1 - qRound(disc->Y))), 40);
  }
}

}  // namespace
}  // namespace orvelan::capture
