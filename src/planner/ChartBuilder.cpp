#include "planner/ChartBuilder.h"

#include <QLegend>
#include <QLegendMarker>

namespace orvelan {

TChartBuilder::TChartBuilder(const QFont& font, TRetranslations& texts)
    : FChart(new QChart), FFont(font), FTexts(texts) {
  FChart->legend()->setAlignment(Qt::AlignBottom);
  FChart->legend()->setFont(font);
  FChart->setMargins(QMargins(4, 4, 4, 4));
}

void TChartBuilder::AddAxis(QAbstractAxis* axis, Qt::Alignment alignment, const char* title) {
  FTexts.Set(axis, &QAbstractAxis::setTitleText, title);
  axis->setTitleFont(FFont);
  axis->setLabelsFont(FFont);
  FChart->addAxis(axis, alignment);
}

void TChartBuilder::Colour(QValueAxis* axis, QColor colour, bool grid) {
  axis->setLinePenColor(colour);
  axis->setLabelsColor(colour);
  axis->setTitleBrush(colour);
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(0);
  if (!grid) axis->setGridLineVisible(false);
}

void TChartBuilder::AddSeries(QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y,
                              const char* name) {
  FChart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
  FTexts.Set(series, &QAbstractSeries::setName, name);
}

QLineSeries* TChartBuilder::AddLine(QColor colour, Qt::PenStyle style, QAbstractAxis* x,
                                    QAbstractAxis* y, const char* name) {
  auto* series = new QLineSeries(FChart);
  series->setPen(QPen(colour, 2, style));
  AddSeries(series, x, y, name);
  return series;
}

void TChartBuilder::AddLines(QAbstractAxis* x, std::initializer_list<TChartCurve> curves) {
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
    axis->setLabelFormat(QStringLiteral("%.%1f").arg(TickDecimals(range.Tick)));
  }
}

void ShowPoints(QXYSeries* series, const QList<QPointF>& points) {
  if (series->points() != points) series->replace(points);
}

void ShowWithLegend(QChart* chart, QAbstractSeries* series, bool visible) {
  series->setVisible(visible);
  for (QLegendMarker* marker : chart->legend()->markers(series)) marker->setVisible(visible);
}

}  // namespace orvelan
