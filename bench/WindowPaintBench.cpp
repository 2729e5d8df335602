// What painting the alphabet window costs on the platform layer, without a
// screen: a full repaint, the repaint of the writing panel alone (what each
// animation frame costs), a bitmap read and a masked copy of panel size.
//   build/bench/bench/window_paint_bench
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Application.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/RasterOps.h"

using namespace platform;

namespace {

// Builds a form laid out like the alphabet window on the headless backend: two group boxes, a 192
// x 144 image panel inside the second, a bold Greek label, and 24 transparent 29 x 29 images.
struct Window {
    TForm* form;
    TImage* panel;
    Window() {
        // The backend is chosen before any control is created, so everything draws without a
        // screen.
        UseHeadlessBackend();
        form = new TForm(&Application);
        form->SetClientSize(713, 182);
        auto* letters = new TGroupBox(form);
        letters->SetParent(form);
        letters->SetBounds(2, 2, 487, 103);
        letters->SetCaption(Utf8ToWin1251("Алфавит"));
        auto* writing = new TGroupBox(form);
        writing->SetParent(form);
        writing->SetBounds(496, 2, 215, 175);
        writing->SetCaption(Utf8ToWin1251("Написание"));
        panel = new TImage(form);
        panel->SetParent(writing);
        panel->SetBounds(10, 20, 192, 144);
        panel->Picture().Bitmap().SetSize(192, 144);
        auto* label = new TLabel(form);
        label->SetParent(form);
        label->SetBounds(170, 120, 10, 10);
        label->Font().SetName("Arial");
        label->Font().SetSize(14);
        label->Font().SetStyle(fsBold);
        label->Font().SetCharset(GREEK_CHARSET);
        label->SetCaption(Utf8ToWin1253("Αλφαβιτο"));
        // The images go in two rows of twelve, 40 pixels apart: i = 13 lands at x = 1 * 40 + 10 =
        // 50, y = 60.
        for (int i = 0; i < 24; ++i) {
            auto* b = new TImage(form);
            b->SetTransparent(true);
            b->SetParent(letters);
            b->SetBounds((i % 12) * 40 + 10, i < 12 ? 20 : 60, 29, 29);
            b->Picture().Bitmap().SetSize(29, 29);
        }
        // The first paint happens here, so the timed loops measure repaints only.
        form->PaintPending();
    }
    ~Window() {
        // The forms are destroyed while their backend is still set, and only then is it cleared.
        Application.DestroyForms();
        SetBackend(nullptr);
    }
};

void FullRepaint(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        // Each iteration invalidates the whole client area and paints it.
        w.form->InvalidateRect(w.form->ClientRect());
        w.form->PaintPending();
    }
}
BENCHMARK(FullRepaint)->Unit(benchmark::kMicrosecond);

void PanelRepaint(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        // Only the panel is invalidated, so PaintPending repaints just its area, as an animation
        // frame does.
        w.panel->Invalidate();
        w.form->PaintPending();
    }
}
BENCHMARK(PanelRepaint)->Unit(benchmark::kMicrosecond);

void ReadEightBitFrame(benchmark::State& state) {
    // A 192 x 144 frame with a 256-entry table, as the engine hands it over.
    std::vector<std::uint8_t> bmp;
    {
        // The buffer holds a 14-byte file header, a 40-byte information header, 256 four-byte
        // table entries and one byte per pixel. Rows of 192 bytes need no padding.
        std::vector<std::uint8_t> file(14 + 40 + 1024 + 192 * 144, 0);
        file[0] = 'B';
        file[1] = 'M';
        // The header starts at offset 14 with the information header size, the width and a
        // positive height. Offsets 26 and 28 hold one plane and 8 bits per pixel, and every other
        // field stays zero.
        const std::uint32_t header[] = {40, 192, 144};
        std::memcpy(&file[14], header, sizeof header);
        file[26] = 1;
        file[28] = 8;
        // Each pixel byte is the low byte of its position, so the table indices vary.
        for (std::size_t i = 14 + 40 + 1024; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i);
        bmp = file;
    }
    for (auto _ : state) {
        TMemoryStream m(bmp);
        TBitmap b;
        b.LoadFromStream(m);
        benchmark::DoNotOptimize(b.Pixels().Row(0));
    }
}
BENCHMARK(ReadEightBitFrame)->Unit(benchmark::kMicrosecond);

void MaskedCopyOfPanelSize(benchmark::State& state) {
    TBitmap source(192, 144), target(192, 144);
    // A 1-bit mask row here takes (192 + 15) / 16 * 2 = 24 bytes. Every byte is the same pattern.
    std::vector<std::uint8_t> rows(((192 + 15) / 16) * 2 * 144, 0x0F);
    HBITMAP mask = CreateBitmap(192, 144, 1, 1, rows.data());
    TCanvas maskDC;
    // The mask is selected into a canvas for MaskedCopy to read, and deselected before
    // DeleteObject frees it.
    maskDC.SelectBitmap(mask);
    for (auto _ : state)
        MaskedCopy(&target.Canvas(), 0, 0, 192, 144, &source.Canvas(), 0, 0, 192, 144, &maskDC, 0, 0);
    maskDC.SelectBitmap(nullptr);
    DeleteObject(mask);
}
BENCHMARK(MaskedCopyOfPanelSize)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
