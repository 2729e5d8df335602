// The engine's process-wide settings: the defaults every new image copies
// (draw options, colour reduction, dithering, painter priority and speed),
// frame delay rules, the pixel limit, and start-up and shut-down.
// Implemented in GIFDefaults.cpp and GIFRegistration.cpp.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/Threads.h"

namespace gif {

enum TGIFDrawOption {
    goAsync, goTransparent, goAnimate, goLoop, goLoopContinously, goValidateCanvas,
    goDirectDraw, goClearOnLoop, goTile, goDither, goAutoDither
};

// A set of TGIFDrawOption, element n stored as bit n.
struct TGIFDrawOptions {
    std::uint16_t Bits = 0;
    constexpr bool Contains(TGIFDrawOption o) const { return (Bits >> o) & 1; }
    constexpr void Include(TGIFDrawOption o) { Bits = static_cast<std::uint16_t>(Bits | (1u << o)); }
    constexpr void Exclude(TGIFDrawOption o) { Bits = static_cast<std::uint16_t>(Bits & ~(1u << o)); }
    bool operator==(const TGIFDrawOptions&) const = default;
};

enum TColorReduction {
    rmNone, rmWindows20, rmWindows256, rmWindowsGray, rmMonochrome, rmGrayScale, rmNetscape,
    rmQuantize, rmQuantizeWindows, rmPalette
};
enum TDitherMode { dmNearest, dmFloydSteinberg, dmStucki, dmSierra, dmJaJuNI, dmSteveArche, dmBurkes };
enum TGIFCompression { gcLZW, gcRLE };

extern std::int32_t GIFDelayExp;        // ms per hundredth of a second of delay: 12
extern std::int32_t GIFDefaultDelay;    // 10
extern std::int32_t GIFMinimumDelay;    // 3
extern std::int32_t GIFMaximumDelay;    // 1000
extern const std::array<const char*, 3> GIFVersions;  // "", "87a", "89a" by TGIFVersion
extern TGIFDrawOptions GIFImageDefaultDrawOptions;   // 0x068F
extern TColorReduction GIFImageDefaultColorReduction;
extern std::int32_t GIFImageDefaultColorReductionBits;
extern TDitherMode GIFImageDefaultDitherMode;
extern TGIFCompression GIFImageDefaultCompression;
extern platform::TThreadPriority GIFImageDefaultThreadPriority;
extern std::int32_t GIFImageDefaultAnimationSpeed;
extern bool DoAutoDither;   // set by StartUp: the display has 8 or fewer bits per pixel
extern bool PaletteDevice;  // the same test, for information
extern bool GIFImageRenderOnLoad;
extern bool GIFImageOptimizeOnStream;
extern std::uint16_t CF_GIF;
// The most pixel bytes one image may hold in all its frames together. A file
// asking for more fails with GIFException before anything is allocated, so a
// few hostile bytes cannot demand gigabytes. 1 GiB by default.
extern std::int64_t GIFImageMaxPixelBytes;
// The most bytes the drawing surfaces of one image may take together: four
// 32-bit surfaces of the logical screen's size (the image's bitmap or the
// caller's canvas, the painter's compose, restore and background buffers).
// The frames' indices are small beside them, so a screen of a few bytes in the
// header would otherwise ask for gigabytes. A file whose screen (or the frames
// read so far, growing it together) needs more fails with GIFException as soon
// as that size is read, and a painter asked for a larger area fails before it
// allocates. 512 MiB by default: an 8000 x 8000 screen (about 977 MiB) is
// refused, a 3840 x 2160 photograph (about 127 MiB) plays.
extern std::int64_t GIFImageMaxScreenBytes;

// Engine start-up and shut-down; each runs once per process, a repeat does
// nothing. StartUp registers TGIFImage for ".gif" files and the "GIF Image"
// clipboard format, probes the display and keeps an idle thread object alive
// so that the hand-off to the GUI thread exists while painters come and go.
void StartUp();
void ShutDown();
// For a design environment: drops goLoop from the default draw options.
void Register();

}  // namespace gif
