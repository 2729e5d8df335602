/*
 * Chooses the message language once, from the environment and the catalogues present. Choice()
 * runs ChooseLanguage against LocaleFolder() on first use. For a non-source language it then sets
 * LANGUAGE and LC_MESSAGES and binds the domain before any lookup. While the choice is the source,
 * Translate and TranslatePlural return their arguments untouched.
 */
#include "platform/core/Translation.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

namespace {

constexpr const char* kDomain = "lirvane";

bool HasCatalogue(const std::string& folder, std::string_view language) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder + "/" + std::string(language) + "/LC_MESSAGES/" + kDomain + ".mo",
                                            error);
}

// The locale gettext takes the language from when LANGUAGE is not set.
std::string_view LocaleName() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0') return value;
    return {};
}

// C and POSIX, with or without a code set: gettext ignores LANGUAGE there and
// shows the source.
bool IsPlainLocale(std::string_view name) {
    // Only the part before the code-set dot is compared, so "C.UTF-8" is read as "C". An unset
    // locale (empty) also counts as plain.
    const std::string_view bare = name.substr(0, name.find('.'));
    return bare.empty() || bare == "C" || bare == "POSIX";
}

std::vector<std::string_view> Split(std::string_view list) {
    std::vector<std::string_view> parts;
    // The <= bound lets a final part with no trailing colon be taken, and empty parts are skipped.
    // Example: "uk::de" gives uk, then de.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t colon = std::min(list.find(':', start), list.size());
        if (colon > start) parts.push_back(list.substr(start, colon - start));
        start = colon + 1;
    }
    return parts;
}

// The first of the desktop's choices that is the source or has a catalogue
// ("uk_UA.UTF-8" finds uk_UA, then uk); English when none does.
std::string ChooseLanguage(const std::string& folder) {
    const std::string_view locale = LocaleName();
    if (IsPlainLocale(locale)) return kSourceLanguage;
    const char* language = std::getenv("LANGUAGE");
    const std::vector<std::string_view> choices =
        language != nullptr && *language != '\0' ? Split(language) : std::vector<std::string_view>{locale};
    for (std::string_view choice : choices) {
        // Example: "uk_UA.UTF-8" gives the territory uk_UA and the bare name uk.
        const std::string_view territory = choice.substr(0, choice.find_first_of(".@"));
        const std::string_view bare = territory.substr(0, territory.find('_'));
        // A choice in the source language wins before any catalogue is looked up, so "ru:uk" stays
        // with the source.
        if (bare == kSourceLanguage) return kSourceLanguage;
        if (!folder.empty() && HasCatalogue(folder, territory)) return std::string(territory);
        if (!folder.empty() && HasCatalogue(folder, bare)) return std::string(bare);
    }
    return "en";
}

struct TChoice {
    std::string Language;
    bool Source = true;
};

const TChoice& Choice() {
    static const TChoice choice = [] {
        const std::string folder = LocaleFolder();
        TChoice made{ChooseLanguage(folder), true};
        // With no catalogue folder nothing can be translated, so the choice counts as the source
        // even when its name, such as the fallback "en", is not.
        made.Source = made.Language == kSourceLanguage || folder.empty();
        if (made.Source) return made;
        // gettext looks no further than LANGUAGE once LC_MESSAGES names a
        // locale other than C; C.UTF-8 stands in for a locale not generated.
        ::setenv("LANGUAGE", made.Language.c_str(), 1);
        // LC_MESSAGES is re-read from the environment. A failure, or a result of C or POSIX, is
        // replaced with C.UTF-8.
        const char* messages = std::setlocale(LC_MESSAGES, "");
        if (messages == nullptr || std::string_view(messages) == "C" || std::string_view(messages) == "POSIX")
            std::setlocale(LC_MESSAGES, "C.UTF-8");
        ::bindtextdomain(kDomain, folder.c_str());
        ::bind_textdomain_codeset(kDomain, "UTF-8");
        return made;
    }();
    return choice;
}

}  // namespace

std::string LocaleFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        // The path is resolved from the running executable's folder and normalized. The presence
        // of the English catalogue is the test that the folder holds catalogues.
        const std::string installed = (program.parent_path() / LIRVANE_LOCALE_FROM_BIN).lexically_normal().string();
        if (HasCatalogue(installed, "en")) return installed;
    }
    return HasCatalogue(LIRVANE_BUILD_LOCALE_DIR, "en") ? LIRVANE_BUILD_LOCALE_DIR : "";
}

const std::string& MessageLanguage() { return Choice().Language; }

bool SourceLanguage() { return Choice().Source; }

const char* Translate(const char* source) {
    // An empty text is returned as it is, because gettext answers an empty msgid with the
    // catalogue header.
    if (SourceLanguage() || *source == '\0') return source;
    return ::dgettext(kDomain, source);
}

std::string Translate(const std::string& source) { return Translate(source.c_str()); }

const char* TranslatePlural(const char* one, const char* other, unsigned long n) {
    // Without catalogues the English-like rule applies: 1 takes one, while 0, 2 and every other
    // count take other.
    if (SourceLanguage()) return n == 1 ? one : other;
    return ::dngettext(kDomain, one, other, n);
}

}  // namespace platform
