// The Tools menu and the planner window, on the offscreen platform: the chart's series, the
// table's row at the window's altitude against the read-outs, which changes retrace the
// atmosphere, copying, exports, the remembered inputs and what a screen reader gets.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleTableCellInterface>
#include <QAccessibleTableInterface>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QValueAxis>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "files/Curves.h"
#include "files/Setup.h"
#include "model/AltitudeTable.h"
#include "model/Solver.h"
#include "model/TwoPrism.h"
#include "ui/Main.h"
#include "planner/Planner.h"
#include "table/TableArguments.h"
#include "ui/Preferences.h"
#include "planner_test_support.h"
#include "ui_test_support.h"

using namespace orvelan;
using namespace orvelan::testing_support;

namespace {

using PlannerTest = PlannerFixture;

int ColumnNamed(const TPlannerModel& model, std::string_view name) {
  for (std::size_t c = 0; c < model.Columns().size(); ++c)
    if (model.Columns()[c].Name == name) return static_cast<int>(c);
  ADD_FAILURE() << "no column " << name;
  return 0;
}

std::vector<double> ColumnValues(const TPlanner& planner, std::string_view name) {
  const TTableColumn& column = planner.Model()->Columns()[ColumnNamed(*planner.Model(), name)];
  std::vector<double> values;
  for (const TAltitudeRow& row : planner.Rows()) values.push_back(column.Value(row));
  return values;
}

// --- The best angle ----------------------------------------------------------------------------

TEST_F(PlannerTest, CtrlBSetsTheBestSpinPositionAndRunsTheAngleClick) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  ClickArrow(form.UpDown1, TUDBtnType::btPrev, 20);
  PickGlass(form.ComboBox1, TGlass::SF2);
  const TSettings before = form.ReadSettings();
  const int16_t best = BestSpinPosition(before, form.AtmosphereResult());
  ASSERT_NE(best, before.PrismAngle);
  TStepLog steps(form);
  QTest::keyClick(&form, Qt::Key_B, Qt::ControlModifier);
  TSettings expected = before;
  expected.PrismAngle = best;
  EXPECT_EQ(form.ReadSettings(), expected);  // only the angle moved
  EXPECT_EQ(steps.Steps, kPrismSteps);
  EXPECT_EQ(form.Edit5->text().toStdString(), FormatNumber("0.0", best * 0.1));
  EXPECT_EQ(ShownReadouts(form), ModelReadouts(expected));
  EXPECT_EQ(ShownPictures(form), RenderedPictures(form, expected));
}

// Ctrl+L moves the position spin to the best whole millimetre through its own handler; a
// wedge of 0 degrees has no best position, which the program says, changing nothing.
TEST_F(PlannerTest, CtrlLSetsTheBestPrismPositionOrSaysThereIsNone) {
  TForm1 form;
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  ClickArrow(form.UpDown1, TUDBtnType::btPrev, 25);  // 20 degrees
  ClickArrow(form.UpDown8, TUDBtnType::btNext, 20);  // a 2.0 degree wedge
  const TSettings before = form.ReadSettings();
  const std::optional<TPositionSolution> best = BestPrismPosition(before, form.AtmosphereResult());
  ASSERT_TRUE(best.has_value());
  ASSERT_NE(best->WholeMillimetres, before.PrismPosition);
  TStepLog steps(form);
  QTest::keyClick(&form, Qt::Key_L, Qt::ControlModifier);
  TSettings expected = before;
  expected.PrismPosition = best->WholeMillimetres;
  EXPECT_EQ(form.ReadSettings(), expected);
  EXPECT_EQ(steps.Steps, kPrismSteps);
  EXPECT_EQ(ShownReadouts(form), ModelReadouts(expected));

  ClickArrow(form.UpDown8, TUDBtnType::btPrev, 20);  // back to 0
  const TSettings flat = form.ReadSettings();
  steps.Steps.clear();
  QString said;
  QTimer::singleShot(0, [&said] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      said = box->text();
      box->button(QMessageBox::Ok)->click();
    }
  });
  form.BestPosition1->trigger();
  EXPECT_TRUE(said.contains(QString::fromUtf8("プリズム角度が 0"))) << said.toStdString();
  EXPECT_EQ(form.ReadSettings(), flat);
  EXPECT_TRUE(steps.Steps.empty());
}

TEST_F(PlannerTest, CtrlBWorksFromThePlannerToo) {
  TForm1 form;
  form.show();
  ClickArrow(form.UpDown1, TUDBtnType::btPrev, 10);
  TPlanner& planner = OpenPlanner(form);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&planner));
  const int16_t best = BestSpinPosition(form.ReadSettings(), form.AtmosphereResult());
  QTest::keyClick(&planner, Qt::Key_B, Qt::ControlModifier);
  Settle();
  EXPECT_EQ(form.ReadSettings().PrismAngle, best);
  EXPECT_EQ(planner.Request().AngleDeg, best / 10.0);  // and the planner followed
}

// --- The planner -------------------------------------------------------------------------

TEST_F(PlannerTest, OneModelessWindowOfTheSeriesOverTheAltitudeRange) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  EXPECT_TRUE(planner.isVisible());
  EXPECT_FALSE(planner.isModal());
  EXPECT_TRUE(planner.isWindow());
  EXPECT_EQ(&OpenPlanner(form), &planner);  // raised, not made again
  EXPECT_EQ(form.findChildren<QWidget*>(QStringLiteral("Planner")).size(), 1);

  for (QLineSeries* series : {planner.SeriesBG(), planner.SeriesGR(), planner.SeriesResidualGR(),
                              planner.SeriesResidualBG(), planner.SeriesBestAngle()}) {
    ASSERT_EQ(series->count(), 86) << series->name().toStdString();
    EXPECT_EQ(series->at(0).x(), 5);
    EXPECT_EQ(series->at(85).x(), 90);
    EXPECT_TRUE(series->isVisible());
  }
  EXPECT_EQ(planner.SeriesLever()->count(), 0);
  EXPECT_FALSE(planner.SeriesLever()->isVisible());
  // The series show the rows: the atmosphere's B - G at 5 degrees, the best angle at 40.
  EXPECT_EQ(planner.SeriesBG()->at(0).y(), planner.Rows()[0].BGArcsec);
  EXPECT_EQ(planner.SeriesBestAngle()->at(35).y(), planner.Rows()[35].BestAngleDeg);
  // The marker stands at the window's altitude across the arcsecond axis.
  ASSERT_EQ(planner.Marker()->count(), 2);
  EXPECT_EQ(planner.Marker()->at(0).x(), 45);
  EXPECT_EQ(planner.Marker()->at(1).x(), 45);
  EXPECT_LT(planner.Marker()->at(0).y(), planner.Marker()->at(1).y());
  // Axis titles with units, a second axis for the degrees, a legend.
  QStringList titles;
  for (QAbstractAxis* axis : planner.Chart()->axes()) titles << axis->titleText();
  EXPECT_TRUE(titles.contains(QString::fromUtf8("天体高度 (°)"))) << titles.join('|').toStdString();
  EXPECT_TRUE(titles.contains(QString::fromUtf8("色ずれ ('')")));
  EXPECT_TRUE(titles.contains(QString::fromUtf8("プリズム角度 (°)")));
  EXPECT_EQ(planner.Chart()->axes(Qt::Vertical, planner.SeriesBestAngle()).constFirst()->alignment(),
            Qt::AlignRight);
  EXPECT_TRUE(planner.Chart()->legend()->isVisible());

  planner.AdcPrism()->setValue(2.0);
  Settle();
  EXPECT_EQ(planner.SeriesLever()->count(), 86);
  EXPECT_TRUE(planner.SeriesLever()->isVisible());
  EXPECT_EQ(planner.Model()->columnCount(), 17);
  planner.PixelSize()->setValue(3.76);
  Settle();
  EXPECT_EQ(planner.Model()->columnCount(), 21);
  EXPECT_EQ(planner.Model()->rowCount(), 86);
}

// Steps that bring the window to a setting, with the planner open all along.
struct TRowCase {
  const char* Name;
  void (*Steps)(TForm1&);
  friend void PrintTo(const TRowCase& c, std::ostream* os) { *os << c.Name; }
};

class PlannerRow : public PlannerTest, public ::testing::WithParamInterface<TRowCase> {};

TEST_P(PlannerRow, AtTheWindowsAltitudeEqualsTheReadouts) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  planner.AdcPrism()->setValue(2.0);
  planner.PixelSize()->setValue(2.9);
  GetParam().Steps(form);
  Settle();
  const TSettings s = form.ReadSettings();

  const TPlannerModel& model = *planner.Model();
  const std::optional<int> row = model.RowOfAltitude(s.Altitude);
  ASSERT_TRUE(row.has_value());
  const QModelIndexList selected = planner.Table()->selectionModel()->selectedRows();
  ASSERT_EQ(selected.size(), 1);
  EXPECT_EQ(selected[0].row(), *row);

  auto cell = [&](std::string_view name) {
    return model.CellText(*row, ColumnNamed(model, name)).toStdString();
  };
  auto label = [](const TLabel* l) { return l->text().toStdString(); };
  EXPECT_EQ(label(form.Label1), "B - G = " + cell("bg_arcsec") + "''");
  EXPECT_EQ(label(form.Label2), "G - R = " + cell("gr_arcsec") + "''");
  EXPECT_EQ(label(form.Label3), "Altitude = " + cell("true_altitude_deg") + "°");
  EXPECT_EQ(label(form.Label4), "Difference = " + cell("lift_arcmin") + "'");
  EXPECT_EQ(label(form.Label28), "G - R = " + cell("focal_gr_um") + " μm");
  EXPECT_EQ(label(form.Label31), "B - G = " + cell("focal_bg_um") + " μm");
  EXPECT_EQ(label(form.Label34), "dGR = " + cell("residual_gr_um") + " μm");
  EXPECT_EQ(label(form.Label35), "      = " + cell("residual_gr_arcsec") + " ''");
  EXPECT_EQ(label(form.Label36), "dBG = " + cell("residual_bg_um") + " μm");
  EXPECT_EQ(label(form.Label37), "      = " + cell("residual_bg_arcsec") + " ''");

  // To the last bit, not only to the digits shown.
  const TAltitudeRow& r = planner.Rows()[static_cast<std::size_t>(*row)];
  const TAtmosphereResult& atmosphere = form.AtmosphereResult();
  const TPrismResult prism = ComputePrism(s, atmosphere);
  EXPECT_EQ(r.FocalGR, atmosphere.FocalGR);
  EXPECT_EQ(r.FocalBG, atmosphere.FocalBG);
  EXPECT_EQ(r.ResidualGR, prism.ResidualGR);
  EXPECT_EQ(r.ResidualBG, prism.ResidualBG);
  EXPECT_EQ(r.ResidualGRArcsec, prism.ResidualGRArcsec);
  EXPECT_EQ(r.ResidualBGArcsec, prism.ResidualBGArcsec);
  EXPECT_EQ(r.BestAngleDeg, BestWedgeAngle(s, atmosphere).Value);
  TSettings corrector = s;  // the two-prism corrector at its own distance from the sensor
  corrector.PrismPosition = static_cast<int16_t>(planner.AdcPosition()->value());
  EXPECT_EQ(r.AdcLeverDeg, BestLeverAngle(corrector, atmosphere, 2.0).Value);
  EXPECT_EQ(planner.Marker()->at(0).x(), s.Altitude);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PlannerRow,
    ::testing::Values(
        TRowCase{"Start", [](TForm1&) {}},
        TRowCase{"SaturnWithTheBestAngle",
                 [](TForm1& f) {
                   ClickArrow(f.UpDown1, TUDBtnType::btPrev, 20);  // 25 degrees
                   ClickArrow(f.UpDown4, TUDBtnType::btPrev, 1);   // 650 nm
                   ClickArrow(f.UpDown5, TUDBtnType::btPrev, 2);   // 530 nm
                   ClickArrow(f.UpDown6, TUDBtnType::btNext, 1);   // 450 nm
                   ClickArrow(f.UpDown7, TUDBtnType::btPrev, 20);  // 4000 mm
                   f.BestAngle1->trigger();
                 }},
        TRowCase{"HighSiteSF2Shifted",
                 [](TForm1& f) {
                   ClickArrow(f.UpDown2, TUDBtnType::btNext, 30);
                   PickGlass(f.ComboBox1, TGlass::SF2);
                   ClickArrow(f.UpDown8, TUDBtnType::btNext, 37);
                   ClickArrow(f.UpDown9, TUDBtnType::btPrev, 20);
                   ClickArrow(f.UpDown10, TUDBtnType::btNext, 3);
                 }},
        TRowCase{"ZenithReversedWedge",
                 [](TForm1& f) {
                   ClickArrow(f.UpDown1, TUDBtnType::btNext, 45);
                   ClickArrow(f.UpDown8, TUDBtnType::btPrev, 12);
                 }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlannerTest, OnlyAnAtmosphereInputRetracesTheAltitudes) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  EXPECT_EQ(planner.TraceRuns(), 1);
  const char* traceColumns[] = {"true_altitude_deg", "lift_arcmin", "bg_arcsec",
                                "gr_arcsec",         "focal_gr_um", "focal_bg_um"};
  auto traces = [&] {
    std::vector<std::vector<double>> values;
    for (const char* name : traceColumns) values.push_back(ColumnValues(planner, name));
    return values;
  };
  const auto tracedAtStart = traces();
  const std::vector<double> residualAtStart = ColumnValues(planner, "residual_gr_um");

  // The prism's settings, the glass and the planner's own inputs: rows anew, traces kept.
  ClickArrow(form.UpDown8, TUDBtnType::btNext, 15);
  ClickArrow(form.UpDown9, TUDBtnType::btPrev, 5);
  ClickArrow(form.UpDown10, TUDBtnType::btNext, 2);
  PickGlass(form.ComboBox1, TGlass::SF2);
  form.BestAngle1->trigger();
  planner.AdcPrism()->setValue(1.5);
  Settle();
  EXPECT_EQ(planner.TraceRuns(), 1);
  EXPECT_EQ(traces(), tracedAtStart);
  EXPECT_NE(ColumnValues(planner, "residual_gr_um"), residualAtStart);
  EXPECT_EQ(planner.Request().AngleDeg, form.ReadSettings().PrismAngle / 10.0);

  // The altitude and the planet size: the marker and the selected row move, nothing else.
  const std::vector<double> residualNow = ColumnValues(planner, "residual_gr_um");
  ClickArrow(form.UpDown1, TUDBtnType::btPrev, 3);
  ClickArrow(form.UpDown3, TUDBtnType::btNext, 4);
  Settle();
  EXPECT_EQ(planner.TraceRuns(), 1);
  EXPECT_EQ(ColumnValues(planner, "residual_gr_um"), residualNow);
  EXPECT_EQ(planner.Marker()->at(0).x(), 42);
  EXPECT_EQ(planner.Table()->selectionModel()->selectedRows().constFirst().row(), 42 - 5);

  // Each atmosphere input retraces once.
  int runs = 1;
  for (TUpDown* spin : {form.UpDown2, form.UpDown4, form.UpDown5, form.UpDown6, form.UpDown7}) {
    ClickArrow(spin, TUDBtnType::btNext);
    Settle();
    EXPECT_EQ(planner.TraceRuns(), ++runs);
  }
  EXPECT_NE(traces(), tracedAtStart);
}

// Changes made before the event loop turns, with the planner open.
struct TBurstCase {
  const char* Name;
  void (*Steps)(TForm1&, TPlanner&);
  int Traces;  // how many times the burst retraces the atmosphere
  friend void PrintTo(const TBurstCase& c, std::ostream* os) { *os << c.Name; }
};

class PlannerBurst : public PlannerTest, public ::testing::WithParamInterface<TBurstCase> {};

// However many handlers ran, the planner computes its rows once, on the next turn of the
// loop, and then shows the last settings and inputs.
TEST_P(PlannerBurst, ComputesTheRowsOnceOnTheNextTurnOfTheLoop) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  const int rows = planner.RowRuns(), traces = planner.TraceRuns();
  GetParam().Steps(form, planner);
  EXPECT_EQ(planner.RowRuns(), rows);  // nothing yet
  Settle();
  EXPECT_EQ(planner.RowRuns(), rows + 1);
  EXPECT_EQ(planner.TraceRuns(), traces + GetParam().Traces);
  EXPECT_EQ(planner.Request().Settings, form.ReadSettings());
  EXPECT_EQ(planner.Request().AngleDeg, form.ReadSettings().PrismAngle / 10.0);
  Settle();
  EXPECT_EQ(planner.RowRuns(), rows + 1);  // and no more after it
}

INSTANTIATE_TEST_SUITE_P(
    Changes, PlannerBurst,
    ::testing::Values(
        TBurstCase{"OneAngleClick",
                   [](TForm1& f, TPlanner&) { ClickArrow(f.UpDown8, TUDBtnType::btNext); }, 0},
        TBurstCase{"ThirtyAngleClicks",
                   [](TForm1& f, TPlanner&) { ClickArrow(f.UpDown8, TUDBtnType::btNext, 30); }, 0},
        TBurstCase{"PageUpOnTheAngle",
                   [](TForm1& f, TPlanner&) { QTest::keyClick(f.UpDown8, Qt::Key_PageUp); }, 0},
        TBurstCase{"WavelengthsAndFocalLength",
                   [](TForm1& f, TPlanner&) {
                     ClickArrow(f.UpDown4, TUDBtnType::btNext, 3);
                     ClickArrow(f.UpDown7, TUDBtnType::btPrev, 2);
                     ClickArrow(f.UpDown1, TUDBtnType::btNext, 4);
                   },
                   1},
        TBurstCase{"WindowAndPlannerInputs",
                   [](TForm1& f, TPlanner& p) {
                     ClickArrow(f.UpDown8, TUDBtnType::btNext, 5);
                     p.AdcPrism()->setValue(2.0);
                     PickGlass(f.ComboBox1, TGlass::SF2);
                     p.PixelSize()->setValue(3.75);
                   },
                   0}),
    [](const auto& info) { return std::string(info.param.Name); });

// The column widths are settled when the columns come, for their captions and any value they
// may show, and stay as the values change: the table does not measure its cells on updates.
TEST_F(PlannerTest, TheColumnWidthsFitEveryValueAndStay) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  planner.PixelSize()->setValue(2.9);
  planner.AdcPrism()->setValue(2.0);
  Settle();
  QHeaderView* header = planner.Table()->horizontalHeader();
  auto widths = [&] {
    std::vector<int> sizes;
    for (int c = 0; c < header->count(); ++c) sizes.push_back(header->sectionSize(c));
    return sizes;
  };
  const std::vector<int> settled = widths();
  ASSERT_EQ(settled.size(), 21u);
  // The steepest reversed wedge and the longest focal length at the widest filters: the
  // largest numbers the table shows.
  QTest::keyClick(form.UpDown8, Qt::Key_Home);
  QTest::keyClick(form.UpDown7, Qt::Key_End);
  QTest::keyClick(form.UpDown4, Qt::Key_End);
  QTest::keyClick(form.UpDown6, Qt::Key_Home);
  Settle();
  planner.Table()->scrollToTop();  // the rows of the lowest altitudes hold the largest values
  EXPECT_EQ(widths(), settled);
  const QAbstractItemView& view = *planner.Table();  // the width its shown cells ask for
  for (int c = 0; c < header->count(); ++c) {
    EXPECT_NE(header->sectionResizeMode(c), QHeaderView::ResizeToContents) << c;
    EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;
    EXPECT_GE(header->sectionSize(c), view.sizeHintForColumn(c)) << c;
  }
}

// --- The chart --------------------------------------------------------------------------

QValueAxis* VerticalAxisOf(const TPlanner& planner, QAbstractSeries* series) {
  const QList<QAbstractAxis*> axes = planner.Chart()->axes(Qt::Vertical, series);
  return axes.size() == 1 ? qobject_cast<QValueAxis*>(axes[0]) : nullptr;
}

// Where zero sits on an axis, as a share of its height from the foot.
double ZeroHeight(const QValueAxis* axis) { return -axis->min() / (axis->max() - axis->min()); }

struct TChartCase {
  const char* Name;
  void (*Steps)(TForm1&, TPlanner&);
  bool TwoPrism;
  friend void PrintTo(const TChartCase& c, std::ostream* os) { *os << c.Name; }
};

class PlannerChart : public PlannerTest, public ::testing::WithParamInterface<TChartCase> {};

// The arcseconds on the left, the wedge angle and the lever each on an axis of their own on
// the right; every curve within its axis, and zero at one height on all of them, so that no
// curve above its own zero is drawn below another's.
TEST_P(PlannerChart, EachQuantityHasItsAxisWithTheZerosAtOneHeight) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  GetParam().Steps(form, planner);
  Settle();
  QValueAxis* arcsec = VerticalAxisOf(planner, planner.SeriesBG());
  QValueAxis* wedge = VerticalAxisOf(planner, planner.SeriesBestAngle());
  QValueAxis* lever = VerticalAxisOf(planner, planner.SeriesLever());
  ASSERT_TRUE(arcsec != nullptr && wedge != nullptr && lever != nullptr);
  EXPECT_EQ((std::set<QValueAxis*>{arcsec, wedge, lever}.size()), 3u);
  EXPECT_EQ(arcsec->alignment(), Qt::AlignLeft);
  EXPECT_EQ(wedge->alignment(), Qt::AlignRight);
  EXPECT_EQ(lever->alignment(), Qt::AlignRight);
  EXPECT_EQ(lever->isVisible(), GetParam().TwoPrism);
  EXPECT_EQ(planner.SeriesLever()->count(), GetParam().TwoPrism ? 86 : 0);

  for (QLineSeries* series : {planner.SeriesBG(), planner.SeriesGR(), planner.SeriesResidualBG(),
                              planner.SeriesResidualGR(), planner.SeriesBestAngle(),
                              planner.SeriesLever()}) {
    const QValueAxis* axis = VerticalAxisOf(planner, series);
    for (const QPointF& point : series->points()) {
      EXPECT_GE(point.y(), axis->min()) << series->name().toStdString() << " at " << point.x();
      EXPECT_LE(point.y(), axis->max()) << series->name().toStdString() << " at " << point.x();
    }
  }
  EXPECT_NEAR(ZeroHeight(wedge), ZeroHeight(arcsec), 1e-9);
  if (GetParam().TwoPrism) {
    EXPECT_NEAR(ZeroHeight(lever), ZeroHeight(arcsec), 1e-9);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PlannerChart,
    ::testing::Values(
        TChartCase{"Start", [](TForm1&, TPlanner&) {}, false},
        TChartCase{"SaturnTwoPrisms",
                   [](TForm1& f, TPlanner& p) {
                     ClickArrow(f.UpDown1, TUDBtnType::btPrev, 20);
                     ClickArrow(f.UpDown7, TUDBtnType::btPrev, 20);
                     f.BestAngle1->trigger();
                     p.AdcPrism()->setValue(2.0);
                   },
                   true},
        TChartCase{"SteepReversedWedge",
                   [](TForm1& f, TPlanner& p) {
                     QTest::keyClick(f.UpDown8, Qt::Key_Home);
                     p.AdcPrism()->setValue(2.0);
                   },
                   true},
        TChartCase{"SteepWedgeShallowPrisms",
                   [](TForm1& f, TPlanner& p) {
                     QTest::keyClick(f.UpDown8, Qt::Key_End);
                     p.AdcPrism()->setValue(0.5);
                   },
                   true},
        TChartCase{"FiltersTheWrongWayRound",
                   [](TForm1& f, TPlanner& p) {
                     QTest::keyClick(f.UpDown4, Qt::Key_Home);
                     QTest::keyClick(f.UpDown6, Qt::Key_End);
                     p.AdcPrism()->setValue(2.0);
                   },
                   true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The left axis keeps its range while the curves stay within it, and grows only when they
// leave it: back and forth across its edge, it stays.
TEST_F(PlannerTest, TheArcsecondAxisStaysWhileTheCurvesStayWithinIt) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  const QValueAxis* axis = VerticalAxisOf(planner, planner.SeriesBG());
  auto range = [axis] { return std::pair{axis->min(), axis->max()}; };
  ClickArrow(form.UpDown8, TUDBtnType::btNext, 5);  // 0.5 degrees: the residuals cross zero
  Settle();
  const auto held = range();
  for (const auto& [button, times] : {std::pair{TUDBtnType::btNext, 2}, std::pair{TUDBtnType::btPrev, 4},
                                      std::pair{TUDBtnType::btNext, 2}}) {
    ClickArrow(form.UpDown8, button, times);
    Settle();
    EXPECT_EQ(range(), held) << "at " << form.ReadSettings().PrismAngle;
  }
  QTest::keyClick(form.UpDown8, Qt::Key_Home);  // -10 degrees: the residuals leave the range
  Settle();
  const auto widened = range();
  EXPECT_LE(widened.first, held.first);
  EXPECT_GT(widened.second, held.second);
  for (int i = 0; i < 10; ++i) QTest::keyClick(form.UpDown8, Qt::Key_PageUp);
  ClickArrow(form.UpDown8, TUDBtnType::btNext, 5);
  Settle();
  ASSERT_EQ(form.ReadSettings().PrismAngle, 5);  // 0.5 degrees again
  EXPECT_EQ(range(), widened);
}

// Dragging the splitter to either end leaves the chart and the table their minimum heights.
TEST_F(PlannerTest, TheSplitterKeepsTheChartAndTheTable) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  auto* split = planner.findChild<QSplitter*>();
  ASSERT_NE(split, nullptr);
  QWidget* chart = planner.ChartView();
  QWidget* table = planner.Table();
  ASSERT_GT(chart->minimumHeight(), 0);
  ASSERT_GT(table->minimumHeight(), 0);
  for (const auto& [distance, squeezed] : {std::pair{-2000, chart}, std::pair{2000, table}}) {
    QSplitterHandle* handle = split->handle(1);
    const QPoint from = handle->rect().center(), to = from + QPoint(0, distance);
    QMouseEvent press(QEvent::MouseButtonPress, from, handle->mapToGlobal(from), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, to, handle->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, to, handle->mapToGlobal(to), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    for (QMouseEvent* event : {&press, &move, &release}) QApplication::sendEvent(handle, event);
    EXPECT_EQ(squeezed->height(), squeezed->minimumHeight()) << distance;
    EXPECT_GE(chart->height(), chart->minimumHeight()) << distance;
    EXPECT_GE(table->height(), table->minimumHeight()) << distance;
  }
}

TEST_F(PlannerTest, AMissingModuleIsAnErrorAndTheWindowGoesOn) {
  const QString missing = FConfig->filePath(QStringLiteral("orvelan-planner.so"));
  SetPlannerFactory(PlannerFromModule(missing));
  TForm1 form;
  form.show();
  TMessageLog messages;
  form.Planner1->trigger();
  ASSERT_EQ(messages.Messages.size(), 1u);
  EXPECT_NE(messages.Messages[0].find(missing.toStdString()), std::string::npos) << messages.Messages[0];
  EXPECT_EQ(form.Planner(), nullptr);
  ClickArrow(form.UpDown1, TUDBtnType::btNext);  // the passes run as before
  EXPECT_EQ(ShownReadouts(form), ModelReadouts(form.ReadSettings()));
}

TEST_F(PlannerTest, AClosedPlannerCatchesUpWhenOpenedAgain) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  planner.close();
  ClickArrow(form.UpDown7, TUDBtnType::btPrev, 3);
  ClickArrow(form.UpDown1, TUDBtnType::btNext, 2);
  Settle();
  EXPECT_EQ(planner.TraceRuns(), 1);  // closed: it does not follow
  OpenPlanner(form);
  EXPECT_EQ(planner.TraceRuns(), 2);
  EXPECT_EQ(planner.Request().Settings, form.ReadSettings());
  EXPECT_EQ(planner.Marker()->at(0).x(), 47);
  // Closing the main window closes the planner with it.
  form.close();
  EXPECT_FALSE(planner.isVisible());
}

TEST_F(PlannerTest, CtrlCCopiesTheSelectedRowsWithTheHeader) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  TPlannerTable* table = planner.Table();
  const TPlannerModel& model = *planner.Model();
  table->selectionModel()->select(model.index(12, 0),
                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  table->selectionModel()->select(model.index(3, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
  QApplication::clipboard()->clear();
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QApplication::clipboard()->text().split('\n');
  ASSERT_EQ(lines.size(), 4);  // header, two rows, the empty rest after the last line end
  EXPECT_TRUE(lines[3].isEmpty());
  EXPECT_TRUE(lines[0].startsWith(QString::fromUtf8("altitude_deg [°]\ttrue_altitude_deg [°]")))
      << lines[0].toStdString();
  const QStringList first = lines[1].split('\t'), second = lines[2].split('\t');
  ASSERT_EQ(first.size(), model.columnCount());
  EXPECT_EQ(first[0], QStringLiteral("8"));  // table order: 8 degrees before 17
  EXPECT_EQ(second[0], QStringLiteral("17"));
  for (int c = 0; c < model.columnCount(); ++c) EXPECT_EQ(second[c], model.CellText(12, c)) << c;
}

// What orvelan-table prints for these options, as its main() computes it.
std::string TableProgramCsv(const QStringList& options) {
  const TTableCommand command = ParseTableArguments(QStringList{QStringLiteral("orvelan-table")} + options);
  const auto* job = std::get_if<TTableJob>(&command);
  if (job == nullptr) {
    ADD_FAILURE() << "orvelan-table refuses " << options.join(' ').toStdString();
    return {};
  }
  return TableCsv(job->Request, ComputeAltitudeTable(job->Request, job->Altitudes));
}

TEST_F(PlannerTest, ExportsTheTableAsCsvAndTheChartAsPng) {
  QTemporaryDir dir;
  TForm1 form;
  form.show();
  ClickArrow(form.UpDown8, TUDBtnType::btNext, 21);
  ClickArrow(form.UpDown9, TUDBtnType::btPrev, 20);
  ASSERT_EQ(form.ReadSettings().PrismPosition, 30);
  const QStringList window = {"--angle", "2.1", "--position", "30"};
  TPlanner& planner = OpenPlanner(form);
  planner.PixelSize()->setValue(3.75);
  Settle();

  const QString csvPath = dir.filePath(QStringLiteral("night.csv"));
  planner.ExportCsv(csvPath);
  const std::string expected = TableProgramCsv(window + QStringList{"--pixel-size", "3.75"});
  EXPECT_EQ(ReadBytes(csvPath), expected);
  EXPECT_NE(expected.substr(0, expected.find('\n')).find("residual_gr_px"), std::string::npos);
  EXPECT_EQ(std::count(expected.begin(), expected.end(), '\n'), 87);

  const QString pngPath = dir.filePath(QStringLiteral("night.png"));
  planner.ExportChartPng(pngPath);
  const QImage image(pngPath, "PNG");
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), planner.ChartView()->size() * planner.ChartView()->devicePixelRatio());

  // A file that cannot be written is an error that names it; an old file stays whole.
  EXPECT_THROW(planner.ExportCsv(dir.filePath(QStringLiteral("missing/night.csv"))),
               std::runtime_error);
  EXPECT_THROW(planner.ExportChartPng(dir.path()), std::runtime_error);
  EXPECT_EQ(ReadBytes(csvPath), expected);

  // The two-prism corrector at its own distance from the sensor, as --adc-prism and
  // --adc-position give it; its position box is taken only with a prism angle.
  const struct {
    double PixelSize, AdcPrism, AdcPosition;
    QStringList Options;
  } cases[] = {
      {0, 2.0, 180, {"--adc-prism", "2", "--adc-position", "180"}},
      {2.9, 1.5, 100, {"--pixel-size", "2.9", "--adc-prism", "1.5", "--adc-position", "100"}},
      {0, 3.0, 1, {"--adc-prism", "3", "--adc-position", "1"}},
      {3.75, 0, 250, {"--pixel-size", "3.75"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Options.join(' ').toStdString());
    planner.PixelSize()->setValue(c.PixelSize);
    planner.AdcPrism()->setValue(c.AdcPrism);
    planner.AdcPosition()->setValue(c.AdcPosition);
    Settle();
    const QString path = dir.filePath(QStringLiteral("corrector.csv"));
    planner.ExportCsv(path);
    EXPECT_EQ(ReadBytes(path), TableProgramCsv(window + c.Options));
    EXPECT_EQ(planner.AdcPosition()->isEnabled(), c.AdcPrism > 0);
  }
}

TEST_F(PlannerTest, ThePixelSizeAndTheAdcPrismAreRemembered) {
  {
    TForm1 form;
    TPlanner& planner = OpenPlanner(form);
    EXPECT_EQ(planner.PixelSize()->value(), 0);  // nothing remembered yet: no extra columns
    EXPECT_EQ(planner.AdcPrism()->value(), 0);
    EXPECT_EQ(planner.AdcPosition()->value(), kAdcPosition.Default);
    EXPECT_FALSE(planner.AdcPosition()->isEnabled());  // no corrector, no position
    EXPECT_EQ(planner.Model()->columnCount(), 14);
    planner.PixelSize()->setValue(3.76);
    planner.AdcPrism()->setValue(2.5);
    planner.AdcPosition()->setValue(180);
  }
  TForm1 form;
  TPlanner& planner = OpenPlanner(form);
  EXPECT_DOUBLE_EQ(planner.PixelSize()->value(), 3.76);
  EXPECT_DOUBLE_EQ(planner.AdcPrism()->value(), 2.5);
  EXPECT_EQ(planner.AdcPosition()->value(), 180);
  EXPECT_TRUE(planner.AdcPosition()->isEnabled());
  EXPECT_EQ(planner.Model()->columnCount(), 21);
  EXPECT_EQ(planner.Request().PixelSizeUm, 3.76);
  EXPECT_EQ(planner.Request().AdcPrismDeg, 2.5);
  EXPECT_EQ(planner.Request().AdcPositionMm, 180);
  const QSettings store(QStringLiteral("Orvelan"), QStringLiteral("orvelan"));
  EXPECT_EQ(store.value(QStringLiteral("Planner/AdcPositionMm")).toDouble(), 180);
}

// The planner's optional inputs take the range that orvelan-table and setups take: the arrows
// go from none to the least value and back, and a typed value outside the range is not taken.
TEST_F(PlannerTest, TheOptionalInputsTakeTheSharedRange) {
  TForm1 form;
  TPlanner& planner = OpenPlanner(form);
  for (const auto& [box, setting] : {std::pair{planner.PixelSize(), &kPixelSize},
                                     std::pair{planner.AdcPrism(), &kAdcPrism}}) {
    SCOPED_TRACE(std::string(setting->Name));
    EXPECT_EQ(box->maximum(), setting->Maximum);
    box->setValue(0);
    box->stepBy(1);
    EXPECT_DOUBLE_EQ(box->value(), setting->Minimum);
    box->stepBy(-1);
    EXPECT_EQ(box->value(), 0);  // none again
    QString between = QString::number(setting->Minimum / 2);
    QString within = QString::number(setting->Maximum);
    int position = 0;
    EXPECT_NE(box->validate(between, position), QValidator::Acceptable);
    EXPECT_EQ(box->validate(within, position), QValidator::Acceptable);
  }
  planner.PixelSize()->setValue(kPixelSize.Minimum);
  Settle();
  EXPECT_EQ(planner.Request().PixelSizeUm, kPixelSize.Minimum);

  // The corrector's position always has a value: whole millimetres in its range.
  QDoubleSpinBox* position = planner.AdcPosition();
  EXPECT_EQ(position->minimum(), kAdcPosition.Minimum);
  EXPECT_EQ(position->maximum(), kAdcPosition.Maximum);
  EXPECT_EQ(position->singleStep(), kAdcPosition.Step);
  EXPECT_EQ(position->decimals(), kAdcPosition.Decimals);
  for (QString typed : {QStringLiteral("0"), QStringLiteral("501")}) {
    int at = 0;
    EXPECT_NE(position->validate(typed, at), QValidator::Acceptable) << typed.toStdString();
  }
}

// The tips of the corrector's inputs say what the lever angle is, which way to mount the
// corrector and where its distance is measured from.
TEST_F(PlannerTest, TheCorrectorsTipsExplainTheLeverAndTheMounting) {
  TForm1 form;
  TPlanner& planner = OpenPlanner(form);
  const struct {
    QWidget* Box;
    std::vector<const char*> Words;
  } cases[] = {
      {planner.AdcPrism(), {"レバー角度 φ", "中立", "逆向き", "厚い側", "地平線"}},
      {planner.AdcPosition(), {"センサーまでの距離", "単板プリズムの位置"}},
  };
  for (const auto& c : cases) {
    const QString tip = c.Box->toolTip();
    for (const char* word : c.Words)
      EXPECT_TRUE(tip.contains(QString::fromUtf8(word))) << word << " not in " << tip.toStdString();
    // The caption beside the box shows the same tip.
    const QWidget* caption = nullptr;
    for (const QLabel* label : planner.findChildren<QLabel*>()) {
      if (label->buddy() == c.Box) caption = label;
    }
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->toolTip(), tip);
  }
}

TEST_F(PlannerTest, EveryColumnHasTheWindowsCaptionOnScreenAndItsFileNameInTheTip) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  planner.PixelSize()->setValue(3.75);
  planner.AdcPrism()->setValue(2.0);
  Settle();
  const TPlannerModel& model = *planner.Model();
  ASSERT_EQ(model.columnCount(), 21);
  QStringList captions;
  for (int c = 0; c < model.columnCount(); ++c) {
    const QString caption = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_NE(caption, model.HeaderText(c)) << "no caption for " << model.HeaderText(c).toStdString();
    EXPECT_TRUE(caption.endsWith(')')) << caption.toStdString();
    EXPECT_EQ(model.headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString(), model.HeaderText(c));
    captions << caption;
  }
  EXPECT_EQ(captions.removeDuplicates(), 0) << captions.join(" | ").toStdString();
  EXPECT_EQ(captions[7], QStringLiteral("補正後 dGR (μm)"));
}

TEST_F(PlannerTest, AScreenReaderGetsATableWithItsHeader) {
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  QAccessibleInterface* table = QAccessible::queryAccessibleInterface(planner.Table());
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->role(), QAccessible::Table);
  EXPECT_FALSE(table->text(QAccessible::Name).isEmpty());
  QAccessibleTableInterface* grid = table->tableInterface();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->rowCount(), 86);
  EXPECT_EQ(grid->columnCount(), 14);
  QAccessibleInterface* cell = grid->cellAt(40, 3);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(QAccessible::Name), planner.Model()->CellText(40, 3));
  const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
  ASSERT_EQ(headers.size(), 1);
  EXPECT_EQ(headers[0]->text(QAccessible::Name), QStringLiteral("大気の色ずれ B - G ('')"));
  // Qt makes a new header cell for each call and keeps no hold of it: handed to its cache,
  // it can be deleted the way Qt deletes its interfaces.
  for (QAccessibleInterface* header : headers)
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(header));
  EXPECT_EQ(grid->selectedRows(), QList<int>{40});
}

// --- Setups ------------------------------------------------------------------------------------

// A setup holds the planner's inputs: saved from its boxes, as they show them, and given back
// to them when a setup is opened, in the open planner or in one opened later.
TEST_F(PlannerTest, ASetupCarriesThePlannersInputsBothWays) {
  QTemporaryDir dir;
  const QString saved = dir.filePath(QStringLiteral("saved.json"));
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  planner.PixelSize()->setValue(3.75);
  planner.AdcPrism()->setValue(2.0);
  for (int i = 0; i < 30; ++i) planner.AdcPrism()->stepBy(1);  // to 5.0 by the arrows
  form.SaveSetupAs(saved);
  const std::string json = ReadBytes(saved);
  EXPECT_NE(json.find("\"AdcPrismDeg\": 5"), std::string::npos) << json;
  EXPECT_EQ(json.find("4.99"), std::string::npos) << json;
  const TSetup setup = ParseSetup(QByteArray::fromStdString(json));
  ASSERT_TRUE(setup.Planner.has_value());
  // The corrector's distance is the position box's, 100 mm unless changed.
  EXPECT_EQ(*setup.Planner, (TPlannerInputs{3.75, 5.0, kAdcPosition.Default}));
  EXPECT_EQ(setup.Settings, form.ReadSettings());

  // Opened into the open planner: its boxes, its rows and what it remembers.
  const QString other = dir.filePath(QStringLiteral("other.json"));
  const TPlannerInputs inputs{2.9, 1.5, 150.0};
  SaveSetup(other, form.ReadSettings(), inputs);
  form.OpenSetup(other);
  Settle();
  EXPECT_DOUBLE_EQ(planner.PixelSize()->value(), 2.9);
  EXPECT_DOUBLE_EQ(planner.AdcPrism()->value(), 1.5);
  EXPECT_EQ(planner.Request().PixelSizeUm, 2.9);
  EXPECT_EQ(planner.Request().AdcPrismDeg, 1.5);
  EXPECT_EQ(planner.Inputs(), inputs);
  EXPECT_EQ(RememberedPlannerInputs(), inputs);

  // Opened before a planner exists: the planner opened later starts with them, none included.
  const QString none = dir.filePath(QStringLiteral("none.json"));
  SaveSetup(none, form.ReadSettings(), TPlannerInputs{3.76, std::nullopt, std::nullopt});
  TForm1 later;
  later.OpenSetup(none);
  TPlanner& fresh = OpenPlanner(later);
  Settle();
  EXPECT_DOUBLE_EQ(fresh.PixelSize()->value(), 3.76);
  EXPECT_EQ(fresh.AdcPrism()->value(), 0);
  EXPECT_EQ(fresh.Request().AdcPrismDeg, std::nullopt);
  // No distance in the file: the box's first value.
  EXPECT_EQ(fresh.Inputs(), (TPlannerInputs{3.76, std::nullopt, kAdcPosition.Default}));
}

// The filters and the camera by name: the table gains the band columns and is orvelan-table's for
// the same names; a user's curve joins the lists, a bad one is named, and a setup brings its own.
TEST_F(PlannerTest, FiltersAndACameraByNameGiveTheBandsOfTheTableProgram) {
  QTemporaryDir dir;
  TForm1 form;
  form.show();
  TPlanner& planner = OpenPlanner(form);
  planner.PixelSize()->setValue(2.9);
  Settle();
  QStringList filters;
  for (int i = 1; i < planner.FiltersBox()->count(); ++i) filters << planner.FiltersBox()->itemText(i);
  EXPECT_EQ(filters, PresetCurves().Names(TCurveKind::Filter));
  EXPECT_EQ(planner.FiltersBox()->currentIndex(), 0);  // none: the window's wavelengths
  EXPECT_FALSE(planner.Request().Bands.has_value());

  const auto pick = [&](QComboBox* box, const QString& name) {
    const int index = name.isEmpty() ? 0 : box->findText(name);
    ASSERT_GE(index, 0) << name.toStdString();
    Pick(box, index);
  };
  const QString csv = dir.filePath(QStringLiteral("bands.csv"));
  const struct {
    QString Filters, Camera;
    QStringList Options;
  } cases[] = {
      {"rgb", "mono-bsi", {"--filters", "rgb", "--camera", "mono-bsi"}},
      {"luminance", "colour-cmos", {"--filters", "luminance", "--camera", "colour-cmos"}},
      {"", "colour-cmos", {"--camera", "colour-cmos"}},
      {"rgb", "", {"--filters", "rgb"}},
      {"", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Options.join(' ').toStdString());
    pick(planner.FiltersBox(), c.Filters);
    pick(planner.CameraBox(), c.Camera);
    EXPECT_EQ(planner.Request().Bands.has_value(), !c.Options.isEmpty());
    EXPECT_FALSE(planner.BandProblemLabel()->isVisibleTo(&planner));
    planner.ExportCsv(csv);
    EXPECT_EQ(ReadBytes(csv), TableProgramCsv(QStringList{"--pixel-size", "2.9"} + c.Options));
  }
  pick(planner.FiltersBox(), "rgb");
  EXPECT_EQ(RememberedBands(), (TSetupBands{QStringLiteral("rgb"), std::nullopt}));

  // The user's curves, read again when the planner is activated.
  const QString folder = UserCurveFolder() + QStringLiteral("/filters");
  ASSERT_TRUE(QDir().mkpath(folder));
  const auto WriteBytes = [](const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  };
  WriteBytes(folder + QStringLiteral("/my-red.csv"), "600,0\n610,1\n690,1\n700,0\n");
  WriteBytes(folder + QStringLiteral("/broken.csv"), "600,0\n610,x\n");
  QEvent activate(QEvent::WindowActivate);
  QApplication::sendEvent(&planner, &activate);
  Settle();
  EXPECT_EQ(planner.FiltersBox()->currentText(), QStringLiteral("rgb"));  // kept
  EXPECT_GE(planner.FiltersBox()->findText(QStringLiteral("my-red")), 0);
  EXPECT_LT(planner.FiltersBox()->findText(QStringLiteral("broken")), 0);
  EXPECT_TRUE(planner.BandProblemLabel()->isVisibleTo(&planner));
  EXPECT_TRUE(planner.BandProblemLabel()->text().contains(QStringLiteral("broken.csv' line 2")))
      << planner.BandProblemLabel()->text().toStdString();
  // One filter before a flat response gives the three channels one band: said, and no bands.
  pick(planner.FiltersBox(), "my-red");
  EXPECT_FALSE(planner.Request().Bands.has_value());
  EXPECT_TRUE(planner.BandProblemLabel()->text().contains(QStringLiteral("the same band")));

  // A setup's filters and camera, three filters by name among them.
  const QString setup = dir.filePath(QStringLiteral("bands.json"));
  const TSetupBands bands{QStringLiteral("my-red,methane-889,uv-320-380"), QStringLiteral("mono-bsi")};
  SaveSetup(setup, form.ReadSettings(), planner.Inputs(), {}, {}, bands);
  form.OpenSetup(setup);
  Settle();
  EXPECT_EQ(planner.FiltersBox()->currentText(), *bands.Filters);
  EXPECT_EQ(planner.CameraBox()->currentText(), *bands.Camera);
  ASSERT_TRUE(planner.Request().Bands.has_value());
  EXPECT_EQ(planner.Request().Bands,
            NamedBands(LoadCurveLibrary(UserCurveFolder()), bands.Filters, bands.Camera));
  QDir(UserCurveFolder()).removeRecursively();
}

}  // namespace
