#include "sound/SpeechFile.h"

#include <opusfile.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "letters/AnimationFiles.h"

namespace sound {
namespace {

struct TOpusCloser {
    void operator()(OggOpusFile* file) const { op_free(file); }
};

}  // namespace

std::string SpeechFile(const std::string& word) {
    // The name comes from a table a person mends: it must stay a name inside the folder.
    if (word.empty() || word.starts_with('.') || word.find_first_of("/\\") != std::string::npos) return {};
    return alphabet::ReadingFile("speech/" + word + ".opus");
}

std::shared_ptr<const platform::TSoundClip> DecodeSpeech(std::span<const std::uint8_t> bytes) {
    int error = 0;
    const std::unique_ptr<OggOpusFile, TOpusCloser> file(op_open_memory(bytes.data(), bytes.size(), &error));
    if (!file) return nullptr;
    // Without dithering the same file always gives the same samples.
    op_set_dither_enabled(file.get(), 0);
    constexpr int kMaxSamples = MaxSpeechSeconds * static_cast<int>(SpeechRate);
    auto clip = std::make_shared<platform::TSoundClip>();
    clip->Format = {platform::WAVE_FORMAT_PCM, 1, SpeechRate, SpeechRate * 2, 2, 16};
    const ogg_int64_t total = op_pcm_total(file.get(), -1);
    if (total > 0) clip->Samples.reserve(2 * static_cast<std::size_t>(std::min<ogg_int64_t>(total, kMaxSamples)));
    // 120 ms of stereo, the longest an Opus packet holds.
    std::vector<opus_int16> pair(2 * 5760);
    for (;;) {
        // Stereo whatever the stream holds (a mono one comes twice), mixed to mono here.
        const int read = op_read_stereo(file.get(), pair.data(), static_cast<int>(pair.size()));
        if (read == 0) break;
        if (read < 0 || clip->Samples.size() / 2 + read > static_cast<std::size_t>(kMaxSamples)) return nullptr;
        for (int i = 0; i < read; ++i) {
            const int sample = (pair[2 * i] + pair[2 * i + 1]) / 2;
            clip->Samples.push_back(static_cast<std::uint8_t>(sample & 0xFF));
            clip->Samples.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xFF));
        }
    }
    if (clip->Samples.empty()) return nullptr;
    return clip;
}

std::shared_ptr<const platform::TSoundClip> LoadSpeech(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return nullptr;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    return DecodeSpeech(bytes);
}

}  // namespace sound
