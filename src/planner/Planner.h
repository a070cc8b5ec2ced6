// The planner: how the dispersion, the residuals and the best wedge angle run over the whole
// altitude range for the main window's settings, as a chart and a table, with the inputs the
// main window does not have (pixel size, the two-prism corrector's prism angle and its own
// distance from the sensor) and exports of both.
//
// The planner follows the main window after each of its passes (Follow), and its own inputs.
// It does the work on the next turn of the event loop, once for however many changes came
// before it (ten steps of PageUp, quick clicks): the rows, the table and the chart are computed
// and painted once. The traced atmospheres (one per altitude) depend only on the elevation,
// the wavelengths and the focal length, and are kept until one of those changes; any other
// change recomputes the rows from them, and a change of altitude alone only moves the marker
// and the selected row.
#pragma once

#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDoubleSpinBox>
#include <QLineSeries>
#include <QTableView>
#include <QValueAxis>

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "model/AltitudeTable.h"
#include "model/Atmosphere.h"
#include "model/Settings.h"
#include "planner/ChartAxes.h"
#include "planner/PlannerModel.h"
#include "ui/PlannerWindow.h"

namespace orvelan {

// The table of the planner: Ctrl+C copies the selected rows with the header, tab-separated.
class TPlannerTable : public QTableView {
 public:
  using QTableView::QTableView;
  void CopySelectedRows();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class TPlanner : public TPlannerWindow {
 public:
  // A window of its own; with a parent it closes and goes with it.
  explicit TPlanner(QWidget* parent = nullptr);

  // Takes the main window's settings (a snapshot after its passes) and shows them on the next
  // turn of the event loop.
  void Follow(const TSettings& settings) override;
  // The pixel size and the corrector's prism angle from their boxes; the corrector's distance,
  // which has no box here, as remembered.
  TPlannerInputs Inputs() const override;
  void SetInputs(const TPlannerInputs& inputs) override;

  // The request the rows are computed for: the followed settings, the wedge angle in degrees
  // and the planner's optional inputs.
  const TTableRequest& Request() const { return FModel->Request(); }
  const std::vector<TAltitudeRow>& Rows() const { return FModel->Rows(); }

  // Writes the table for the current settings as CSV (the command line's format), or the
  // chart as PNG. Throws std::runtime_error naming the file when it cannot be written; an old
  // file then stays whole.
  void ExportCsv(const QString& path) const;
  void ExportChartPng(const QString& path) const;

  // How many times the atmosphere has been traced over the altitudes (a test seam).
  int TraceRuns() const { return FTraceRuns; }
  // How many times the rows, the table and the series have been computed (a test seam).
  int RowRuns() const { return FRowRuns; }

  // Parts, for tests and the screen reader.
  QChart* Chart() const { return FChart; }
  QChartView* ChartView() const { return FChartView; }
  TPlannerTable* Table() const { return FTable; }
  TPlannerModel* Model() const { return FModel; }
  QDoubleSpinBox* PixelSize() const { return FPixelSize; }
  QDoubleSpinBox* AdcPrism() const { return FAdcPrism; }
  QDoubleSpinBox* AdcPosition() const { return FAdcPosition; }
  QLineSeries* SeriesBG() const { return FSeriesBG; }
  QLineSeries* SeriesGR() const { return FSeriesGR; }
  QLineSeries* SeriesResidualGR() const { return FResidualGR; }
  QLineSeries* SeriesResidualBG() const { return FResidualBG; }
  QLineSeries* SeriesBestAngle() const { return FBestAngle; }
  QLineSeries* SeriesLever() const { return FLever; }
  QLineSeries* Marker() const { return FMarker; }

 protected:
  bool event(QEvent* event) override;          // the posted update
  void changeEvent(QEvent* event) override;    // LanguageChange: every text again
  void showEvent(QShowEvent* event) override;  // the current row in the middle of the table

 private:
  // Sets a text with `set` in the current language, now and at every language change.
  template <typename TObject, typename TClass>
  void Translate(TObject* object, void (TClass::*set)(const QString&), std::string_view japanese);
  void BuildChart();
  void BuildInputs(QWidget* bar);
  void InputsChanged();
  void ScheduleUpdate();      // one Update on the next turn of the event loop
  void Update();              // the followed settings and the inputs, shown
  void Recompute();           // rows, table and series from the kept traces
  void SettleColumnWidths();  // wide enough for every caption and every value
  void ShowAltitude();        // marker and selected row
  void ExportCsvWithDialog();
  void ExportPngWithDialog();

  const std::vector<int16_t> FAltitudes;
  TSettings FSettings;
  bool FFollowed = false;
  std::optional<TSettings> FPending;  // followed, not shown yet
  bool FInputsChanged = false;        // the planner's own inputs, not shown yet
  bool FUpdatePosted = false;
  std::vector<TAtmosphereResult> FTraces;  // one per altitude of FAltitudes
  int FTraceRuns = 0;
  int FRowRuns = 0;
  int FSettledColumns = 0;  // the number of columns the widths were settled for

  QChart* FChart = nullptr;
  QChartView* FChartView = nullptr;
  QValueAxis* FAxisAltitude = nullptr;
  QValueAxis* FAxisArcsec = nullptr;
  QValueAxis* FAxisDegrees = nullptr;
  QCategoryAxis* FAxisLever = nullptr;
  std::optional<TAxisRange> FArcsecRange;  // held while the curves stay within
  std::optional<TAxisRange> FDegreesRange;
  QLineSeries* FSeriesBG = nullptr;
  QLineSeries* FSeriesGR = nullptr;
  QLineSeries* FResidualGR = nullptr;
  QLineSeries* FResidualBG = nullptr;
  QLineSeries* FBestAngle = nullptr;
  QLineSeries* FLever = nullptr;
  QLineSeries* FMarker = nullptr;
  TPlannerModel* FModel = nullptr;
  TPlannerTable* FTable = nullptr;
  QDoubleSpinBox* FPixelSize = nullptr;
  QDoubleSpinBox* FAdcPrism = nullptr;
  QDoubleSpinBox* FAdcPosition = nullptr;  // the corrector's distance from the sensor
  std::vector<std::function<void()>> FRetranslations;  // what Translate set, to set again
};

}  // namespace orvelan
