// The planner's page over the altitudes: for the main window's settings and the planner's inputs,
// how the dispersion, the residuals, the best wedge angle and the two-prism corrector's lever run
// over the whole altitude range, as a chart with a marker at the window's altitude and as a table
// with that altitude's row selected.
//
// The traced atmospheres (one per altitude) depend only on the elevation, the wavelengths and the
// focal length, and are kept until one of those changes; any other change recomputes the rows from
// them, and a change of altitude alone only moves the marker and the selected row.
#pragma once

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

#include "model/AltitudeTable.h"
#include "model/Atmosphere.h"
#include "model/Settings.h"
#include "planner/ChartAxes.h"
#include "planner/ChartBuilder.h"
#include "planner/PlannerModel.h"
#include "planner/PlannerTable.h"
#include "planner/PlannerText.h"

namespace orvelan {

class TAltitudePage {
 public:
  // The chart and the table, children of `owner`, in its font.
  TAltitudePage(QWidget* owner, TRetranslations& texts);

  // Whether the kept traces are not for these settings' atmosphere.
  bool NeedsTrace(const TSettings& settings) const;
  // Traces the atmosphere over the altitudes for `settings`. Throws as the model does; the page is
  // unchanged then.
  void Trace(const TSettings& settings);
  // Rows, table and curves for a request from the kept traces, and the request's altitude.
  void Recompute(const TTableRequest& request);
  // The marker at an altitude, and its row selected in the middle of the table.
  void ShowAltitude(int altitude);

 private:
  friend class TPlanner;  // which shows the parts to tests and the screen reader

  void BuildChart(QWidget* owner, TRetranslations& texts);
  // The axes for the curves' extent: held while the curves stay within them, zeros level.
  void ShowAxes(double arcsecLow, double arcsecHigh, double degLow, double degHigh, bool twoPrism);

  const std::vector<int16_t> FAltitudes;
  std::vector<TAtmosphereResult> FTraces;  // one per altitude of FAltitudes
  // What the traces were made for (none before the first).
  std::optional<std::tuple<int16_t, int16_t, int16_t, int16_t, int16_t>> FTracedFor;
  int FTraceRuns = 0;
  int FRowRuns = 0;

  QChart* FChart = nullptr;
  QChartView* FChartView = nullptr;
  QValueAxis* FAxisAltitude = nullptr;
  QValueAxis* FAxisArcsec = nullptr;
  QValueAxis* FAxisDegrees = nullptr;
  QCategoryAxis* FAxisLever = nullptr;
  std::optional<TAxisRange> FArcsecRange;  // held while the curves stay within
  std::optional<TAxisRange> FDegreesRange;
  QLineSeries* FSeriesBG = nullptr;    // the atmosphere's blue minus green
  QLineSeries* FSeriesGR = nullptr;    // and green minus red
  QLineSeries* FResidualGR = nullptr;  // what the wedge leaves of them
  QLineSeries* FResidualBG = nullptr;
  QLineSeries* FBestAngle = nullptr;  // the best wedge angle
  QLineSeries* FLever = nullptr;      // the two-prism corrector's lever (with its prism angle)
  QLineSeries* FMarker = nullptr;     // at the window's altitude
  TPlannerModel* FModel = nullptr;
  TPlannerTable* FTable = nullptr;
};

}  // namespace orvelan
