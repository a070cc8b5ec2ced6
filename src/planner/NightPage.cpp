#include "planner/NightPage.h"

#include <QLegend>
#include <QLegendMarker>
#include <QPen>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/Text.h"
#include "night/NightPart.h"
#include "night/SiteClock.h"
#include "planner/ChartAxes.h"

namespace orvelan {

namespace {

// The rows' instants, seconds since the epoch in UTC.
std::vector<std::int64_t> UtcTimes(const std::vector<TNightTableRow>& rows) {
  std::vector<std::int64_t> times;
  times.reserve(rows.size());
  for (const TNightTableRow& r : rows) times.push_back(r.Sky.Utc);
  return times;
}

const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kWedgeColour(0, 128, 0), kLeverColour(128, 0, 128);
const QColor kAltitudeColour(0, 0, 0), kResidualColour(200, 120, 0);

// The night's x axis runs on real time: UTC in milliseconds.
qreal AxisX(sky::TUtcSeconds utc) { return static_cast<qreal>(utc) * 1000; }

// The points of each run of rows, at (the row's time, `y` of the row).
template <typename TY>
QList<QList<QPointF>> RunPoints(const std::vector<TNightTableRow>& rows,
                                const std::vector<TRun>& runs, TY y) {
  QList<QList<QPointF>> points;
  for (const TRun& run : runs) {
    QList<QPointF>& piece = points.emplace_back();
    for (std::size_t i = run.First; i <= run.Last; ++i)
      piece << QPointF(AxisX(rows[i].Sky.Utc), y(i));
  }
  return points;
}

// The labels of the ticks: the site's clock at each, "22:00". The ticks stand at their instants,
// so the hour a clock going back repeats shows twice, an hour apart (the times of the table and
// the list carry their offsets). A label that repeats one gets an invisible mark, to stay a
// category of its own.
QStringList TickLabels(const TTimeAxis& axis, const QTimeZone& zone) {
  const double tick = (axis.Right - axis.Left) / (axis.TickCount - 1);
  QStringList labels;
  for (int k = 0; k < axis.TickCount; ++k) {
    QString label = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(axis.Left + k * tick), zone)
                        .toString(QStringLiteral("HH:mm"));
    while (labels.contains(label)) label += QChar(0x200B);
    labels << label;
  }
  return labels;
}

}  // namespace

TNightPage::TNightPage(QWidget* owner, TRetranslations& texts, QLabel* nextAdjustment)
    : FNextAdjustment(nextAdjustment) {
  BuildChart(owner, texts);
  FModel = new TNightModel(owner);
  FTable = new TPlannerTable(owner, FModel, QStringLiteral("PlannerNightTable"), texts,
                             QT_TRANSLATE_NOOP("TPlanner", "今夜の表"));

  FChartPage = new QWidget(owner);
  FScheduleBox.emplace(FChartPage, owner->font(), texts);
  auto* layout = new QHBoxLayout(FChartPage);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(FChartView, 1);
  layout->addWidget(FScheduleBox->Widget());
}

void TNightPage::BuildChart(QWidget* owner, TRetranslations& texts) {
  TChartBuilder chart(owner->font(), texts);
  FChart = chart.Chart();
  FAxisTime = new QCategoryAxis(FChart);
  FAxisTime->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // The dispersion on the left with the grid; the angles (altitude, wedge, lever) on one axis on
  // the right; the residual of the schedule in pixels on the left beside the arcseconds.
  FArcsec = chart.ColouredAxis(Qt::black);
  FPx = chart.ColouredAxis(kResidualColour, false);
  FDegrees = chart.ColouredAxis(Qt::black, false);
  chart.AddAxis(FAxisTime, Qt::AlignBottom, QT_TRANSLATE_NOOP("TPlanner", "時刻 (観測地の時計)"));
  chart.AddAxis(FArcsec, Qt::AlignLeft, QT_TRANSLATE_NOOP("TPlanner", "色ずれ ('')"));
  chart.AddAxis(FPx, Qt::AlignLeft, QT_TRANSLATE_NOOP("TPlanner", "残り (px)"));
  chart.AddAxis(FDegrees, Qt::AlignRight, QT_TRANSLATE_NOOP("TPlanner", "高度・角度 (°)"));

  // Twilight first, so that the curves are drawn over it.
  FTwilightUpper = new QLineSeries(FChart);
  FTwilightLower = new QLineSeries(FChart);
  FTwilight = new QAreaSeries(FTwilightUpper, FTwilightLower);
  FTwilight->setBrush(QColor(120, 140, 200, 60));
  FTwilight->setPen(Qt::NoPen);
  chart.AddSeries(FTwilight, FAxisTime, FDegrees, QT_TRANSLATE_NOOP("TPlanner", "薄明"));

  // Short names: nine curves share the legend under a chart narrowed by the schedule.
  chart.AddLines(
      FAxisTime,
      {{&FBG, kBlue, Qt::SolidLine, FArcsec, QT_TRANSLATE_NOOP("TPlanner", "B - G ('')")},
       {&FGR, kRed, Qt::SolidLine, FArcsec, QT_TRANSLATE_NOOP("TPlanner", "G - R ('')")},
       {&FAltitude, kAltitudeColour, Qt::SolidLine, FDegrees,
        QT_TRANSLATE_NOOP("TPlanner", "高度")},
       {&FBest, kWedgeColour, Qt::SolidLine, FDegrees, QT_TRANSLATE_NOOP("TPlanner", "最適角度")},
       {&FLever, kLeverColour, Qt::SolidLine, FDegrees, QT_TRANSLATE_NOOP("TPlanner", "レバー")},
       {&FResidual, kResidualColour, Qt::SolidLine, FPx,
        QT_TRANSLATE_NOOP("TPlanner", "残り (px)")}});
  // The spans at a corrector's limit: a broad band over the lever's or the wedge's curve.
  FLimit = chart.AddLine(QColor(255, 0, 0, 110), Qt::SolidLine, FAxisTime, FDegrees,
                         QT_TRANSLATE_NOOP("TPlanner", "限界"));
  FLimit->setPen(QPen(QColor(255, 0, 0, 110), 7));
  FMarks = new QScatterSeries(FChart);
  FMarks->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
  FMarks->setMarkerSize(9);
  FMarks->setColor(kResidualColour);
  FMarks->setBorderColor(Qt::black);
  chart.AddSeries(FMarks, FAxisTime, FDegrees, QT_TRANSLATE_NOOP("TPlanner", "再調整"));
  // The residual's rows beyond its axis, marked on its top edge.
  FOffScale = new QScatterSeries(FChart);
  FOffScale->setMarkerShape(QScatterSeries::MarkerShapeTriangle);
  FOffScale->setMarkerSize(7);
  FOffScale->setColor(kResidualColour);
  FOffScale->setBorderColor(kResidualColour);
  chart.AddSeries(FOffScale, FAxisTime, FPx, QT_TRANSLATE_NOOP("TPlanner", "残り: 目盛りの外"));
  FNow = chart.AddLine(Qt::black, Qt::DotLine, FAxisTime, FDegrees,
                       QT_TRANSLATE_NOOP("TPlanner", "現在"));
  FNow->setPen(QPen(Qt::black, 1, Qt::DashDotLine));
  FChartView = chart.View(owner, QSize(600, 360), QT_TRANSLATE_NOOP("TPlanner", "今夜のグラフ"));
}

void TNightPage::Show(const std::optional<TNightTableRequest>& request,
                      std::optional<QTime> start, const TNightPlan& plan, double tolerancePx,
                      TMount mount) {
  if (!request) {
    FNightFor.reset();
    FWholeNight.clear();
    FWholeNightKept = false;
    FPlanParts.clear();
    FPlanProblem.reset();
    FModel->SetRows({}, {});
  } else if (!FNightFor || !SameNight(*FNightFor, *request) || start != FStart || plan != FPlan) {
    ShowRows(*request, start, plan);  // may throw
  }
  FStart = start;
  FPlan = plan;
  ShowPlanSummary();
  FTolerancePx = tolerancePx;
  FMount = mount;
  ShowSeries();
  ShowSchedule();
  ShowAxes();
  ShowTwilight(ShowTimeAxis());
  ShowNow();
}

void TNightPage::ShowRows(const TNightTableRequest& request, std::optional<QTime> start,
                          const TNightPlan& plan) {
  const bool newNight = !FNightFor || !SameNight(*FNightFor, request);
  std::vector<TNightTableRow> rows;
  std::vector<sky::TBody> bodies;
  if (!plan.Steps.empty()) {
    std::vector<TPlanPart> parts;
    std::optional<TPlanProblem> problem;
    if (newNight || plan != FPlan) {
      try {
        parts = PlanParts(request, plan);  // may throw as ComputeNightTable
      } catch (const TPlanError& e) {
        problem = e.Problem;
      }
      ++FNightRuns;
    } else {
      parts = FPlanParts;
      problem = FPlanProblem;
    }
    FPlanParts = std::move(parts);
    FPlanProblem = problem;
    FWholeNight.clear();
    FWholeNightKept = false;
    rows = PlanRows(FPlanParts);
    for (const TPlanPart& part : FPlanParts) bodies.insert(bodies.end(), part.Rows.size(), part.Request.Body);
  } else {
    if (newNight || !FWholeNightKept) {
      FWholeNight = ComputeNightTable(request);  // may throw
      FWholeNightKept = true;
      ++FNightRuns;
    }
    FPlanParts.clear();
    FPlanProblem.reset();
    rows = RowsFrom(request, FWholeNight, start);
  }
  FNightFor = request;
  FModel->SetRows(request, std::move(rows), std::move(bodies));
  FTable->SettleNewColumns();
}

std::vector<TRun> TNightPage::RowRuns(const std::function<bool(std::size_t)>& keep) const {
  const std::vector<TNightTableRow>& rows = FModel->Rows();
  const std::vector<std::int64_t> times = UtcTimes(rows);
  const std::int64_t step = FNightFor ? std::int64_t{FNightFor->StepMinutes} * 60 : 600;
  // A part of the plan starts a run of its own, even where it follows the last within a step.
  std::vector<std::size_t> starts;
  std::size_t first = 0;
  for (const TPlanPart& part : FPlanParts) {
    if (first > 0) starts.push_back(first);
    first += part.Rows.size();
  }
  std::vector<TRun> runs;
  for (const TRun& run : Runs(times, step, keep)) {
    std::size_t from = run.First;
    for (const std::size_t s : starts) {
      if (s > from && s <= run.Last) {
        runs.push_back({from, s - 1});
        from = s;
      }
    }
    runs.push_back({from, run.Last});
  }
  return runs;
}

void TNightPage::ShowSeries() {
  const std::vector<TNightTableRow>& rows = FModel->Rows();
  const bool twoPrism = FNightFor && FNightFor->Table.AdcPrismDeg.has_value();
  const std::vector<TRun> runs = RowRuns([](std::size_t) { return true; });
  const auto curve = [&](QLineSeries* series, double TAltitudeRow::*field, bool visible) {
    ShowRuns(series, RunPoints(rows, runs, [&](std::size_t i) { return rows[i].Row.*field; }),
             visible);
  };
  ShowRuns(FAltitude, RunPoints(rows, runs, [&](std::size_t i) { return rows[i].Sky.AltitudeDeg; }),
           true);
  curve(FBG, &TAltitudeRow::BGArcsec, true);
  curve(FGR, &TAltitudeRow::GRArcsec, true);
  curve(FBest, &TAltitudeRow::BestAngleDeg, true);
  curve(FLever, &TAltitudeRow::AdcLeverDeg, twoPrism);
  // The limit over the curve of each corrector that reaches it.
  QList<QList<QPointF>> limit;
  const auto atLimit = [&](bool TAltitudeRow::*limited, double TAltitudeRow::*setting) {
    const std::vector<TRun> spans = RowRuns([&](std::size_t i) { return rows[i].Row.*limited; });
    limit += RunPoints(rows, spans, [&](std::size_t i) { return rows[i].Row.*setting; });
  };
  atLimit(&TAltitudeRow::BestLimited, &TAltitudeRow::BestAngleDeg);
  if (twoPrism) atLimit(&TAltitudeRow::AdcLimited, &TAltitudeRow::AdcLeverDeg);
  ShowRuns(FLimit, limit, !limit.isEmpty());
}

void TNightPage::ShowRuns(QLineSeries* curve, const QList<QList<QPointF>>& runs, bool visible) {
  QList<QLineSeries*>& more = FPieces[curve];
  while (more.size() + 1 < runs.size()) {
    auto* piece = new QLineSeries(FChart);
    DrawLike(curve, piece);
    FChart->addSeries(piece);
    for (QAbstractAxis* axis : curve->attachedAxes()) piece->attachAxis(axis);
    more << piece;
  }
  ShowPoints(curve, runs.isEmpty() ? QList<QPointF>{} : runs.front());
  ShowWithLegend(FChart, curve, visible);
  for (qsizetype k = 0; k < more.size(); ++k) {
    ShowPoints(more[k], k + 1 < runs.size() ? runs[k + 1] : QList<QPointF>{});
    more[k]->setVisible(visible && k + 1 < runs.size());
    // The legend shows a marker again with its series: a piece is named by its curve's alone.
    for (QLegendMarker* marker : FChart->legend()->markers(more[k])) marker->setVisible(false);
  }
}

QList<QLineSeries*> TNightPage::Pieces(QLineSeries* curve) const {
  QList<QLineSeries*> pieces{curve};
  for (QLineSeries* piece : FPieces.value(curve))
    if (piece->isVisible()) pieces << piece;
  return pieces;
}

void TNightPage::ShowSchedule() {
  FSchedule = {};
  FScheduleBox->Clear();
  const bool withPixels = FNightFor && FNightFor->Table.PixelSizeUm.has_value();
  ListSchedule(withPixels);
  ShowScheduleOnChart(withPixels);
}

void TNightPage::ListSchedule(bool withPixels) {
  const std::vector<TNightTableRow>& rows = FModel->Rows();
  if (FNightFor && FPlanProblem) {
    FScheduleBox->AddProblem(PlanProblemText(*FPlanProblem, FPlan));
  } else if (withPixels && !FPlanParts.empty()) {
    SchedulePlan(FPlanParts, FTolerancePx, FMount);
    FSchedule = PlanScheduleOfRows(FPlanParts);
    FScheduleBox->ListPlan(FPlanParts, FMount);
  } else if (withPixels) {
    FSchedule = NightSchedule(*FNightFor, rows, FTolerancePx, FMount);
    FScheduleBox->ListNight(*FNightFor, rows, NightScheduleEntries(*FNightFor, rows, FSchedule),
                            FMount);
  } else if (FNightFor) {
    FScheduleBox->AddNote(PlannerText(
        QT_TRANSLATE_NOOP("TPlanner", "ピクセルサイズを入れると、ここに再調整の予定が出ます。")));
  }
  if (FNightFor && rows.empty() && !FPlanProblem)  // a plan's problem is said above
    FScheduleBox->AddNote(NoRowsText(RowsSpanText(*FNightFor, FWholeNight)));
  // The evening is over at the start ("from now" in the morning): the next one, in one click.
  FScheduleBox->ShowNextEvening(FNightFor && rows.empty() && !FPlanProblem && FStart &&
                                !FWholeNight.empty());
  // A zone far from the Sun at the site labels the Sun's night all the same: said, not hidden.
  if (const QString far = FNightFor ? FarZoneNote(FNightFor->Date, FNightFor->Zone,
                                                  FNightFor->Site.LongitudeDeg)
                                    : QString();
      !far.isEmpty())
    FScheduleBox->AddNote(far);
}

void TNightPage::ShowScheduleOnChart(bool withPixels) {
  const std::vector<TNightTableRow>& rows = FModel->Rows();
  QList<QPointF> marks;
  for (const TAdjustment& a : FSchedule.Adjustments)
    marks << QPointF(AxisX(rows[a.Row].Sky.Utc), a.SettingDeg);
  const std::vector<TRun> runs = FSchedule.ResidualPx.empty()
                                     ? std::vector<TRun>{}
                                     : RowRuns([](std::size_t) { return true; });
  // A residual beyond its axis runs along the axis's top, and each such row is marked there.
  const double top = ResidualAxis().High;
  ShowRuns(FResidual, RunPoints(rows, runs, [&](std::size_t i) {
             return std::min(FSchedule.ResidualPx[i], top);
           }),
           withPixels);
  QList<QPointF> offScale;
  for (std::size_t i = 0; i < FSchedule.ResidualPx.size(); ++i)
    if (FSchedule.ResidualPx[i] > top) offScale << QPointF(AxisX(rows[i].Sky.Utc), top);
  ShowPoints(FOffScale, offScale);
  ShowWithLegend(FChart, FOffScale, withPixels && !offScale.isEmpty());
  ShowPoints(FMarks, marks);
  FScheduleBox->ShowTurnSense(withPixels && FMount == TMount::Equatorial);
  ShowWithLegend(FChart, FMarks, withPixels);
  FPx->setVisible(withPixels);
}

void TNightPage::ShowAxes() {
  double arcsecLow = 0, arcsecHigh = 0, degLow = 0, degHigh = 0;
  for (const TNightTableRow& r : FModel->Rows()) {
    for (double v : {r.Row.BGArcsec, r.Row.GRArcsec}) {
      arcsecLow = std::min(arcsecLow, v);
      arcsecHigh = std::max(arcsecHigh, v);
    }
    for (double v : {r.Sky.AltitudeDeg, r.Row.BestAngleDeg, r.Row.AdcLeverDeg}) {
      degLow = std::min(degLow, v);
      degHigh = std::max(degHigh, v);
    }
  }
  std::vector<TAxisRange> held{HoldRange(std::nullopt, arcsecLow, arcsecHigh),
                               HoldRange(std::nullopt, degLow, degHigh)};
  if (!FSchedule.ResidualPx.empty()) held.push_back(ResidualAxis());
  const std::vector<TAxisRange> shown = AlignZeros(held);
  ShowRange(FArcsec, shown[0]);
  ShowRange(FDegrees, shown[1]);
  if (shown.size() > 2) ShowRange(FPx, shown[2]);
}

TAxisRange TNightPage::ResidualAxis() const {
  const std::vector<double>& residual = FSchedule.ResidualPx;
  return ResidualRange(FTolerancePx,
                       residual.empty() ? 0 : *std::max_element(residual.begin(), residual.end()));
}

TTimeAxis TNightPage::ShowTimeAxis() {
  // The rows' span, or the evening's when there are none.
  const std::vector<TNightTableRow>& rows = FModel->Rows();
  const QTimeZone zone = FNightFor ? FNightFor->Zone : QTimeZone::systemTimeZone();
  const std::int64_t step = FNightFor ? std::int64_t{FNightFor->StepMinutes} * 60 : 600;
  sky::TUtcSeconds first = 0, last = 0;
  if (!rows.empty()) {
    first = rows.front().Sky.Utc;
    last = rows.back().Sky.Utc;
  } else if (FNightFor) {
    std::tie(first, last) = NightSpan(*FNightFor);
  }
  // Real time, its ticks on whole hours of the site's clock.
  const TTimeAxis axis =
      HourTicks(AxisX(first), AxisX(std::max(last, first + step)), [&zone](double x) {
        return std::int64_t{zone.offsetFromUtc(
                   QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x), QTimeZone::utc()))} *
               1000;
      });
  const QStringList labels = TickLabels(axis, zone);
  if (FAxisTime->categoriesLabels() != labels || FAxisTime->min() != axis.Left ||
      FAxisTime->max() != axis.Right) {
    for (const QString& label : FAxisTime->categoriesLabels()) FAxisTime->remove(label);
    // Each label at the end of its category: the first category ends at the left end.
    const double tick = (axis.Right - axis.Left) / (axis.TickCount - 1);
    FAxisTime->setStartValue(axis.Left - tick);
    for (int k = 0; k < axis.TickCount; ++k) FAxisTime->append(labels[k], axis.Left + k * tick);
    FAxisTime->setRange(axis.Left, axis.Right);
  }
  return axis;
}

void TNightPage::ShowTwilight(const TTimeAxis& axis) {
  const std::vector<TNightTableRow>& rows = FModel->Rows();
  std::vector<std::int64_t> times;
  std::vector<double> sun;
  times.reserve(rows.size());
  sun.reserve(rows.size());
  for (const TNightTableRow& r : rows) {
    times.push_back(r.Sky.Utc);
    sun.push_back(r.Sky.SunAltitudeDeg);
  }
  const QTimeZone zone = FNightFor ? FNightFor->Zone : QTimeZone::systemTimeZone();
  const std::int64_t step = FNightFor ? std::int64_t{FNightFor->StepMinutes} * 60 : 600;
  QList<QPointF> upper, lower;
  const double low = FDegrees->min(), high = FDegrees->max();
  for (const TTimeSpan& span : TwilightSpans(times, sun, step)) {
    const qreal x0 = std::max(axis.Left, AxisX(span.From));
    const qreal x1 = std::min(axis.Right, AxisX(span.To));
    upper << QPointF(x0, low) << QPointF(x0, high) << QPointF(x1, high) << QPointF(x1, low);
    lower << QPointF(x0, low) << QPointF(x0, low) << QPointF(x1, low) << QPointF(x1, low);
  }
  if (FTwilightUpper->points() != upper) {
    FTwilightUpper->replace(upper);
    FTwilightLower->replace(lower);
  }
}

void TNightPage::ShowNow() {
  const QDateTime now = QDateTime::currentDateTimeUtc();
  const sky::TUtcSeconds utc = now.toSecsSinceEpoch();
  // Now lies in the night shown: the Sun's night at the site (NightSpan), whatever its clock.
  bool tonight = false;
  if (FNightFor) {
    const auto [start, end] = NightSpan(*FNightFor);
    tonight = utc >= start && utc < end;
  }
  QList<QPointF> line;
  const qreal x = tonight ? AxisX(utc) : 0;
  if (tonight && x >= FAxisTime->min() && x <= FAxisTime->max()) {
    line << QPointF(x, FDegrees->min()) << QPointF(x, FDegrees->max());
  }
  ShowPoints(FNow, line);
  ShowWithLegend(FChart, FNow, !line.isEmpty());
  const QString next = NextAdjustmentText(utc, tonight);
  FNextAdjustment->setText(next);
  FNextAdjustment->setVisible(!next.isEmpty());
}

QString TNightPage::NextAdjustmentText(sky::TUtcSeconds now, bool tonight) const {
  // The next re-adjustment after now, on the site's clock.
  if (!tonight || FSchedule.Adjustments.empty()) return {};
  const std::vector<TNightTableRow>& rows = FModel->Rows();
  const auto it = std::find_if(FSchedule.Adjustments.begin(), FSchedule.Adjustments.end(),
                               [&](const TAdjustment& a) { return rows[a.Row].Sky.Utc > now; });
  if (it == FSchedule.Adjustments.end())
    return PlannerText(QT_TRANSLATE_NOOP("TPlanner", "次の再調整 なし"));
  return PlannerText(QT_TRANSLATE_NOOP("TPlanner", "次の再調整 %1"))
      .arg(NightClockTime(*FNightFor, rows[it->Row].Sky.Utc));
}

void TNightPage::ShowPlanSummary() {
  FScheduleBox->ShowPlanSummary(FPlan, FNightFor.has_value());
}

void TNightPage::Retranslate(bool shown) {
  ShowPlanSummary();
  if (FNightFor) {
    ShowSchedule();
    if (shown) ShowNow();
  }
  FTable->Retranslate();
}

}  // namespace orvelan
