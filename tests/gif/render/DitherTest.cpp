// The web palette lookup, the Floyd-Steinberg ditherer and the dithered row
// rendering, checked against a golden result computed by an independent script
// (tests/data/gifrender/make_dither_fixture.py).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "gif/ColorLookup.h"
#include "gif/FloydSteinberg.h"
#include "gif/FrameRender.h"
#include "gif/GIFImage.h"
#include "tests/gif/render/DitherFixture.h"
#include "tests/gif/render/RowBuffer.h"

using namespace gif;

namespace {

struct TLevelCase {
    int channel;
    int level;
};

TEST(NetscapeColorLookup, ChannelLevelsBreakWhereTheWebPaletteDoes) {
    const TLevelCase cases[] = {{0, 0},   {47, 0},  {48, 1},  {98, 1},  {99, 2},  {149, 2},
                                {150, 3}, {200, 3}, {201, 4}, {251, 4}, {252, 5}, {255, 5}};
    TNetscapeColorLookup lookup(nullptr);
    EXPECT_EQ(lookup.Colors(), 216);
    for (const auto& c : cases) {
        std::uint8_t r = static_cast<std::uint8_t>(c.channel), g = 0, b = 0;
        EXPECT_EQ(lookup.LookupIndex(r, g, b), 36 * c.level) << "channel " << c.channel;
        EXPECT_EQ(r, 51 * c.level) << "channel " << c.channel;
    }
}

TEST(NetscapeColorLookup, WhiteIs215BlackIs0AndChannelsWeigh36_6_1) {
    TNetscapeColorLookup lookup(nullptr);
    std::uint8_t r = 255, g = 255, b = 255;
    EXPECT_EQ(lookup.LookupIndex(r, g, b), 215);
    EXPECT_EQ(r, 255);
    r = g = b = 0;
    EXPECT_EQ(lookup.LookupIndex(r, g, b), 0);
    r = 102, g = 153, b = 51;  // levels 2, 3, 1
    EXPECT_EQ(lookup.LookupIndex(r, g, b), 2 * 36 + 3 * 6 + 1);
}

TEST(FloydSteinbergDitherer, RowsAlternateDirectionStartingLeftToRight) {
    TNetscapeColorLookup lookup(nullptr);
    TFloydSteinbergDitherer ditherer(5, &lookup);
    for (int row = 0; row < 4; ++row) {
        const bool leftToRight = row % 2 == 0;
        EXPECT_EQ(ditherer.ScanDirection, leftToRight ? 1 : -1) << "row " << row;
        EXPECT_EQ(ditherer.Column(), leftToRight ? 0 : 4) << "row " << row;
        // The error cursor starts at the first spare cell on the side it comes from.
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(ditherer.ErrorCursor[c] - ditherer.ErrorRow[c].data(), leftToRight ? 0 : 6);
        for (int x = 0; x < 5; ++x) {
            ditherer.DitherPixel(100, 100, 100);
            EXPECT_EQ(ditherer.Column(), leftToRight ? x + 1 : 3 - x);
        }
        ditherer.EndRow();
    }
}

TEST(FloydSteinbergDitherer, SkipPixelMovesTheColumnButNotTheErrorCursor) {
    TNetscapeColorLookup lookup(nullptr);
    TFloydSteinbergDitherer ditherer(4, &lookup);
    ditherer.DitherPixel(10, 20, 30);
    ditherer.SkipPixel();
    EXPECT_EQ(ditherer.Column(), 2);
    EXPECT_EQ(ditherer.ErrorCursor[0] - ditherer.ErrorRow[0].data(), 1);
}

TEST(FloydSteinbergDitherer, ErrorBookkeepingOfOnePixel) {
    // 60 quantises to 51: error 9, spread as 7 ahead, then 3 to the cell under
    // the cursor, 5 and 1 waiting for the next cells.
    TNetscapeColorLookup lookup(nullptr);
    TFloydSteinbergDitherer ditherer(3, &lookup);
    EXPECT_EQ(ditherer.DitherPixel(60, 0, 0), 36);
    EXPECT_EQ(ditherer.ErrorRow[0][0], 27);
    EXPECT_EQ(ditherer.PendingBelowBehind[0], 45);
    EXPECT_EQ(ditherer.PendingBelow[0], 9);
    EXPECT_EQ(ditherer.CarryAhead[0], 63);
    // Green and blue were exact: nothing moves for them.
    EXPECT_EQ(ditherer.CarryAhead[1], 0);
    EXPECT_EQ(ditherer.PendingBelowBehind[2], 0);
    // The next pixel reads (63 + 8) div 16 = 4 more: 47 + 4 = 51 exactly.
    EXPECT_EQ(ditherer.DitherPixel(47, 0, 0), 36);
    EXPECT_EQ(ditherer.CarryAhead[0], 0);
    // An exact pixel writes no cell and keeps the pending sums.
    EXPECT_EQ(ditherer.ErrorRow[0][1], 0);
    EXPECT_EQ(ditherer.PendingBelowBehind[0], 45);
    ditherer.EndRow();
    EXPECT_EQ(ditherer.ErrorRow[0][2], 45);
    EXPECT_EQ(ditherer.PendingBelowBehind[0], 0);
}

TEST(FloydSteinbergDitherer, NegativeErrorsRoundTowardZero) {
    TNetscapeColorLookup lookup(nullptr);
    TFloydSteinbergDitherer ditherer(4, &lookup);
    // 48 quantises up to 51: error -3, carry -21.
    EXPECT_EQ(ditherer.DitherPixel(48, 0, 0), 36);
    EXPECT_EQ(ditherer.CarryAhead[0], -21);
    // (-21 + 8) div 16 is 0 toward zero (a floor would give -1 and level 0).
    EXPECT_EQ(ditherer.DitherPixel(48, 0, 0), 36);
}

TEST(DitheredRows, EightByEightMatchesTheIndependentScript) {
    const auto f = ReadFixture("gifrender/dither8x8.txt");
    ASSERT_EQ(f.pixels.size(), 64u);
    ASSERT_EQ(f.expected.size(), 64u);
    TRowBuffer dib(8, 8);
    RenderDitheredRows(f.pixels.data(), 8, 8, f.colors.data(), int(f.colors.size() / 3), dib,
                       nullptr, 0, nullptr);
    EXPECT_EQ(dib.Pixels(), f.expected);
}

TEST(DitheredRows, TransparentPixelsAreSkippedAndFilledWithTheirWebColour) {
    const auto f = ReadFixture("gifrender/dither8x8_transparent.txt");
    ASSERT_EQ(f.transparent, 5);
    TRowBuffer dib(8, 8);
    TMaskBits mask(8, 8);
    RenderDitheredRows(f.pixels.data(), 8, 8, f.colors.data(), int(f.colors.size() / 3), dib,
                       &mask, 5, nullptr);
    EXPECT_EQ(dib.Pixels(), f.expected);

    // The mask has the same bits the direct path gives.
    TRowBuffer direct(8, 8);
    TMaskBits directMask(8, 8);
    RenderDirectRows(f.pixels.data(), 8, 8, direct, &directMask, 5, nullptr);
    EXPECT_TRUE(mask.HasBit());
    EXPECT_EQ(mask.Bytes(), directMask.Bytes());
    EXPECT_EQ(direct.Pixels(), f.pixels);
}

// For a program that draws frames itself: the same web indices, as colours,
// with the transparent pixels left out of the diffusion when asked.
TEST(DitherFrameColors, GivesTheIndependentScriptsIndicesAsWebColours) {
    for (const char* name : {"gifrender/dither8x8.txt", "gifrender/dither8x8_transparent.txt"}) {
        const auto f = ReadFixture(name);
        ASSERT_EQ(f.expected.size(), 64u) << name;
        std::vector<TGIFColor> colours(64);
        DitherFrameColors(f.pixels.data(), 8, 8, reinterpret_cast<const TGIFColor*>(f.colors.data()),
                          int(f.colors.size() / 3), f.transparent >= 0, std::uint8_t(std::max(f.transparent, 0)),
                          colours.data());
        for (int i = 0; i < 64; ++i) {
            const int index = f.expected[i];
            const TGIFColor want{std::uint8_t(51 * (index / 36)), std::uint8_t(51 * (index / 6 % 6)),
                                 std::uint8_t(51 * (index % 6))};
            EXPECT_EQ(colours[i], want) << name << " pixel " << i % 8 << "," << i / 8;
        }
    }
    const std::uint8_t pixel = 0;
    TGIFColor colour;
    EXPECT_THROW(DitherFrameColors(&pixel, 1, 1, nullptr, 0, false, 0, &colour), GIFException);
}

TEST(DitheredRows, ExactWebColoursComeOutUnchanged) {
    // Colours on the 6-level grid leave no error to spread.
    const std::uint8_t colors[] = {0, 0, 0, 255, 255, 255, 51, 102, 153, 204, 0, 255};
    const int webIndex[] = {0, 215, 1 * 36 + 2 * 6 + 3, 4 * 36 + 0 + 5};
    const int w = 7, h = 5;
    std::vector<std::uint8_t> pixels(w * h);
    for (int i = 0; i < w * h; ++i) pixels[i] = static_cast<std::uint8_t>((i * 3 + i / 7) % 4);
    TRowBuffer dib(w, h);
    RenderDitheredRows(pixels.data(), w, h, colors, 4, dib, nullptr, 0, nullptr);
    for (int i = 0; i < w * h; ++i) EXPECT_EQ(dib.Pixels()[i], webIndex[pixels[i]]) << i;
}

TEST(DitheredRows, IndicesBeyondTheTableAreDitheredAsBlack) {
    const std::uint8_t colors[] = {255, 255, 255, 0, 0, 0};
    const std::vector<std::uint8_t> pixels = {0, 7, 200, 255, 0, 1};
    TRowBuffer dib(6, 1);
    RenderDitheredRows(pixels.data(), 6, 1, colors, 2, dib, nullptr, 0, nullptr);
    EXPECT_EQ(dib.Pixels(), (std::vector<std::uint8_t>{215, 0, 0, 0, 215, 0}));
}

TEST(DitheredRows, ProgressEvery32Rows) {
    const std::uint8_t colors[] = {1, 2, 3};
    std::vector<std::uint8_t> pixels(3 * 70, 0);
    TRowBuffer dib(3, 70);
    std::vector<int> rows;
    RenderDitheredRows(pixels.data(), 3, 70, colors, 1, dib, nullptr, 0,
                       [&](int row) { rows.push_back(row); });
    EXPECT_EQ(rows, (std::vector<int>{0, 32, 64}));
}

// Renders a frame with the fast form, in every instruction set, and with the
// ditherer classes, and expects the same bytes and mask.
void ExpectFastMatchesClasses(const std::vector<std::uint8_t>& pixels, int width, int height,
                              const std::vector<std::uint8_t>& colors, int count, int transparent,
                              const std::string& what) {
    const bool masked = transparent >= 0;
    TRowBuffer exact(width, height);
    TMaskBits exactMask(width, height);
    RenderDitheredRowsExact(pixels.data(), width, height, colors.data(), count, exact, masked ? &exactMask : nullptr,
                            static_cast<std::uint8_t>(transparent), nullptr);
    for (TDitherVectors vectors : {TDitherVectors::Widest, TDitherVectors::Avx2, TDitherVectors::Baseline}) {
        TRowBuffer fast(width, height);
        TMaskBits fastMask(width, height);
        RenderDitheredRows(pixels.data(), width, height, colors.data(), count, fast, masked ? &fastMask : nullptr,
                           static_cast<std::uint8_t>(transparent), nullptr, vectors);
        const std::string where = what + " vectors " + std::to_string(static_cast<int>(vectors));
        EXPECT_EQ(fast.Pixels(), exact.Pixels()) << where;
        EXPECT_EQ(fastMask.Bytes(), exactMask.Bytes()) << where;
        EXPECT_EQ(fastMask.HasBit(), exactMask.HasBit()) << where;
    }
}

TEST(DitheredRows, FusedLoopMatchesTheDithererClasses) {
    // Frames of many widths, colours near the level edges and far from them,
    // with and without transparency: the fast path must give the same bytes
    // and mask as the step-by-step one.
    std::vector<std::uint8_t> colors;
    for (int i = 0; i < 40; ++i) {
        colors.push_back(static_cast<std::uint8_t>((i * 51 + (i % 7) - 3) & 0xFF));
        colors.push_back(static_cast<std::uint8_t>((i * 97 + 13) & 0xFF));
        colors.push_back(static_cast<std::uint8_t>(i % 3 == 0 ? 252 : (i * 29) & 0xFF));
    }
    // Widths around the vector lengths (8, 16 and 32 lanes), around the
    // narrowest row whose chain is followed in two halves (with halves of
    // each parity), and on both sides of the widest frame the small working
    // block holds.
    for (int width : {1, 2, 3, 5, 6, 7, 8, 9, 11, 16, 17, 21, 31, 32, 33, 64, 101, 127, 128, 129, 130, 131, 2198, 2199}) {
        const int height = 9;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
        for (int i = 0; i < width * height; ++i)
            pixels[i] = static_cast<std::uint8_t>(((i * 7) ^ (i / 5) ^ (i * i / 3)) % 44);  // 40..43 beyond the table
        for (int transparent : {-1, 4})
            ExpectFastMatchesClasses(pixels, width, height, colors, 40, transparent,
                                     "width " + std::to_string(width) + " transparent " + std::to_string(transparent));
    }
}

TEST(DitheredRows, FusedLoopMatchesTheDithererClassesWhereErrorsAlternate) {
    // A channel of 40 where the cells are 0, as in the first row, soon makes
    // errors of 8 and 44 in turn for ever: chains through it that start out
    // of step never meet. Rows of odd and even width, so that a row's second
    // half may start either way.
    const std::vector<std::uint8_t> colors = {40, 91, 142, 0, 0, 0};
    for (int width : {129, 130, 1001, 1002}) {
        const int height = 3;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height, 0);
        for (int transparent : {-1, 1})
            ExpectFastMatchesClasses(pixels, width, height, colors, 2, transparent,
                                     "width " + std::to_string(width) + " transparent " + std::to_string(transparent));
    }
}

TEST(DitheredRows, FusedLoopMatchesTheDithererClassesOnALargeFrame) {
    // A wide frame of a full table: random colours, channels pinned at 0 and
    // 255 and exact web levels (errors of 0, in runs), patches of one colour,
    // and with transparency random transparent pixels and whole transparent
    // stretches.
    std::mt19937 random(20261215);
    auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    std::vector<std::uint8_t> colors(3 * 256);
    for (std::uint8_t& c : colors) {
        const int kind = pick(6);
        c = static_cast<std::uint8_t>(kind == 0 ? 0 : kind == 1 ? 255 : kind == 2 ? 51 * pick(6) : pick(256));
    }
    const int width = 1013, height = 67;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size();) {
        const std::size_t run = pick(4) == 0 ? 1 + pick(40) : 1;
        const auto index = static_cast<std::uint8_t>(pick(256));
        for (std::size_t k = 0; k < run && i < pixels.size(); ++k) pixels[i++] = run > 1 ? index : static_cast<std::uint8_t>(pick(256));
    }
    for (int y = 0; y < height; y += 11)
        std::fill_n(pixels.begin() + static_cast<std::ptrdiff_t>(y) * width + 100, 300, 7);
    std::fill_n(pixels.begin() + 30 * width, width, 7);  // a row with nothing to dither
    for (int transparent : {-1, 7})
        for (int count : {256, 200})  // 200: indices beyond the table too
            ExpectFastMatchesClasses(pixels, width, height, colors, count, transparent,
                                     "transparent " + std::to_string(transparent) + " count " + std::to_string(count));
}

TEST(DitheredRows, ExactPathMatchesTheIndependentScriptToo) {
    for (const char* name : {"gifrender/dither8x8.txt", "gifrender/dither8x8_transparent.txt"}) {
        const auto f = ReadFixture(name);
        TRowBuffer dib(8, 8);
        TMaskBits mask(8, 8);
        RenderDitheredRowsExact(f.pixels.data(), 8, 8, f.colors.data(), int(f.colors.size() / 3), dib,
                                f.transparent >= 0 ? &mask : nullptr, static_cast<std::uint8_t>(f.transparent & 0xFF),
                                nullptr);
        EXPECT_EQ(dib.Pixels(), f.expected) << name;
    }
}

}  // namespace
