#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include "model/Bands.h"
#include "model/FloatingPoint.h"
#include "sky/Night.h"
#include "night/AtTelescope.h"
#include "night/NightTable.h"

#include <QDate>
#include <QTimeZone>

namespace {

// One night's rows as the planner asks for them: Jupiter from Tokyo, twelve hours from
// 18:00 local time at five-minute steps (144 instants), the Sun down throughout. Compare
// with BM_TraceFloor of the same run.
void BM_NightPositions(benchmark::State& state) {
  using namespace orvelan::sky;
  TNightRequest request;
  request.Body = TBody::Jupiter;
  request.Site = {35.68, 139.77, 40};
  request.Start = 1796547600;  // 2026-12-06T09:00:00Z, 18:00 in Tokyo
  request.End = request.Start + 12 * TUtcSeconds{3600};
  request.StepSeconds = 300;
  // From the clean vector state, as BM_TraceFloor (see FloatingPoint.h).
  orvelan::detail::ClearUpperVectorState();
  std::size_t rows = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(request);
    const std::vector<TNightRow> night = ComputeNightRows(request);
    rows = night.size();
    benchmark::DoNotOptimize(night.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_NightPositions)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The night the planner benchmarks share: 144 instants (12 hours at five minutes) of Jupiter
// from Tokyo on 2026-12-06, every instant of the span that has Jupiter up, a 2.9 um pixel and a
// two-prism corrector of 2 degrees.
orvelan::TNightTableRequest JupiterNight() {
  orvelan::TNightTableRequest request;
  request.Body = orvelan::sky::TBody::Jupiter;
  request.Site = {35.68, 139.77, 40};
  request.Date = QDate(2026, 12, 6);
  request.Zone = QTimeZone("Asia/Tokyo");
  request.StepMinutes = 5;
  request.AllDay = true;
  request.Table.PixelSizeUm = 2.9;
  request.Table.AdcPrismDeg = 2.0;
  return request;
}

// Times ComputeNightTable on `request`, from the clean vector state as BM_TraceFloor (see
// FloatingPoint.h).
void RunNightTable(benchmark::State& state, const orvelan::TNightTableRequest& request) {
  orvelan::detail::ClearUpperVectorState();
  std::size_t rows = 0;
  for (auto _ : state) {
    const std::vector<orvelan::TNightTableRow> night = orvelan::ComputeNightTable(request);
    rows = night.size();
    benchmark::DoNotOptimize(night.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
}

// The "tonight" planner's whole recomputation: 144 instants (12 hours at five minutes) of
// Jupiter from Tokyo, the Sun's and the planet's places and a full row for each, the two-prism
// lever included. Goal: at most 140 x BM_TraceFloor (one 60 Hz frame). The rows are traced on
// all cores, so the time that counts is the wall clock's.
void BM_NightTimeline(benchmark::State& state) {
  RunNightTable(state, JupiterNight());
}
BENCHMARK(BM_NightTimeline)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same night with filter bands: three flat-topped bands (600-700, 500-600, 400-500 nm),
// each row's effective wavelengths and smears beside the two-prism corrector's figures.
// Goal: at most 140 x BM_TraceFloor. The bands are prepared once, as the table program does.
void BM_NightTimelineBands(benchmark::State& state) {
  orvelan::TNightTableRequest request = JupiterNight();
  request.Table.Bands = std::array{orvelan::PrepareBand({600, 700, {}}),
                                   orvelan::PrepareBand({500, 600, {}}),
                                   orvelan::PrepareBand({400, 500, {}})};
  RunNightTable(state, request);
}
BENCHMARK(BM_NightTimelineBands)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The re-adjustment schedule with its rows: the same 144 instants, the two-prism corrector and
// an equatorial mount, ComputeNightTable and NightSchedule at the default tolerance. Goal: at
// most 140 x BM_TraceFloor.
void BM_NightSchedule(benchmark::State& state) {
  const orvelan::TNightTableRequest request = JupiterNight();
  orvelan::detail::ClearUpperVectorState();
  std::size_t rows = 0, adjustments = 0;
  for (auto _ : state) {
    const std::vector<orvelan::TNightTableRow> night = orvelan::ComputeNightTable(request);
    const orvelan::TSchedule schedule = orvelan::NightSchedule(
        request, night, orvelan::kDefaultTolerancePx, orvelan::TMount::Equatorial);
    rows = night.size();
    adjustments = schedule.Adjustments.size();
    benchmark::DoNotOptimize(schedule.ResidualPx.data());
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["adjustments"] = static_cast<double>(adjustments);
}
BENCHMARK(BM_NightSchedule)->UseRealTime()->Unit(benchmark::kMicrosecond);

// What the panel at the telescope computes once a second: AtTelescope at an instant of a night
// plan (Saturn from 17:00 to 20:00, then Jupiter from 22:00 to 04:00, Tokyo on 2026-12-12) with
// its schedules, the two-prism corrector on an equatorial mount; the instants sweep the night a
// minute apart. Compare with BM_TraceFloor: a tick should cost no more than a few traces.
void BM_PanelTick(benchmark::State& state) {
  orvelan::TNightTableRequest request = JupiterNight();
  request.Date = QDate(2026, 12, 12);
  request.StepMinutes = orvelan::kDefaultStepMinutes;
  request.AllDay = false;
  const orvelan::TNightPlan plan{{{orvelan::sky::TBody::Saturn, QTime(17, 0), QTime(20, 0)},
                                  {orvelan::sky::TBody::Jupiter, QTime(22, 0), QTime(4, 0)}}};
  const orvelan::TTelescopeNight night = orvelan::ComputeTelescopeNight(
      request, std::nullopt, plan, orvelan::kDefaultTolerancePx, orvelan::TMount::Equatorial);
  const orvelan::sky::TUtcSeconds first = night.Parts.front().Rows.front().Sky.Utc;
  const orvelan::sky::TUtcSeconds last = night.Parts.back().Rows.back().Sky.Utc;
  orvelan::sky::TUtcSeconds now = first;
  for (auto _ : state) {
    const orvelan::TAtTelescope at = orvelan::AtTelescope(night, now);
    benchmark::DoNotOptimize(at.SettingDeg.data());
    now = now >= last ? first : now + 60;
  }
}
BENCHMARK(BM_PanelTick)->Unit(benchmark::kMicrosecond);

}  // namespace
