#include "Parallel.h"

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

namespace orvelan::detail {

void ForEachRun(std::size_t count, std::size_t grain,
                const std::function<void(std::size_t, std::size_t)>& work) {
  if (count == 0) return;
  grain = std::max<std::size_t>(grain, 1);
  const std::size_t grains = (count + grain - 1) / grain;
  const std::size_t cores = std::max<std::size_t>(std::thread::hardware_concurrency(), 1);
  const std::size_t runs = std::min(cores, grains);
  const std::size_t perRun = (grains + runs - 1) / runs * grain;  // items a run

  std::vector<std::future<void>> others;
  for (std::size_t first = perRun; first < count; first += perRun) {
    others.push_back(
        std::async(std::launch::async, work, first, std::min(first + perRun, count)));
  }
  // Every run ends before this returns, whatever throws: the runs use the caller's data.
  std::exception_ptr failure;
  try {
    work(0, std::min(perRun, count));
  } catch (...) {
    failure = std::current_exception();
  }
  for (std::future<void>& run : others) {
    try {
      run.get();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
}

}  // namespace orvelan::detail
