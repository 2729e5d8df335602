// The two ways a frame's palette indices become the rows of its 8-bit image:
// copied as they are (direct), or mapped onto the web palette by
// Floyd-Steinberg error diffusion (dithered). Both build the transparency
// mask in the same pass when asked to.
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "gif/MaskBits.h"

namespace gif {

class TDIB;

// Called with the row about to be rendered, for rows 0, 32, 64, ...
using TRowProgress = std::function<void(int row)>;

// Copies each row of pixels into dib. With a mask, sets the bit of every
// pixel equal to transparentIndex.
void RenderDirectRows(const std::uint8_t* pixels, int width, int height, TDIB& dib,
                      TMaskBits* mask, std::uint8_t transparentIndex, const TRowProgress& progress);

// The colours dithering works from: every index gets one, those at or beyond
// count black (as the direct path shows them), so nothing is read from
// outside the table.
using TDitherColors = std::array<std::array<std::uint8_t, 3>, 256>;
TDitherColors DitherColors(const std::uint8_t* colors, int count);

// The web index the transparent pixels of a dithered frame get.
std::uint8_t TransparentFill(const TDitherColors& table, std::uint8_t transparentIndex);

// The vector instructions dithering may use: the widest this processor has,
// at most AVX2, or the ones every processor of its family has (for tests,
// which hold them all to the same output).
enum class TDitherVectors { Widest, Avx2, Baseline };

// Dithers each row onto the web palette. colors holds count red, green, blue
// triples (count > 0); indices at or above count are dithered as black. With a
// mask, transparent pixels are not dithered: they get the web index of the
// transparent colour and their mask bit.
void RenderDitheredRows(const std::uint8_t* pixels, int width, int height,
                        const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                        std::uint8_t transparentIndex, const TRowProgress& progress,
                        TDitherVectors vectors = TDitherVectors::Widest);

// The same, step by step through TNetscapeColorLookup and
// TFloydSteinbergDitherer; RenderDitheredRows is a fused form of it and the
// tests hold the two to the same output.
void RenderDitheredRowsExact(const std::uint8_t* pixels, int width, int height,
                             const std::uint8_t* colors, int count, TDIB& dib, TMaskBits* mask,
                             std::uint8_t transparentIndex, const TRowProgress& progress);

}  // namespace gif
