// One user click on the altitude spin button of an offscreen main window: the handler, both
// passes, thirteen read-outs and five pictures, with the repaint that follows (BM_Click),
// without it (BM_ClickHandler), and with the planner open beside it (BM_ClickWithPlanner).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <chrono>
#include <memory>

#include "ui/Main.h"
#include "planner/Planner.h"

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

// The same altitude click with the planner open: the main window's passes, the planner
// following (marker and selected row; the traces stay), and the repaint of both windows,
// waited for until the chart and the uncorrected picture have been painted anew.
void BM_ClickWithPlanner(benchmark::State& state) {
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
  QCoreApplication::processEvents();
  TPaintCounter chart(planner->ChartView()->viewport()), picture(form.Image1);
  TArrowButton* arrows[] = {form.UpDown1->UpButton(), form.UpDown1->DownButton()};
  int next = 0;
  const int traces = planner->TraceRuns();
  for (auto _ : state) {
    const int chartBefore = chart.Paints, pictureBefore = picture.Paints;
    QTest::mouseClick(arrows[next], Qt::LeftButton);
    for (int round = 0; round < 100 && (chart.Paints == chartBefore || picture.Paints == pictureBefore);
         ++round)
      QCoreApplication::processEvents();
    if (chart.Paints == chartBefore || picture.Paints == pictureBefore) {
      state.SkipWithError("a window was not repainted after the click");
      break;
    }
    next = 1 - next;
  }
  if (planner->TraceRuns() != traces) state.SkipWithError("an altitude click retraced the planner");
  benchmark::DoNotOptimize(planner->Marker()->at(0));
}
BENCHMARK(BM_ClickWithPlanner)->Unit(benchmark::kMicrosecond);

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
