// The texts the window shows beyond its described ones, in Russian like the
// window's own, all in one table (UTF-8).
#pragma once

#include <string>

namespace alphabet {

// The message box that F1 shows: its caption and the list of keys.
extern const std::string KeysHelpCaption;
extern const std::string KeysHelpText;

}  // namespace alphabet
