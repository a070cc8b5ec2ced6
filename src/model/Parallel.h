// Work over a range of items, spread over the processor's cores.
#pragma once

#include <cstddef>
#include <functional>

namespace orvelan::detail {

// Calls work(first, last) on contiguous runs that together cover 0 ... count - 1, one run per
// core (fewer when there are fewer than `grain` items a core), each run a whole number of
// `grain` items except the last. This thread takes the first run. An exception from any run
// reaches the caller once every run has ended; the first run's wins.
void ForEachRun(std::size_t count, std::size_t grain,
                const std::function<void(std::size_t first, std::size_t last)>& work);

}  // namespace orvelan::detail
