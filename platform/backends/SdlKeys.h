// Keys as SDL reports them, turned into what the backend seam delivers.
// Private to the SDL backend.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/core/Input.h"

namespace platform {

// The virtual-key code of an SDL key; 0 for a key without one.
TKeyCode VirtualKey(SDL_Keycode key);

// The key by its place on the keyboard: the capital letter or digit that
// place carries on the US layout, ';' for the key right of L (the Greek
// layout's stress mark); 0 for other places.
TKeyCode PhysicalKey(SDL_Scancode place);

// SDL reports the text a key press types as an event of its own, queued right
// after the press: takes it from the queue (UTF-8), or empty when the press
// types nothing.
std::string TakeTypedText();

}  // namespace platform
