// Frame rendering and static drawing, in pixels per second, beside the plain
// palette-to-32-bit conversion of the same frame, which is as fast as turning
// indices into screen pixels can go and so the yardstick for the others.
//
// The frame is the largest of a GIF made by an independent encoder, by
// default the photo-like picture of the decoder corpus (bench/make_corpus.sh),
// so the pixels are a real picture's. In a Release build:
//   bench/make_corpus.sh build/bench/corpus
//   build/bench/bench/gif_render_bench [FILE.gif] [--benchmark_filter=...]
// It ends with the table of ratios the speed goals are about.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gif/DIBWriter.h"
#include "gif/FrameRender.h"
#include "gif/GIFImage.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"

namespace {

using gif::TGIFImage;
using gif::TGIFSubImage;

std::string gSubjectPath = "build/bench/corpus/photo.gif";

// One loaded picture for the whole run: the largest frame of the file.
struct TSubject {
    std::unique_ptr<TGIFImage> image;
    TGIFSubImage* frame = nullptr;
    std::unique_ptr<platform::TBitmap> target;
    std::int64_t pixels = 0;

    TSubject() {
        image = std::make_unique<TGIFImage>();
        image->LoadFromFile(gSubjectPath);
        for (int i = 0; i < image->Images().Count(); ++i) {
            TGIFSubImage* f = image->Images().GetImage(i);
            if (!frame || std::int64_t(f->Width()) * f->Height() > pixels) {
                frame = f;
                pixels = std::int64_t(f->Width()) * f->Height();
            }
        }
        image->ForceFrame = image->Images().IndexOf(frame);
        target = std::make_unique<platform::TBitmap>(image->Width(), image->Height());
    }
};

TSubject& Subject() {
    static TSubject subject;
    return subject;
}

void SetDither(TGIFImage& image, bool on) {
    gif::TGIFDrawOptions options = image.DrawOptions;
    options.Exclude(gif::goAnimate);  // the static road
    if (on) {
        options.Include(gif::goDither);
        options.Exclude(gif::goAutoDither);
    } else {
        options.Exclude(gif::goDither);
    }
    image.SetDrawOptions(options);
}

void Count(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * Subject().pixels);
    state.counters["pixels"] = static_cast<double>(Subject().pixels);
}

// What any renderer has to do at least: one table lookup and one store per pixel.
void BM_PlainConversion(benchmark::State& state) {
    TSubject& s = Subject();
    const gif::TGIFColorMap& map = s.frame->ActiveColorMap();
    std::uint32_t table[256] = {};
    for (int i = 0; i < map.Count(); ++i) {
        const gif::TGIFColor c = map.Data()[i];
        table[i] = platform::RGB(c.Red, c.Green, c.Blue);
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(s.pixels));
    const std::uint8_t* in = s.frame->PixelData();
    for (auto _ : state) {
        for (std::int64_t i = 0; i < s.pixels; ++i) out[i] = table[in[i]];
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    Count(state);
}

void BM_RenderDirect(benchmark::State& state) {
    TSubject& s = Subject();
    SetDither(*s.image, false);
    for (auto _ : state) {
        s.frame->FreeBitmap();
        benchmark::DoNotOptimize(s.frame->GetBitmap());
    }
    Count(state);
}

void BM_RenderDithered(benchmark::State& state) {
    TSubject& s = Subject();
    SetDither(*s.image, true);
    for (auto _ : state) {
        s.frame->FreeBitmap();
        benchmark::DoNotOptimize(s.frame->GetBitmap());
    }
    Count(state);
}

// Dithered against direct rendering, one of each in turn, so that both see
// the machine at the same speed: on a busy machine, whose speed drifts from
// second to second, separate runs of the two can be a third apart. Reports
// the ratio of the two total times.
void BM_DitheredOverDirect(benchmark::State& state) {
    TSubject& s = Subject();
    using TClock = std::chrono::steady_clock;
    TClock::duration direct{}, dithered{};
    for (auto _ : state) {
        SetDither(*s.image, false);
        s.frame->FreeBitmap();
        const TClock::time_point t0 = TClock::now();
        benchmark::DoNotOptimize(s.frame->GetBitmap());
        const TClock::time_point t1 = TClock::now();
        SetDither(*s.image, true);
        s.frame->FreeBitmap();
        const TClock::time_point t2 = TClock::now();
        benchmark::DoNotOptimize(s.frame->GetBitmap());
        dithered += TClock::now() - t2;
        direct += t1 - t0;
    }
    state.counters["ratio"] = std::chrono::duration<double>(dithered) / std::chrono::duration<double>(direct);
    Count(state);
}

// The row work of the two paths alone, into plain memory, without the
// bitmap around it: where the dithered path's time goes.
class TPlainRows final : public gif::TDIB {
public:
    TPlainRows(int width, int height)
        : TDIB(nullptr, platform::TPixelFormat::pf8bit), width_(width),
          pixels_(static_cast<std::size_t>(width) * height) {}
    std::uint8_t* RowPointer(int row) override { return pixels_.data() + static_cast<std::size_t>(width_) * row; }

private:
    int width_;
    std::vector<std::uint8_t> pixels_;
};

void BM_DirectRows(benchmark::State& state) {
    TSubject& s = Subject();
    TPlainRows rows(s.frame->Width(), s.frame->Height());
    for (auto _ : state) {
        gif::RenderDirectRows(s.frame->PixelData(), s.frame->Width(), s.frame->Height(), rows, nullptr, 0, nullptr);
        benchmark::ClobberMemory();
    }
    Count(state);
}

void BM_DitheredRows(benchmark::State& state) {
    TSubject& s = Subject();
    const gif::TGIFColorMap& map = s.frame->ActiveColorMap();
    TPlainRows rows(s.frame->Width(), s.frame->Height());
    for (auto _ : state) {
        gif::RenderDitheredRows(s.frame->PixelData(), s.frame->Width(), s.frame->Height(),
                                reinterpret_cast<const std::uint8_t*>(map.Data()), map.Count(), rows, nullptr, 0,
                                nullptr);
        benchmark::ClobberMemory();
    }
    Count(state);
}

// Each row's chain of errors followed from one end, with nothing else done:
// each pixel's share of error needs the previous pixel's, so per channel a
// row is a chain of dependent steps, here one table read each (three
// channels overlapped). The read is the quickest there is: a 16-bit entry
// holding the next byte offset, read from a row address plus that offset.
// No renderer that follows its rows from one end can take less; ours follows
// a wide row's two halves at once.
void BM_CarryChainAlone(benchmark::State& state) {
    TSubject& s = Subject();
    const gif::TGIFColorMap& map = s.frame->ActiveColorMap();
    // Carries as the dithering table gives them: 7 x an error of -3..47,
    // biased, as byte offsets of 16-bit entries.
    std::vector<std::uint16_t> table(16 * 256 + 2 * 351);
    for (std::size_t u = 0; u < table.size(); ++u)
        table[u] = static_cast<std::uint16_t>(2 * 7 * ((u / 16 + 3) % 51));
    // Per colour and channel the table row its carry indexes.
    const char* rows[256][3] = {};
    for (int i = 0; i < 256; ++i) {
        const gif::TGIFColor c = i < map.Count() ? map.Data()[i] : gif::TGIFColor{0, 0, 0};
        rows[i][0] = reinterpret_cast<const char*>(table.data() + 16 * c.Red);
        rows[i][1] = reinterpret_cast<const char*>(table.data() + 16 * c.Green);
        rows[i][2] = reinterpret_cast<const char*>(table.data() + 16 * c.Blue);
    }
    const std::uint8_t* in = s.frame->PixelData();
    const auto step = [](const char* row, std::uint64_t carry) {
        std::uint16_t next;
        std::memcpy(&next, row + carry, sizeof next);
        return static_cast<std::uint64_t>(next);
    };
    for (auto _ : state) {
        std::uint64_t r = 0, g = 0, b = 0;
        for (std::int64_t i = 0; i < s.pixels; ++i) {
            const char* const* row = rows[in[i]];
            r = step(row[0], r);
            g = step(row[1], g);
            b = step(row[2], b);
        }
        benchmark::DoNotOptimize(r + g + b);
    }
    Count(state);
}

// Rendering and drawing: what the first paint of a still image costs.
void BM_RenderAndDraw(benchmark::State& state) {
    TSubject& s = Subject();
    SetDither(*s.image, false);
    const platform::TRect rect{0, 0, s.image->Width(), s.image->Height()};
    for (auto _ : state) {
        s.frame->FreeBitmap();
        s.image->Draw(s.target->Canvas(), rect);
    }
    Count(state);
}

// A repaint: the frame's bitmap is cached, drawing is one copy.
void BM_Repaint(benchmark::State& state) {
    TSubject& s = Subject();
    SetDither(*s.image, false);
    const platform::TRect rect{0, 0, s.image->Width(), s.image->Height()};
    s.image->Draw(s.target->Canvas(), rect);
    for (auto _ : state) s.image->Draw(s.target->Canvas(), rect);
    Count(state);
}

// One plain copy of the cached frame bitmap: what a repaint should cost.
void BM_OneCopy(benchmark::State& state) {
    TSubject& s = Subject();
    SetDither(*s.image, false);
    platform::TBitmap* bitmap = s.frame->GetBitmap();
    const platform::TRect rect = s.frame->ScaleRect({0, 0, s.image->Width(), s.image->Height()});
    for (auto _ : state) s.target->Canvas().StretchDraw(rect, *bitmap);
    Count(state);
}

BENCHMARK(BM_PlainConversion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderDithered)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DitheredOverDirect)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DirectRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DitheredRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarryChainAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Repaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneCopy)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's processor time per iteration for the closing table
// (on a busy machine the wall clock also counts time spent waiting for a core).
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // With --benchmark_repetitions the median of the repetitions counts.
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const std::string& name = run.run_name.function_name;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (!median && (run.run_type != Run::RT_Iteration || medians_.count(name))) continue;
            times_[name] = run.GetAdjustedCPUTime();
            const auto counter = run.counters.find("ratio");
            if (counter != run.counters.end()) counters_[name] = counter->second;
            if (median) medians_.insert(name);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ratio = [&](const char* a, const char* b) {
            const auto x = times_.find(a), y = times_.find(b);
            return x == times_.end() || y == times_.end() || y->second == 0 ? -1.0 : x->second / y->second;
        };
        std::printf("\n%-40s %8s %8s\n", "ratio", "measured", "goal");
        std::printf("%-40s %8.2f %8s\n", "render+draw / plain conversion", ratio("BM_RenderAndDraw", "BM_PlainConversion"), "<= 3");
        std::printf("%-40s %8.2f %8s\n", "dithered / direct render", ratio("BM_RenderDithered", "BM_RenderDirect"), "<= 5");
        const auto inTurn = counters_.find("BM_DitheredOverDirect");
        std::printf("%-40s %8.2f %8s\n", "dithered / direct render, in turn", inTurn == counters_.end() ? -1.0 : inTurn->second,
                    "<= 5");
        std::printf("%-40s %8.2f %8s\n", "dithered / direct rows alone", ratio("BM_DitheredRows", "BM_DirectRows"), "");
        // The least dithered / direct a renderer that follows each row from
        // one end could reach: direct rendering's own work plus that chain.
        const double chain = ratio("BM_CarryChainAlone", "BM_RenderDirect");
        std::printf("%-40s %8.2f %8s\n", "(direct + carry chain alone) / direct", chain < 0 ? -1.0 : 1 + chain, "");
        std::printf("%-40s %8.2f %8s\n", "dithered rows / carry chain alone", ratio("BM_DitheredRows", "BM_CarryChainAlone"), "");
        std::printf("%-40s %8.2f %8s\n", "repaint / one copy", ratio("BM_Repaint", "BM_OneCopy"), "~1");
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> counters_;  // the "ratio" counter
    std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (argc > 1 && argv[1][0] != '-') {
        gSubjectPath = argv[1];
        for (int i = 1; i + 1 < argc; ++i) argv[i] = argv[i + 1];
        --argc;
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        std::printf("frame: %s, %lld pixels\n", gSubjectPath.c_str(), static_cast<long long>(Subject().pixels));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "cannot load %s: %s\n", gSubjectPath.c_str(), e.what());
        return 2;
    }
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
