// What F7 costs in the program: the reading window made (its controls and
// their fonts), the tables read, the window painted whole, on the headless
// backend with the real fonts, as the first opening does; and a round's start
// (0 hear, 1 read, 2 stress, 3 type): its questions drawn, its words decoded
// ahead, its first question asked and painted.
//   build/bench/bench/reading_window_bench
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "alphabet/ReadingWindow.h"
#include "alphabet/Unit1.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/HeadlessSound.h"
#include "platform/controls/Application.h"

using namespace platform;

namespace {

constexpr TKeyCode vkF7 = vkF1 + 6;

// The alphabet window shown, with a scratch data folder: F7 is what is timed.
struct TProgram {
    THeadlessBackend* backend;
    std::filesystem::path data;
    TProgram() {
        if (chdir(LIRVANE_SOURCE_DIR) != 0) throw std::runtime_error("no source folder");  // assets/reading is there
        char folder[] = "/tmp/lirvane-bench-XXXXXX";
        if (mkdtemp(folder) == nullptr) throw std::runtime_error("no scratch folder");
        data = folder;
        setenv("XDG_DATA_HOME", folder, 1);
        auto made = std::make_unique<THeadlessBackend>();
        backend = made.get();
        SetBackend(std::move(made));
        UseHeadlessSound();
        Application.Initialize();
        Application.CreateForm(alphabet::Form1);
        alphabet::Form1->Show();
        Application.ProcessMessages();
    }
    ~TProgram() {
        Application.DestroyForms();
        alphabet::Form1 = nullptr;
        SetSoundBackend(nullptr);
        SetBackend(nullptr);
        std::filesystem::remove_all(data);
    }
    void F7() {
        backend->PostEvent({.kind = TEventKind::evKeyDown, .window = alphabet::Form1->Window()->Id(), .key = vkF7});
        Application.ProcessMessages();
    }
};

void BM_OpenReadingWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        {
            TProgram program;
            state.ResumeTiming();
            program.F7();
            if (alphabet::ReadingForm == nullptr || !alphabet::ReadingForm->Visible())
                state.SkipWithError("F7 opened no window");
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

void BM_StartRound(benchmark::State& state) {
    TProgram program;
    program.F7();
    const auto kind = static_cast<practice::TReadingKind>(state.range(0));
    for (auto _ : state) {
        alphabet::ReadingForm->StartRound(kind);
        state.PauseTiming();
        alphabet::ReadingForm->EndRound();
        Application.ProcessMessages();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_OpenReadingWindow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartRound)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
