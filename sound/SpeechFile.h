// A word's recording: an Ogg Opus file named by the word under the reading
// data's speech/ folder, decoded to 16-bit mono PCM at 48 kHz, Opus's own
// rate, as a clip the sound backend plays. Any Opus file will do (mono or
// stereo, from any source rate), so a person's recording can take the
// voice's place under the same name.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/backends/SoundBackend.h"

namespace sound {

inline constexpr std::uint32_t SpeechRate = 48000;
// A longer file is refused: a word lasts a second or two.
inline constexpr int MaxSpeechSeconds = 20;

// Where the word's recording is found (alphabet::ReadingFile("speech/WORD.opus")),
// or empty for a word that cannot name a file in that folder.
std::string SpeechFile(const std::string& word);

// The sound of an Ogg Opus stream, or null when the bytes are not one that
// decodes or it runs past MaxSpeechSeconds. Stereo and multichannel streams
// are mixed down. Never throws but for want of memory.
std::shared_ptr<const platform::TSoundClip> DecodeSpeech(std::span<const std::uint8_t> bytes);
// The same for a file; null when it cannot be read.
std::shared_ptr<const platform::TSoundClip> LoadSpeech(const std::string& path);

}  // namespace sound
