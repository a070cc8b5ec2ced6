// What a capture's offsets mean: along and across the vertical, the prediction, and the
// suggestion, on captures made from the model itself.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "capture/Measure.h"
#include "capture/Synthetic.h"
#include "model/Atmosphere.h"
#include "model/CaptureCheck.h"
#include "model/TwoPrism.h"

namespace orvelan {
namespace {

struct TDirectionCase {
  double ZenithDeg;
  double X, Y;          // an offset in the frame
  double Along, Across;
  double AngleDeg;      // its position angle
};

TEST(AlongAcross, ProjectsOntoTheZenithAndClockwiseFromIt) {
  const double h = std::numbers::sqrt2 / 2;
  for (const TDirectionCase& c : std::vector<TDirectionCase>{
           {0, 0, 2, 2, 0, 0},          // zenith up, offset up
           {0, 1, 0, 0, 1, 90},         // right is clockwise from up
           {90, 1, 0, 1, 0, 90},        // zenith right
           {90, 0, -1, 0, 1, 180},      // down is clockwise from right
           {180, 0, 3, -3, 0, 0},       // zenith down, offset up
           {45, 1, 1, 2 * h, 0, 45},    // up-right toward a zenith up-right
           {315, -1, 1, 2 * h, 0, 315}, // and up-left
           {0, -1, -1, -1, -1, 225}}) {
    const TAlongAcross a = AlongAcross({c.X, c.Y, c.X, c.Y}, c.ZenithDeg);
    EXPECT_NEAR(a.GRAlong, c.Along, 1e-12) << c.ZenithDeg << " " << c.X << " " << c.Y;
    EXPECT_NEAR(a.GRAcross, c.Across, 1e-12) << c.ZenithDeg << " " << c.X << " " << c.Y;
    EXPECT_NEAR(a.BRAlong, 2 * c.Along, 1e-12);
    EXPECT_NEAR(PositionAngleDeg(c.X, c.Y), c.AngleDeg, 1e-12);
  }
}

// The frame offsets of offsets along the vertical (and across it) for a zenith at zenithDeg.
TFrameOffsets InFrame(double grAlong, double bgAlong, double grAcross, double bgAcross,
                      double zenithDeg) {
  const double t = zenithDeg * std::numbers::pi / 180;
  const auto x = [&](double along, double across) { return along * std::sin(t) + across * std::cos(t); };
  const auto y = [&](double along, double across) { return along * std::cos(t) - across * std::sin(t); };
  return {x(grAlong, grAcross), y(grAlong, grAcross), x(bgAlong, bgAcross), y(bgAlong, bgAcross)};
}

constexpr double kPixelUm = 2.9;

// A corrector turned off the vertical leaves blue minus red across it; the angle comes back.
TEST(CorrectorOffVertical, ComesBackFromWhatIsLeftAcross) {
  const TSettings s;
  const TCorrectorSetting pair{TCorrectorKind::TwoPrism, 2.0, 100, 25};
  const TAtmosphereResult air = ComputeAtmosphereAt(s, 35);
  const TCorrectorDispersion c = CorrectorDispersion(s, pair);
  for (double turned : {-12.0, 6.0, 30.0}) {
    const double d = turned * std::numbers::pi / 180;
    // The corrector's push, away from the zenith, turned clockwise by d.
    const double grAlong = (air.FocalGR - c.GR * std::cos(d)) / kPixelUm;
    const double bgAlong = (air.FocalBG - c.BG * std::cos(d)) / kPixelUm;
    const double grAcross = -c.GR * std::sin(d) / kPixelUm;
    const double bgAcross = -c.BG * std::sin(d) / kPixelUm;
    const TAlongAcross a = AlongAcross(InFrame(grAlong, bgAlong, grAcross, bgAcross, 200), 200);
    EXPECT_NEAR(a.GRAlong, grAlong, 1e-9);
    const std::optional<double> off = CorrectorOffVerticalDeg(s, pair, a.BRAcross, kPixelUm);
    ASSERT_TRUE(off);
    EXPECT_NEAR(*off, turned, 1e-9);
  }
  EXPECT_FALSE(CorrectorOffVerticalDeg(s, {}, 1.0, kPixelUm));  // no corrector: no angle
}

// The suggestion from exact offsets is the model's own best setting: the capture shows the
// atmosphere less the corrector as set, and the suggestion adds the corrector back.
TEST(Suggestion, FromExactOffsetsIsTheModelsBest) {
  TSettings s;
  s.FocalLength = 4000;
  for (double altitude : {20.0, 45.0, 70.0}) {
    const TAtmosphereResult air = ComputeAtmosphereAt(s, altitude);
    for (const TCorrectorSetting& set :
         {TCorrectorSetting{TCorrectorKind::TwoPrism, 2.0, 100, 10},
          TCorrectorSetting{TCorrectorKind::TwoPrism, 1.5, 60, 45},
          TCorrectorSetting{TCorrectorKind::Wedge, 0.5, 50, 0},
          TCorrectorSetting{TCorrectorKind::Wedge, -1.0, 80, 0}}) {
      const TPredictedOffsets shown = PredictOffsets(s, altitude, kPixelUm, set);
      const TCorrection suggested = SuggestCorrection(s, set, shown.GRPx, shown.BGPx, kPixelUm);
      TSettings at = s;
      at.PrismPosition = static_cast<int16_t>(set.PositionMm);
      const double best = set.Kind == TCorrectorKind::TwoPrism
                              ? BestLeverAngle(at, air, set.AngleDeg).Value
                              : BestWedgeAngle(at, air).Value;
      EXPECT_NEAR(suggested.Value, best, 1e-6) << altitude << " " << set.AngleDeg;
    }
  }
}

// A capture made from the model (altitude 30°, a pair of 2° prisms 100 mm from the sensor at a
// lever of 20°, the zenith at 35° in the frame), drawn, stored and measured: the offsets are
// the prediction, nothing lies across, and the suggestion is the model's best lever within
// what the measuring's 0.05 px allows.
TEST(Suggestion, OnACaptureMadeFromTheModel) {
  const TSettings s;
  const double altitude = 30;
  const double zenith = 35;
  const TCorrectorSetting pair{TCorrectorKind::TwoPrism, 2.0, 100, 20};
  const TPredictedOffsets expected = PredictOffsets(s, altitude, kPixelUm, pair);
  const TFrameOffsets frame = InFrame(expected.GRPx, expected.BGPx, 0, 0, zenith);

  capture::testing::TScene scene;
  scene.Frames = 30;
  scene.Jitter = 3;
  scene.RedOffset = {-frame.GRx, -frame.GRy};
  scene.BlueOffset = {frame.BGx, frame.BGy};
  const auto bytes = capture::testing::SerBytes(capture::testing::Render(scene),
                                                {capture::TColor::Gbrg, 8, {}, 0});
  const capture::TMeasurement m = capture::MeasureCapture(*capture::OpenSerBytes(bytes));
  const TAlongAcross a = AlongAcross(
      {m.Offsets.GR.X, m.Offsets.GR.Y, m.Offsets.BG.X, m.Offsets.BG.Y}, zenith);
  EXPECT_NEAR(a.GRAlong, expected.GRPx, 0.05);
  EXPECT_NEAR(a.BGAlong, expected.BGPx, 0.05);
  EXPECT_NEAR(a.BRAcross, 0, 0.05);

  TSettings at = s;
  at.PrismPosition = 100;
  const double best = BestLeverAngle(at, ComputeAtmosphereAt(s, altitude), 2.0).Value;
  const double suggested = SuggestCorrection(s, pair, a.GRAlong, a.BGAlong, kPixelUm).Value;
  // How far the lever moves for 0.05 px more blue minus green.
  const double perTwentieth =
      std::abs(SuggestCorrection(s, pair, expected.GRPx, expected.BGPx + 0.05, kPixelUm).Value - best);
  ::testing::Test::RecordProperty("suggested_lever_deg", std::to_string(suggested));
  ::testing::Test::RecordProperty("best_lever_deg", std::to_string(best));
  EXPECT_GT(std::abs(best - pair.LeverDeg), 5);  // the lever as set was well off
  EXPECT_NEAR(suggested, best, 2 * perTwentieth);
}

}  // namespace
}  // namespace orvelan
