// The planner: a window beside the main window with a page over the altitudes (AltitudePage.h) and
// a page for tonight (NightPage.h), each a chart above a table, and the inputs bar above them
// (InputsBar.h) with the inputs the main window does not have and exports of both. At the top, one
// line says the whole setup the numbers are for (SetupLine.h).
//
// The planner follows the main window after each of its passes (Follow), and its own inputs. It
// does the work on the next turn of the event loop, once for however many changes came before it
// (ten steps of PageUp, quick clicks): the rows, the table and the chart of the page shown are
// computed and painted once. The page not shown catches up when it is shown again.
#pragma once

#include <QAbstractButton>
#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QScatterSeries>
#include <QStackedWidget>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

#include "model/AltitudeTable.h"
#include "model/Schedule.h"
#include "model/Settings.h"
#include "night/NightTable.h"
#include "planner/AltitudePage.h"
#include "planner/InputsBar.h"
#include "planner/NightModel.h"
#include "planner/NightPage.h"
#include "planner/PlannerModel.h"
#include "planner/PlannerTable.h"
#include "planner/PlannerText.h"
#include "planner/SetupLine.h"
#include "ui/PlannerWindow.h"

namespace orvelan {

class TPlanner : public TPlannerWindow {
  Q_OBJECT

 public:
  // A window of its own; with a parent it closes and goes with it.
  explicit TPlanner(QWidget* parent = nullptr);
  ~TPlanner() override;

  // Takes the main window's settings (a snapshot after its passes) and shows them on the next turn
  // of the event loop.
  void Follow(const TSettings& settings) override;
  // The pixel size and the corrector's prism angle and distance from their boxes, the mode.
  TPlannerInputs Inputs() const override { return FBar->Inputs(); }
  void SetInputs(const TPlannerInputs& inputs) override;

  // The request the rows are computed for: the followed settings, the wedge angle in degrees and
  // the planner's optional inputs.
  const TTableRequest& Request() const { return Model()->Request(); }
  const std::vector<TAltitudeRow>& Rows() const { return Model()->Rows(); }

  // The mode shown: over the altitudes or over tonight's clock.
  TPlannerMode Mode() const { return FBar->Mode(); }

  // The night's request the rows are computed for, and the rows, in the "tonight" mode (none before
  // the first computation and without a site).
  const std::optional<TNightTableRequest>& NightRequest() const { return FNight->FNightFor; }
  const std::vector<TNightTableRow>& NightRows() const { return NightModel()->Rows(); }
  // The schedule shown beside the chart (empty without a pixel size).
  const TSchedule& Schedule() const { return FNight->FSchedule; }
  TMount Mount() const { return FBar->Mount(); }
  // The night plan: shown, remembered and told to the other windows, as the plan's dialog does
  // on OK (EditPlan). The plan must pass PlanProblem.
  void SetPlan(const TNightPlan& plan);
  const TNightPlan& Plan() const { return FBar->Plan(); }

  // Writes the table for the current settings as CSV (the command line's format), or the chart as
  // PNG. Throws std::runtime_error naming the file when it cannot be written; an old file then
  // stays whole.
  void ExportCsv(const QString& path) const;
  void ExportChartPng(const QString& path) const;

  // How many times the atmosphere has been traced over the altitudes (a test seam).
  int TraceRuns() const { return FAltitude->FTraceRuns; }
  // How many times the rows, the table and the series have been computed (a test seam).
  int RowRuns() const { return FAltitude->FRowRuns; }
  // How many times the night's rows have been computed (a test seam).
  int NightRuns() const { return FNight->FNightRuns; }

  // Parts, for tests and the screen reader.
  QChart* Chart() const { return FAltitude->FChart; }
  QChartView* ChartView() const { return FAltitude->FChartView; }
  TPlannerTable* Table() const { return FAltitude->FTable; }
  TPlannerModel* Model() const { return FAltitude->FModel; }
  QDoubleSpinBox* PixelSize() const { return FBar->FPixelSize; }
  QDoubleSpinBox* AdcPrism() const { return FBar->FAdcPrism; }
  QDoubleSpinBox* AdcPosition() const { return FBar->FAdcPosition; }
  QLineSeries* SeriesBG() const { return FAltitude->FSeriesBG; }
  QLineSeries* SeriesGR() const { return FAltitude->FSeriesGR; }
  QLineSeries* SeriesResidualGR() const { return FAltitude->FResidualGR; }
  QLineSeries* SeriesResidualBG() const { return FAltitude->FResidualBG; }
  QLineSeries* SeriesBestAngle() const { return FAltitude->FBestAngle; }
  QLineSeries* SeriesLever() const { return FAltitude->FLever; }
  QLineSeries* Marker() const { return FAltitude->FMarker; }
  QComboBox* ModeBox() const { return FBar->FMode; }
  QComboBox* FiltersBox() const { return FBar->BandLists().Filters(); }
  QComboBox* CameraBox() const { return FBar->BandLists().Camera(); }
  QLabel* BandProblemLabel() const { return FBar->BandLists().Problem(); }
  QComboBox* PlanetBox() const { return FBar->FPlanet; }
  QComboBox* SiteBox() const { return FBar->FSite; }
  QDateEdit* DateBox() const { return FBar->FDate; }
  QComboBox* MountBox() const { return FBar->FMount; }
  QDoubleSpinBox* ToleranceBox() const { return FBar->FTolerance; }
  QLabel* NoSiteLabel() const { return FBar->FNoSite; }
  QCheckBox* StartBox() const { return FBar->FStartOn; }
  QTimeEdit* StartTime() const { return FBar->FStart; }
  QLabel* PlanSummaryLabel() const { return FNight->FScheduleBox->PlanSummaryLabel(); }
  QAbstractButton* PlanButton() const { return static_cast<QAbstractButton*>(FBar->FPlanButton); }
  QAbstractButton* StartNowButton() const {
    return static_cast<QAbstractButton*>(FBar->FStartNow);
  }
  QLabel* NextAdjustmentLabel() const { return FBar->FNextAdjustment; }
  QLabel* SetupLine() const { return FSetupLine; }
  QListWidget* ScheduleList() const { return FNight->FScheduleBox->List(); }
  QChart* NightChart() const { return FNight->FChart; }
  QChartView* NightChartView() const { return FNight->FChartView; }
  TPlannerTable* NightTable() const { return FNight->FTable; }
  TNightModel* NightModel() const { return FNight->FModel; }
  QLineSeries* NightAltitude() const { return FNight->FAltitude; }
  QLineSeries* NightResidual() const { return FNight->FResidual; }
  QLineSeries* LimitMarks() const { return FNight->FLimit; }
  QList<QLineSeries*> NightPieces(QLineSeries* curve) const { return FNight->Pieces(curve); }
  QCategoryAxis* NightTimeAxis() const { return FNight->FAxisTime; }
  QLabel* TurnSense() const { return FNight->FScheduleBox->TurnSense(); }
  QPushButton* NextEveningButton() const { return FNight->FScheduleBox->NextEvening(); }
  QScatterSeries* AdjustmentMarks() const { return FNight->FMarks; }
  QScatterSeries* OffScaleMarks() const { return FNight->FOffScale; }
  QLineSeries* NowLine() const { return FNight->FNow; }
  QAreaSeries* Twilight() const { return FNight->FTwilight; }

 protected:
  bool event(QEvent* event) override;          // the posted update; sites again on activation
  // LanguageChange: every text again; PaletteChange: the charts' colours, night vision or not.
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;  // the current row in the middle of the table
  void SetupChanged(TSetupPart part) override;   // another window's change, shown

 private:
  void LayOut();
  void ShowMode();        // the page of the mode and the window's title
  void ShowColours();     // the charts in night vision or not (ShowChartColours)
  void ShowTitle();       // the window title of the mode, in the current language
  void ShowNow();         // the line at now and the next re-adjustment, in "tonight"
  void ShowSetupLine();   // the setup of the numbers shown, once they are computed
  void SetupLinkActivated(const QString& link);
  void InputsChanged();   // one Update for a change of the planner's own inputs
  void ScheduleUpdate();  // one Update on the next turn of the event loop
  void Update();          // the followed settings and the inputs, shown
  void UpdateAltitudes(const TSettings& settings, bool inputsChanged);
  TTableRequest TableRequest() const;  // the followed settings and the planner's inputs
  std::optional<TNightTableRequest> NightTableRequest() const;
  void EditPlan();  // the plan's dialog; OK: SetPlan
  void ExportCsvWithDialog();
  void ExportPngWithDialog();

  TRetranslations FTexts;
  TSettings FSettings;
  bool FFollowed = false;
  std::optional<TSettings> FPending;  // followed, not shown yet
  bool FInputsChanged = false;        // the planner's own inputs, not shown yet
  bool FUpdatePosted = false;
  bool FAltitudeStale = false;  // the altitude rows missed a change while the night was shown

  TSetupLineLabel* FSetupLine = nullptr;
  TPlannerInputsBar* FBar = nullptr;
  std::unique_ptr<TAltitudePage> FAltitude;
  std::unique_ptr<TNightPage> FNight;
  QStackedWidget* FChartPages = nullptr;
  QStackedWidget* FTablePages = nullptr;
  QTimer* FClock = nullptr;  // moves the line at now along
};

}  // namespace orvelan
