// What the review log costs with ten years of daily use in it (100,000
// answers over the 72 letter items): replaying it to the memory states,
// opening the store (reading, parsing and replaying the file), and saving
// one more answer (appended and flushed to the disk). The goals: replay at
// most 50 ms, a save at most 5 ms. The folder is the temporary folder, or
// the one named (a save's flush is the disk's own time):
//   build/bench/bench/review_bench [FOLDER]
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "practice/Items.h"
#include "practice/ReviewLog.h"
#include "practice/ReviewStore.h"
#include "practice/UtcTime.h"

using namespace practice;
namespace fs = std::filesystem;

namespace {

constexpr int kAnswers = 100'000;
fs::path folder;

// About 27 answers a day for ten years, mostly right, now and then missed.
std::vector<TReview> TenYears() {
    const auto items = LetterItems();
    std::vector<TReview> log;
    std::uint32_t seed = 12345;
    TInstant time = *ParseUtc("2015-01-01T08:00:00Z");
    for (int n = 0; n < kAnswers; ++n) {
        seed = seed * 1664525u + 1013904223u;
        const int grade = (seed >> 24) < 30 ? 1 : (seed >> 24) < 50 ? 2 : (seed >> 24) < 240 ? 3 : 4;
        time += n % 27 == 26 ? std::chrono::hours(23) : std::chrono::minutes(2);
        log.push_back({time, items[(seed >> 8) % items.size()], grade, static_cast<int>(seed % 5000), 0});
    }
    return log;
}

const std::vector<TReview>& Log() {
    static const std::vector<TReview> log = TenYears();
    return log;
}

void WriteLogFile() {
    fs::create_directories(folder);
    std::ofstream out(folder / "progress.txt", std::ios::binary | std::ios::trunc);
    out << LogHeader();
    for (const TReview& review : Log()) out << FormatLogLine(review);
}

void BM_ReplayLog(benchmark::State& state) {
    const TFsrs fsrs;
    TMemoryStates states(fsrs);
    for (auto _ : state) {
        states.Replay(Log());
        benchmark::DoNotOptimize(states.All().size());
    }
    state.counters["answers"] = kAnswers;
}
BENCHMARK(BM_ReplayLog)->Unit(benchmark::kMillisecond);

void BM_ParseLog(benchmark::State& state) {
    std::string text = LogHeader();
    for (const TReview& review : Log()) text += FormatLogLine(review);
    for (auto _ : state) benchmark::DoNotOptimize(ParseLog(text)->reviews.size());
}
BENCHMARK(BM_ParseLog)->Unit(benchmark::kMillisecond);

void BM_OpenStore(benchmark::State& state) {
    WriteLogFile();
    const TVirtualWallClock clock(Log().back().time);
    for (auto _ : state) {
        const TReviewStore store(folder, clock);
        benchmark::DoNotOptimize(store.States().All().size());
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

void BM_SaveAnswer(benchmark::State& state) {
    WriteLogFile();
    TVirtualWallClock clock(Log().back().time);
    TReviewStore store(folder, clock);
    const auto items = LetterItems();
    std::size_t n = 0;
    for (auto _ : state) {
        clock.Advance(std::chrono::seconds(5));
        store.Record(items[n++ % items.size()], TGrade::grGood, std::chrono::milliseconds(1500));
    }
    if (store.Waiting() != 0) state.SkipWithError("the answers were not saved");
}
BENCHMARK(BM_SaveAnswer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::string pattern = ((argc > 1 ? fs::path(argv[1]) : fs::temp_directory_path()) / "lirvane-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return 1;
    folder = pattern;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(folder);
    return 0;
}
