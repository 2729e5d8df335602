// Error-diffusion ditherers. The rendering path for palette displays uses the
// Floyd-Steinberg one with a serpentine scan: rows alternate left to right and
// right to left, and the error state runs across the whole frame.
#pragma once

#include <cstdint>
#include <vector>

#include "gif/ColorLookup.h"

namespace gif {

class TDitherEngine {
public:
    // lookup is not owned and must outlive the engine.
    TDitherEngine(int rowWidth, TColorLookup* lookup);
    virtual ~TDitherEngine() = default;
    TDitherEngine(const TDitherEngine&) = delete;
    TDitherEngine& operator=(const TDitherEngine&) = delete;

    // Palette index for the pixel at Column(); moves the column on.
    virtual int DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
        return LookupAndAdvance(red, green, blue);
    }
    // Ends the row and turns the scan around.
    virtual void EndRow();
    // Passes over a pixel that is not dithered (a transparent one).
    void SkipPixel() { column_ += ScanDirection; }

    int Column() const { return column_; }
    int RowWidth() const { return rowWidth_; }

    int ScanDirection = 1;

protected:
    // Asks the lookup and moves the column on; the colour comes back as the
    // palette entry's own, which error diffusion needs.
    int LookupAndAdvance(std::uint8_t& red, std::uint8_t& green, std::uint8_t& blue) {
        const int index = lookup_->LookupIndex(red, green, blue);
        column_ += ScanDirection;
        return index;
    }

    int column_ = 0;
    TColorLookup* lookup_;
    int rowWidth_;
};

// Weights 7/16 to the next pixel of the row, 3/16, 5/16 and 1/16 to the row
// below. Errors are kept in sixteenths; each cell of an error row is read for
// a pixel and then overwritten with what the next row will read there, the
// parts for cells not yet reached waiting in PendingBelow/PendingBelowBehind.
class TFloydSteinbergDitherer final : public TDitherEngine {
public:
    TFloydSteinbergDitherer(int rowWidth, TColorLookup* lookup);

    int DitherPixel(std::uint8_t red, std::uint8_t green, std::uint8_t blue) override {
        const std::uint8_t wanted[3] = {Diffused(0, red), Diffused(1, green), Diffused(2, blue)};
        std::uint8_t got[3] = {wanted[0], wanted[1], wanted[2]};
        const int index = LookupAndAdvance(got[0], got[1], got[2]);
        for (int c = 0; c < 3; ++c) {
            const int e = wanted[c] - got[c];
            if (e == 0) {
                CarryAhead[c] = 0;
            } else {
                *ErrorCursor[c] = PendingBelowBehind[c] + 3 * e;
                PendingBelowBehind[c] = PendingBelow[c] + 5 * e;
                PendingBelow[c] = e;
                CarryAhead[c] = 7 * e;
            }
            ErrorCursor[c] += ScanDirection;
        }
        return index;
    }
    void EndRow() override;

    // One group per field, each in the order red, green, blue.
    std::vector<std::int32_t> ErrorRow[3];
    std::int32_t* ErrorCursor[3];
    std::int32_t CarryAhead[3] = {0, 0, 0};
    std::int32_t PendingBelow[3] = {0, 0, 0};
    std::int32_t PendingBelowBehind[3] = {0, 0, 0};

private:
    // The channel plus its share of error, rounded (the division truncates
    // toward zero) and clamped to 0..255.
    std::uint8_t Diffused(int c, std::uint8_t value) const {
        int v = value + (*ErrorCursor[c] + CarryAhead[c] + 8) / 16;
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        return static_cast<std::uint8_t>(v);
    }
};

}  // namespace gif
