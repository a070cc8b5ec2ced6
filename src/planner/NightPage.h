// The planner's page for tonight: for a planet, a kept site and an evening, the rows of
// orvelan-table's night (ComputeNightTable) as a chart over real time, its ticks on the site's
// clock, and as a table; on the chart the dispersion, the altitude, the best wedge angle, the
// two-prism corrector's lever, each broken where the rows are (Runs), the spans where a corrector
// is at its limit marked on its curve, twilight shaded (TwilightSpans) and a line at now; beside
// it, with a pixel size, the schedule of when to re-adjust the corrector (NightScheduleEntries) for
// a mount and a tolerance, listed in a TScheduleBox, its residual and its re-adjustments on the
// chart, and the next re-adjustment after now in the inputs bar. With no site, or no rows, the
// schedule's list says why. Every clock time is NightClockTime's.
//
// The night's rows are computed again only when something they depend on changes; a change of the
// main window's altitude costs nothing here. The line at now moves with the clock.
#pragma once

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QTime>
#include <QTimeZone>
#include <QValueAxis>

#include <functional>
#include <optional>

#include "model/Schedule.h"
#include "night/NightPlan.h"
#include "night/NightTable.h"
#include "planner/ChartBuilder.h"
#include "planner/NightModel.h"
#include "planner/PlannerTable.h"
#include "planner/PlannerText.h"
#include "planner/ScheduleBox.h"

namespace orvelan {

class TNightPage {
 public:
  // The chart with the schedule beside it and the table, children of `owner`, in its font;
  // `nextAdjustment` is where the next re-adjustment is shown.
  TNightPage(QWidget* owner, TRetranslations& texts, QLabel* nextAdjustment);

  // The night for a request (none without a site), from `start` on the site's clock (none: the
  // whole night; RowsInSpan), with the schedule for a tolerance (pixels) and a mount. With a
  // plan of some steps, the plan's instead (NightPlan.h): each planet's rows within its span one
  // after the other, their schedules with a line at each change of planet, the request's planet
  // and the start left aside; a plan that cannot be followed leaves no rows, and the schedule's
  // list says why. Throws as ComputeNightTable does; the page is unchanged then.
  void Show(const std::optional<TNightTableRequest>& request, std::optional<QTime> start,
            const TNightPlan& plan, double tolerancePx, TMount mount);
  // The line at now and the next re-adjustment, for the clock now.
  void ShowNow();
  // The texts made from the night's figures (the schedule, and the next time when the page is
  // `shown`) and the table's captions, in the current language.
  void Retranslate(bool shown);

  // The pieces a curve of the chart is drawn in, one per run of rows, the curve itself first.
  QList<QLineSeries*> Pieces(QLineSeries* curve) const;

 private:
  friend class TPlanner;  // which shows the parts to tests and the screen reader

  void BuildChart(QWidget* owner, TRetranslations& texts);
  void ShowSeries();
  void ShowSchedule();
  // The schedule's lines (FSchedule with them), or why there are none.
  void ListSchedule(bool withPixels);
  // Its re-adjustments and its residual on the chart.
  void ShowScheduleOnChart(bool withPixels);
  void ShowPlanSummary();
  void ShowAxes();
  // The residual's axis for the schedule shown (ResidualRange).
  TAxisRange ResidualAxis() const;
  TTimeAxis ShowTimeAxis();
  void ShowTwilight(const TTimeAxis& axis);
  QString NextAdjustmentText(sky::TUtcSeconds now, bool tonight) const;
  // The night's rows and what the page shows of them, for a request, a start and a plan.
  void ShowRows(const TNightTableRequest& request, std::optional<QTime> start,
                const TNightPlan& plan);
  // The runs of the rows shown for a row predicate, broken where a part of the plan begins.
  std::vector<TRun> RowRuns(const std::function<bool(std::size_t)>& keep) const;
  // A curve drawn in pieces: one series per run of points, the first `curve` itself.
  void ShowRuns(QLineSeries* curve, const QList<QList<QPointF>>& runs, bool visible);

  std::optional<TNightTableRequest> FNightFor;  // the request the rows are for
  std::vector<TNightTableRow> FWholeNight;      // its rows over the whole night
  bool FWholeNightKept = false;                 // FWholeNight is the request's
  std::optional<QTime> FStart;                  // where the rows shown start
  TNightPlan FPlan;                             // the plan shown (no steps: none)
  std::vector<TPlanPart> FPlanParts;            // its parts, when it can be followed
  std::optional<TPlanProblem> FPlanProblem;     // why it cannot
  double FTolerancePx = kDefaultTolerancePx;    // and the schedule's choices
  TMount FMount = TMount::AltAz;
  TSchedule FSchedule;
  int FNightRuns = 0;

  TNightModel* FModel = nullptr;
  TPlannerTable* FTable = nullptr;
  std::optional<TScheduleBox> FScheduleBox;  // beside the chart
  QLabel* FNextAdjustment = nullptr;  // in the inputs bar
  QWidget* FChartPage = nullptr;      // the chart with the schedule beside it
  QChart* FChart = nullptr;
  QChartView* FChartView = nullptr;
  QCategoryAxis* FAxisTime = nullptr;
  QValueAxis* FArcsec = nullptr;
  QValueAxis* FDegrees = nullptr;
  QValueAxis* FPx = nullptr;
  QLineSeries* FAltitude = nullptr;
  QLineSeries* FBG = nullptr;
  QLineSeries* FGR = nullptr;
  QLineSeries* FBest = nullptr;
  QLineSeries* FLever = nullptr;
  QLineSeries* FResidual = nullptr;
  QLineSeries* FNow = nullptr;
  QLineSeries* FTwilightUpper = nullptr;
  QLineSeries* FTwilightLower = nullptr;
  QAreaSeries* FTwilight = nullptr;
  QScatterSeries* FMarks = nullptr;
  QScatterSeries* FOffScale = nullptr;  // the residual's rows beyond its axis, on its top edge
  QLineSeries* FLimit = nullptr;  // the spans at a corrector's limit, over its curve
  QHash<QLineSeries*, QList<QLineSeries*>> FPieces;  // the pieces of a curve after its first
};

}  // namespace orvelan
