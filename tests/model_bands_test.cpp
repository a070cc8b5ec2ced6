// GCC 12 at -O3 takes the empty transmission tables of the static table of bands below for
// uninitialised vectors in the file's static initialisation (-Wmaybe-uninitialized); they are
// value-initialised.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/Angles.h"
#include "model/AltitudeTable.h"
#include "model/Atmosphere.h"
#include "model/Bands.h"
#include "model/RefractiveIndex.h"
#include "model/TwoPrism.h"

namespace orvelan {
namespace {

constexpr double kArcsec = 3600.0 * 180.0 / 3.14159265358979323846;

TEST(Bands, FractionalWavelengthsReduceToTheWholeOnes) {
  for (const int32_t l : {300, 441, 550, 900}) {
    EXPECT_EQ(AirRefractivityAt(l), AirIndex(l) - 1.0) << l;
    for (const int32_t altitude : {5, 45, 90})
      EXPECT_EQ(TraceZenithAngleAt(l, altitude, 1200), TraceZenithAngle(l, altitude, 1200))
          << l << " nm at " << altitude << "°";
  }
  // The series keeps falling past the glasses' range, to 1000 nm.
  for (double l = 300; l < 1000; l += 2.5)
    EXPECT_LT(AirRefractivityAt(l + 2.5), AirRefractivityAt(l)) << l;
}

struct BandCase {
  const char* name;
  TBand band;
  TCurve response;
};

void PrintTo(const BandCase& c, std::ostream* os) { *os << c.name; }

// A colour camera's green-like response and an infrared-pass filter's table.
const TCurve kSlopedResponse{{350, 0.2}, {520, 1.0}, {700, 0.6}, {1000, 0.05}};
const TCurve kInfraredPass{{660, 0.0}, {685, 0.5}, {710, 0.95}, {1000, 0.95}};
const TCurve kNarrowMethane{{880, 0.0}, {884, 0.9}, {894, 0.9}, {898, 0.0}};

const BandCase kBands[] = {
    {"blue400to500", {400, 500, {}}, {}},
    {"red600to700OnSlopedCamera", {600, 700, {}}, kSlopedResponse},
    {"ultraviolet", {320, 380, {}}, {}},
    {"infraredPassOnSlopedCamera", {0, 0, kInfraredPass}, kSlopedResponse},
    {"narrowMethane", {0, 0, kNarrowMethane}, {}},
    {"wideLuminance", {380, 1000, {}}, kSlopedResponse},
};

class BandForms : public testing::TestWithParam<BandCase> {};

// The fast form against the full trace sampled every half nanometre, over altitudes, sites and
// the air's scale: the effective wavelength and the smear.
TEST_P(BandForms, FastFormAgreesWithTheFullTrace) {
  const BandCase& c = GetParam();
  const TPreparedBand prepared = PrepareBand(c.band, c.response);
  double worstNm = 0, worstSmear = 0;
  for (const double altitude : {5.0, 10.0, 20.0, 37.5, 60.0, 89.0})
    for (const int32_t elevation : {0, 3000})
      for (const double scale : {1.0, 0.6}) {
        SCOPED_TRACE(std::to_string(altitude) + "° " + std::to_string(elevation) + " m x" +
                     std::to_string(scale));
        const TTracedBand traced = BandByTrace(c.band, c.response, altitude, elevation, scale);
        // The row's one trace, at the band's mean refractivity.
        const double factor = RefractionFactor(
            altitude, TraceZenithAngleAt(prepared.MeanNm, altitude, elevation, scale),
            AirRefractivityAt(prepared.MeanNm));
        const TBandFigures fast = BandAt(prepared, altitude, factor);
        EXPECT_NEAR(fast.EffectiveNm, traced.EffectiveNm, 5e-6);
        EXPECT_NEAR(fast.ZenithEffective, traced.ZenithEffective, 5e-13);
        EXPECT_EQ(prepared.LowEdgeNm, traced.LowEdgeNm);
        EXPECT_EQ(prepared.HighEdgeNm, traced.HighEdgeNm);
        EXPECT_GT(traced.SmearRad, 0);
        EXPECT_NEAR(fast.SmearRad / traced.SmearRad, 1.0, 1e-6);
        worstNm = std::max(worstNm, std::abs(fast.EffectiveNm - traced.EffectiveNm));
        worstSmear = std::max(worstSmear, std::abs(fast.SmearRad / traced.SmearRad - 1.0));
      }
  RecordProperty("worst_effective_nm", std::to_string(worstNm));
  RecordProperty("worst_smear_ratio", std::to_string(worstSmear));
}

INSTANTIATE_TEST_SUITE_P(Bands, BandForms, testing::ValuesIn(kBands),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Bands, SmearAndEdgesOfKnownShapes) {
  // A blue filter of 400-500 nm at 30° spreads the image over about 1.35''.
  const TTracedBand blue = BandByTrace({400, 500, {}}, {}, 30, 0);
  EXPECT_NEAR(blue.SmearRad * kArcsec, 1.35, 0.05);
  // Half of the peak of a trapezoid is half-way up each slope.
  const TPreparedBand methane = PrepareBand({0, 0, kNarrowMethane});
  EXPECT_NEAR(methane.LowEdgeNm, 882.0, 1e-9);
  EXPECT_NEAR(methane.HighEdgeNm, 896.0, 1e-9);
  // A response that rises toward the red pulls the effective wavelength to the red.
  const TPreparedBand flat = PrepareBand({500, 600, {}});
  const TPreparedBand rising = PrepareBand({500, 600, {}}, {{450, 0.0}, {650, 1.0}});
  EXPECT_GT(rising.MeanNm, flat.MeanNm + 2.0);
  // The refractivity falls faster in the blue, so a flat band's effective wavelength lies
  // below its middle.
  EXPECT_LT(flat.MeanNm, 550.0);
  EXPECT_GT(flat.MeanNm, 540.0);
}

// The table's band columns: each row's effective wavelengths and smears are the full trace's,
// the row itself traced at the wavelengths of its settings.
TEST(Bands, TheTablesRowsCarryTheBandsFigures) {
  TTableRequest request;
  request.Settings.Elevation = 2000;
  request.Settings.FocalLength = 5000;
  request.PixelSizeUm = 2.9;
  request.RefractivityScale = 1.08;
  const std::array<TBand, 3> bands{TBand{600, 700, {}}, TBand{500, 600, {}}, TBand{400, 500, {}}};
  request.Bands = std::array{PrepareBand(bands[0]), PrepareBand(bands[1]), PrepareBand(bands[2])};
  const std::vector<int16_t> altitudes{12, 30, 75};
  const std::vector<TAltitudeRow> rows = ComputeAltitudeTable(request, altitudes);
  for (std::size_t a = 0; a < altitudes.size(); ++a)
    for (std::size_t i = 0; i < 3; ++i) {
      const TTracedBand traced = BandByTrace(bands[i], {}, altitudes[a], 2000, 1.08);
      EXPECT_NEAR(rows[a].EffectiveNm[i], traced.EffectiveNm, 5e-6);
      EXPECT_NEAR(rows[a].SmearPx[i] / (traced.SmearRad * 5000 * 1000 / 2.9), 1.0, 1e-8);
    }
  std::vector<std::string> names;
  for (const TTableColumn& c : TableColumns(request)) names.emplace_back(c.Name);
  EXPECT_EQ(std::vector(names.end() - 6, names.end()),
            (std::vector<std::string>{"r_effective_nm", "g_effective_nm", "b_effective_nm",
                                      "r_smear_px", "g_smear_px", "b_smear_px"}));
  request.PixelSizeUm.reset();
  EXPECT_EQ(TableColumns(request).back().Name, "b_effective_nm");
}

// What the two-prism corrector leaves of a band's smear: for a band with whole-nanometre edges,
// the corrector's own residual between two colours at those edges, traced in full, at the
// row's lever.
TEST(Bands, TheCorrectorLeavesPartOfTheSmear) {
  TTableRequest request;
  request.Settings.FocalLength = 5000;
  request.PixelSizeUm = 2.9;
  request.AdcPrismDeg = 2.0;
  request.AdcPositionMm = 100;
  const std::array<TBand, 3> bands{TBand{610, 700, {}}, TBand{500, 580, {}}, TBand{400, 500, {}}};
  request.Bands = std::array{PrepareBand(bands[0]), PrepareBand(bands[1]), PrepareBand(bands[2])};
  const std::vector<int16_t> altitudes{15, 40};
  const std::vector<TAltitudeRow> rows = ComputeAltitudeTable(request, altitudes);
  for (std::size_t a = 0; a < altitudes.size(); ++a)
    for (std::size_t i = 0; i < 3; ++i) {
      TSettings edges = request.Settings;
      edges.WavelengthB = static_cast<int16_t>(bands[i].FromNm);
      edges.WavelengthG = static_cast<int16_t>(bands[i].ToNm);
      edges.PrismPosition = 100;
      const TTwoPrismResult pair = ComputeTwoPrism(
          edges, ComputeAtmosphereAt(edges, altitudes[a]), 2.0, rows[a].AdcLeverDeg);
      EXPECT_NEAR(rows[a].SmearLeftPx[i], std::abs(pair.ResidualBG) / 2.9, 1e-6);
      EXPECT_LT(rows[a].SmearLeftPx[i], rows[a].SmearPx[i]);
    }
  EXPECT_EQ(TableColumns(request).back().Name, "b_smear_left_px");
}

TEST(Bands, ProblemsAreNamed) {
  const struct {
    TBand band;
    TCurve response;
    const char* says;
  } cases[] = {
      {{500, 400, {}}, {}, "does not run from the shorter"},
      {{500, 500, {}}, {}, "does not run from the shorter"},
      {{290, 400, {}}, {}, "outside 300 ... 1000 nm"},
      {{900, 1001, {}}, {}, "outside 300 ... 1000 nm"},
      {{0, 0, {{500, 1}}}, {}, "at least two points"},
      {{0, 0, {{500, 1}, {490, 1}}}, {}, "do not increase"},
      {{0, 0, {{500, 1}, {600, -0.1}}}, {}, "negative"},
      {{0, 0, {{500, 1e308}, {600, 1e308}}}, {}, "transmission has a value above 1000000"},
      {{400, 500, {}}, {{300, 1}, {700, 1e7}}, "camera's response has a value above"},
      {{0, 0, {{500, 0}, {600, 0}}}, {}, "transmit nothing"},
      {{400, 500, {}}, {{600, 1}, {700, 1}}, "transmit nothing"},
      {{400, 500, {}}, {{200, 1}, {700, 1}}, "camera's response reaches 200 nm"},
  };
  for (const auto& c : cases) {
    const std::string problem = BandProblem(c.band, c.response);
    EXPECT_NE(problem.find(c.says), std::string::npos) << problem;
    EXPECT_THROW(PrepareBand(c.band, c.response), std::invalid_argument) << c.says;
  }
  EXPECT_EQ(BandProblem({300, 1000, {}}, kSlopedResponse), "");
}

}  // namespace
}  // namespace orvelan
