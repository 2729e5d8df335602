// Which key and which typed character reach each letter.
#pragma once

#include <string_view>

#include "platform/core/Input.h"

namespace alphabet {

// The letter whose key sits at this place on the Greek keyboard layout,
// given as the US layout's letter at the same place: A B G D E Z H U I K L M
// N J O P R S T Y F X C V for alpha to omega, and W (final sigma's key) for
// sigma. -1 for any other place.
int LetterOfLayoutKey(platform::TKeyCode physicalKey);

// The letter a typed text names when it is one Greek character: capital or
// small, with or without an accent or diaeresis, final sigma for sigma. -1
// for any other text.
int LetterOfTypedText(std::string_view utf8);

}  // namespace alphabet
