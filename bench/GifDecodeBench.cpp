// Decode-only throughput of whole GIF files from memory, in decoded pixels
// per second: the engine's LoadFromStream against giflib's DGifSlurp and, as
// a reference that does more work (it composes every frame into RGBA),
// stb_image. After the runs it prints a table with the ratio to giflib.
// All decoders share one process here, so freed memory stays warm between
// runs; gif_decode_table measures each file in a process of its own.
//   gif_decode_bench CORPUS_DIR [benchmark options]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/PeerDecoders.h"

namespace {

struct TFile {
    std::string name;
    bench::Bytes bytes;
    double pixels = 0;  // sum of width x height over the frames
};
std::vector<TFile> corpus;

void Decoding(benchmark::State& state, const TFile* file, bool (*decode)(const bench::Bytes&)) {
    for (auto _ : state) {
        if (!decode(file->bytes)) {
            state.SkipWithError("decoding failed");
            break;
        }
    }
    state.counters["pixels/s"] = benchmark::Counter(file->pixels, benchmark::Counter::kIsIterationInvariantRate);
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
        TFile file{entry.path().stem().string(), bench::ReadFile(entry.path().string())};
        file.pixels = bench::DecodedPixels(file.bytes);
        if (!bench::SamePixelsAsGiflib(file.bytes)) {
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
        benchmark::RegisterBenchmark(("lirvane/" + file.name).c_str(), Decoding, &file, bench::DecodeWithLirvane)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("giflib/" + file.name).c_str(), Decoding, &file, bench::DecodeWithGiflib)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("stb_image/" + file.name).c_str(), Decoding, &file, bench::DecodeWithStbImage)
            ->Unit(benchmark::kMillisecond);
    }
    TTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
