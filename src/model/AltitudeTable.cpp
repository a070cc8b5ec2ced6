/*
 * Computes the altitude table. Each row is built from an atmosphere that is already traced, and is
 * filled with the atmosphere's read-outs and the wedge at the requested and best angles. The
 * optional parts of the request (pixel size, two-prism corrector, bands) add further figures. The
 * same optional parts decide which columns TableColumns lists, so every column shown reads a field
 * that was filled. TableCsv writes the columns at full precision. TableText rounds each column by
 * its pattern, and PanelledText splits wide tables into panels that repeat the altitude column,
 * each aligned by AlignedText.
 */
#include "AltitudeTable.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <stdexcept>

#include "FormatNumber.h"
#include "Parallel.h"
#include "Prism.h"
#include "Solver.h"
#include "TranslationMark.h"
#include "TwoPrism.h"

// The captions below are the window's Japanese words; the planner shows them translated
// (context "TTableColumn").

namespace orvelan {

namespace {

// The settings the two-prism corrector is computed with: the row's, its distance from the
// sensor where one is given.
TSettings AdcSettings(const TTableRequest& request, const TSettings& s) {
  // A copy, so the wedge keeps its own PrismPosition while the two-prism corrector may sit
  // elsewhere.
  TSettings adc = s;
  // The cast drops any fraction of the position: 42.7 becomes 42.
  if (request.AdcPositionMm) adc.PrismPosition = static_cast<int16_t>(*request.AdcPositionMm);
  return adc;
}

// The wedge of the row's angle, and the wedge at its best angle.
void AddWedge(const TSettings& s, const TTableRequest& request,
              const TAtmosphereResult& atmosphere, TAltitudeRow& row) {
  // The wedge is set to the request's AngleDeg and the wedge's own position; the PrismAngle of
  // Settings is not read.
  const TPrismResult wedge = ComputeWedge(s, atmosphere, request.AngleDeg, s.PrismPosition);
  row.ResidualGR = wedge.ResidualGR;
  row.ResidualBG = wedge.ResidualBG;
  row.ResidualGRArcsec = wedge.ResidualGRArcsec;
  row.ResidualBGArcsec = wedge.ResidualBGArcsec;

  // The best angle is searched independently of AngleDeg, so the two sets of residuals can be
  // compared side by side.
  const TCorrection best = BestWedgeAngle(s, atmosphere);
  row.BestAngleDeg = best.Value;
  row.BestLimited = best.Limited;
  row.BestResidualGR = best.ResidualGR;
  row.BestResidualBG = best.ResidualBG;

  // Without a pixel size, the pixel fields keep their default 0; TableColumns then leaves them
  // out.
  if (const std::optional<double> pixel = request.PixelSizeUm) {
    row.ResidualGRPx = MicrometresToPixels(row.ResidualGR, *pixel);
    row.ResidualBGPx = MicrometresToPixels(row.ResidualBG, *pixel);
    row.BestResidualGRPx = MicrometresToPixels(row.BestResidualGR, *pixel);
    row.BestResidualBGPx = MicrometresToPixels(row.BestResidualBG, *pixel);
  }
}

// The bands' effective wavelengths, their smear and what the corrector leaves of it.
void AddBands(const TSettings& s, const TTableRequest& request, double altitude,
              const TAtmosphereResult& atmosphere, TAltitudeRow& row) {
  // Every wavelength's image from the green ray's trace (Bands.h).
  const double factor =
      RefractionFactor(altitude, atmosphere.ZenithG, AirRefractivityAt(s.WavelengthG));
  // Index 0, 1 and 2 are red, green and blue, matching the order of the bands array and of the
  // row's arrays.
  for (std::size_t i = 0; i < 3; ++i) {
    const TBandFigures band = BandAt((*request.Bands)[i], altitude, factor);
    row.EffectiveNm[i] = band.EffectiveNm;
    // Without a pixel size only the effective wavelength is filled; SmearPx and SmearLeftPx stay
    // 0.
    if (!request.PixelSizeUm) continue;
    // The angle times the focal length gives the smear's length on the sensor; the factor of 1000
    // gives the micrometres the name states.
    const double smearUm = band.SmearRad * s.FocalLength * 1000.0;
    row.SmearPx[i] = MicrometresToPixels(smearUm, *request.PixelSizeUm);
    // This reads row.AdcLeverDeg, so ComputeAltitudeRow must set the lever before calling
    // AddBands; otherwise the shift would be taken at a lever of 0.
    if (const std::optional<double> alpha = request.AdcPrismDeg) {
      // The pair at its best lever moves the band's two edges apart as it does the colours.
      const TSettings adc = AdcSettings(request, s);
      const TPreparedBand& b = (*request.Bands)[i];
      const auto shift = [&](double wavelengthNm) {
        return detail::TwoPrismShiftMm(adc, detail::WedgeIndexAt(adc, wavelengthNm), *alpha,
                                       row.AdcLeverDeg);
      };
      // The corrector's spread of the band is the difference of its shifts at the band's low and
      // high edges, converted from millimetres to micrometres.
      const double shiftUm = (shift(b.LowEdgeNm) - shift(b.HighEdgeNm)) * 1000.0;
      // The corrector's spread is subtracted from the atmosphere's smear. The absolute value
      // reports an overcorrected band as a positive remainder.
      row.SmearLeftPx[i] = std::abs(MicrometresToPixels(smearUm - shiftUm, *request.PixelSizeUm));
    }
  }
}

}  // namespace

TAltitudeRow ComputeAltitudeRow(const TTableRequest& request, double altitude,
                                const TAtmosphereResult& atmosphere) {
  TSettings s = request.Settings;
  // lround rounds halves away from zero, so 37.5 gives 38.
  s.Altitude = static_cast<int16_t>(std::lround(altitude));  // read by no solver; for messages
  TAltitudeRow row;
  row.Altitude = altitude;
  row.TrueAltitudeDeg = TrueAltitudeDeg(atmosphere);
  row.LiftArcmin = LiftArcmin(atmosphere, altitude);
  row.BGArcsec = SeparationBGArcsec(atmosphere);
  row.GRArcsec = SeparationGRArcsec(atmosphere);
  row.FocalGR = atmosphere.FocalGR;
  row.FocalBG = atmosphere.FocalBG;
  // The wedge is computed first, then the corrector; AddBands comes last because it reads the
  // corrector's lever.
  AddWedge(s, request, atmosphere, row);
  if (const std::optional<double> alpha = request.AdcPrismDeg) {
    // The corrector is searched at its own position when one is given, otherwise at the wedge's.
    const TCorrection lever = BestLeverAngle(AdcSettings(request, s), atmosphere, *alpha);
    row.AdcLeverDeg = lever.Value;
    row.AdcLimited = lever.Limited;
    row.AdcResidualGR = lever.ResidualGR;
    row.AdcResidualBG = lever.ResidualBG;
  }
  if (request.Bands) AddBands(s, request, altitude, atmosphere, row);
  return row;
}

std::vector<TAltitudeRow> ComputeAltitudeRows(const TTableRequest& request,
                                              std::span<const int16_t> altitudes,
                                              std::span<const TAtmosphereResult> atmospheres) {
  // The rows are allocated up front so that each run writes only its own indices and no two runs
  // share an element. The atmospheres span must be at least as long as the altitudes span.
  std::vector<TAltitudeRow> rows(altitudes.size());
  detail::ForEachRun(rows.size(), 1, [&](std::size_t first, std::size_t last) {
    for (std::size_t i = first; i < last; ++i) {
      rows[i] = ComputeAltitudeRow(request, altitudes[i], atmospheres[i]);
    }
  });
  return rows;
}

std::vector<TAltitudeRow> ComputeAltitudeTable(const TTableRequest& request,
                                               std::span<const int16_t> altitudes) {
  // Every altitude is traced with the request's settings and refractivity scale before any row is
  // formed.
  return ComputeAltitudeRows(request, altitudes,
                             ComputeAtmosphereOverAltitudes(request.Settings, altitudes,
                                                            request.RefractivityScale));
}

TSettings AtBandWavelengths(TSettings settings, const std::array<TPreparedBand, 3>& bands) {
  // Pointers to members in red, green, blue order, matching the bands array so one loop sets all
  // three.
  const std::array<int16_t TSettings::*, 3> fields{&TSettings::WavelengthR,
                                                   &TSettings::WavelengthG,
                                                   &TSettings::WavelengthB};
  for (std::size_t i = 0; i < 3; ++i)
    settings.*fields[i] = static_cast<int16_t>(std::lround(bands[i].MeanNm));
  return settings;
}

std::vector<int16_t> AltitudeRange(int16_t from, int16_t to, int16_t step) {
  // A step of zero or less would never reach `to`, so it is rejected instead of looping.
  if (step <= 0) throw std::invalid_argument("AltitudeRange: the step must be positive");
  std::vector<int16_t> altitudes;
  // The int counter lets `a += step` pass the int16 limit without wrapping. For example, (5, 90,
  // 10) gives 5, 15, …, 85; 95 exceeds 90, so 90 itself is not included.
  for (int a = from; a <= to; a += step) altitudes.push_back(static_cast<int16_t>(a));
  return altitudes;
}

namespace {

// The columns of every table: the atmosphere, the wedge as set and at its best angle.
std::vector<TTableColumn> AtmosphereAndWedgeColumns() {
  using R = const TAltitudeRow&;
  return {
      {"altitude_deg", QT_TRANSLATE_NOOP("TTableColumn", "見かけの高度 (°)"),
       "°", "0", [](R r) -> double { return r.Altitude; }},
      {"true_altitude_deg", QT_TRANSLATE_NOOP("TTableColumn", "真の高度 (°)"),
       "°", "0.00", [](R r) { return r.TrueAltitudeDeg; }},
      {"lift_arcmin", QT_TRANSLATE_NOOP("TTableColumn", "大気差 (')"),
       "'", "0.00", [](R r) { return r.LiftArcmin; }},
      {"bg_arcsec", QT_TRANSLATE_NOOP("TTableColumn", "大気の色ずれ B - G ('')"),
       "''", "0.00", [](R r) { return r.BGArcsec; }},
      {"gr_arcsec", QT_TRANSLATE_NOOP("TTableColumn", "大気の色ずれ G - R ('')"),
       "''", "0.00", [](R r) { return r.GRArcsec; }},
      {"focal_gr_um", QT_TRANSLATE_NOOP("TTableColumn", "補正前 G - R (μm)"),
       "μm", "0.00", [](R r) { return r.FocalGR; }},
      {"focal_bg_um", QT_TRANSLATE_NOOP("TTableColumn", "補正前 B - G (μm)"),
       "μm", "0.00", [](R r) { return r.FocalBG; }},
      {"residual_gr_um", QT_TRANSLATE_NOOP("TTableColumn", "補正後 dGR (μm)"),
       "μm", "0.000", [](R r) { return r.ResidualGR; }},
      {"residual_bg_um", QT_TRANSLATE_NOOP("TTableColumn", "補正後 dBG (μm)"),
       "μm", "0.000", [](R r) { return r.ResidualBG; }},
      {"residual_gr_arcsec", QT_TRANSLATE_NOOP("TTableColumn", "補正後 dGR ('')"),
       "''", "0.000", [](R r) { return r.ResidualGRArcsec; }},
      {"residual_bg_arcsec", QT_TRANSLATE_NOOP("TTableColumn", "補正後 dBG ('')"),
       "''", "0.000", [](R r) { return r.ResidualBGArcsec; }},
      {"best_angle_deg", QT_TRANSLATE_NOOP("TTableColumn", "最適プリズム角度 (°)"),
       "°", "0.00", [](R r) { return r.BestAngleDeg; }},
      {"best_residual_gr_um", QT_TRANSLATE_NOOP("TTableColumn", "最適角 dGR (μm)"),
       "μm", "0.000", [](R r) { return r.BestResidualGR; }},
      {"best_residual_bg_um", QT_TRANSLATE_NOOP("TTableColumn", "最適角 dBG (μm)"),
       "μm", "0.000", [](R r) { return r.BestResidualBG; }},
  };
}

// With a pixel size: the wedge's residuals in pixels.
std::vector<TTableColumn> PixelColumns() {
  using R = const TAltitudeRow&;
  return {
      {"residual_gr_px", QT_TRANSLATE_NOOP("TTableColumn", "補正後 dGR (px)"),
       "px", "0.00", [](R r) { return r.ResidualGRPx; }},
      {"residual_bg_px", QT_TRANSLATE_NOOP("TTableColumn", "補正後 dBG (px)"),
       "px", "0.00", [](R r) { return r.ResidualBGPx; }},
      {"best_residual_gr_px", QT_TRANSLATE_NOOP("TTableColumn", "最適角 dGR (px)"),
       "px", "0.00", [](R r) { return r.BestResidualGRPx; }},
      {"best_residual_bg_px", QT_TRANSLATE_NOOP("TTableColumn", "最適角 dBG (px)"),
       "px", "0.00", [](R r) { return r.BestResidualBGPx; }},
  };
}

// With a two-prism corrector: its best lever and what it leaves.
std::vector<TTableColumn> AdcColumns() {
  using R = const TAltitudeRow&;
  return {
      {"adc_lever_deg", QT_TRANSLATE_NOOP("TTableColumn", "2枚式のレバー角度 (°)"),
       "°", "0.00", [](R r) { return r.AdcLeverDeg; }},
      {"adc_residual_gr_um", QT_TRANSLATE_NOOP("TTableColumn", "2枚式 dGR (μm)"),
       "μm", "0.000", [](R r) { return r.AdcResidualGR; }},
      {"adc_residual_bg_um", QT_TRANSLATE_NOOP("TTableColumn", "2枚式 dBG (μm)"),
       "μm", "0.000", [](R r) { return r.AdcResidualBG; }},
  };
}

// With bands: their effective wavelengths.
std::vector<TTableColumn> BandColumns() {
  using R = const TAltitudeRow&;
  return {
      {"r_effective_nm", QT_TRANSLATE_NOOP("TTableColumn", "R 実効波長 (nm)"), "nm", "0.0",
       [](R r) { return r.EffectiveNm[0]; }},
      {"g_effective_nm", QT_TRANSLATE_NOOP("TTableColumn", "G 実効波長 (nm)"), "nm", "0.0",
       [](R r) { return r.EffectiveNm[1]; }},
      {"b_effective_nm", QT_TRANSLATE_NOOP("TTableColumn", "B 実効波長 (nm)"), "nm", "0.0",
       [](R r) { return r.EffectiveNm[2]; }},
  };
}

// With bands and a pixel size: the bands' smear.
std::vector<TTableColumn> BandSmearColumns() {
  using R = const TAltitudeRow&;
  return {
      {"r_smear_px", QT_TRANSLATE_NOOP("TTableColumn", "R 帯域の広がり (px)"), "px", "0.00",
       [](R r) { return r.SmearPx[0]; }},
      {"g_smear_px", QT_TRANSLATE_NOOP("TTableColumn", "G 帯域の広がり (px)"), "px", "0.00",
       [](R r) { return r.SmearPx[1]; }},
      {"b_smear_px", QT_TRANSLATE_NOOP("TTableColumn", "B 帯域の広がり (px)"), "px", "0.00",
       [](R r) { return r.SmearPx[2]; }},
  };
}

// With bands, a pixel size and a two-prism corrector: the smear the corrector leaves.
std::vector<TTableColumn> BandSmearLeftColumns() {
  using R = const TAltitudeRow&;
  return {
      {"r_smear_left_px", QT_TRANSLATE_NOOP("TTableColumn", "R 2枚式後の広がり (px)"), "px",
       "0.00", [](R r) { return r.SmearLeftPx[0]; }},
      {"g_smear_left_px", QT_TRANSLATE_NOOP("TTableColumn", "G 2枚式後の広がり (px)"), "px",
       "0.00", [](R r) { return r.SmearLeftPx[1]; }},
      {"b_smear_left_px", QT_TRANSLATE_NOOP("TTableColumn", "B 2枚式後の広がり (px)"), "px",
       "0.00", [](R r) { return r.SmearLeftPx[2]; }},
  };
}

}  // namespace

std::vector<TTableColumn> TableColumns(const TTableRequest& request) {
  std::vector<TTableColumn> columns = AtmosphereAndWedgeColumns();
  // Appends a group after the columns already present, keeping the order the header file
  // documents.
  const auto add = [&columns](const std::vector<TTableColumn>& more) {
    columns.insert(columns.end(), more.begin(), more.end());
  };
  if (request.PixelSizeUm) add(PixelColumns());
  if (request.AdcPrismDeg) add(AdcColumns());
  if (request.Bands) {
    add(BandColumns());
    if (request.PixelSizeUm) add(BandSmearColumns());
    // The leftover smear needs both a pixel size and a corrector, the same conditions under which
    // AddBands fills SmearLeftPx.
    if (request.PixelSizeUm && request.AdcPrismDeg) add(BandSmearLeftColumns());
  }
  return columns;
}

std::string TableCsv(const TTableRequest& request, std::span<const TAltitudeRow> rows) {
  const std::vector<TTableColumn> columns = TableColumns(request);
  // The column names contain no commas or quotes, so no field is quoted.
  std::string csv;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    csv += (c == 0 ? "" : ",");
    csv += columns[c].Name;
  }
  csv += '\n';
  for (const TAltitudeRow& row : rows) {
    for (std::size_t c = 0; c < columns.size(); ++c) {
      csv += (c == 0 ? "" : ",");
      // Values are written in full, unlike TableText, which rounds them by each column's pattern.
      csv += FormatShortest(columns[c].Value(row));
    }
    csv += '\n';
  }
  return csv;
}

namespace {

// Characters on the screen of a UTF-8 text (every character of the table is one cell wide).
std::size_t DisplayWidth(std::string_view text) {
  // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx): "μm" is three bytes but
  // two characters wide.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The widest cell of each column of the lines.
std::vector<std::size_t> ColumnWidths(const std::vector<std::vector<std::string>>& lines) {
  std::vector<std::size_t> widths;
  for (const auto& line : lines) {
    // Lines may differ in length; the widths grow to the longest line, and shorter lines leave the
    // later widths untouched.
    widths.resize(std::max(widths.size(), line.size()), 0);
    for (std::size_t c = 0; c < line.size(); ++c) widths[c] = std::max(widths[c], DisplayWidth(line[c]));
  }
  return widths;
}

}  // namespace

std::string TextHeader(std::string_view name, std::string_view unit) {
  // The window writes arcseconds and arcminutes with typewriter quotes; a text table the signs.
  const std::string sign = unit == "''" ? "″" : unit == "'" ? "′" : std::string(unit);
  std::string header(name);
  // With an empty unit the header is the bare name; ("bg_arcsec", "''") gives "bg_arcsec [″]".
  if (!unit.empty()) header += " [" + sign + "]";
  return header;
}

std::string PanelledText(const std::vector<std::vector<std::string>>& lines, std::size_t keys) {
  const std::vector<std::size_t> widths = ColumnWidths(lines);
  // Clamped so that a table with fewer columns than `keys` cannot index past its widths.
  keys = std::min(keys, widths.size());
  std::size_t keyWidth = 0;
  // The key columns' total width includes the two-space gaps between them.
  for (std::size_t c = 0; c < keys; ++c) keyWidth += widths[c] + (c > 0 ? 2 : 0);
  std::string text;
  std::size_t first = keys;
  // A do-while, so a table with no columns beyond the keys still prints one panel of the keys
  // alone.
  do {
    // As many of the next columns as fit beside the keys, at least one (none when there are
    // no more: the keys alone).
    std::size_t last = first;
    std::size_t used = keyWidth;
    // The first column of a panel is always taken, even when too wide, so the loop always moves
    // on. Trace: keys 8 wide and columns 40, 40, 40 give 8+2+40 = 50, then 92, then 134 > 100, so
    // two columns fit and the third starts the next panel.
    while (last < widths.size() && (last == first || used + 2 + widths[last] <= kTextWidth))
      used += 2 + widths[last++];
    std::vector<std::vector<std::string>> panel;
    for (const auto& line : lines) {
      std::vector<std::string>& cells = panel.emplace_back();
      for (std::size_t c = 0; c < line.size() && c < last; ++c)
        if (c < keys || c >= first) cells.push_back(line[c]);
    }
    // AlignedText ends every line with a line feed, so this extra one leaves a blank line between
    // panels.
    if (!text.empty()) text += '\n';
    text += AlignedText(panel);
    first = last;
  } while (first < widths.size());
  return text;
}

std::string AlignedText(const std::vector<std::vector<std::string>>& lines) {
  const std::vector<std::size_t> widths = ColumnWidths(lines);
  std::string text;
  for (const auto& line : lines) {
    for (std::size_t c = 0; c < line.size(); ++c) {
      if (c > 0) text += "  ";
      // Left padding right-aligns the cell. The widths come from the same lines, so the difference
      // is never negative.
      text.append(widths[c] - DisplayWidth(line[c]), ' ');
      text += line[c];
    }
    text += '\n';
  }
  return text;
}

std::string TableText(const TTableRequest& request, std::span<const TAltitudeRow> rows) {
  const std::vector<TTableColumn> columns = TableColumns(request);
  // The header and the rounded texts, line by line.
  std::vector<std::vector<std::string>> cells(rows.size() + 1);
  for (const TTableColumn& column : columns) {
    cells[0].push_back(TextHeader(column.Name, column.Unit));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      cells[i + 1].push_back(FormatNumber(column.Pattern, column.Value(rows[i])));
    }
  }
  // One key column: the altitude, which is the first of the columns always present.
  return PanelledText(cells, 1);
}

}  // namespace orvelan
