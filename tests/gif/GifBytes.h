// Builds GIF streams byte by byte for the engine's tests, so every case shows
// exactly which bytes it feeds the reader. Every field written is named.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace giftest {

using Bytes = std::vector<std::uint8_t>;

// Packs LZW codes least significant bit first, as GIF stores them.
class CodeWriter {
public:
    // code: the value; width: its width in bits at this point of the stream.
    CodeWriter& Put(int code, int width) {
        for (int i = 0; i < width; ++i) {
            if (bitCount_ % 8 == 0) bytes_.push_back(0);
            if ((code >> i) & 1) bytes_.back() |= static_cast<std::uint8_t>(1 << (bitCount_ % 8));
            ++bitCount_;
        }
        return *this;
    }
    const Bytes& Data() const { return bytes_; }
    int BitCount() const { return bitCount_; }

private:
    Bytes bytes_;
    int bitCount_ = 0;
};

// A plain LZW encoder: clear code first, entries up to 4095, a clear code when
// the table is full, the end code last. Pixels must be below 1 << minCodeSize.
inline Bytes EncodeLZW(int minCodeSize, const Bytes& pixels) {
    CodeWriter out;
    const int clear = 1 << minCodeSize, end = clear + 1;
    int width = minCodeSize + 1, next = clear + 2;
    std::map<std::pair<int, int>, int> table;  // (prefix code, byte) -> code
    out.Put(clear, width);
    int prefix = -1;
    int sinceClear = 0;  // codes written since the last clear code
    for (std::uint8_t p : pixels) {
        if (prefix < 0) {
            prefix = p;
            continue;
        }
        const auto found = table.find({prefix, p});
        if (found != table.end()) {
            prefix = found->second;
            continue;
        }
        out.Put(prefix, width);
        ++sinceClear;
        if (next < 4096) {
            table[{prefix, p}] = next++;
            if (sinceClear >= 2 && next > (1 << width) && width < 12) ++width;
        } else {
            out.Put(clear, width);
            table.clear();
            width = minCodeSize + 1;
            next = clear + 2;
            sinceClear = 0;
        }
        prefix = p;
    }
    if (prefix >= 0) {
        out.Put(prefix, width);
        // The decoder, one entry behind, adds one for this code unless it is
        // the first after a clear; that entry may widen the end code.
        if (sinceClear > 0 && next <= 4096 && next >= (1 << width) && width < 12) ++width;
    }
    out.Put(end, width);
    return out.Data();
}

class GifBytes {
public:
    // Signature and version: "GIF" and "89a" unless told otherwise.
    GifBytes& Header(const std::string& text = "GIF89a") {
        for (char c : text) bytes.push_back(static_cast<std::uint8_t>(c));
        return *this;
    }
    // Logical screen descriptor (7 bytes).
    GifBytes& Screen(int width, int height, int packed = 0, int background = 0, int aspect = 0) {
        Word(width);                 // logical screen width
        Word(height);                // logical screen height
        Byte(packed);                // bit 7 global table, bits 6-4 resolution, bit 3 sort, bits 2-0 size N
        Byte(background);            // background colour index
        return Byte(aspect);         // pixel aspect ratio
    }
    // count colour entries, entry i being red i, green 255 - i, blue i * 7.
    GifBytes& ColorTable(int count) {
        for (int i = 0; i < count; ++i) {
            Byte(i);                 // red
            Byte(255 - i);           // green
            Byte(i * 7);             // blue
        }
        return *this;
    }
    // Graphic control extension (8 bytes).
    GifBytes& GraphicControl(int packed, int delay, int transparentIndex) {
        Byte(0x21);                  // extension introducer
        Byte(0xF9);                  // graphic control label
        Byte(4);                     // block size
        Byte(packed);                // bit 0 transparent, bit 1 user input, bits 4-2 disposal
        Word(delay);                 // delay in hundredths of a second
        Byte(transparentIndex);      // transparent colour index
        return Byte(0);              // block terminator
    }
    // Comment extension, one sub-block per text.
    GifBytes& Comment(const std::vector<std::string>& texts) {
        Byte(0x21);                  // extension introducer
        Byte(0xFE);                  // comment label
        for (const auto& t : texts) SubBlock(Bytes(t.begin(), t.end()));
        return Byte(0);              // block terminator
    }
    // Application extension: block size, identification, then the given sub-blocks.
    GifBytes& Application(const std::string& identification, const std::vector<Bytes>& subBlocks,
                          int blockSize = 11) {
        Byte(0x21);                  // extension introducer
        Byte(0xFF);                  // application label
        Byte(blockSize);             // block size (11 in a well-formed file)
        for (char c : identification) Byte(c);  // identifier (8) and authentication code (3)
        for (const auto& b : subBlocks) SubBlock(b);
        return Byte(0);              // block terminator
    }
    // The looping application extension with its loop-count sub-block.
    GifBytes& Loop(int count) {
        return Application("NETSCAPE2.0", {{1, static_cast<std::uint8_t>(count & 0xFF),
                                            static_cast<std::uint8_t>(count >> 8)}});  // id 1, loop count
    }
    // Image descriptor (10 bytes).
    GifBytes& Descriptor(int left, int top, int width, int height, int packed = 0) {
        Byte(0x2C);                  // image separator
        Word(left);                  // left
        Word(top);                   // top
        Word(width);                 // width
        Word(height);                // height
        return Byte(packed);         // bit 7 local table, bit 6 interlace, bits 2-0 size N
    }
    // Image data: minimum code size, the codes in sub-blocks of at most
    // chunk bytes, and the terminator unless told otherwise.
    GifBytes& ImageData(int minCodeSize, const Bytes& codes, int chunk = 255, bool terminator = true) {
        Byte(minCodeSize);           // LZW minimum code size
        for (std::size_t at = 0; at < codes.size(); at += chunk)
            SubBlock(Bytes(codes.begin() + at, codes.begin() + std::min(codes.size(), at + chunk)));
        if (terminator) Byte(0);     // block terminator
        return *this;
    }
    // A whole frame of pixels below 1 << minCodeSize, encoded here.
    GifBytes& Frame(int width, int height, int minCodeSize, const Bytes& pixels, int packed = 0) {
        Descriptor(0, 0, width, height, packed);
        return ImageData(minCodeSize, EncodeLZW(minCodeSize, pixels));
    }
    GifBytes& Trailer() { return Byte(0x3B); }
    // A data sub-block: size byte, then the bytes.
    GifBytes& SubBlock(const Bytes& data) {
        Byte(static_cast<int>(data.size()));
        bytes.insert(bytes.end(), data.begin(), data.end());
        return *this;
    }
    GifBytes& Byte(int value) {
        bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    GifBytes& Word(int value) {
        Byte(value & 0xFF);
        return Byte((value >> 8) & 0xFF);
    }

    Bytes bytes;
};

}  // namespace giftest
