// The screen as the engine's painter shows it, frame after frame, in RGBA:
// the painter's disposal table (Painter.cpp, TGIFPainter::DoPaintFrame) in
// its default options, without canvases or threads. What a frame's disposal
// undoes is kept pending and done before the next frame draws, so the screen
// is never copied: one buffer of the screen's size and a frame's rectangle.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gif/GIFImage.h"

namespace gifface {

class TComposer {
public:
    // Draws frames up to index (from frame 0 again when index is before the
    // last one drawn). A C face code; on success Screen() holds the picture.
    int ComposeTo(const gif::TGIFImage& image, int index);
    // Red, green, blue, alpha bytes, width x height pixels.
    const std::uint8_t* Screen() const { return reinterpret_cast<const std::uint8_t*>(screen_.get()); }

private:
    enum class TPending { None, Clear, Restore };
    struct TArea {
        int left = 0, top = 0, right = 0, bottom = 0;
    };

    void Reset(int width, int height);
    int Step(const gif::TGIFImage& image, int index);
    void Undo();
    void Clear();
    void Draw(const gif::TGIFSubImage& frame, const TArea& area);

    int width_ = 0, height_ = 0;
    int drawn_ = 0;  // frames stepped through since the reset
    int previousDisposal_ = gif::dmNoDisposal;
    std::unique_ptr<std::uint32_t[]> screen_;
    std::size_t pixels_ = 0;
    bool blank_ = true;  // the screen's memory not yet cleared: all transparent
    TPending pending_ = TPending::None;
    TArea pendingArea_;
    std::vector<std::uint32_t> saved_;  // the pending area's pixels before a disposal-3 frame
    std::array<std::uint32_t, 256> colours_;  // the pixels of coloursOf_'s indices, made when it is set
    const gif::TGIFColorMap* coloursOf_ = nullptr;
};

}  // namespace gifface
