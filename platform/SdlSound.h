// The sound card through SDL audio: one device, opened in the format of the
// sound it plays, fed by SDL's audio thread from the current sound.
#pragma once

#include <memory>

#include "SoundBackend.h"

namespace platform {

// SDL's audio subsystem is started on first use, independently of the video
// side. When it cannot start or no device opens, sounds are silently dropped.
std::unique_ptr<TSoundBackend> CreateSdlSound();

}  // namespace platform
