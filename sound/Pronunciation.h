// Speaking a letter: its recording is found among the program's resources
// and played from memory, cutting off whatever sound was playing.
#pragma once

#include <string>

#include "platform/core/Resources.h"

namespace sound {

// The steps' results, shared by all letters and overwritten by every click.
// A step that fails leaves the later ones holding an earlier click's values.
extern std::string SoundName;                 // the last recording name built
extern platform::HMODULE SoundModule;         // never assigned: the program itself
extern platform::HRSRC SoundResInfo;          // result of the find step
extern platform::HGLOBAL SoundResData;        // result of the load step
extern const void* SoundBytes;                // result of the lock step: the wave image

// Starts letter index's recording (0 = Alpha .. 23 = Omega) and returns at
// once. A missing recording plays nothing; never raises.
void SpeakLetter(int index);

}  // namespace sound
