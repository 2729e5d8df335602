// Words decoded ahead and kept, so that a word sounds as soon as its question
// is asked: decoding a word takes a few milliseconds, reading its file from a
// cold disk may take more. A practice round keeps its own words (KeepOnly)
// before its first question; a word asked for that is not kept is decoded then.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/SoundBackend.h"
#include "sound/SpeechFile.h"

namespace sound {

class TSpeechCache {
public:
    // Where a word's recording is; SpeechFile unless a test says otherwise.
    using TFinder = std::function<std::string(const std::string& word)>;
    explicit TSpeechCache(TFinder finder = SpeechFile);

    // The word's sound, decoded at its first use and kept; null when it has
    // no playable recording (kept too, so a missing file is looked for once).
    std::shared_ptr<const platform::TSoundClip> Get(const std::string& word);
    // Decodes these words now and lets every other go.
    void KeepOnly(const std::vector<std::string>& words);
    // Starts the word's sound, ending the one before, and returns at once;
    // false, and nothing heard, when it has no playable recording.
    bool Play(const std::string& word);
    // How many words are kept, those without a recording included.
    std::size_t Size() const { return clips_.size(); }

private:
    TFinder finder_;
    std::map<std::string, std::shared_ptr<const platform::TSoundClip>> clips_;
};

}  // namespace sound
