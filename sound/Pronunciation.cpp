#include "sound/Pronunciation.h"

#include <exception>

#include "letters/LetterCatalogue.h"
#include "platform/backends/Sound.h"

namespace sound {

std::string SoundName;
platform::HMODULE SoundModule = nullptr;
platform::HRSRC SoundResInfo = nullptr;
platform::HGLOBAL SoundResData = nullptr;
const void* SoundBytes = nullptr;

void SpeakLetter(int index) {
    using namespace platform;
    try {
        SoundName = alphabet::PronunciationName(index);
        SoundResInfo = FindResourceA(SoundModule, SoundName, "WAVE");
        if (SoundResInfo == nullptr) return;
        SoundResData = LoadResource(SoundModule, SoundResInfo);
        if (SoundResData == nullptr) return;
        SoundBytes = LockResource(SoundResData);
        if (SoundBytes == nullptr) return;
        sndPlaySoundA(SoundBytes, SND_ASYNC | SND_MEMORY);
        // The player has its own copy of the samples by now; the resource
        // bytes themselves live as long as the program anyway.
        FreeResource(SoundResData);
    } catch (const std::exception&) {
        // A click goes on to restore its button whatever happened to the sound.
    }
}

}  // namespace sound
