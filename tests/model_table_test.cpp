#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "model/AltitudeTable.h"
#include "model/ComputationError.h"
#include "model/FormatNumber.h"
#include "model/Prism.h"
#include "model/Solver.h"
#include "model/TwoPrism.h"

namespace orvelan {
namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

// The number that a read-out text shows: the text between its prefix and its unit.
std::string Shown(const std::string& readout, std::string_view prefix, std::string_view suffix) {
  EXPECT_EQ(readout.substr(0, prefix.size()), prefix) << readout;
  EXPECT_EQ(readout.substr(readout.size() - suffix.size()), suffix) << readout;
  return readout.substr(prefix.size(), readout.size() - prefix.size() - suffix.size());
}

TEST(ComputeAtmosphereOverAltitudes, EveryAltitudeIsTheSingleTraceToTheLastBit) {
  const std::vector<int16_t> all = AltitudeRange(5, 90, 1);
  ASSERT_EQ(all.size(), 86u);
  struct Case {
    int16_t elevation, r, g, b, focalLength;
  };
  for (const Case& c : {Case{0, 660, 550, 440, 6000}, Case{10000, 440, 550, 660, 30000},
                        Case{2300, 900, 300, 300, 1000}}) {
    TSettings s;
    s.Elevation = c.elevation;
    s.WavelengthR = c.r;
    s.WavelengthG = c.g;
    s.WavelengthB = c.b;
    s.FocalLength = c.focalLength;
    const std::vector<TAtmosphereResult> traced = ComputeAtmosphereOverAltitudes(s, all);
    ASSERT_EQ(traced.size(), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      s.Altitude = all[i];
      EXPECT_EQ(traced[i], ComputeAtmosphere(s)) << "altitude " << all[i];
    }
  }
  // Altitudes in any order, fewer than the cores, and none at all.
  TSettings s;
  const std::vector<int16_t> odd{90, 7, 33};
  const std::vector<TAtmosphereResult> traced = ComputeAtmosphereOverAltitudes(s, odd);
  for (std::size_t i = 0; i < odd.size(); ++i) {
    s.Altitude = odd[i];
    EXPECT_EQ(traced[i], ComputeAtmosphere(s));
  }
  EXPECT_TRUE(ComputeAtmosphereOverAltitudes(s, {}).empty());
}

TEST(ComputeAtmosphereOverAltitudes, AFaultOnAnyCoreIsAnErrorNamingTheSettings) {
  TSettings s;
  s.WavelengthB = 0;  // divides by zero in the index series
  const std::vector<int16_t> all = AltitudeRange(5, 90, 1);
  try {
    ComputeAtmosphereOverAltitudes(s, all);
    FAIL() << "no error";
  } catch (const TComputationError& e) {
    EXPECT_NE(std::string(e.what()).find("wavelengths 660/550/0 nm"), std::string::npos)
        << e.what();
    EXPECT_NE(std::string(e.what()).find("division by zero"), std::string::npos) << e.what();
  }
  TTableRequest request;
  request.Settings = s;
  EXPECT_THROW(ComputeAltitudeTable(request, all), TComputationError);
}

TEST(AltitudeTable, TheWindowsRowShowsWhatTheReadoutsShow) {
  // The window's state after a few clicks: 1.0 degree of BK7 at 50 mm, image shifted.
  TSettings s;
  s.Altitude = 45;
  s.PrismAngle = 10;
  s.ImageShift = 3;
  const TTableRequest request{s, s.PrismAngle / 10.0, std::nullopt, std::nullopt};
  const std::vector<int16_t> altitudes = AltitudeRange(5, 90, 1);
  const std::vector<TAltitudeRow> rows = ComputeAltitudeTable(request, altitudes);
  const TAltitudeRow& row = rows[45 - 5];
  ASSERT_EQ(row.Altitude, 45);

  const TAtmosphereResult a = ComputeAtmosphere(s);
  const TPrismResult p = ComputePrism(s, a);
  EXPECT_EQ(row.FocalGR, a.FocalGR);
  EXPECT_EQ(row.ResidualGR, p.ResidualGR);
  EXPECT_EQ(row.ResidualBGArcsec, p.ResidualBGArcsec);

  const TAtmosphereReadouts at = AtmosphereReadouts(a, s.Altitude);
  const TPrismReadouts pt = PrismReadouts(p, a);
  EXPECT_EQ(FormatNumber("0.00", row.BGArcsec), Shown(at.SeparationBG, "B - G = ", "''"));
  EXPECT_EQ(FormatNumber("0.00", row.GRArcsec), Shown(at.SeparationGR, "G - R = ", "''"));
  EXPECT_EQ(FormatNumber("0.00", row.TrueAltitudeDeg), Shown(at.TrueAltitude, "Altitude = ", "°"));
  EXPECT_EQ(FormatNumber("0.00", row.LiftArcmin), Shown(at.Lift, "Difference = ", "'"));
  EXPECT_EQ(FormatNumber("0.000", row.ResidualGR), Shown(pt.ResidualGR, "dGR = ", " μm"));
  EXPECT_EQ(FormatNumber("0.000", row.ResidualBGArcsec),
            Shown(pt.ResidualBGArcsec, "      = ", " ''"));

  // Every row is its own altitude's single computation.
  for (const TAltitudeRow& r : rows) {
    TSettings at = s;
    at.Altitude = r.Altitude;
    EXPECT_EQ(r, ComputeAltitudeRow(request, r.Altitude, ComputeAtmosphere(at)));
  }
}

TEST(AltitudeTable, CsvHasTheColumnsInOrderAndEveryBit) {
  TSettings s;
  TTableRequest request{s, -2.35, 3.75, 2.0};
  const std::vector<int16_t> altitudes{20, 45};
  const std::vector<TAltitudeRow> rows = ComputeAltitudeTable(request, altitudes);
  const std::vector<std::string> lines = Split(TableCsv(request, rows), '\n');
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0],
            "altitude_deg,true_altitude_deg,lift_arcmin,bg_arcsec,gr_arcsec,focal_gr_um,"
            "focal_bg_um,residual_gr_um,residual_bg_um,residual_gr_arcsec,residual_bg_arcsec,"
            "best_angle_deg,best_residual_gr_um,best_residual_bg_um,residual_gr_px,"
            "residual_bg_px,best_residual_gr_px,best_residual_bg_px,adc_lever_deg,"
            "adc_residual_gr_um,adc_residual_bg_um");
  const std::vector<TTableColumn> columns = TableColumns(request);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const std::vector<std::string> fields = Split(lines[i + 1], ',');
    ASSERT_EQ(fields.size(), columns.size());
    EXPECT_EQ(fields[0], std::to_string(altitudes[i]));
    for (std::size_t c = 0; c < fields.size(); ++c) {
      EXPECT_EQ(std::strtod(fields[c].c_str(), nullptr), columns[c].Value(rows[i]))
          << columns[c].Name << " " << fields[c];
    }
  }
  // Without the optional inputs, the fourteen columns only.
  EXPECT_EQ(TableColumns(TTableRequest{}).size(), 14u);
  EXPECT_EQ(TableColumns(TTableRequest{s, 0, 3.75, std::nullopt}).size(), 18u);
}

TEST(AltitudeTable, TextIsAlignedWithUnitsAndRoundedAsTheWindowRounds) {
  const TTableRequest request{};
  const std::vector<int16_t> altitudes{5, 45, 90};
  const std::vector<TAltitudeRow> rows = ComputeAltitudeTable(request, altitudes);
  const std::string text = TableText(request, rows);
  // Panels of a header and three rows, a blank line between, each led by the altitude.
  const std::vector<std::string> lines = Split(text, '\n');
  ASSERT_GE(lines.size(), 9u);
  std::string all;
  for (std::size_t i = 0; i < lines.size(); i += 5) all += lines[i] + lines[i + 2];
  EXPECT_NE(all.find("residual_gr_um [μm]"), std::string::npos) << text;
  EXPECT_NE(all.find("bg_arcsec [″]"), std::string::npos) << text;
  EXPECT_EQ(all.find("''"), std::string::npos) << text;
  // Altitude 45 at the start values: the read-outs' 0.63'' and 9.879 um.
  EXPECT_NE(all.find("  0.63"), std::string::npos) << text;
  EXPECT_NE(all.find("  9.879"), std::string::npos) << text;
  // Every line of a panel as wide as its header on the screen and at most kTextWidth, the
  // altitude right-aligned under its own.
  const auto width = [](const std::string& line) {
    return static_cast<std::size_t>(
        std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % 5 == 4) {
      EXPECT_EQ(lines[i], "") << i;
      continue;
    }
    EXPECT_EQ(width(lines[i]), width(lines[i - i % 5])) << lines[i];
    EXPECT_LE(width(lines[i]), kTextWidth) << lines[i];
    EXPECT_EQ(lines[i - i % 5].rfind("altitude_deg [°]", 0), 0u) << lines[i - i % 5];
  }
  EXPECT_EQ(lines[2].substr(0, lines[2].find("45") + 2).size(), std::string("altitude_deg [°]").size() - 1);
}

TEST(AltitudeRange, RunsFromFirstToLastInSteps) {
  EXPECT_EQ(AltitudeRange(5, 90, 1).front(), 5);
  EXPECT_EQ(AltitudeRange(5, 90, 1).back(), 90);
  EXPECT_EQ(AltitudeRange(10, 30, 7), (std::vector<int16_t>{10, 17, 24}));
  EXPECT_EQ(AltitudeRange(30, 30, 5), (std::vector<int16_t>{30}));
  EXPECT_TRUE(AltitudeRange(40, 30, 5).empty());
  EXPECT_THROW(AltitudeRange(5, 90, 0), std::invalid_argument);
}

TEST(FormatShortest, ReadsBackToTheSameDouble) {
  EXPECT_EQ(FormatShortest(0.1), "0.1");
  EXPECT_EQ(FormatShortest(-3.75), "-3.75");
  EXPECT_EQ(FormatShortest(45), "45");
  for (const double v : {1.0 / 3.0, 9.878612345678e-7, -0.7856773972000001, 1e300}) {
    EXPECT_EQ(std::strtod(FormatShortest(v).c_str(), nullptr), v) << FormatShortest(v);
  }
}

}  // namespace
}  // namespace orvelan

namespace orvelan {
namespace {

// The two-prism corrector sits at its own distance when one is given, at the wedge's otherwise;
// the wedge's own columns do not move with it.
TEST(ComputeAltitudeRow, TheTwoPrismCorrectorSitsAtItsOwnDistance) {
  TTableRequest request;
  request.AdcPrismDeg = 2.0;
  TSettings s = request.Settings;
  s.Altitude = 30;
  const TAtmosphereResult atmosphere = ComputeAtmosphere(s);
  const TAltitudeRow atWedge = ComputeAltitudeRow(request, 30, atmosphere);
  EXPECT_EQ(atWedge.AdcLeverDeg, BestLeverAngle(s, atmosphere, 2.0).Value);

  request.AdcPositionMm = 150;
  const TAltitudeRow own = ComputeAltitudeRow(request, 30, atmosphere);
  TSettings far = s;
  far.PrismPosition = 150;
  EXPECT_EQ(own.AdcLeverDeg, BestLeverAngle(far, atmosphere, 2.0).Value);
  EXPECT_LT(own.AdcLeverDeg, atWedge.AdcLeverDeg);  // three times as far: a weaker setting
  EXPECT_EQ(own.BestAngleDeg, atWedge.BestAngleDeg);
  EXPECT_EQ(own.ResidualGR, atWedge.ResidualGR);
}

}  // namespace
}  // namespace orvelan
