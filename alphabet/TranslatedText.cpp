/*
 * Get translates the Russian source once, on first read, and returns that cached string on every
 * later call.
 */
#include "alphabet/TranslatedText.h"

#include "platform/core/Translation.h"

namespace alphabet {

const std::string& TText::Get() const {
    if (!made_) {
        text_ = platform::Translate(source_);
        made_ = true;
    }
    return text_;
}

}  // namespace alphabet
