#include "platform/backends/SoundBackend.h"

#include "platform/backends/SdlSound.h"
#include "platform/core/SysUtils.h"

namespace platform {
namespace {

// Sounds are started from the GUI thread only, so the slot needs no lock.
std::unique_ptr<TSoundBackend>& Slot() {
    static std::unique_ptr<TSoundBackend> backend;
    return backend;
}

}  // namespace

std::uint32_t TSoundClip::DurationMs() const {
    const std::uint64_t bytesPerSecond = std::uint64_t{Format.BlockAlign} * Format.SamplesPerSec;
    return bytesPerSecond == 0 ? 0 : static_cast<std::uint32_t>(Samples.size() * 1000ull / bytesPerSecond);
}

TSoundBackend& SoundBackend() {
    auto& backend = Slot();
    if (!backend) {
        if (!CreateSdlSound) throw EOSError("no sound card: this program was built without the desktop");
        backend = CreateSdlSound();
    }
    return *backend;
}

void SetSoundBackend(std::unique_ptr<TSoundBackend> backend) {
    // The old backend goes first, so a real device is closed before a new one opens.
    Slot().reset();
    Slot() = std::move(backend);
}

}  // namespace platform
