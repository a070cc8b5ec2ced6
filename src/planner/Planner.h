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
//
// In the "tonight" mode the planner lays the night out over the clock instead: for a planet, a
// kept site and an evening, the rows of orvelan-table's night (ComputeNightTable), the chart
// over local clock time with twilight shaded and a line at now, and, with a pixel size, when
// to re-adjust the corrector (NightSchedule) for a mount and a tolerance. The night's rows are
// computed again only when something they depend on changes; a change of altitude costs
// nothing there.
#pragma once

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeAxis>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineSeries>
#include <QList>
#include <QListWidget>
#include <QScatterSeries>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QValueAxis>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>

#include "model/AltitudeTable.h"
#include "model/Atmosphere.h"
#include "model/Schedule.h"
#include "model/Settings.h"
#include "files/Sites.h"
#include "night/NightTable.h"
#include "planner/ChartAxes.h"
#include "planner/NightModel.h"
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
  Q_OBJECT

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

  // The mode shown: over the altitudes or over tonight's clock.
  TPlannerMode Mode() const;

  // The night's request the rows are computed for, and the rows, in the "tonight" mode (none
  // before the first computation and without a site).
  const std::optional<TNightTableRequest>& NightRequest() const { return FNightFor; }
  const std::vector<TNightTableRow>& NightRows() const { return FNightModel->Rows(); }
  // The schedule shown beside the chart (empty without a pixel size).
  const TSchedule& Schedule() const { return FSchedule; }
  TMount Mount() const;
  // The schedule's line for an adjustment: "22:30  レバー 73.1° に設定, +4.2° 回す".
  QString AdjustmentText(const TAdjustment& adjustment) const;

  // Writes the table for the current settings as CSV (the command line's format), or the
  // chart as PNG. Throws std::runtime_error naming the file when it cannot be written; an old
  // file then stays whole.
  void ExportCsv(const QString& path) const;
  void ExportChartPng(const QString& path) const;

  // How many times the atmosphere has been traced over the altitudes (a test seam).
  int TraceRuns() const { return FTraceRuns; }
  // How many times the rows, the table and the series have been computed (a test seam).
  int RowRuns() const { return FRowRuns; }
  // How many times the night's rows have been computed (a test seam).
  int NightRuns() const { return FNightRuns; }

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
  QComboBox* ModeBox() const { return FMode; }
  QComboBox* PlanetBox() const { return FPlanet; }
  QComboBox* SiteBox() const { return FSite; }
  QDateEdit* DateBox() const { return FDate; }
  QComboBox* MountBox() const { return FMount; }
  QDoubleSpinBox* ToleranceBox() const { return FTolerance; }
  QLabel* NoSiteLabel() const { return FNoSite; }
  QLabel* NextAdjustmentLabel() const { return FNextAdjustment; }
  QListWidget* ScheduleList() const { return FScheduleList; }
  QChart* NightChart() const { return FNightChart; }
  QChartView* NightChartView() const { return FNightChartView; }
  TPlannerTable* NightTable() const { return FNightTable; }
  TNightModel* NightModel() const { return FNightModel; }
  QLineSeries* NightAltitude() const { return FNightAltitude; }
  QLineSeries* NightResidual() const { return FNightResidual; }
  QScatterSeries* AdjustmentMarks() const { return FMarks; }
  QLineSeries* NowLine() const { return FNow; }
  QAreaSeries* Twilight() const { return FTwilight; }

 protected:
  bool event(QEvent* event) override;          // the posted update; sites again on activation
  void changeEvent(QEvent* event) override;    // LanguageChange: every text again
  void showEvent(QShowEvent* event) override;  // the current row in the middle of the table

 private:
  // Sets a text with `set` in the current language, now and at every language change.
  template <typename TObject, typename TClass>
  void Translate(TObject* object, void (TClass::*set)(const QString&), std::string_view japanese);
  // Items of a list in the current language, now and at every language change.
  void TranslateItems(QComboBox* box, std::initializer_list<const char*> japanese);
  void BuildChart();
  void BuildNightChart();
  void BuildInputs(QWidget* bar);
  QWidget* BuildNightInputs(QWidget* bar);
  void InputsChanged();
  void NightInputsChanged();  // planet, site, date, mount, tolerance: remembered, shown
  void ShowTitle();           // the window title of the mode, in the current language
  void ShowMode();            // the pages and inputs of the mode
  void LoadSiteList();        // the kept sites into the site box, keeping the choice
  TTableRequest TableRequest() const;  // the followed settings and the planner's inputs
  std::optional<TNightTableRequest> CurrentNightRequest() const;
  void UpdateNight();         // rows (when their inputs changed), schedule, axes
  void ShowNightSeries();
  void ShowSchedule();
  void ShowNightAxes();
  void ShowNow();             // the line at now and the next re-adjustment
  void ScheduleUpdate();      // one Update on the next turn of the event loop
  void Update();              // the followed settings and the inputs, shown
  void Recompute();           // rows, table and series from the kept traces
  void SettleColumnWidths();
  void SettleNightColumnWidths();  // the same for the night's table  // wide enough for every caption and every value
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
  int FNightSettledColumns = 0;
  // What the traces were made for (none before the first), and whether the altitude rows
  // missed a change while the night was shown.
  std::optional<std::tuple<int16_t, int16_t, int16_t, int16_t, int16_t>> FTracedFor;
  bool FAltitudeStale = false;
  std::optional<TNightTableRequest> FNightFor;  // the request the night's rows are for
  TSchedule FSchedule;
  int FNightRuns = 0;
  QList<TSavedSite> FSites;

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

  // Tonight.
  QComboBox* FMode = nullptr;
  QWidget* FNightInputs = nullptr;
  QComboBox* FPlanet = nullptr;
  QComboBox* FSite = nullptr;
  QDateEdit* FDate = nullptr;
  QComboBox* FMount = nullptr;
  QDoubleSpinBox* FTolerance = nullptr;
  QLabel* FNoSite = nullptr;
  QLabel* FNextAdjustment = nullptr;
  QStackedWidget* FChartPages = nullptr;
  QStackedWidget* FTablePages = nullptr;
  QChart* FNightChart = nullptr;
  QChartView* FNightChartView = nullptr;
  QDateTimeAxis* FAxisTime = nullptr;
  QValueAxis* FNightArcsec = nullptr;
  QValueAxis* FNightDegrees = nullptr;
  QValueAxis* FNightPx = nullptr;
  QLineSeries* FNightAltitude = nullptr;
  QLineSeries* FNightBG = nullptr;
  QLineSeries* FNightGR = nullptr;
  QLineSeries* FNightBest = nullptr;
  QLineSeries* FNightLever = nullptr;
  QLineSeries* FNightResidual = nullptr;
  QLineSeries* FNow = nullptr;
  QLineSeries* FTwilightUpper = nullptr;
  QLineSeries* FTwilightLower = nullptr;
  QAreaSeries* FTwilight = nullptr;
  QScatterSeries* FMarks = nullptr;
  QListWidget* FScheduleList = nullptr;
  TNightModel* FNightModel = nullptr;
  TPlannerTable* FNightTable = nullptr;
  QTimer* FClock = nullptr;  // moves the line at now along

  std::vector<std::function<void()>> FRetranslations;  // what Translate set, to set again
};

}  // namespace orvelan
