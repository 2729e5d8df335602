// The C library's face against the object model and giflib, in process, on
// the decoder corpus: each file decoded to indices through the object model
// and through lirvane_gif_open_memory, and composed to RGBA through
// lirvane_gif_compose against giflib's DGifSlurp followed by a plain
// composition loop. Processor time of this thread, the decoders taken in
// turn round after round, medians; the goals are checked at the end.
//   bench/make_corpus.sh build/bench/corpus
//   build/bench/bench/gif_face_table build/bench/corpus [ROUNDS]
#include <gif_lib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/PeerDecoders.h"
#include "lirvane/gif.h"

namespace {

using bench::Bytes;

// Each way stores one byte of its result here; a write to a volatile cannot be left out, so every
// result is read at least once.
volatile std::uint8_t sink;

// Processor time of the calling thread only, in seconds, so time spent waiting or in other threads
// does not count.
double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

// Asks for frame 0's indices only when the open succeeded, calls close whatever open returned, and
// reports success by the open's code.
bool FaceIndices(const Bytes& file) {
    lirvane_gif* gif = nullptr;
    const int code = lirvane_gif_open_memory(file.data(), file.size(), nullptr, &gif);
    const std::uint8_t* pixels = nullptr;
    if (code == LIRVANE_GIF_OK) lirvane_gif_indices(gif, 0, &pixels);
    if (pixels) sink = pixels[0];
    lirvane_gif_close(gif);
    return code == LIRVANE_GIF_OK;
}

// Composes the frames in order from 0 and stops at the first that does not compose; the RGBA of
// each is touched through sink.
bool FaceComposed(const Bytes& file) {
    lirvane_gif* gif = nullptr;
    bool ok = lirvane_gif_open_memory(file.data(), file.size(), nullptr, &gif) == LIRVANE_GIF_OK;
    lirvane_gif_screen screen;
    lirvane_gif_get_screen(gif, &screen);
    for (int i = 0; ok && i < screen.frame_count; ++i) {
        const std::uint8_t* rgba = nullptr;
        ok = lirvane_gif_compose(gif, i, &rgba) == LIRVANE_GIF_OK;
        if (ok && rgba) sink = rgba[0];
    }
    lirvane_gif_close(gif);
    return ok;
}

// The file and the read position that giflib's callback moves forward.
struct TReader {
    const Bytes* bytes;
    std::size_t at = 0;
};

// Copies at most count bytes, fewer at the end: a 10-byte file read at 8 with count 4 copies 2,
// leaves at at 10, and returns 0 on every later call.
int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
    auto* r = static_cast<TReader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(count, r->bytes->size() - r->at);
    std::memcpy(buffer, r->bytes->data() + r->at, n);
    r->at += n;
    return static_cast<int>(n);
}

// giflib's decode, then each frame composed the plain way: its colours over
// the screen through its transparent index, disposal 2 clearing its
// rectangle afterwards and 3 putting the screen back as it was.
bool GiflibComposed(const Bytes& file) {
    TReader reader{&file};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) {
        if (gif) DGifCloseFile(gif, &error);
        return false;
    }
    const int w = gif->SWidth, h = gif->SHeight;
    // One packed colour per screen pixel, starting at 0, which is also what disposal 2 clears back
    // to.
    std::vector<std::uint32_t> screen(static_cast<std::size_t>(w) * h, 0), saved;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& frame = gif->SavedImages[i];
        // Starts from no disposal and no transparent index before giflib reads the frame's
        // extensions into it.
        GraphicsControlBlock gcb{DISPOSAL_UNSPECIFIED, false, 0, NO_TRANSPARENT_COLOR};
        DGifSavedExtensionToGCB(gif, i, &gcb);
        // The frame's own colour map wins over the screen's.
        const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
        std::uint32_t colours[256] = {};
        for (int c = 0; map && c < map->ColorCount; ++c)
            colours[c] = map->Colors[c].Red | (map->Colors[c].Green << 8) | (map->Colors[c].Blue << 16) | 0xFF000000u;
        // The screen before this frame is drawn, restored after it for disposal 3.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) saved = screen;
        const int left = frame.ImageDesc.Left, top = frame.ImageDesc.Top;
        const int fw = frame.ImageDesc.Width, fh = frame.ImageDesc.Height;
        // The frame is clipped to the screen's right and bottom edges.
        const int right = std::min(left + fw, w), bottom = std::min(top + fh, h);
        for (int y = top; y < bottom; ++y) {
            const GifByteType* in = frame.RasterBits + static_cast<std::size_t>(y - top) * fw;
            std::uint32_t* out = screen.data() + static_cast<std::size_t>(y) * w;
            for (int x = left; x < right; ++x) {
                const int index = in[x - left];
                // With no transparent colour no index matches it, so every pixel of the frame is
                // drawn.
                if (index != gcb.TransparentColor) out[x] = colours[index];
            }
        }
        sink = static_cast<std::uint8_t>(screen[0]);
        if (gcb.DisposalMode == DISPOSE_BACKGROUND)
            for (int y = top; y < bottom; ++y)
                std::fill(screen.begin() + static_cast<std::ptrdiff_t>(y) * w + left,
                          screen.begin() + static_cast<std::ptrdiff_t>(y) * w + right, 0u);
        // The swap puts the copy back; saved is overwritten again before it is next used.
        if (gcb.DisposalMode == DISPOSE_PREVIOUS) screen.swap(saved);
    }
    DGifCloseFile(gif, &error);
    return true;
}

// A name for the messages and the decode under test.
struct TWay {
    const char* name;
    std::function<bool(const Bytes&)> run;
};

// Takes a copy and returns the upper middle value for an even count: of 4 values, index 2.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: gif_face_table CORPUS_DIR [ROUNDS]\n");
        return 2;
    }
    // 15 rounds unless given; a count that reads as 0 or less becomes 1.
    const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 15;
    std::vector<std::filesystem::path> paths;
    // Only .gif files, sorted so the rows keep one order; an empty folder prints only the header
    // and passes.
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().extension() == ".gif") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    // The order here is the order of times below: 0 model, 1 indices, 2 RGBA, 3 giflib.
    const TWay ways[] = {{"object model", bench::DecodeWithLirvane},
                         {"face indices", FaceIndices},
                         {"face RGBA", FaceComposed},
                         {"giflib RGBA", GiflibComposed}};
    std::printf("%-12s %8s | %12s %12s %12s %12s | %9s %9s\n", "file", "Kpx", "model ns/px", "face ns/px",
                "RGBA ns/px", "giflib ns/px", "indices", "RGBA");
    bool allMet = true;
    for (const auto& path : paths) {
        const Bytes file = bench::ReadFile(path.string());
        const double pixels = bench::DecodedPixels(file);
        // Enough repeats a round for about 30 ms of the slowest way.
        double once = 0;
        // One run of each way both checks that it succeeds and times it; the slowest time sets the
        // repeats.
        for (const TWay& way : ways) {
            const double start = ThreadSeconds();
            if (!way.run(file)) {
                std::fprintf(stderr, "gif_face_table: %s failed on %s\n", way.name, path.c_str());
                return 1;
            }
            once = std::max(once, ThreadSeconds() - start);
        }
        // A slowest way of 2 ms gives 0.03 / 0.002 = 15 repeats, kept within 1 to 2000; the floor
        // of 1e-7 s keeps a zero time from dividing.
        const int repeats = static_cast<int>(std::clamp(0.03 / std::max(once, 1e-7), 1.0, 2000.0));
        std::vector<std::vector<double>> times(4);
        // Each round takes every way in turn, so a change in the machine's load falls on all four
        // alike.
        for (int round = 0; round < rounds; ++round)
            for (std::size_t w = 0; w < 4; ++w) {
                const double start = ThreadSeconds();
                for (int r = 0; r < repeats; ++r) ways[w].run(file);
                // Nanoseconds per decoded pixel for one run, averaged over the round's repeats.
                times[w].push_back((ThreadSeconds() - start) / repeats * 1e9 / pixels);
            }
        const double model = Median(times[0]), indices = Median(times[1]), rgba = Median(times[2]),
                     giflib = Median(times[3]);
        // Indices at least as fast as the object model (within 3%, this
        // measurement's spread on a busy machine); RGBA 3x giflib's.
        const bool met = model / indices >= 0.97 && giflib / rgba >= 3;
        allMet = allMet && met;
        std::printf("%-12s %8.1f | %12.3f %12.3f %12.3f %12.3f | %8.2fx %8.2fx %s\n", path.stem().c_str(),
                    pixels / 1e3, model, indices, rgba, giflib, model / indices, giflib / rgba, met ? "" : "MISSED");
    }
    std::printf("\nindices: the object model's time over the face's (goal 1x: as fast; 0.97 allowed for noise);\n"
                "RGBA: giflib's decode and plain composition over the face's composition (goal 3x). %s\n",
                allMet ? "All met." : "NOT ALL MET.");
    // Exit code 3 when a goal is missed, distinct from 1 for a failed decode and 2 for usage.
    return allMet ? 0 : 3;
}
