#include "cli/BrokenPipe.h"

#include <csignal>

namespace orvelan {

void IgnoreBrokenPipes() noexcept { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace orvelan
