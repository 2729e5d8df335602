// A text of the windows, written in Russian in the code and shown in the
// learner's language (platform/core/Translation.h).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace alphabet {

// A text of the window: its Russian source, translated the first time it is
// read (so not before the program has started).
class TText {
public:
    explicit TText(const char* source) : source_(source) {}
    const std::string& Get() const;
    operator const std::string&() const { return Get(); }
    operator std::string_view() const { return Get(); }
    const char* Source() const { return source_; }

private:
    const char* source_;
    mutable std::string text_;
    mutable bool made_ = false;
};
inline bool operator==(const std::string& shown, const TText& text) { return shown == text.Get(); }
inline std::string operator+(const TText& text, const std::string& more) { return text.Get() + more; }
inline std::string operator+(const std::string& before, const TText& text) { return before + text.Get(); }
inline std::ostream& operator<<(std::ostream& out, const TText& text) { return out << text.Get(); }

}  // namespace alphabet
