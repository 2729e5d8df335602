// The image's painters: making them, and starting, pausing, resuming,
// restarting and stopping all of them. Every operation here runs on the GUI
// thread. Its waits run the hand-off's requests and nothing else, since the
// painters hand every paint and their own clean-up to this thread.
#include "gif/Painter.h"

#include "gif/GIFExtensions.h"
#include "gif/GIFInternal.h"
#include "platform/core/Threads.h"

namespace gif {

using platform::HandOff::TDrainResult;
using TLockedPainters = platform::TThreadList<TGIFPainter*>::TLocked;

namespace {

// Runs the hand-off's requests once; when none was waiting, blocks until
// one arrives or something else moves (the place of the original's
// Sleep(0) poll, without spinning). seen is the change count read before
// the caller looked at what it waits for.
TDrainResult DrainOrAwait(std::uint64_t seen) {
    const TDrainResult result = platform::HandOff::Drain();
    if (result == TDrainResult::drNone) platform::HandOff::AwaitChange(seen);
    return result;
}

}  // namespace

TGIFPainter* TGIFImage::InternalPaint(PGIFPainter slot, platform::TCanvas& canvas, const platform::TRect& rect,
                                      TGIFDrawOptions options) {
    if (images_->Count() == 0 || rect.Left >= rect.Right || rect.Top >= rect.Bottom) {
        if (slot) *slot = nullptr;
        return nullptr;
    }
    if (images_->Count() == 1) {
        options.Exclude(goAsync);
        options.Exclude(goAnimate);
    }
    // The painter's buffers take the area's size; refused before any is made.
    CheckScreenBytes(this, rect.Width(), rect.Height());
    auto* painter = new TGIFPainter(slot, this, &canvas, rect, options);
    PainterList.Add(painter);
    painter->OnAnimationStart = OnAnimationStart;
    painter->OnBeforeFrame = OnBeforeFrame;
    painter->OnAfterFrame = OnAfterFrame;
    painter->OnLoopPass = OnLoopPass;
    painter->OnAnimationEnd = OnAnimationEnd;
    if (options.Contains(goAsync)) {
        painter->SetPriority(PainterPriority);
        return painter;
    }
    // Synchronous: the whole animation plays here; the painter goes with it.
    painter->Execute();
    const std::exception_ptr error = painter->CapturedException;
    delete painter;
    if (slot) *slot = nullptr;
    if (error) std::rethrow_exception(error);
    return nullptr;
}

TGIFPainter* TGIFImage::Paint(platform::TCanvas& canvas, const platform::TRect& rect, TGIFDrawOptions options) {
    TGIFPainter* painter = InternalPaint(nullptr, canvas, rect, options);
    if (painter) painter->Start();
    return painter;
}

void TGIFImage::StopDraw() {
    for (;;) {
        const std::uint64_t seen = platform::HandOff::ChangeCount();
        {
            TLockedPainters locked(PainterList);
            if (!ActivePainter) break;
            ActivePainter->Stop();
            if (!ActivePainter->IsAsync()) break;
        }
        // The painter's clean-up clears ActivePainter; it comes through the hand-off.
        if (DrainOrAwait(seen) == TDrainResult::drQuit) return;  // ImageBitmap stays
    }
    FreeBitmap();
}

void TGIFImage::PaintStop() {
    struct TFreeBitmapOnExit {
        TGIFImage& image;
        ~TFreeBitmapOnExit() { image.FreeBitmap(); }
    } freeOnExit{*this};

    // Forced end: the painters that can no longer be waited for are let go;
    // each ends on its own without touching this image again.
    auto forceEnd = [this] {
        TLockedPainters locked(PainterList);
        for (auto it = locked->rbegin(); it != locked->rend();) {
            TGIFPainter* painter = *it;
            if (!painter->IsAsync()) {
                ++it;
                continue;
            }
            if (ActivePainter == painter) ActivePainter = nullptr;
            painter->Abandon();
            it = decltype(it)(locked->erase(std::next(it).base()));
        }
    };

    for (;;) {
        const std::uint64_t seen = platform::HandOff::ChangeCount();
        int waitFor = 0;
        {
            TLockedPainters locked(PainterList);
            if (locked->empty()) break;
            for (auto it = locked->rbegin(); it != locked->rend(); ++it) {
                if ((*it)->IsAsync()) ++waitFor;
                (*it)->Stop();
            }
        }
        // Synchronous painters end by themselves, further up this thread's stack.
        if (waitFor == 0) break;
        if (!platform::HandOff::Exists()) {
            forceEnd();
            break;
        }
        if (DrainOrAwait(seen) == TDrainResult::drQuit) {
            platform::HandOff::TakeQuit();
            forceEnd();
            break;
        }
    }
}

void TGIFImage::PaintStart() {
    TLockedPainters locked(PainterList);
    for (TGIFPainter* painter : *locked) painter->Start();
}

void TGIFImage::PaintPause() {
    TLockedPainters locked(PainterList);
    for (TGIFPainter* painter : *locked) painter->Suspend();
}

void TGIFImage::PaintResume() {
    TLockedPainters locked(PainterList);
    for (TGIFPainter* painter : *locked) painter->Start();
}

void TGIFImage::PaintRestart() {
    TLockedPainters locked(PainterList);
    for (TGIFPainter* painter : *locked) painter->Restart();
}

void TGIFImage::SetAnimationSpeed(int value) {
    value = std::clamp(value, 0, 1000);
    if (value == AnimationSpeed) return;
    AnimationSpeed = value;
    TLockedPainters locked(PainterList);
    if (ActivePainter) ActivePainter->SetAnimationSpeed(value);
}

}  // namespace gif
