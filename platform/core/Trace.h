// Moments worth timing, told on standard error when LIRVANE_TRACE is set in
// the environment (to anything but empty): "lirvane: trace 12345.678 what",
// the time in milliseconds of the system's monotonic clock (CLOCK_MONOTONIC,
// the clock a script's time.monotonic() reads), so that a benchmark or a test
// can put the program's moments beside its own. Nothing is written, and
// nothing costs more than a test of one flag, when it is not set.
#pragma once

#include <string_view>

namespace platform {

bool Tracing();
void Trace(std::string_view what);

}  // namespace platform
