/*
 * Translates SDL key input into the seam's key codes. VirtualKey maps a key by its meaning on the
 * current layout, PhysicalKey by its place on the keyboard, and TakeTypedText pulls the text event
 * queued after a press. The backend's Translate calls all three for each key event.
 */
#include "platform/backends/SdlKeys.h"

namespace platform {

TKeyCode VirtualKey(SDL_Keycode key) {
    // SDL letter keycodes are lowercase characters, so the offset from 'a' gives the capital:
    // SDLK_c is 'a' + 2, which maps to 'A' + 2 = 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<TKeyCode>('A' + (key - SDLK_a));
    // Digit keycodes equal the characters '0' to '9', and these are also the virtual codes, so
    // they pass through unchanged.
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<TKeyCode>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<TKeyCode>(vkF1 + (key - SDLK_F1));
    // Keypad 1 to 9 follow vkNumpad0 in order. Keypad 0 is left to the switch because SDL places
    // it after 9.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<TKeyCode>(vkNumpad0 + 1 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_BACKSPACE: return vkBack;
    case SDLK_TAB: return vkTab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return vkReturn;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return vkShift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return vkControl;
    case SDLK_LALT:
    case SDLK_RALT: return vkMenu;
    case SDLK_ESCAPE: return vkEscape;
    case SDLK_SPACE: return vkSpace;
    case SDLK_PAGEUP: return vkPrior;
    case SDLK_PAGEDOWN: return vkNext;
    case SDLK_END: return vkEnd;
    case SDLK_HOME: return vkHome;
    case SDLK_LEFT: return vkLeft;
    case SDLK_UP: return vkUp;
    case SDLK_RIGHT: return vkRight;
    case SDLK_DOWN: return vkDown;
    case SDLK_INSERT: return vkInsert;
    case SDLK_DELETE: return vkDelete;
    case SDLK_KP_0: return vkNumpad0;
    case SDLK_KP_MULTIPLY: return vkMultiply;
    case SDLK_KP_PLUS: return vkAdd;
    case SDLK_KP_MINUS: return vkSubtract;
    case SDLK_KP_PERIOD: return vkDecimal;
    case SDLK_KP_DIVIDE: return vkDivide;
    case SDLK_EQUALS:
    case SDLK_PLUS: return vkOemPlus;
    case SDLK_COMMA: return vkOemComma;
    case SDLK_MINUS: return vkOemMinus;
    case SDLK_PERIOD: return vkOemPeriod;
    default: return 0;
    }
}

TKeyCode PhysicalKey(SDL_Scancode place) {
    if (place >= SDL_SCANCODE_A && place <= SDL_SCANCODE_Z) return static_cast<TKeyCode>('A' + (place - SDL_SCANCODE_A));
    // Scancode 0 sits after 9, as on the keyboard row, hence its own check.
    if (place >= SDL_SCANCODE_1 && place <= SDL_SCANCODE_9) return static_cast<TKeyCode>('1' + (place - SDL_SCANCODE_1));
    if (place == SDL_SCANCODE_0) return '0';
    if (place == SDL_SCANCODE_SEMICOLON) return ';';
    return 0;
}

std::string TakeTypedText() {
    SDL_Event typed;
    // Takes at most one event, and only a text event; any other event stays queued.
    if (SDL_PeepEvents(&typed, 1, SDL_GETEVENT, SDL_TEXTINPUT, SDL_TEXTINPUT) != 1) return {};
    return typed.text.text;
}

}  // namespace platform
