// One user click on the altitude spin button of an offscreen main window: the handler, both
// passes, thirteen read-outs and five pictures, with the repaint that follows (BM_Click),
// without it (BM_ClickHandler), and with the planner open beside it (BM_ClickWithPlanner);
// a click and a PageUp on the prism angle with the planner open, which compute its rows anew.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>

#include "ui/Main.h"
#include "planner/Planner.h"
#include "files/Sites.h"
#include "ui/Preferences.h"

namespace {

using namespace orvelan;

// Clicks UpDown1's up and down arrows in turn, so that every click changes the position and
// runs the handler, and checks that every click did. With `timeRepaint` false, the repaint
// that follows each click runs outside the timing.
void RunClicks(benchmark::State& state, bool timeRepaint) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    state.SkipWithError("the window needs a QApplication (see bench_main.cpp)");
    return;
  }
  TForm1 form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) {
    state.SkipWithError("the window was not exposed");
    return;
  }
  QCoreApplication::processEvents();
  TArrowButton* arrows[] = {form.UpDown1->UpButton(), form.UpDown1->DownButton()};
  int next = 0;
  // The probe counts the atmosphere passes.
  int64_t passes = 0;
  form.SetPassProbe([&passes](TPassStep step) {
    if (step == TPassStep::AtmosphereCompute) ++passes;
  });
  for (auto _ : state) {
    QTest::mouseClick(arrows[next], Qt::LeftButton);
    if (timeRepaint) {
      QCoreApplication::processEvents();  // the repaint of the labels and pictures
    } else {
      state.PauseTiming();
      QCoreApplication::processEvents();
      state.ResumeTiming();
    }
    next = 1 - next;
  }
  form.SetPassProbe({});
  if (passes != state.iterations()) state.SkipWithError("a click did not run the handler");
  benchmark::DoNotOptimize(form.Label1->text());
}

// From the press to the new pixels on the (offscreen) screen: the click as a user sees it.
void BM_Click(benchmark::State& state) { RunClicks(state, true); }
BENCHMARK(BM_Click)->Unit(benchmark::kMicrosecond);

// The same click up to the return of the handler: the passes, the new texts and the drawn
// pictures, without Qt's repaint of the window.
void BM_ClickHandler(benchmark::State& state) { RunClicks(state, false); }
BENCHMARK(BM_ClickHandler)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int Paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Paints;
    return false;
  }
};

// Runs `act` (a user's click or key on the main window) once per iteration with the planner
// open, `prepare` having set its inputs first, and times each up to the end of its work: the
// planner has computed its rows anew when `rows` is true (else it has only followed), and the
// chart and `picture` of the main window have been painted since. The planner computes on a
// turn of the event loop after the handlers, so the events are processed until then. Reports
// how many times the planner computed its rows per iteration (rows_per_iteration) and fails
// when an iteration retraced the atmosphere.
template <class TPrepare, class TAct>
void RunWithPlanner(benchmark::State& state, TPrepare prepare, TAct act, bool rows,
                    TImage* TForm1::*picture, bool tonight = false) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    state.SkipWithError("the window needs a QApplication (see bench_main.cpp)");
    return;
  }
  SetPlannerFactory([](QWidget* parent) -> TPlannerWindow* { return new TPlanner(parent); });
  TForm1 form;
  form.show();
  form.Planner1->trigger();
  auto* planner = static_cast<TPlanner*>(form.Planner());
  if (!QTest::qWaitForWindowExposed(&form) || planner == nullptr ||
      !QTest::qWaitForWindowExposed(planner)) {
    state.SkipWithError("the windows were not exposed");
    return;
  }
  prepare(*planner);
  QCoreApplication::processEvents();
  // In the "tonight" mode the night's rows, and its table: a click on the wedge changes the
  // wedge's residual columns there, while every curve of the chart over the clock stays.
  const auto rowRuns = [&] { return tonight ? planner->NightRuns() : planner->RowRuns(); };
  TPaintCounter chart(tonight ? planner->NightTable()->viewport() : planner->ChartView()->viewport()),
      shown(form.*picture);
  const int traces = planner->TraceRuns(), rowsAtStart = rowRuns();
  int64_t step = 0;
  for (auto _ : state) {
    const int chartBefore = chart.Paints, pictureBefore = shown.Paints, rowsBefore = rowRuns();
    act(form, step++);
    const auto done = [&] {
      return chart.Paints != chartBefore && shown.Paints != pictureBefore &&
             (!rows || rowRuns() != rowsBefore);
    };
    for (int round = 0; round < 100 && !done(); ++round) QCoreApplication::processEvents();
    if (!done()) {
      state.SkipWithError("the planner did not compute and paint, or the window did not paint");
      break;
    }
  }
  if (planner->TraceRuns() != traces) state.SkipWithError("the action retraced the planner");
  state.counters["rows_per_iteration"] =
      static_cast<double>(rowRuns() - rowsAtStart) / static_cast<double>(std::max<int64_t>(step, 1));
  benchmark::DoNotOptimize(planner->Marker()->at(0));
}

// Clicks the up and the down arrow of a spin button in turn, so that every click changes it.
void ClickInTurn(TUpDown* spin, int64_t step) {
  QTest::mouseClick(step % 2 == 0 ? spin->UpButton() : spin->DownButton(), Qt::LeftButton);
}

// The same altitude click with the planner open: the main window's passes, the planner
// following (marker and selected row; the traces and rows stay), and the repaint of both
// windows, waited for until the chart and the uncorrected picture have been painted anew.
void BM_ClickWithPlanner(benchmark::State& state) {
  RunWithPlanner(
      state, [](TPlanner&) {}, [](TForm1& form, int64_t step) { ClickInTurn(form.UpDown1, step); },
      false, &TForm1::Image1);
}
BENCHMARK(BM_ClickWithPlanner)->Unit(benchmark::kMicrosecond);

// A click on the prism angle with the planner open and its two-prism corrector's angle set:
// the prism pass, the planner's 86 rows anew (the traces stay) with the best lever angle of
// each, its table and chart, and the repaint of both windows. Goal: at most 60 x BM_TraceFloor.
void BM_ClickWithPlannerTwoPrism(benchmark::State& state) {
  RunWithPlanner(
      state, [](TPlanner& planner) { planner.AdcPrism()->setValue(kAdcPrism.Default); },
      [](TForm1& form, int64_t step) { ClickInTurn(form.UpDown8, step); }, true, &TForm1::Image3);
}
BENCHMARK(BM_ClickWithPlannerTwoPrism)->Unit(benchmark::kMicrosecond);

// PageUp and PageDown in turn on the prism angle with the planner open: ten steps, each with
// the prism pass and the planner following, then the planner's rows, table and chart, and the
// repaint of both windows. Goal: at most 140 x BM_TraceFloor (one frame at 60 Hz).
void BM_PageUpWithPlanner(benchmark::State& state) {
  RunWithPlanner(
      state, [](TPlanner&) {},
      [](TForm1& form, int64_t step) {
        QTest::keyClick(form.UpDown8, step % 2 == 0 ? Qt::Key_PageUp : Qt::Key_PageDown);
      },
      true, &TForm1::Image3);
}
BENCHMARK(BM_PageUpWithPlanner)->Unit(benchmark::kMicrosecond);

// A click on the prism angle with the planner in "tonight": Saturn from Tokyo on 2026-12-12 at
// the planner's ten-minute step, two 2-degree prisms, 2.9 um pixels and an equatorial mount.
// The prism pass, the night's rows anew (places and full rows with the lever), the schedule,
// the table and the chart over the clock, waited for until the night's table (whose residual
// columns change) and the corrected picture have been painted anew. Goal: at most
// 140 x BM_TraceFloor (one frame at 60 Hz). The preferences (the kept site) live in a folder of
// the benchmark's own.
void BM_ClickWithPlannerTonight(benchmark::State& state) {
  const QTemporaryDir config;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
  {
    QSettings store = Preferences();
    SaveSites(store, {TSavedSite{QStringLiteral("Tokyo"), 35.68, 139.77, 40, "Asia/Tokyo"}});
    SetLastPlanet(store, PlanetIndex("saturn"));
  }
  RunWithPlanner(
      state,
      [](TPlanner& planner) {
        planner.DateBox()->setDate(QDate(2026, 12, 12));
        planner.MountBox()->setCurrentIndex(1);  // equatorial
        TPlannerInputs inputs;
        inputs.PixelSizeUm = 2.9;
        inputs.AdcPrismDeg = 2.0;
        inputs.AdcPositionMm = 100;
        inputs.Mode = TPlannerMode::Tonight;
        planner.SetInputs(inputs);
      },
      [](TForm1& form, int64_t step) { ClickInTurn(form.UpDown8, step); }, true, &TForm1::Image3,
      true);
  // The program's own place for its preferences again.
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                     QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}
BENCHMARK(BM_ClickWithPlannerTonight)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// Tools > Planner on a main window that has not opened it yet: the window built, all
// altitudes traced, the rows, the chart and the table, up to the chart's first paint. The
// main window's own construction is outside the timing. The planner comes from its module,
// as in the program: the first iteration loads it (and Qt Charts) and reports its own time
// as first_ms.
void BM_PlannerFirstOpen(benchmark::State& state) {
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    state.SkipWithError("the window needs a QApplication (see bench_main.cpp)");
    return;
  }
  SetPlannerFactory(PlannerFromModule(QStringLiteral(ORVELAN_PLANNER_MODULE_PATH)));
  bool first = true;
  for (auto _ : state) {
    state.PauseTiming();
    auto form = std::make_unique<TForm1>();
    form->show();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    form->Planner1->trigger();
    auto* planner = static_cast<TPlanner*>(form->Planner());
    TPaintCounter chart(planner->ChartView()->viewport());
    for (int round = 0; round < 100 && chart.Paints == 0; ++round) QCoreApplication::processEvents();
    state.PauseTiming();
    if (first)
      state.counters["first_ms"] =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    first = false;
    if (chart.Paints == 0) state.SkipWithError("the planner was not painted");
    form.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PlannerFirstOpen)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
