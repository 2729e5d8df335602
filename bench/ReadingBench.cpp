// What a reading question costs before its word is heard: decoding a word's
// recording from memory (a short word and the longest), taking it from the
// cache once a round has kept it, and reading both tables, which the reading
// window does when it opens.
//   build/bench/bench/reading_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "practice/ReadingContent.h"
#include "sound/SpeechCache.h"
#include "sound/SpeechFile.h"

namespace {

const std::string kTables = std::string(LIRVANE_SOURCE_DIR) + "/assets/reading/";

std::string SpeechPath(const std::string& word) { return kTables + "speech/" + word + ".opus"; }

void DecodeWord(benchmark::State& state, const std::string& word) {
    std::ifstream file(SpeechPath(word), std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    double seconds = 0;
    for (auto _ : state) {
        const auto clip = sound::DecodeSpeech(bytes);
        if (!clip) state.SkipWithError("the recording does not decode");
        seconds = clip ? clip->DurationMs() / 1000.0 : 0;
        benchmark::DoNotOptimize(clip);
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
    state.counters["sound_s"] = seconds;
}

void BM_DecodeShortWord(benchmark::State& state) { DecodeWord(state, "γη"); }
void BM_DecodeLongestWord(benchmark::State& state) { DecodeWord(state, "συγχαρητήρια"); }

void BM_KeptWord(benchmark::State& state) {
    sound::TSpeechCache cache(SpeechPath);
    cache.KeepOnly({"μπαμπάς"});
    for (auto _ : state) benchmark::DoNotOptimize(cache.Get("μπαμπάς"));
}

void BM_ReadTables(benchmark::State& state) {
    std::size_t words = 0;
    for (auto _ : state) {
        const auto content = practice::TReadingContent::Load(kTables + "units.tsv", kTables + "words.tsv");
        words = content.Words().size();
    }
    state.counters["words"] = static_cast<double>(words);
}

}  // namespace

BENCHMARK(BM_DecodeShortWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLongestWord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeptWord);
BENCHMARK(BM_ReadTables)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
