// Every embedded asset against the byte layouts it must have: the 28
// recordings, the 48 button bitmaps, the icon and the panel's first picture.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <ostream>
#include <set>
#include <span>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Resources.h"

using namespace platform;

namespace {

// Looks the resource up by name and type and returns a view over its bytes; a missing resource
// gives an empty span, so the callers' size assertions fail rather than reading through a null
// pointer.
std::span<const std::uint8_t> Bytes(std::string_view name, std::string_view type) {
    const TResource* r = FindResource(name, type);
    if (r == nullptr) return {};
    return {r->data, static_cast<std::size_t>(r->size)};
}

// Reads a little-endian 16-bit value, low byte first: bytes 0x34 0x12 give 0x1234. The caller must
// keep at + 1 inside the span.
std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
// Joins two little-endian halves, low half first: bytes 01 00 02 00 give 0x00020001.
std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t at) {
    return U16(b, at) | static_cast<std::uint32_t>(U16(b, at + 2)) << 16;
}
// The same four bytes read as signed, for the bitmap headers' width and height fields.
std::int32_t I32(std::span<const std::uint8_t> b, std::size_t at) { return static_cast<std::int32_t>(U32(b, at)); }
// Copies n raw bytes as text: four for chunk ids, two for the bitmap signature, seven for the
// panel's class name.
std::string Tag(std::span<const std::uint8_t> b, std::size_t at, std::size_t n = 4) {
    return {reinterpret_cast<const char*>(b.data() + at), n};
}

// ---- Recordings

struct WaveRow {
    // Resource name, looked up with type "WAVE".
    const char* name;
    // Whole resource size in bytes, headers included.
    std::size_t length;
    std::uint32_t rate;
    // Whether a 12-byte fact chunk sits between the format and data chunks, which moves the data
    // header from offset 36 to 48.
    bool fact;
    // Expected playing time, given to three decimals.
    double seconds;
    // Bytes after the data chunk that its length does not count.
    std::size_t trailing;
};

// Worked rows: GOOD_MORN has 31660 - 36 - 8 - 8 = 31608 data bytes, 15804 samples, and 15804 /
// 22050 = 0.7167 s; LETTER_0 has 110306 - 48 - 8 = 110250 bytes, 55125 samples, and 1.250 s at
// 44100.
const WaveRow kWaves[] = {
    {"GOOD_NIGT", 23890, 22050, false, 0.541, 0}, {"GOOD_MORN", 31660, 22050, false, 0.717, 8},
    {"GOOD_NOON", 48812, 22050, false, 1.106, 8}, {"GOOD_EVEN", 35628, 22050, false, 0.807, 8},
    {"LETTER_0", 110306, 44100, true, 1.250, 0},  {"LETTER_1", 110306, 44100, true, 1.250, 0},
    {"LETTER_2", 220556, 44100, true, 2.500, 0},  {"LETTER_3", 110306, 44100, true, 1.250, 0},
    {"LETTER_4", 132356, 44100, true, 1.500, 0},  {"LETTER_5", 126288, 44100, true, 1.431, 0},
    {"LETTER_6", 124366, 44100, true, 1.409, 0},  {"LETTER_7", 131356, 44100, true, 1.489, 0},
    {"LETTER_8", 152942, 44100, true, 1.733, 0},  {"LETTER_9", 132356, 44100, true, 1.500, 0},
    {"LETTER_10", 176456, 44100, true, 2.000, 0}, {"LETTER_11", 119644, 44100, true, 1.356, 0},
    {"LETTER_12", 132356, 44100, true, 1.500, 0}, {"LETTER_13", 88256, 44100, true, 1.000, 0},
    {"LETTER_14", 122362, 44100, true, 1.387, 0}, {"LETTER_15", 66206, 44100, true, 0.750, 0},
    {"LETTER_16", 88256, 44100, true, 1.000, 0},  {"LETTER_17", 132356, 44100, true, 1.500, 0},
    {"LETTER_18", 154406, 44100, true, 1.750, 0}, {"LETTER_19", 132356, 44100, true, 1.500, 0},
    {"LETTER_20", 110306, 44100, true, 1.250, 0}, {"LETTER_21", 110306, 44100, true, 1.250, 0},
    {"LETTER_22", 150966, 44100, true, 1.711, 0}, {"LETTER_23", 154930, 44100, true, 1.756, 0},
};

// Lets gtest name a failing row by its resource name instead of dumping the struct's bytes.
void PrintTo(const WaveRow& w, std::ostream* os) { *os << w.name; }

class Recording : public ::testing::TestWithParam<WaveRow> {};

// Walks the RIFF header at fixed offsets: 44 bytes before the samples without a fact chunk, 56
// with one.
TEST_P(Recording, HasTheStatedLayout) {
    const WaveRow& w = GetParam();
    const TResource* r = FindResource(w.name, "WAVE");
    ASSERT_NE(r, nullptr);
    // The recordings carry language 0, while the bitmaps and the icon group carry 0x0419.
    EXPECT_EQ(r->language, 0);
    const auto b = Bytes(w.name, "WAVE");
    ASSERT_EQ(b.size(), w.length);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    // The RIFF size counts everything after its own 8 bytes of id and size.
    EXPECT_EQ(U32(b, 4), w.length - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "fmt ");
    // A 16-byte format chunk, the plain form with no extension bytes.
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), 1);  // mono
    EXPECT_EQ(U32(b, 24), w.rate);
    // Byte rate is rate times the 2-byte block of one 16-bit mono sample: 22050 gives 44100.
    EXPECT_EQ(U32(b, 28), w.rate * 2);
    EXPECT_EQ(U16(b, 32), 2);
    EXPECT_EQ(U16(b, 34), 16);
    std::size_t dataHeader = 36;
    if (w.fact) {
        EXPECT_EQ(Tag(b, 36), "fact");
        EXPECT_EQ(U32(b, 40), 4u);
        // Only fact rows reach here, and all of them have no trailing bytes, so 110306 - 56 =
        // 110250 bytes gives 55125 samples.
        EXPECT_EQ(U32(b, 44), (w.length - 56) / 2);  // sample count
        dataHeader = 48;
    }
    EXPECT_EQ(Tag(b, dataHeader), "data");
    const std::size_t dataLength = U32(b, dataHeader + 4);
    // The data length leaves out the 8-byte data header and any trailing bytes.
    EXPECT_EQ(dataLength, w.length - dataHeader - 8 - w.trailing);
    EXPECT_EQ(dataLength % 2, 0u);
    // Two bytes per sample, divided by the rate; half a millisecond of slack matches the table's
    // three decimals.
    EXPECT_NEAR(dataLength / 2.0 / w.rate, w.seconds, 0.0005);
}

// Speech, not silence and not noise: loud stretches lasting a word, and
// true quiet around them.
TEST_P(Recording, HoldsSpeechWellAboveItsSilence) {
    const WaveRow& w = GetParam();
    const auto b = Bytes(w.name, "WAVE");
    ASSERT_EQ(b.size(), w.length);
    // The first sample byte sits right after the 44- or 56-byte header.
    const std::size_t start = w.fact ? 56 : 44;
    // Trailing bytes are not samples.
    const std::size_t count = (w.length - start - w.trailing) / 2;
    // 441 samples at 22050, 882 at 44100.
    const std::size_t window = w.rate / 50;  // 20 ms
    std::vector<double> levels;
    // Only whole windows are measured; a partial window at the end is dropped.
    for (std::size_t i = 0; i + window <= count; i += window) {
        double sum = 0;
        for (std::size_t j = i; j < i + window; ++j) {
            // Each unsigned little-endian word is reinterpreted as a signed 16-bit sample.
            const double s = static_cast<std::int16_t>(U16(b, start + 2 * j));
            sum += s * s;
        }
        // Root-mean-square level of the window.
        levels.push_back(std::sqrt(sum / window));
    }
    // A window at RMS 300 or more counts as speech.
    const std::size_t speechWindows = std::count_if(levels.begin(), levels.end(), [](double l) { return l >= 300; });
    const double loudest = *std::max_element(levels.begin(), levels.end());
    const double quietest = *std::min_element(levels.begin(), levels.end());
    // Written to the test report for inspection only; nothing checks these values.
    RecordProperty("loudest_rms", static_cast<int>(loudest));
    RecordProperty("quietest_rms", static_cast<int>(quietest));
    // Each window is 20 ms, so at least 10 windows must be loud.
    EXPECT_GE(speechWindows * 20, 200u) << "milliseconds of speech";
    EXPECT_GE(loudest, 3000.0);
    // A 100-times amplitude ratio is 40 dB; the + 1 keeps the bound meaningful when the quietest
    // window is exactly zero, which then demands a peak of at least 100.
    EXPECT_GE(loudest, 100 * (quietest + 1)) << "speech at least 40 dB above the silence";
    // Every recording opens with a moment of silence before the word.
    EXPECT_LT(levels.front(), 10.0);
}

// Each row becomes its own test named after its resource, e.g.
// Assets/Recording.HasTheStatedLayout/LETTER_0.
INSTANTIATE_TEST_SUITE_P(Assets, Recording, ::testing::ValuesIn(kWaves),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Button bitmaps

using Rgb = std::array<std::uint8_t, 3>;

// Splits 0xRRGGBB into red, green and blue bytes: 0xa6caf0 gives {0xa6, 0xca, 0xf0}.
constexpr Rgb Hex(std::uint32_t c) {
    return {static_cast<std::uint8_t>(c >> 16), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
}

// The 8 x 8 x 4 cube, red fastest, with the twenty system colours at both ends.
std::array<Rgb, 256> SharedColourTable() {
    // Index k gives red k % 8 * 32, green k / 8 % 8 * 32 and blue k / 64 * 64; k = 73 gives {32,
    // 32, 64}.
    std::array<Rgb, 256> table{};
    for (int k = 0; k < 256; ++k)
        table[k] = {static_cast<std::uint8_t>(k % 8 * 32), static_cast<std::uint8_t>(k / 8 % 8 * 32),
                    static_cast<std::uint8_t>(k / 64 * 64)};
    const std::uint32_t low[10] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080,
                                   0x800080, 0x008080, 0xc0c0c0, 0xc0dcc0, 0xa6caf0};
    const std::uint32_t high[10] = {0xfffbf0, 0xa0a0a4, 0x808080, 0xff0000, 0x00ff00,
                                    0xffff00, 0x0000ff, 0xff00ff, 0x00ffff, 0xffffff};
    // The first ten and last ten entries (indexes 246 to 255) are overwritten, replacing the cube
    // colours there.
    for (int i = 0; i < 10; ++i) {
        table[i] = Hex(low[i]);
        table[246 + i] = Hex(high[i]);
    }
    return table;
}

// face is the colour that dominates inside the bevel, letter is the glyph's colour, key is the
// colour of the corners.
struct ButtonRow {
    std::string name;
    Rgb face, letter, key;
};

std::vector<ButtonRow> Buttons() {
    const Rgb lightBlue = Hex(0xa6caf0), brown = Hex(0x602000);
    std::vector<ButtonRow> rows;
    // 24 pairs give 48 rows: each "U" has a light blue face with a brown letter, and its "D" swaps
    // the two. Only 0U and 1U use key 0xc0a080, and every D uses 0x0000ff.
    for (int i = 0; i < 24; ++i) {
        rows.push_back({std::to_string(i) + "U", lightBlue, brown, Hex(i < 2 ? 0xc0a080 : 0xffff00)});
        rows.push_back({std::to_string(i) + "D", brown, lightBlue, Hex(0x0000ff)});
    }
    return rows;
}

// Lets gtest name a failing row by its resource name.
void PrintTo(const ButtonRow& b, std::ostream* os) { *os << b.name; }

class ButtonBitmap : public ::testing::TestWithParam<ButtonRow> {};

TEST_P(ButtonBitmap, HasTheStatedLayoutColoursAndCorners) {
    const ButtonRow& row = GetParam();
    const TResource* r = FindResource(row.name, RT_BITMAP);
    ASSERT_NE(r, nullptr);
    // The same language the icon group carries.
    EXPECT_EQ(r->language, 0x0419);
    const auto b = Bytes(row.name, RT_BITMAP);
    // 1992 = 40 header + 256 × 4 colour table + 928 pixel bytes.
    ASSERT_EQ(b.size(), 1992u);
    // A 40-byte info header: 29 × 29 pixels, one plane, 8 bits per pixel, compression 0.
    EXPECT_EQ(U32(b, 0), 40u);
    EXPECT_EQ(I32(b, 4), 29);
    EXPECT_EQ(I32(b, 8), 29);
    EXPECT_EQ(U16(b, 12), 1);
    EXPECT_EQ(U16(b, 14), 8);
    EXPECT_EQ(U32(b, 16), 0u);
    // 928 = 29 rows × 32 bytes, each 29-byte row padded up to a multiple of 4.
    EXPECT_EQ(U32(b, 20), 928u);
    EXPECT_EQ(U32(b, 24), 0u);
    EXPECT_EQ(U32(b, 28), 0u);
    EXPECT_EQ(U32(b, 32), 0u);
    EXPECT_EQ(U32(b, 36), 0u);

    const auto shared = SharedColourTable();
    std::array<Rgb, 256> table{};
    // Entries are stored blue, green, red, then a reserved zero byte; they are reordered to RGB to
    // compare with the shared table.
    for (int k = 0; k < 256; ++k) {
        const std::size_t at = 40 + 4 * k;
        table[k] = {b[at + 2], b[at + 1], b[at]};
        EXPECT_EQ(b[at + 3], 0) << "entry " << k;
    }
    EXPECT_EQ(table, shared);

    // x from the left, y from the bottom: rows are stored bottom row first.
    const auto colour = [&](int x, int y) { return table[b[1064 + 32 * y + x]]; };
    // Pixel indexes start at 1064 = 40 + 1024, with a 32-byte row stride, so (0, 0) is the first
    // stored byte.
    EXPECT_EQ(colour(0, 0), row.key) << "bottom-left pixel";
    // The whole square should hold 20 key pixels, five per corner; 0U has 25.
    int keys = 0;
    for (int y = 0; y < 29; ++y)
        for (int x = 0; x < 29; ++x) keys += colour(x, y) == row.key;
    EXPECT_EQ(keys, row.name == "0U" ? 25 : 20);
    // Each corner's 3 × 3 block is walked inward, mirrored: for (28, 0), dx = 0, 1, 2 visits x =
    // 28, 27, 26.
    for (const auto& [cx, cy] : {std::pair{0, 0}, {28, 0}, {0, 28}, {28, 28}}) {
        SCOPED_TRACE(testing::Message() << "corner " << cx << "," << cy);
        EXPECT_EQ(colour(cx, cy), row.key);
        int inCorner = 0;
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx)
                inCorner += colour(cx == 0 ? dx : 28 - dx, cy == 0 ? dy : 28 - dy) == row.key;
        // Exactly 5 of the 9 pixels in each corner block are key-coloured.
        EXPECT_EQ(inCorner, 5);
    }

    // The face fills most of the square inside the bevel; the letter is drawn on it.
    std::map<Rgb, int> inside;
    // 23 × 23 = 529 pixels, skipping a 3-pixel border on each side.
    for (int y = 3; y < 26; ++y)
        for (int x = 3; x < 26; ++x) ++inside[colour(x, y)];
    // Largest count wins; on a tie max_element keeps the first, i.e. the smallest colour in map
    // order.
    const auto mostCommon = std::max_element(inside.begin(), inside.end(),
                                             [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(mostCommon->first, row.face);
    // Reading a missing colour through operator[] inserts a zero count, so an absent letter colour
    // fails the check rather than throwing.
    EXPECT_GE(inside[row.letter], 15) << "pixels in the letter's colour";
}

// Names such as Button0U and Button23D.
INSTANTIATE_TEST_SUITE_P(Assets, ButtonBitmap, ::testing::ValuesIn(Buttons()),
                         [](const auto& info) { return "Button" + info.param.name; });

// ---- Icon

TEST(Icon, OneImageOf32By32In256ColoursWithItsMask) {
    const TResource* group = FindResource("MAINICON", RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->language, 0x0419);
    const auto g = Bytes("MAINICON", RT_GROUP_ICON);
    // 20 = a 6-byte header + one 14-byte entry.
    ASSERT_EQ(g.size(), 20u);
    // Reserved 0, then type 1.
    EXPECT_EQ(U16(g, 0), 0);
    EXPECT_EQ(U16(g, 2), 1);   // icons
    EXPECT_EQ(U16(g, 4), 1);   // one image
    EXPECT_EQ(g[6], 32);       // width
    EXPECT_EQ(g[7], 32);       // height
    EXPECT_EQ(g[8], 0);        // 256 colours
    EXPECT_EQ(U16(g, 10), 1);  // planes
    EXPECT_EQ(U16(g, 12), 8);  // bits per pixel
    // The image's byte count, which must equal the RT_ICON resource's own size checked below.
    EXPECT_EQ(U32(g, 14), 2216u);
    // The entry points to icon resource 1, fetched by the name "1" next.
    EXPECT_EQ(U16(g, 18), 1);  // icon number 1

    const auto icon = Bytes("1", RT_ICON);
    // 2216 = 40 + 1024 + 1024 + 128.
    ASSERT_EQ(icon.size(), 2216u);
    EXPECT_EQ(U32(icon, 0), 40u);
    EXPECT_EQ(I32(icon, 4), 32);
    EXPECT_EQ(I32(icon, 8), 64);  // colour image and mask stacked
    EXPECT_EQ(U16(icon, 12), 1);
    EXPECT_EQ(U16(icon, 14), 8);
    // No compression.
    EXPECT_EQ(U32(icon, 16), 0u);
    // 40 + 1024 colour table + 32 x 32 indexes + 32 rows of 4 mask bytes.
    const auto pixels = icon.subspan(1064, 1024);
    // The mask starts at 2088 = 1064 + 1024; a 32-bit row is already 4-byte aligned, so it is 32 ×
    // 4 bytes.
    const auto mask = icon.subspan(2088, 128);
    // At least three distinct palette indexes among the 1024 pixels.
    EXPECT_GE(std::set<std::uint8_t>(pixels.begin(), pixels.end()).size(), 3u) << "a picture, not a flat square";
    // Counts whole bytes equal to zero, each one a run of 8 opaque pixels under the AND mask;
    // requiring some but fewer than 128 means the mask is neither fully transparent nor fully
    // opaque.
    const auto opaque = std::count(mask.begin(), mask.end(), 0);
    EXPECT_GT(opaque, 0);
    EXPECT_LT(opaque, 128) << "the mask makes some of the square transparent";
}

// ---- The writing panel's first picture

TEST(PanelPicture, IsStoredAsTheWindowDescriptionHoldsIt) {
    // One length byte, the class name, a 4-byte size, then a complete bitmap file.
    const auto p = Bytes("TFORM1_PICTURE", RT_RCDATA);
    ASSERT_EQ(p.size(), 56398u);
    // The name's length: "TBitmap" has 7 characters.
    EXPECT_EQ(p[0], 7);
    EXPECT_EQ(Tag(p, 1, 7), "TBitmap");
    // The size field ends at byte 12 = 1 + 7 + 4, where the bitmap file begins.
    EXPECT_EQ(U32(p, 8), 57398u);  // recorded size
    const auto bmp = p.subspan(12);
    // The 14-byte file header: signature, file size, reserved zero, pixel offset.
    EXPECT_EQ(Tag(bmp, 0, 2), "BM");
    EXPECT_EQ(U32(bmp, 2), 57398u);
    EXPECT_EQ(U32(bmp, 6), 0u);
    EXPECT_EQ(U32(bmp, 10), 2102u);  // pixel offset, as recorded
    EXPECT_EQ(U32(bmp, 14), 40u);
    // 192 × 144 pixels, one plane, 16 bits, compression 3, and 55296 = 144 rows × 384 bytes, where
    // 384 is already a multiple of 4.
    EXPECT_EQ(I32(bmp, 18), 192);
    EXPECT_EQ(I32(bmp, 22), 144);
    EXPECT_EQ(U16(bmp, 26), 1);
    EXPECT_EQ(U16(bmp, 28), 16);
    EXPECT_EQ(U32(bmp, 30), 3u);  // bit fields
    EXPECT_EQ(U32(bmp, 34), 55296u);
    EXPECT_EQ(U32(bmp, 38), 0u);
    EXPECT_EQ(U32(bmp, 42), 0u);
    // 256 colours used, so a 1024-byte table follows the three masks even at 16 bits.
    EXPECT_EQ(U32(bmp, 46), 256u);
    EXPECT_EQ(U32(bmp, 50), 0u);
    // The red, green and blue masks give 5, 6 and 5 bits.
    EXPECT_EQ(U32(bmp, 54), 0xF800u);
    EXPECT_EQ(U32(bmp, 58), 0x07E0u);
    EXPECT_EQ(U32(bmp, 62), 0x001Fu);
    // After the 256-colour table come 144 rows of 192 pixels, to the end.
    const auto pixels = bmp.subspan(66 + 1024);
    // Pixels start at 66 + 1024 = 1090 into the bitmap, and the bytes left must be exactly the
    // image size.
    ASSERT_EQ(pixels.size(), 55296u);
    std::set<std::uint16_t> distinct;
    // One little-endian 16-bit value per pixel.
    for (std::size_t i = 0; i < pixels.size(); i += 2) distinct.insert(U16(pixels, i));
    EXPECT_GE(distinct.size(), 500u) << "a photograph-like picture, not a few flat areas";
}

}  // namespace
