#include "planner/AltitudePage.h"

#include <QPen>

#include <algorithm>
#include <utility>

namespace orvelan {

namespace {

// The lever's axis: the lever angle runs from 0 to 90 degrees.
constexpr TAxisRange kLeverRange{0, 90, 15};

// The colours of the main window's colour-correction bars, blue for B - G and red for G - R; green
// for the wedge and purple for the two-prism corrector's lever.
const QColor kBlue(0, 0, 255), kRed(255, 0, 0), kWedgeColour(0, 128, 0), kLeverColour(128, 0, 128);

// What the traces depend on: neither the altitude (every altitude is traced) nor the planet size.
auto AtmosphereInputs(const TSettings& s) {
  return std::tuple(s.Elevation, s.WavelengthR, s.WavelengthG, s.WavelengthB, s.FocalLength);
}

}  // namespace

TAltitudePage::TAltitudePage(QWidget* owner, TRetranslations& texts)
    : FAltitudes([] {
        const TNumericSetting& altitude = SettingOf(&TSettings::Altitude);
        return AltitudeRange(altitude.Minimum, altitude.Maximum, altitude.Step);
      }()) {
  BuildChart(owner, texts);
  FModel = new TPlannerModel(owner);
  FTable = new TPlannerTable(owner, FModel, QStringLiteral("PlannerTable"), texts,
                             QT_TRANSLATE_NOOP("TPlanner", "高度ごとの表"));
}

void TAltitudePage::BuildChart(QWidget* owner, TRetranslations& texts) {
  TChartBuilder chart(owner->font(), texts);
  FChart = chart.Chart();
  FAxisAltitude = new QValueAxis(FChart);
  FAxisAltitude->setRange(FAltitudes.front(), FAltitudes.back());
  FAxisAltitude->setTickType(QValueAxis::TicksDynamic);
  FAxisAltitude->setTickAnchor(0);
  FAxisAltitude->setTickInterval(10);
  FAxisAltitude->setLabelFormat(QStringLiteral("%d"));
  // Each quantity on an axis of its own, with the zeros of the three at one height (ShowAxes): the
  // arcseconds on the left with the grid, the wedge angle and the lever on the right, each in the
  // colour of its curve. The lever runs from 0 to 90 degrees: its axis is labelled there only, also
  // when it reaches below zero to keep its zero level with the others.
  FAxisArcsec = chart.ColouredAxis(Qt::black);
  FAxisDegrees = chart.ColouredAxis(kWedgeColour, false);
  FAxisLever = chart.ColouredAxis<QCategoryAxis>(kLeverColour, false);
  FAxisLever->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  for (int degrees = 0; degrees <= kLeverRange.High; degrees += static_cast<int>(kLeverRange.Tick))
    FAxisLever->append(QString::number(degrees), degrees);
  for (QValueAxis* axis : {FAxisDegrees, static_cast<QValueAxis*>(FAxisLever)})
    axis->setMinorGridLineVisible(false);
  chart.AddAxis(FAxisAltitude, Qt::AlignBottom, QT_TRANSLATE_NOOP("TPlanner", "天体高度 (°)"));
  chart.AddAxis(FAxisArcsec, Qt::AlignLeft, QT_TRANSLATE_NOOP("TPlanner", "色ずれ ('')"));
  chart.AddAxis(FAxisDegrees, Qt::AlignRight, QT_TRANSLATE_NOOP("TPlanner", "プリズム角度 (°)"));
  chart.AddAxis(FAxisLever, Qt::AlignRight, QT_TRANSLATE_NOOP("TPlanner", "2枚式のレバー角度 (°)"));

  // Blue for B - G and red for G - R, as the main window's colour-correction bars; dashed, what
  // the wedge leaves of them.
  const char* residualBG = QT_TRANSLATE_NOOP("TPlanner", "補正後 dBG ('')");
  const char* residualGR = QT_TRANSLATE_NOOP("TPlanner", "補正後 dGR ('')");
  const char* best = QT_TRANSLATE_NOOP("TPlanner", "最適プリズム角度 (°)");
  const char* lever = QT_TRANSLATE_NOOP("TPlanner", "2枚式のレバー角度 (°)");
  chart.AddLines(FAxisAltitude, {{&FSeriesBG, kBlue, Qt::SolidLine, FAxisArcsec,
                                  QT_TRANSLATE_NOOP("TPlanner", "大気 B - G ('')")},
                                 {&FSeriesGR, kRed, Qt::SolidLine, FAxisArcsec,
                                  QT_TRANSLATE_NOOP("TPlanner", "大気 G - R ('')")},
                                 {&FResidualBG, kBlue, Qt::DashLine, FAxisArcsec, residualBG},
                                 {&FResidualGR, kRed, Qt::DashLine, FAxisArcsec, residualGR},
                                 {&FBestAngle, kWedgeColour, Qt::SolidLine, FAxisDegrees, best},
                                 {&FLever, kLeverColour, Qt::SolidLine, FAxisLever, lever},
                                 {&FMarker, Qt::black, Qt::DotLine, FAxisArcsec,
                                  QT_TRANSLATE_NOOP("TPlanner", "現在の高度")}});
  if (FMarker != nullptr) FMarker->setPen(QPen(Qt::black, 1, Qt::DotLine));  // set by AddLines
  FChartView =
      chart.View(owner, QSize(640, 360), QT_TRANSLATE_NOOP("TPlanner", "高度ごとのグラフ"));
}

bool TAltitudePage::NeedsTrace(const TSettings& settings) const {
  return !FTracedFor || *FTracedFor != AtmosphereInputs(settings);
}

void TAltitudePage::Trace(const TSettings& settings) {
  FTraces = ComputeAtmosphereOverAltitudes(settings, FAltitudes);  // may throw
  FTracedFor = AtmosphereInputs(settings);
  ++FTraceRuns;
}

void TAltitudePage::Recompute(const TTableRequest& request) {
  std::vector<TAltitudeRow> rows = ComputeAltitudeRows(request, FAltitudes, FTraces);
  ++FRowRuns;

  QList<QPointF> bg, gr, residualBG, residualGR, best, lever;
  double arcsecLow = 0, arcsecHigh = 0, degLow = 0, degHigh = 0;
  const bool twoPrism = request.AdcPrismDeg.has_value();
  for (const TAltitudeRow& r : rows) {
    const double x = r.Altitude;
    bg << QPointF(x, r.BGArcsec);
    gr << QPointF(x, r.GRArcsec);
    residualBG << QPointF(x, r.ResidualBGArcsec);
    residualGR << QPointF(x, r.ResidualGRArcsec);
    best << QPointF(x, r.BestAngleDeg);
    if (twoPrism) lever << QPointF(x, r.AdcLeverDeg);
    for (double v : {r.BGArcsec, r.GRArcsec, r.ResidualBGArcsec, r.ResidualGRArcsec}) {
      arcsecLow = std::min(arcsecLow, v);
      arcsecHigh = std::max(arcsecHigh, v);
    }
    degLow = std::min(degLow, r.BestAngleDeg);
    degHigh = std::max(degHigh, r.BestAngleDeg);
  }
  FModel->SetRows(request, std::move(rows));
  FTable->SettleNewColumns();
  for (const auto& [series, points] :
       {std::pair{FSeriesBG, &bg}, std::pair{FSeriesGR, &gr}, std::pair{FResidualBG, &residualBG},
        std::pair{FResidualGR, &residualGR}, std::pair{FBestAngle, &best},
        std::pair{FLever, &lever}})
    ShowPoints(series, *points);
  FAxisLever->setVisible(twoPrism);
  ShowWithLegend(FChart, FLever, twoPrism);
  ShowAxes(arcsecLow, arcsecHigh, degLow, degHigh, twoPrism);
  ShowAltitude(request.Settings.Altitude);
}

void TAltitudePage::ShowAxes(double arcsecLow, double arcsecHigh, double degLow, double degHigh,
                             bool twoPrism) {
  FArcsecRange = HoldRange(FArcsecRange, arcsecLow, arcsecHigh);
  FDegreesRange = HoldRange(FDegreesRange, degLow, degHigh);
  std::vector<TAxisRange> held{*FArcsecRange, *FDegreesRange};
  if (twoPrism) held.push_back(kLeverRange);
  const std::vector<TAxisRange> shown = AlignZeros(held);
  ShowRange(FAxisArcsec, shown[0]);
  ShowRange(FAxisDegrees, shown[1]);
  if (twoPrism) ShowRange(FAxisLever, shown[2]);
}

void TAltitudePage::ShowAltitude(int altitude) {
  const double x = altitude;
  FMarker->replace(QList<QPointF>{{x, FAxisArcsec->min()}, {x, FAxisArcsec->max()}});
  if (const std::optional<int> row = FModel->RowOfAltitude(altitude)) {
    const QModelIndex index = FModel->index(*row, 0);
    FTable->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    FTable->scrollTo(index, QAbstractItemView::PositionAtCenter);
  }
}

}  // namespace orvelan
