// What both pages of the planner build their charts with: a chart in the planner's font with the
// legend below, its axes and curves named in the current language, and the view that shows it; and
// how a page shows new figures on it without laying out what did not change.
#pragma once

#include <QAbstractAxis>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QList>
#include <QPointF>
#include <QValueAxis>

#include <initializer_list>

#include "planner/ChartAxes.h"
#include "planner/PlannerText.h"

namespace orvelan {

// A curve of a chart: where it is kept, its pen, its value axis and its name (a planner text).
struct TChartCurve {
  QLineSeries** Series;
  QColor Colour;
  Qt::PenStyle Style;
  QAbstractAxis* Y;
  const char* Name;
};

class TChartBuilder {
 public:
  // A new chart in `font`; the names are set through `texts`.
  TChartBuilder(const QFont& font, TRetranslations& texts);

  QChart* Chart() const { return FChart; }

  // Adds an axis made for this chart, titled `title` (a planner text) in the chart's font.
  void AddAxis(QAbstractAxis* axis, Qt::Alignment alignment, const char* title);
  // A value axis (or a category axis) in the colour of its curve, ticks from zero, without a grid
  // if not `grid`.
  template <typename TAxis = QValueAxis>
  TAxis* ColouredAxis(QColor colour, bool grid = true) {
    auto* axis = new TAxis(FChart);
    Colour(axis, colour, grid);
    return axis;
  }
  // Adds a series made for this chart on the axes `x` and `y`, named `name` (a planner text).
  void AddSeries(QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y, const char* name);
  // A curve of width 2 in `colour` and `style`.
  QLineSeries* AddLine(QColor colour, Qt::PenStyle style, QAbstractAxis* x, QAbstractAxis* y,
                       const char* name);
  // The curves over the axis `x`, in the order the legend lists them.
  void AddLines(QAbstractAxis* x, std::initializer_list<TChartCurve> curves);
  // The view of the chart, without antialiasing, named for a screen reader.
  QChartView* View(QWidget* parent, QSize minimum, const char* accessibleName);

 private:
  static void Colour(QValueAxis* axis, QColor colour, bool grid);

  QChart* FChart;
  QFont FFont;
  TRetranslations& FTexts;
};

// Shows every colour of a chart as the windows show them now (ShownOnDark of NightVision.h): its
// grounds, title, legend, axes and curves in night vision light on a dark ground, and otherwise as
// the chart was built. The colours it was built with are kept on the chart's parts the first time.
void ShowChartColours(QChart* chart);
// A new piece of a curve drawn as the curve is, in the colours the curve was built with.
void DrawLike(const QXYSeries* curve, QXYSeries* piece);

// Shows a range on an axis, its ticks at the multiples of the range's interval. An axis lays out
// its labels anew on every change, so only a change is passed on.
void ShowRange(QValueAxis* axis, const TAxisRange& range);
// New points for a curve; a curve that did not change is left alone, so that the chart lays out and
// paints only what did.
void ShowPoints(QXYSeries* series, const QList<QPointF>& points);
// A series shown or hidden, and its entry in the legend with it.
void ShowWithLegend(QChart* chart, QAbstractSeries* series, bool visible);

}  // namespace orvelan
