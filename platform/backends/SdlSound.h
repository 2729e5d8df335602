// The sound card through SDL audio: one device, 44100 Hz 16-bit mono, kept
// open once opened and fed by SDL's audio thread from the current sound.
#pragma once

#include <memory>

#include "platform/backends/SoundBackend.h"

namespace platform {

// SDL's audio subsystem is started on first use, independently of the video
// side. When it cannot start or no device opens, sounds are silently dropped.
// Part of the desktop (platform, not platform_core): null in a program
// linked without it.
[[gnu::weak]] std::unique_ptr<TSoundBackend> CreateSdlSound();

}  // namespace platform
