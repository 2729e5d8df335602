// Decode-only throughput of whole GIF files from memory, in decoded pixels
// per second: the engine's LoadFromStream against giflib's DGifSlurp and, as
// a reference that does more work (it composes every frame into RGBA),
// stb_image. After the runs it prints a table with the ratio to giflib.
//   gif_decode_bench CORPUS_DIR [benchmark options]
#include <benchmark/benchmark.h>
#include <gif_lib.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_GIF
#include <stb/stb_image.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "platform/core/Streams.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct TFile {
    std::string name;
    Bytes bytes;
    double pixels = 0;  // sum of width x height over the frames
};
std::vector<TFile> corpus;

struct TReader {
    const Bytes* bytes;
    std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* buffer, int count) {
    auto* r = static_cast<TReader*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(count, r->bytes->size() - r->at);
    std::memcpy(buffer, r->bytes->data() + r->at, n);
    r->at += n;
    return static_cast<int>(n);
}

void Lirvane(benchmark::State& state, const TFile* file) {
    for (auto _ : state) {
        gif::TGIFImage image;
        platform::TReadOnlyMemoryStream stream(file->bytes.data(), static_cast<std::int64_t>(file->bytes.size()));
        image.LoadFromStream(stream);
        benchmark::DoNotOptimize(image.Images().GetImage(0)->PixelData());
    }
    state.counters["pixels/s"] = benchmark::Counter(file->pixels, benchmark::Counter::kIsIterationInvariantRate);
}

void Giflib(benchmark::State& state, const TFile* file) {
    for (auto _ : state) {
        TReader reader{&file->bytes};
        int error = 0;
        GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK) {
            state.SkipWithError("giflib failed");
            break;
        }
        benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits);
        DGifCloseFile(gif, &error);
    }
    state.counters["pixels/s"] = benchmark::Counter(file->pixels, benchmark::Counter::kIsIterationInvariantRate);
}

void StbImage(benchmark::State& state, const TFile* file) {
    for (auto _ : state) {
        int* delays = nullptr;
        int w = 0, h = 0, frames = 0, channels = 0;
        stbi_uc* rgba = stbi_load_gif_from_memory(file->bytes.data(), static_cast<int>(file->bytes.size()), &delays,
                                                  &w, &h, &frames, &channels, 4);
        if (!rgba) {
            state.SkipWithError("stb_image failed");
            break;
        }
        benchmark::DoNotOptimize(rgba);
        stbi_image_free(rgba);
        stbi_image_free(delays);
    }
    state.counters["pixels/s"] = benchmark::Counter(file->pixels, benchmark::Counter::kIsIterationInvariantRate);
}

// A benchmark of wrong answers would be worthless: the corpus is checked first.
bool SamePixelsAsGiflib(gif::TGIFImage& image, const Bytes& bytes) {
    TReader reader{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&reader, ReadFromMemory, &error);
    if (!gif || DGifSlurp(gif) != GIF_OK) return false;
    bool same = gif->ImageCount == image.Images().Count();
    for (int i = 0; same && i < gif->ImageCount; ++i) {
        const gif::TGIFSubImage& frame = *image.Images().GetImage(i);
        same = frame.PixelDataSize() == static_cast<std::int64_t>(gif->SavedImages[i].ImageDesc.Width) *
                                            gif->SavedImages[i].ImageDesc.Height &&
               std::memcmp(frame.PixelData(), gif->SavedImages[i].RasterBits, frame.PixelDataSize()) == 0;
    }
    DGifCloseFile(gif, &error);
    return same;
}

// Keeps every run's rate for the closing table.
class TTableReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
            const std::string name = run.benchmark_name();
            const auto slash = name.find('/');
            const auto counter = run.counters.find("pixels/s");
            if (slash == std::string::npos || counter == run.counters.end()) continue;
            rates[name.substr(slash + 1)][name.substr(0, slash)] = counter->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\n%-16s %14s %14s %14s %10s %10s\n", "file", "lirvane Mpx/s", "giflib Mpx/s", "stb Mpx/s",
                    "vs giflib", "vs stb");
        for (const auto& [file, byDecoder] : rates) {
            auto get = [&](const char* d) { auto f = byDecoder.find(d); return f == byDecoder.end() ? 0.0 : f->second; };
            const double ours = get("lirvane"), giflib = get("giflib"), stb = get("stb_image");
            std::printf("%-16s %14.1f %14.1f %14.1f %9.2fx %9.2fx\n", file.c_str(), ours / 1e6, giflib / 1e6,
                        stb / 1e6, giflib > 0 ? ours / giflib : 0.0, stb > 0 ? ours / stb : 0.0);
        }
    }

private:
    std::map<std::string, std::map<std::string, double>> rates;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: gif_decode_bench CORPUS_DIR [benchmark options]\n");
        return 2;
    }
    for (const auto& entry : std::filesystem::directory_iterator(argv[1])) {
        if (entry.path().extension() != ".gif") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        TFile file{entry.path().stem().string(), Bytes(std::istreambuf_iterator<char>(in), {})};
        gif::TGIFImage image;
        platform::TReadOnlyMemoryStream stream(file.bytes.data(), static_cast<std::int64_t>(file.bytes.size()));
        image.LoadFromStream(stream);
        for (int i = 0; i < image.Images().Count(); ++i) file.pixels += static_cast<double>(image.Images().GetImage(i)->PixelDataSize());
        if (!SamePixelsAsGiflib(image, file.bytes)) {
            std::fprintf(stderr, "gif_decode_bench: %s decodes differently from giflib\n", file.name.c_str());
            return 1;
        }
        corpus.push_back(std::move(file));
    }
    if (corpus.empty()) {
        std::fprintf(stderr, "gif_decode_bench: no .gif files in %s (make them with bench/make_corpus.sh)\n", argv[1]);
        return 2;
    }
    for (const TFile& file : corpus) {
        benchmark::RegisterBenchmark(("lirvane/" + file.name).c_str(), Lirvane, &file)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("giflib/" + file.name).c_str(), Giflib, &file)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("stb_image/" + file.name).c_str(), StbImage, &file)->Unit(benchmark::kMillisecond);
    }
    TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
