// What the program may ask about the screen: colour depth, planes, density,
// desktop size. Before a backend is installed (the engine probes at module
// start) a true-colour screen of 96 pixels per inch is reported.
#pragma once

#include "platform/backends/Backend.h"

namespace platform {

class TCanvas;
using HDC = TCanvas*;

TDisplayInfo DisplayInfo();

// The screen's device context; never null. ReleaseDC gives it back.
HDC GetDC(std::nullptr_t);
int ReleaseDC(std::nullptr_t, HDC dc);

inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int PLANES = 14;
inline constexpr int LOGPIXELSX = 88;
inline constexpr int LOGPIXELSY = 90;

// The screen's values for any device context; for a canvas with a monochrome
// bitmap selected, BITSPIXEL is 1. 0 for a null or unknown index.
int GetDeviceCaps(HDC dc, int index);

}  // namespace platform
