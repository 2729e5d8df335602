#include "sound/SpeechCache.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace sound {

TSpeechCache::TSpeechCache(TFinder finder) : finder_(std::move(finder)) {}

std::shared_ptr<const platform::TSoundClip> TSpeechCache::Get(const std::string& word) {
    if (const auto kept = clips_.find(word); kept != clips_.end()) return kept->second;
    const std::string path = finder_(word);
    auto clip = path.empty() ? nullptr : LoadSpeech(path);
    clips_.emplace(word, clip);
    return clip;
}

void TSpeechCache::KeepOnly(const std::vector<std::string>& words) {
    std::erase_if(clips_, [&](const auto& kept) {
        return std::find(words.begin(), words.end(), kept.first) == words.end();
    });
    for (const std::string& word : words) Get(word);
}

bool TSpeechCache::Play(const std::string& word) {
    try {
        const auto clip = Get(word);
        return clip && platform::SoundBackend().Play(clip);
    } catch (const std::exception&) {
        // Sound is a courtesy: a word that cannot be decoded for want of
        // memory is not heard, and the question goes on.
        return false;
    }
}

}  // namespace sound
