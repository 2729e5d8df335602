/*
 * Writes timestamped trace lines to standard error, but only when the environment flag is set.
 */
#include "platform/core/Trace.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

bool Tracing() {
    // The flag is read once, on first use; later changes to the environment are ignored.
    static const bool on = [] {
        const char* value = std::getenv("LIRVANE_TRACE");
        return value != nullptr && *value != '\0';
    }();
    return on;
}

void Trace(std::string_view what) {
    if (!Tracing()) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long ms = static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
    // Example: tv_sec 12 and tv_nsec 345678901 print as 12345.678.
    std::fprintf(stderr, "lirvane: trace %lld.%03ld %.*s\n", ms, now.tv_nsec / 1000 % 1000, static_cast<int>(what.size()),
                 what.data());
}

}  // namespace platform
