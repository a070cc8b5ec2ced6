#include <benchmark/benchmark.h>

#include <vector>

#include "model/FloatingPoint.h"
#include "sky/Night.h"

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
