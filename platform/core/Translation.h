// The learner's language, and the texts in it, through gettext (the domain
// "lirvane", its catalogues built from po/*.po).
//
// The language is the desktop's, read as gettext reads it: LANGUAGE (a list,
// first choice first), then LC_ALL, LC_MESSAGES, LANG. Russian is the source:
// a Russian locale, C and POSIX (C.UTF-8 too) show the texts as they are
// written in the code, untouched by any catalogue. A language with a catalogue
// of its own gets it; every other falls back to English, where gettext alone
// would show the Russian source. Translated texts come as UTF-8.
#pragma once

#include <string>

// Marks a text for the catalogues where it is not translated at once (a
// table's entry); xgettext is told to look for it.
#define N_(text) text

namespace platform {

// The source language's name.
inline constexpr const char* kSourceLanguage = "ru";

// "ru", or the language whose catalogue is used ("uk", "en", ...). Chosen at
// the first call from the environment and kept.
const std::string& MessageLanguage();
// True while the texts are the source's.
bool SourceLanguage();
// The text in the learner's language (UTF-8): the source itself where it is
// Russian, or where the catalogue lacks the text.
const char* Translate(const char* source);
std::string Translate(const std::string& source);
// A text with a number: the catalogue's form for n. The source's forms are
// English-like (one, other); Russian callers choose their own three.
const char* TranslatePlural(const char* one, const char* other, unsigned long n);

// Where the catalogues are: the installed share/locale beside the programs,
// else the build tree's; empty when neither has one.
std::string LocaleFolder();

}  // namespace platform
