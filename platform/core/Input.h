// Mouse buttons and modifier state as controls receive them.
#pragma once

#include <cstdint>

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

}  // namespace platform
