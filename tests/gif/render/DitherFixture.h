// The 8 x 8 dithering fixture written by the independent script
// tests/data/gifrender/make_dither_fixture.py: colour table, pixel indices,
// transparent index and the expected web palette indices.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

struct TDitherFixture {
    int transparent = -1;
    std::vector<std::uint8_t> colors;  // red, green, blue triples
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> expected;
};

inline TDitherFixture ReadFixture(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    TDitherFixture f;
    std::string line, word;
    std::vector<std::uint8_t>* target = nullptr;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        s >> word;
        if (word == "transparent") {
            s >> word;
            f.transparent = word == "none" ? -1 : std::stoi(word);
        } else if (word == "colors") {
            target = &f.colors;
        } else if (word == "pixels") {
            target = &f.pixels;
        } else if (word == "expected") {
            target = &f.expected;
        } else if (target) {
            std::istringstream values(line);
            int v;
            while (values >> v) target->push_back(static_cast<std::uint8_t>(v));
        }
    }
    return f;
}
