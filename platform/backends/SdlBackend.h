// The backend on a real display, through SDL2. Nothing of SDL shows here.
#pragma once

#include <memory>

#include "platform/backends/Backend.h"

namespace platform {

// Starts SDL's video on the display. Raises EOSError with SDL's own error
// text when there is no display. Part of the desktop (platform, not
// platform_core): null in a program linked without it.
[[gnu::weak]] std::unique_ptr<TBackend> CreateSdlBackend();

}  // namespace platform
