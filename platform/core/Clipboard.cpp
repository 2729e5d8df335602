/*
 * Hands out one number per name, ignoring case, counting up from 0xC000 in order of first
 * registration, under a lock.
 */
#include "platform/core/Clipboard.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

namespace platform {

unsigned RegisterClipboardFormat(std::string_view name) {
    if (name.empty()) return 0;
    static std::mutex mutex;
    static std::map<std::string, unsigned> formats;
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
    std::lock_guard lock(mutex);
    // The size is read before insertion: the first name gets 0xC000, the second 0xC001.
    auto [it, added] = formats.try_emplace(key, 0xC000u + static_cast<unsigned>(formats.size()));
    return it->second;
}

}  // namespace platform
