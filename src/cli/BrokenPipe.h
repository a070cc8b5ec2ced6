// A write into a pipe or FIFO whose reader has gone away.
#pragma once

namespace orvelan {

// Ignores SIGPIPE for the rest of the process's life, so that such a write fails with EPIPE
// like any other refused write, for the writer to handle, instead of ending the program by the
// signal (exit status 141 in a shell). Both programs call it before they write anything.
void IgnoreBrokenPipes() noexcept;

}  // namespace orvelan
