// Mouse buttons, keys and modifier state as controls receive them.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

using TShiftState = std::uint16_t;
inline constexpr TShiftState ssShift = 1;
inline constexpr TShiftState ssAlt = 2;
inline constexpr TShiftState ssCtrl = 4;
inline constexpr TShiftState ssLeft = 8;
inline constexpr TShiftState ssRight = 16;
inline constexpr TShiftState ssMiddle = 32;
inline constexpr TShiftState ssDouble = 64;

// Keys by the system's virtual-key codes; a letter or digit key is its
// capital letter or digit character ('A', '7').
using TKeyCode = std::uint16_t;
inline constexpr TKeyCode vkBack = 0x08;
inline constexpr TKeyCode vkTab = 0x09;
inline constexpr TKeyCode vkReturn = 0x0D;
inline constexpr TKeyCode vkShift = 0x10;
inline constexpr TKeyCode vkControl = 0x11;
inline constexpr TKeyCode vkMenu = 0x12;  // Alt
inline constexpr TKeyCode vkEscape = 0x1B;
inline constexpr TKeyCode vkSpace = 0x20;
inline constexpr TKeyCode vkPrior = 0x21;  // Page Up
inline constexpr TKeyCode vkNext = 0x22;   // Page Down
inline constexpr TKeyCode vkEnd = 0x23;
inline constexpr TKeyCode vkHome = 0x24;
inline constexpr TKeyCode vkLeft = 0x25;
inline constexpr TKeyCode vkUp = 0x26;
inline constexpr TKeyCode vkRight = 0x27;
inline constexpr TKeyCode vkDown = 0x28;
inline constexpr TKeyCode vkInsert = 0x2D;
inline constexpr TKeyCode vkDelete = 0x2E;
inline constexpr TKeyCode vkNumpad0 = 0x60;  // to vkNumpad0 + 9
inline constexpr TKeyCode vkMultiply = 0x6A;
inline constexpr TKeyCode vkAdd = 0x6B;
inline constexpr TKeyCode vkSubtract = 0x6D;
inline constexpr TKeyCode vkDecimal = 0x6E;
inline constexpr TKeyCode vkDivide = 0x6F;
inline constexpr TKeyCode vkF1 = 0x70;  // to vkF1 + 11
inline constexpr TKeyCode vkOemPlus = 0xBB;  // the key of '=' and '+'
inline constexpr TKeyCode vkOemComma = 0xBC;
inline constexpr TKeyCode vkOemMinus = 0xBD;
inline constexpr TKeyCode vkOemPeriod = 0xBE;

// A key press or release as a form receives it.
struct TKeyPress {
    TKeyCode key = 0;
    // The key by its place on the keyboard, whatever layout is active: the
    // capital letter or digit the key carries on the US layout, ';' for the
    // key right of L (the Greek layout's stress mark); 0 for others.
    TKeyCode physicalKey = 0;
    // What the press types (UTF-8); empty for a release.
    std::string text;
    // A press the keyboard repeats while the key is held.
    bool repeat = false;
    TShiftState shift = 0;
};

}  // namespace platform
