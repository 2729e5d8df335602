// What writing on the sheet costs: pointer moves with the left button held,
// each handled and painted as the message loop does, in the real window on
// the headless backend. The window repaints only the piece of ink a move
// adds; beside it the same moves with the whole panel repainted each time,
// the most a move may cost. Counters: moves per second, presents per move,
// and the part of the panel painted per move.
//   build/bench/bench/writing_bench
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <memory>

#include "alphabet/Unit1.h"
#include "gif/GIFImage.h"
#include "platform/backends/HeadlessBackend.h"
#include "platform/backends/HeadlessSound.h"
#include "platform/controls/Application.h"

using namespace platform;

namespace {

constexpr double kPanelPixels = 192.0 * 144.0;
constexpr TPoint kPanel{496 + 10, 2 + 20};

// The headless window, adding up what it is asked to present.
class TMeasuredWindow : public THeadlessWindow {
public:
    using THeadlessWindow::THeadlessWindow;
    void Present(const TSurface& buffer, const TRect& area) override {
        THeadlessWindow::Present(buffer, area);
        presented += static_cast<double>(area.Width()) * area.Height();
    }
    double presented = 0;
};

class TMeasuringBackend : public THeadlessBackend {
public:
    std::unique_ptr<TBackendWindow> CreateWindow(const TWindowSpec& request) override {
        const std::uint32_t id = THeadlessBackend::CreateWindow(request)->Id();
        auto made = std::make_unique<TMeasuredWindow>(id, request);
        made->frame = NewWindowFrame;
        window = made.get();
        return made;
    }
    TMeasuredWindow* window = nullptr;
};

struct Sheet {
    TMeasuringBackend* backend;
    alphabet::TForm1* form;
    Sheet() {
        if (chdir(LIRVANE_SOURCE_DIR) != 0) throw std::runtime_error("no source folder");  // Gifs/ is there
        auto made = std::make_unique<TMeasuringBackend>();
        backend = made.get();
        SetBackend(std::move(made));
        UseHeadlessSound();
        Application.Initialize();
        Application.CreateForm(alphabet::Form1);
        form = alphabet::Form1;
        form->Show();
        Post(TEventKind::evMouseDown, {2 + 10 + 14, 2 + 20 + 14});  // alpha
        Post(TEventKind::evMouseUp, {2 + 10 + 14, 2 + 20 + 14});
        Application.ProcessMessages();
        form->StartWriting();
        Application.ProcessMessages();
        if (!form->Writing()) throw std::runtime_error("the sheet did not open");
        Post(TEventKind::evMouseDown, At(0));
        Application.ProcessMessages();
    }
    ~Sheet() {
        Application.DestroyForms();
        alphabet::Form1 = nullptr;
        SetSoundBackend(nullptr);
        SetBackend(nullptr);
    }
    void Post(TEventKind kind, TPoint at) { backend->PostEvent({kind, form->Window()->Id(), at.X, at.Y}); }
    // Round and round a circle on the panel, about 4 pixels a move.
    static TPoint At(std::int64_t move) {
        const double angle = static_cast<double>(move) * 0.088;
        return {kPanel.X + 96 + static_cast<int>(std::lround(50 * std::cos(angle))),
                kPanel.Y + 72 + static_cast<int>(std::lround(50 * std::sin(angle)))};
    }
};

void Report(benchmark::State& state, const Sheet& sheet, int presents, double presented) {
    const double moves = static_cast<double>(state.iterations());
    state.counters["moves/s"] = benchmark::Counter(moves, benchmark::Counter::kIsRate);
    state.counters["presents/move"] = (sheet.backend->window->presentCount - presents) / moves;
    state.counters["panel/move"] = (sheet.backend->window->presented - presented) / moves / kPanelPixels;
}

// Moves the pen one step per iteration; with repaintPanel, each move also
// repaints the whole panel, the most one move may cost.
void MovePen(benchmark::State& state, bool repaintPanel) {
    Sheet sheet;
    const int presents = sheet.backend->window->presentCount;
    const double presented = sheet.backend->window->presented;
    std::int64_t move = 1;
    for (auto _ : state) {
        sheet.Post(TEventKind::evMouseMove, Sheet::At(move++));
        if (repaintPanel) sheet.form->WritingSheet->Invalidate();
        Application.ProcessMessages();
    }
    Report(state, sheet, presents, presented);
}

void PenMoves(benchmark::State& state) { MovePen(state, false); }
BENCHMARK(PenMoves)->Unit(benchmark::kMicrosecond);

void PenMovesRepaintingThePanel(benchmark::State& state) { MovePen(state, true); }
BENCHMARK(PenMovesRepaintingThePanel)->Unit(benchmark::kMicrosecond);

}  // namespace

// The engine starts once, as the program starts it, for every benchmark.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    gif::StartUp();
    benchmark::RunSpecifiedBenchmarks();
    gif::ShutDown();
    benchmark::Shutdown();
    return 0;
}
