/*
 * Builds the planner's Qt charts and recolours them for the current display. TChartBuilder makes a
 * chart, then its axes, series and view, with every text set through the shared TRetranslations.
 * ShowChartColours keeps each part's colours as built in a dynamic property on its first call, and
 * from then on derives what is shown from that kept value through ShownOnDark, so repeated calls
 * never convert a colour twice. DrawLike passes the kept colours on to a new curve piece.
 * ShowRange and ShowPoints touch an axis or series only when a value changed.
 */
#include "planner/ChartBuilder.h"

#include <QAreaSeries>
#include <QGradient>
#include <QLegend>
#include <QLegendMarker>
#include <QVariant>
#include <QXYSeries>

#include "framework/NightVision.h"

namespace orvelan {

namespace {

// A gradient carries its own stops, so each stop's colour is converted and a new brush is built
// from the gradient; any other brush has just its colour converted.
QBrush ShownBrush(const QBrush& brush) {
  if (const QGradient* gradient = brush.gradient()) {
    QGradient shown = *gradient;
    QGradientStops stops = shown.stops();
    for (QGradientStop& stop : stops) stop.second = ShownOnDark(stop.second);
    shown.setStops(stops);
    return QBrush(shown);
  }
  QBrush shown = brush;
  shown.setColor(ShownOnDark(brush.color()));
  return shown;
}

// The pen's width and style stay; only its brush is converted.
QPen ShownPen(const QPen& pen) {
  QPen shown = pen;
  shown.setBrush(ShownBrush(pen.brush()));
  return shown;
}

// Sets a colour of `part` from the one it was built with, kept under `key` the first time.
template <typename TValue, typename TGet, typename TSet>
void ShowColour(QObject* part, const char* key, TGet get, TSet set) {
  // Only the first call stores get(). Later calls ignore the part's present colour, so a colour
  // set directly on the part afterwards is replaced by the kept one at the next call unless the
  // property is updated too.
  QVariant built = part->property(key);
  if (!built.isValid()) {
    built = QVariant::fromValue(get());
    part->setProperty(key, built);
  }
  // A TValue other than QPen or QBrush goes to ShownOnDark as it is.
  const auto value = built.value<TValue>();
  if constexpr (std::is_same_v<TValue, QPen>)
    set(ShownPen(value));
  else if constexpr (std::is_same_v<TValue, QBrush>)
    set(ShownBrush(value));
  else
    set(ShownOnDark(value));
}

}  // namespace

void ShowChartColours(QChart* chart) {
  ShowColour<QBrush>(chart, "builtBackground", [&] { return chart->backgroundBrush(); },
                     [&](const QBrush& b) { chart->setBackgroundBrush(b); });
  ShowColour<QPen>(chart, "builtBackgroundPen", [&] { return chart->backgroundPen(); },
                   [&](const QPen& p) { chart->setBackgroundPen(p); });
  ShowColour<QBrush>(chart, "builtPlotArea", [&] { return chart->plotAreaBackgroundBrush(); },
                     [&](const QBrush& b) { chart->setPlotAreaBackgroundBrush(b); });
  ShowColour<QBrush>(chart, "builtTitle", [&] { return chart->titleBrush(); },
                     [&](const QBrush& b) { chart->setTitleBrush(b); });
  QLegend* legend = chart->legend();
  ShowColour<QBrush>(legend, "builtLabels", [&] { return legend->labelBrush(); },
                     [&](const QBrush& b) { legend->setLabelBrush(b); });
  ShowColour<QBrush>(legend, "builtBrush", [&] { return legend->brush(); },
                     [&](const QBrush& b) { legend->setBrush(b); });
  ShowColour<QPen>(legend, "builtPen", [&] { return legend->pen(); },
                   [&](const QPen& p) { legend->setPen(p); });
  // Properties belong to each object, so the same keys serve every axis.
  for (QAbstractAxis* axis : chart->axes()) {
    ShowColour<QPen>(axis, "builtLine", [&] { return axis->linePen(); },
                     [&](const QPen& p) { axis->setLinePen(p); });
    ShowColour<QPen>(axis, "builtGrid", [&] { return axis->gridLinePen(); },
                     [&](const QPen& p) { axis->setGridLinePen(p); });
    ShowColour<QPen>(axis, "builtMinorGrid", [&] { return axis->minorGridLinePen(); },
                     [&](const QPen& p) { axis->setMinorGridLinePen(p); });
    ShowColour<QBrush>(axis, "builtLabels", [&] { return axis->labelsBrush(); },
                       [&](const QBrush& b) { axis->setLabelsBrush(b); });
    ShowColour<QBrush>(axis, "builtTitle", [&] { return axis->titleBrush(); },
                       [&](const QBrush& b) { axis->setTitleBrush(b); });
    ShowColour<QBrush>(axis, "builtShades", [&] { return axis->shadesBrush(); },
                       [&](const QBrush& b) { axis->setShadesBrush(b); });
    ShowColour<QPen>(axis, "builtShadesPen", [&] { return axis->shadesPen(); },
                     [&](const QPen& p) { axis->setShadesPen(p); });
  }
  // A legend's marker follows its series' colours when they change: its own colours are kept
  // before the series change, and set again after.
  const auto showMarkers = [legend] {
    for (QLegendMarker* marker : legend->markers()) {
      ShowColour<QPen>(marker, "builtPen", [&] { return marker->pen(); },
                       [&](const QPen& p) { marker->setPen(p); });
      ShowColour<QBrush>(marker, "builtBrush", [&] { return marker->brush(); },
                         [&](const QBrush& b) { marker->setBrush(b); });
      ShowColour<QBrush>(marker, "builtLabel", [&] { return marker->labelBrush(); },
                         [&](const QBrush& b) { marker->setLabelBrush(b); });
    }
  };
  // Before the series change, while the markers still hold their own colours.
  showMarkers();
  for (QAbstractSeries* series : chart->series()) {
    // QAreaSeries is not a QXYSeries, so it is tried on its own; series of other types keep their
    // colours.
    if (auto* area = qobject_cast<QAreaSeries*>(series)) {
      ShowColour<QBrush>(area, "builtBrush", [&] { return area->brush(); },
                         [&](const QBrush& b) { area->setBrush(b); });
      ShowColour<QPen>(area, "builtPen", [&] { return area->pen(); },
                       [&](const QPen& p) { area->setPen(p); });
    } else if (auto* xy = qobject_cast<QXYSeries*>(series)) {
      ShowColour<QPen>(xy, "builtPen", [&] { return xy->pen(); },
                       [&](const QPen& p) { xy->setPen(p); });
      ShowColour<QBrush>(xy, "builtBrush", [&] { return xy->brush(); },
                         [&](const QBrush& b) { xy->setBrush(b); });
    }
  }
  // The series' new pens and brushes have reached the markers by now, so the markers are set from
  // their kept colours once more.
  showMarkers();
}

// The kept colours are copied first, so that ShowChartColours later converts the piece from the
// curve's built colours rather than from the pen as shown now. Only the pen is applied; the brush
// property is copied but not set.
void DrawLike(const QXYSeries* curve, QXYSeries* piece) {
  for (const char* key : {"builtPen", "builtBrush"})
    if (const QVariant built = curve->property(key); built.isValid()) piece->setProperty(key, built);
  piece->setPen(curve->pen());
}

// The chart is made without a parent; View hands it to a QChartView, which owns it from then on.
TChartBuilder::TChartBuilder(const QFont& font, TRetranslations& texts)
    : FChart(new QChart), FFont(font), FTexts(texts) {
  FChart->legend()->setAlignment(Qt::AlignBottom);
  FChart->legend()->setFont(font);
  FChart->setMargins(QMargins(4, 4, 4, 4));
}

void TChartBuilder::AddAxis(QAbstractAxis* axis, Qt::Alignment alignment, const char* title) {
  // The title goes through FTexts, as every name of the chart does.
  FTexts.Set(axis, &QAbstractAxis::setTitleText, title);
  axis->setTitleFont(FFont);
  axis->setLabelsFont(FFont);
  FChart->addAxis(axis, alignment);
}

void TChartBuilder::Colour(QValueAxis* axis, QColor colour, bool grid) {
  axis->setLinePenColor(colour);
  axis->setLabelsColor(colour);
  axis->setTitleBrush(colour);
  // Dynamic ticks anchored at 0 fall on the whole multiples of the interval, as TAxisRange's ticks
  // do; ShowRange sets that interval later.
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  if (!grid) axis->setGridLineVisible(false);
}

void TChartBuilder::AddSeries(QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y,
                              const char* name) {
  // The series joins the chart before attachAxis, and both axes must already be on it through
  // AddAxis.
  FChart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
  FTexts.Set(series, &QAbstractSeries::setName, name);
}

QLineSeries* TChartBuilder::AddLine(QColor colour, Qt::PenStyle style, QAbstractAxis* x,
                                    QAbstractAxis* y, const char* name) {
  // Parented to the chart; this pen is what ShowChartColours later keeps as built.
  auto* series = new QLineSeries(FChart);
  series->setPen(QPen(colour, 2, style));
  AddSeries(series, x, y, name);
  return series;
}

void TChartBuilder::AddLines(QAbstractAxis* x, std::initializer_list<TChartCurve> curves) {
  // Each new series is written through c.Series, in the order of the list.
  for (const TChartCurve& c : curves) *c.Series = AddLine(c.Colour, c.Style, x, c.Y, c.Name);
}

QChartView* TChartBuilder::View(QWidget* parent, QSize minimum, const char* accessibleName) {
  auto* view = new QChartView(FChart, parent);
  view->setRenderHint(QPainter::Antialiasing, false);
  view->setMinimumSize(minimum);
  FTexts.Set(view, &QWidget::setAccessibleName, accessibleName);
  return view;
}

void ShowRange(QValueAxis* axis, const TAxisRange& range) {
  if (axis->min() != range.Low || axis->max() != range.High) axis->setRange(range.Low, range.High);
  if (axis->tickInterval() != range.Tick) {
    axis->setTickInterval(range.Tick);
    // Tick 0.25 gives the format %.2f, tick 5 gives %.0f; the format changes only with the
    // interval.
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(TickDecimals(range.Tick)));
  }
}

void ShowPoints(QXYSeries* series, const QList<QPointF>& points) {
  // Compares the whole list, point by point, before replacing it.
  if (series->points() != points) series->replace(points);
}

void ShowWithLegend(QChart* chart, QAbstractSeries* series, bool visible) {
  series->setVisible(visible);
  // markers(series) gives only this series' entries.
  for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(visible);
}

}  // namespace orvelan
