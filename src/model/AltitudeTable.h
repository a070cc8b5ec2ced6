// The night at a glance: one row of figures per altitude, for the command-line table and the
// planner window alike, so that the two always agree and the row at the window's altitude
// equals its read-outs to the last bit.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Atmosphere.h"
#include "Bands.h"
#include "Settings.h"

namespace orvelan {

// What a table is computed for. Altitude and PrismAngle of Settings are not read: the rows
// run over the altitudes asked for, and the wedge angle is AngleDeg (any value in -10 ... 10;
// PrismAngle / 10.0 gives the window's wedge exactly).
struct TTableRequest {
  TSettings Settings;
  double AngleDeg = 0;
  std::optional<double> PixelSizeUm;  // adds the pixel columns (micrometres, > 0)
  std::optional<double> AdcPrismDeg;  // adds the two-prism corrector's columns (degrees)
  // The two-prism corrector's distance from the sensor, whole millimetres (kAdcPosition);
  // without it the corrector sits at the wedge's position (PrismPosition of Settings).
  std::optional<double> AdcPositionMm = std::nullopt;
  // The site's air: its refractivity over the model's own at the observer's height
  // (SiteRefractivityScale of SiteAir.h); 1 keeps the model's standard air.
  double RefractivityScale = 1.0;
  // Filter bands, red, green and blue (PrepareBand of Bands.h): adds each band's effective
  // wavelength and, with a pixel size, its smear. The row's other figures are for the
  // wavelengths of Settings, which the table program sets to the bands' effective
  // wavelengths at the zenith rounded to whole nanometres.
  std::optional<std::array<TPreparedBand, 3>> Bands = std::nullopt;
};

// AtBandWavelengths: `settings` with its three wavelengths at the bands' effective
// wavelengths at the zenith (MeanNm), rounded to whole nanometres: what a table with bands
// computes its other columns at.
TSettings AtBandWavelengths(TSettings settings, const std::array<TPreparedBand, 3>& bands);

struct TAltitudeRow {
  double Altitude = 0;             // apparent altitude, degrees (whole in the altitude table)
  double TrueAltitudeDeg = 0;      // outside the atmosphere, degrees
  double LiftArcmin = 0;           // how far the atmosphere lifts the planet, arcminutes
  double BGArcsec = 0;             // atmosphere's blue minus green on the sky, arcseconds
  double GRArcsec = 0;             // atmosphere's green minus red on the sky, arcseconds
  double FocalGR = 0;              // the same on the sensor, micrometres
  double FocalBG = 0;
  double ResidualGR = 0;           // left by the requested wedge, micrometres
  double ResidualBG = 0;
  double ResidualGRArcsec = 0;     // the same on the sky, arcseconds
  double ResidualBGArcsec = 0;
  double BestAngleDeg = 0;         // the best wedge angle at this altitude, degrees
  bool BestLimited = false;        // the angle range stopped it
  double BestResidualGR = 0;       // left by the best wedge, micrometres
  double BestResidualBG = 0;
  // With a pixel size: the residuals in pixels.
  double ResidualGRPx = 0, ResidualBGPx = 0, BestResidualGRPx = 0, BestResidualBGPx = 0;
  // With a two-prism corrector: its best lever angle and what it leaves, micrometres.
  double AdcLeverDeg = 0;
  bool AdcLimited = false;         // even 90 degrees is not enough
  double AdcResidualGR = 0, AdcResidualBG = 0;
  // With bands: each band's effective wavelength (nm) and smear (pixels, with a pixel size),
  // red, green, blue.
  std::array<double, 3> EffectiveNm{}, SmearPx{};
  // With a two-prism corrector as well: what it leaves of each smear at its best lever, pixels.
  std::array<double, 3> SmearLeftPx{};

  friend bool operator==(const TAltitudeRow&, const TAltitudeRow&) = default;
};

// ComputeAltitudeRow: one row.
//
// Given:
//   request     TTableRequest      the settings, the wedge angle and the optional columns
//   altitude    double             apparent altitude, degrees, 5 ... 90 (whole degrees give
//                                  the window's figures to the last bit)
//   atmosphere  TAtmosphereResult  ComputeAtmosphere of the request's settings at `altitude`
// Returned (function value):
//               TAltitudeRow       the figures listed above, to the last bit those of
//                                  Atmosphere.h's read-out functions, ComputeWedge,
//                                  BestWedgeAngle and BestLeverAngle
//
// Only this is needed again when a wedge setting changes; the trace stays. Throws the
// TComputationError of the solver that met a floating-point fault.
TAltitudeRow ComputeAltitudeRow(const TTableRequest& request, double altitude,
                                const TAtmosphereResult& atmosphere);

// ComputeAltitudeRows: the rows of `altitudes` from their atmospheres (atmospheres[i] traced
// at altitudes[i], the two spans of equal length), shared out among the cores: row i is
// ComputeAltitudeRow(request, altitudes[i], atmospheres[i]).
std::vector<TAltitudeRow> ComputeAltitudeRows(const TTableRequest& request,
                                              std::span<const int16_t> altitudes,
                                              std::span<const TAtmosphereResult> atmospheres);

// ComputeAltitudeTable: the whole table; traces every altitude (ComputeAtmosphereOverAltitudes),
// then forms the rows. Throws TComputationError as those do.
std::vector<TAltitudeRow> ComputeAltitudeTable(const TTableRequest& request,
                                               std::span<const int16_t> altitudes);

// AltitudeRange: the altitudes from `from` to `to` (whole degrees, inclusive) in steps of
// `step` > 0; empty when from > to. Throws std::invalid_argument for a step of 0 or less.
std::vector<int16_t> AltitudeRange(int16_t from, int16_t to, int16_t step);

// One column of the table as files and screens show it.
struct TTableColumn {
  std::string_view Name;     // CSV header: "residual_gr_um"
  std::string_view Caption;  // as the window would caption it (UTF-8): "補正後 dGR (μm)"
  std::string_view Unit;     // as the window writes it: "μm", "''", "°", "'", "px", "" (none)
  std::string_view Pattern;  // FormatNumber pattern of the rounded text, "0" for whole numbers
  double (*Value)(const TAltitudeRow&);
};

// TableColumns: the columns of a request, in order: the fourteen always there, then the four
// pixel columns with a pixel size, then the three two-prism columns with a prism angle, then
// with bands r/g/b_effective_nm and with a pixel size as well r/g/b_smear_px, and with a
// prism angle too r/g/b_smear_left_px.
std::vector<TTableColumn> TableColumns(const TTableRequest& request);

// TableCsv: a header row of the column names, then one line per row, every number in full (the
// shortest text that reads back to the same double), fields separated by commas, lines
// ended by a line feed.
std::string TableCsv(const TTableRequest& request, std::span<const TAltitudeRow> rows);

// TableText: the same rows as an aligned table: a header of names with units, numbers rounded as the
// window rounds them, columns right-aligned and separated by two spaces, in panels that fit a
// terminal (PanelledText) each led by the altitude.
std::string TableText(const TTableRequest& request, std::span<const TAltitudeRow> rows);

// The pieces of the aligned table, for tables with more columns: a column's header
// ("residual_gr_um [μm]", arcseconds and arcminutes with their signs, "bg_arcsec [″]"), and
// lines of cells right-aligned in columns two spaces apart, each line ended by a line feed.
std::string TextHeader(std::string_view name, std::string_view unit);
std::string AlignedText(const std::vector<std::vector<std::string>>& lines);

// How wide an aligned table's panel may be, in columns of a terminal.
inline constexpr std::size_t kTextWidth = 100;
// The lines as AlignedText aligns them, in panels no wider than kTextWidth where the columns
// allow: each panel repeats the first `keys` columns (what names a row) and takes as many of
// the next columns as fit (at least one); a blank line between two panels.
std::string PanelledText(const std::vector<std::vector<std::string>>& lines, std::size_t keys);

}  // namespace orvelan
