// Small value types shared by graphics, controls and the engine.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Colours in the system's 32-bit form 0x00BBGGRR.
using TColor = std::uint32_t;
inline constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}
inline constexpr std::uint8_t GetRValue(TColor c) { return c & 0xFF; }
inline constexpr std::uint8_t GetGValue(TColor c) { return (c >> 8) & 0xFF; }
inline constexpr std::uint8_t GetBValue(TColor c) { return (c >> 16) & 0xFF; }

inline constexpr TColor clBlack = RGB(0, 0, 0);
inline constexpr TColor clMaroon = RGB(128, 0, 0);
inline constexpr TColor clWhite = RGB(255, 255, 255);
// The button-face colour of the classic system scheme.
inline constexpr TColor clBtnFace = RGB(0xD4, 0xD0, 0xC8);
inline constexpr TColor clNone = 0x1FFFFFFF;

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint p) const { return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom; }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int left, int top, int right, int bottom) { return {left, top, right, bottom}; }
inline TRect Bounds(int left, int top, int width, int height) {
    return {left, top, left + width, top + height};
}
inline TRect IntersectRect(const TRect& a, const TRect& b) {
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
            std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty()) r = {};
    return r;
}

// Root of the class tree: every object can say its class name (the engine's
// warnings name the class of the object that reported them).
class TObject {
public:
    virtual ~TObject() = default;
    virtual std::string ClassName() const = 0;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

}  // namespace platform
