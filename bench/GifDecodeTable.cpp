// Each corpus file decoded in a process of its own, in turn by the engine,
// giflib and stb_image, with the C library's default allocator, as a program
// meets a file: the table gives the pixels, ns per decoded pixel for each
// decoder, the engine's speed against each peer, the peak of the heap and the
// memory mapped by the decoder itself per decoded pixel on the first decode,
// and the page faults per repeated decode, and checks them against the goals.
//   bench/make_corpus.sh build/bench/corpus
//   build/bench/bench/gif_decode_table build/bench/corpus [ROUNDS]
// A child run, which the table starts for itself:
//   gif_decode_table --child lirvane|giflib|stb_image FILE
#include <dlfcn.h>
#include <malloc.h>
#include <cerrno>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/PeerDecoders.h"

// The heap's live bytes, counted around the C library's own allocator (every
// call goes on to it unchanged) while a decode is being measured, and with
// them the anonymous memory a decoder maps itself (the engine's frames past
// the first 2 MiB). The C library's allocator maps big blocks through its own
// internal calls, not through mmap here, so those are counted once, as heap
// (Child checks it).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* block, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* block);
}

namespace {

bool counting = false;
long long liveBytes = 0, peakBytes = 0;

void* Counted(void* block) {
    if (counting && block) {
        liveBytes += static_cast<long long>(malloc_usable_size(block));
        peakBytes = std::max(peakBytes, liveBytes);
    }
    return block;
}

void Uncount(void* block) {
    if (counting && block) liveBytes -= static_cast<long long>(malloc_usable_size(block));
}

long long PageRounded(std::size_t length) {
    static const long long page = sysconf(_SC_PAGESIZE);
    return (static_cast<long long>(length) + page - 1) / page * page;
}

using TMmap = void* (*)(void*, std::size_t, int, int, int, off_t);
using TMunmap = int (*)(void*, std::size_t);

template <typename T>
T Next(const char* name) {
    return reinterpret_cast<T>(dlsym(RTLD_NEXT, name));
}

}  // namespace

// While counting, every unmapping is taken as giving back counted memory: the
// decoders unmap only what they mapped during the decode.
extern "C" {
void* mmap(void* address, std::size_t length, int protection, int flags, int fd, off_t offset) {
    static const TMmap next = Next<TMmap>("mmap");
    void* mapped = next(address, length, protection, flags, fd, offset);
    if (counting && mapped != MAP_FAILED && (flags & MAP_ANONYMOUS)) {
        liveBytes += PageRounded(length);
        peakBytes = std::max(peakBytes, liveBytes);
    }
    return mapped;
}
int munmap(void* address, std::size_t length) {
    static const TMunmap next = Next<TMunmap>("munmap");
    const int result = next(address, length);
    if (counting && result == 0) liveBytes -= PageRounded(length);
    return result;
}
}

extern "C" {
void* malloc(std::size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(std::size_t count, std::size_t size) { return Counted(__libc_calloc(count, size)); }
void* realloc(void* block, std::size_t size) {
    Uncount(block);
    return Counted(__libc_realloc(block, size));
}
void free(void* block) {
    Uncount(block);
    __libc_free(block);
}
void* memalign(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(std::size_t alignment, std::size_t size) { return Counted(__libc_memalign(alignment, size)); }
int posix_memalign(void** block, std::size_t alignment, std::size_t size) {
    *block = Counted(__libc_memalign(alignment, size));
    return *block ? 0 : ENOMEM;
}
}

namespace {

using Clock = std::chrono::steady_clock;
using TDecode = bool (*)(const bench::Bytes&);

const std::map<std::string, TDecode> kDecoders = {
    {"lirvane", bench::DecodeWithLirvane}, {"giflib", bench::DecodeWithGiflib}, {"stb_image", bench::DecodeWithStbImage}};
const char* const kOrder[] = {"lirvane", "giflib", "stb_image"};

struct TRun {
    double nsPerDecode = 0, heapPeak = 0, faultsPerDecode = 0;
};

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// The first decode gives the peak of heap and mappings; the repeats after a
// second one give the time (their median) and the page faults.
int Child(const std::string& decoderName, const std::string& path) {
    const auto decoder = kDecoders.find(decoderName);
    if (decoder == kDecoders.end()) return 2;
    const bench::Bytes file = bench::ReadFile(path);
    counting = true;
    // Above the most the C library ever raises its mapping threshold to, so
    // this leaves the allocator as it was.
    void* big = malloc(64 << 20);
    const long long bigCounted = liveBytes, bigSize = static_cast<long long>(malloc_usable_size(big));
    free(big);
    if (bigCounted != bigSize) {
        std::fprintf(stderr, "gif_decode_table: a big block was counted as %lld bytes\n", bigCounted);
        return 1;
    }
    peakBytes = liveBytes = 0;
    const bool decoded = decoder->second(file);
    counting = false;
    if (!decoded) return 1;
    auto start = Clock::now();
    decoder->second(file);
    const double once = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    const int repeats = static_cast<int>(std::clamp(3e8 / std::max(once, 1.0), 5.0, 5000.0));
    std::vector<double> times(repeats);
    const long faultsBefore = MinorFaults();
    for (double& t : times) {
        start = Clock::now();
        decoder->second(file);
        t = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
    }
    const long faults = MinorFaults() - faultsBefore;
    std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
    std::printf("%.1f %lld %.2f\n", times[repeats / 2], peakBytes, static_cast<double>(faults) / repeats);
    return 0;
}

bool RunChild(const std::string& self, const std::string& decoder, const std::string& path, TRun& run) {
    const std::string command = "'" + self + "' --child " + decoder + " '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return false;
    const int read = std::fscanf(pipe, "%lf %lf %lf", &run.nsPerDecode, &run.heapPeak, &run.faultsPerDecode);
    return pclose(pipe) == 0 && read == 3;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct TFileResult {
    std::string name;
    double pixels = 0;
    std::map<std::string, TRun> runs;  // medians over the rounds
};

// The speed the goals ask of the engine against giflib for this file.
double SpeedGoal(const TFileResult& f) {
    if (f.name.rfind("flat", 0) == 0) return 30;
    return f.pixels >= 100e3 ? 4 : 3;
}

int Table(const std::string& self, const std::string& folder, int rounds) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".gif") paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    if (paths.empty()) {
        std::fprintf(stderr, "gif_decode_table: no .gif files in %s (make them with bench/make_corpus.sh)\n",
                     folder.c_str());
        return 2;
    }
    std::vector<TFileResult> results;
    for (const auto& path : paths) {
        const bench::Bytes bytes = bench::ReadFile(path.string());
        if (!bench::SamePixelsAsGiflib(bytes)) {
            std::fprintf(stderr, "gif_decode_table: %s decodes differently from giflib\n", path.c_str());
            return 1;
        }
        TFileResult result{path.stem().string(), bench::DecodedPixels(bytes), {}};
        std::map<std::string, std::vector<TRun>> byDecoder;
        for (int round = 0; round < rounds; ++round)
            for (const char* decoder : kOrder) {
                TRun run;
                if (!RunChild(self, decoder, path.string(), run)) {
                    std::fprintf(stderr, "gif_decode_table: %s failed on %s\n", decoder, path.c_str());
                    return 1;
                }
                byDecoder[decoder].push_back(run);
            }
        for (const auto& [decoder, runs] : byDecoder) {
            std::vector<double> ns, heap, faults;
            for (const TRun& r : runs) ns.push_back(r.nsPerDecode), heap.push_back(r.heapPeak), faults.push_back(r.faultsPerDecode);
            result.runs[decoder] = {Median(ns), Median(heap), Median(faults)};
        }
        std::fprintf(stderr, "%s done\n", result.name.c_str());
        results.push_back(result);
    }

    std::printf("\n%-12s %9s | %8s %8s %8s | %8s %8s %5s | %9s %8s %8s | %8s %8s %8s | %s\n", "file", "Kpx",
                "ns/px", "giflib", "stb", "xgiflib", "xstb", "goal", "mem B/px", "giflib", "stb", "faults/d",
                "giflib", "stb", "goals");
    bool allMet = true;
    for (const TFileResult& f : results) {
        const TRun& ours = f.runs.at("lirvane");
        const TRun& giflib = f.runs.at("giflib");
        const TRun& stb = f.runs.at("stb_image");
        const double speed = giflib.nsPerDecode / ours.nsPerDecode;
        const bool speedMet = speed >= SpeedGoal(f);
        const bool heapMet = ours.heapPeak <= 1.1 * f.pixels + (1 << 20);
        const bool faultsMet = ours.faultsPerDecode <= 2 * giflib.faultsPerDecode;
        allMet = allMet && speedMet && heapMet && faultsMet;
        std::printf("%-12s %9.1f | %8.2f %8.2f %8.2f | %7.2fx %7.2fx %4.0fx | %9.3f %8.3f %8.3f | %8.1f %8.1f %8.1f | %s%s%s\n",
                    f.name.c_str(), f.pixels / 1e3, ours.nsPerDecode / f.pixels, giflib.nsPerDecode / f.pixels,
                    stb.nsPerDecode / f.pixels, speed, stb.nsPerDecode / ours.nsPerDecode, SpeedGoal(f),
                    ours.heapPeak / f.pixels, giflib.heapPeak / f.pixels, stb.heapPeak / f.pixels,
                    ours.faultsPerDecode, giflib.faultsPerDecode, stb.faultsPerDecode,
                    speedMet ? "" : "speed ", heapMet ? "" : "memory ", faultsMet ? "ok" : "faults");
    }
    std::printf("\nGoals (against giflib): 30x on flat files, 4x on others of 100 Kpx or more, 3x under 100 Kpx;\n"
                "memory peak (heap and mappings) at most 1.1 B/px + 1 MiB; page faults per decode at most\n"
                "twice giflib's. %s\n",
                allMet ? "All met." : "NOT ALL MET.");
    return allMet ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2], argv[3]);
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: gif_decode_table CORPUS_DIR [ROUNDS]\n");
        return 2;
    }
    const int rounds = argc == 3 ? std::max(1, std::atoi(argv[2])) : 3;
    return Table(std::filesystem::canonical("/proc/self/exe").string(), argv[1], rounds);
}
