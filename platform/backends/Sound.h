// Playing a wave: from an image in memory, from a named "WAVE" resource or
// from a file. One sound at a time; a new one ends the one before. Failures
// are silent: the result says whether a sound started, and nothing raises.
#pragma once

#include "platform/core/Resources.h"

namespace platform {

inline constexpr unsigned SND_SYNC = 0x0000;       // wait until the sound has been heard
inline constexpr unsigned SND_ASYNC = 0x0001;      // return at once
inline constexpr unsigned SND_NODEFAULT = 0x0002;  // no alert sound when the sound is not found
inline constexpr unsigned SND_MEMORY = 0x0004;     // the argument is a RIFF/WAVE image in memory
inline constexpr unsigned SND_LOOP = 0x0008;       // repeat until the next sound (implies SND_ASYNC)
inline constexpr unsigned SND_NOSTOP = 0x0010;     // leave a sound that is playing alone
inline constexpr unsigned SND_RESOURCE = 0x40004;  // the argument names a "WAVE" resource of the module

// sound: with SND_MEMORY, a wave image whose RIFF size field tells its
// length (inside a resource, never read past the resource's end); otherwise
// a file path (backslashes separate folders). A null sound ends the current
// one. A sound that is found but is not a playable wave plays nothing; one
// that is not found plays the alert sound unless SND_NODEFAULT.
bool sndPlaySoundA(const void* sound, unsigned flags);

// As sndPlaySoundA; with SND_RESOURCE the name is looked up as a "WAVE"
// resource of module (null: the program itself).
bool PlaySoundA(const char* sound, HMODULE module, unsigned flags);

}  // namespace platform
