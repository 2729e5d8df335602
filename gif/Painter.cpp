// The painter's life and its painting: creation with its buffers, the frame
// loop, composing a frame by the disposal table, the clean-up and the forced
// end. The wait between frames is in PainterTiming.cpp.
#include "gif/Painter.h"

#include "gif/GIFExtensions.h"

#include <algorithm>
#include <bitset>

#include "gif/GIFModel.h"
#include "gif/Tiling.h"
#include "platform/core/TimeSource.h"
#include "platform/graphics/Handles.h"

namespace gif {

using platform::TBitmap;
using platform::TCanvas;
using platform::TColor;
using platform::TRect;

namespace {

// The window colour of the classic system scheme.
constexpr TColor kWindowColor = platform::RGB(255, 255, 255);

// The colour a cleared area takes when there is no snapshot to copy from.
TColor ComputeClearColor(TGIFImage& image) {
    // A background override other than clNone wins; next comes the image's background colour,
    // taken only when the colour map has at least one entry; otherwise white.
    const TInternal<TGIFImage> internal(image);
    if (internal.BackgroundOverride() != platform::clNone) return internal.BackgroundOverride();
    if (image.ColorMap().Count() >= 1) return internal.BackgroundColor();
    return kWindowColor;
}

// The buffer is the size of the target rectangle, and its brush is the colour that fills cleared
// areas.
std::unique_ptr<TBitmap> NewBuffer(const TRect& rect, TColor brush) {
    auto buffer = std::make_unique<TBitmap>(rect.Width(), rect.Height());
    buffer->Canvas().CopyMode = platform::cmSrcCopy;
    buffer->Canvas().Brush.Color = brush;
    buffer->Canvas().Brush.Style = platform::TBrushStyle::bsSolid;
    return buffer;
}

// The bitmap's own area from the origin, which compose, restore and snapshot buffers use as their
// source and destination rectangles.
TRect WholeArea(const TBitmap& bitmap) { return platform::Rect(0, 0, bitmap.Width(), bitmap.Height()); }

}  // namespace

// ---------------------------------------------------------------- creation

TGIFPainter::TGIFPainter(TGIFImage* image, TCanvas* canvas, const TRect& rect, TGIFDrawOptions options)
    : TThread(true),
      TargetCanvas(canvas),
      TargetRect(rect),
      PaintOptions(options),
      ClearColor(ComputeClearColor(*image)),
      ownerImage_(image),
      animationSpeed_(image->AnimationSpeed) {
    // The thread deletes itself after it runs, and its OnTerminate runs the clean-up.
    FreeOnTerminate = true;
    OnTerminate = [this](TThread*) { DoOnTerminate(); };
    const int frames = image->Images().Count();
    // The wake event exists only when a wait can be cut short: asynchronous, animated, more than
    // one frame and a non-negative speed. Without it, WaitForFrame sleeps and SetAnimationSpeed
    // requests a restart instead.
    if (options.Contains(goAsync) && options.Contains(goAnimate) && frames > 1 && animationSpeed_ >= 0)
        wakeEvent_ = std::make_unique<platform::TEvent>(false, false);

    // One bit per disposal value found in any frame; goClearOnLoop counts as dmBackground because
    // clearing on each pass needs the compose buffer too.
    std::bitset<8> disposals;
    if (options.Contains(goClearOnLoop)) disposals.set(dmBackground);
    for (int i = 0; i < frames; ++i)
        if (const TGIFGraphicControlExtension* gce = image->Images().GetImage(i)->ControlExtension)
            disposals.set(gce->GetDisposal());
    // The snapshot keeps what lay under the rectangle before painting, so that with goTransparent
    // a cleared area shows the original backdrop rather than ClearColor.
    if (disposals[dmBackground] && options.Contains(goTransparent)) {
        backgroundSnapshot_ = NewBuffer(rect, ClearColor);
        backgroundSnapshot_->Canvas().CopyRect(WholeArea(*backgroundSnapshot_), *canvas, rect);
    }
    // The compose buffer starts as a copy of the canvas so the first frame composes over what is
    // there; the restore buffer is filled only when a dmPrevious frame saves into it.
    if (disposals[dmBackground] || disposals[dmPrevious]) {
        composeBuffer_ = NewBuffer(rect, ClearColor);
        composeBuffer_->Canvas().CopyRect(WholeArea(*composeBuffer_), *canvas, rect);
        restoreBuffer_ = NewBuffer(rect, ClearColor);
    }
}

TGIFPainter::TGIFPainter(PGIFPainter slot, TGIFImage* image, TCanvas* canvas, const TRect& rect,
                         TGIFDrawOptions options)
    : TGIFPainter(image, canvas, rect, options) {
    ownerSlot_ = slot;
    // The same slot is cleared in DoOnTerminate, but only while it still points here.
    if (slot) *slot = this;
}

TGIFPainter::~TGIFPainter() {
    // DoOnTerminate sets cleanedUp_, so a painter whose clean-up already ran skips it here, and
    // FreeBuffers is harmless a second time because each reset of an empty pointer does nothing.
    if (!IsAsync()) DoOnTerminate();
    // An abandoned painter never ran its clean-up: its own things go here,
    // on its own thread, and nothing of the image is touched.
    FreeBuffers();
}

TGIFImage* TGIFPainter::OwnerImage() const {
    std::lock_guard guard(imageLock_);
    return ownerImage_;
}

// ---------------------------------------------------------------- control

void TGIFPainter::Start() {
    // A synchronous painter's loop runs through Execute in the call that made it, so there is
    // nothing to start.
    if (IsAsync()) Resume();
}

void TGIFPainter::Stop() {
    // Terminated is set before any wake-up, so the woken wait and every later DoSynchronize see it
    // and paint nothing more.
    Terminate();
    if (!IsAsync()) return;
    if (wakeEvent_) wakeEvent_->SetEvent();
    // Back to normal priority so the ending thread gets to run promptly.
    SetPriority(platform::TThreadPriority::tpNormal);
    if (Suspended()) Resume();
}

void TGIFPainter::Restart() {
    // Play leaves its pass loop when it sees this flag, and the while loop in Execute then runs
    // Play again from frame 0.
    restartRequested_ = true;
    if (IsAsync() && Suspended()) Resume();
}

void TGIFPainter::SetAnimationSpeed(int value) {
    // For example, 1500 becomes 1000 and -5 becomes 0; a speed of 0 makes an asynchronous painter
    // wait until it is woken.
    value = std::clamp(value, 0, 1000);
    if (value == animationSpeed_) return;
    animationSpeed_ = value;
    if (wakeEvent_)
        wakeEvent_->SetEvent();
    else
        restartRequested_ = true;
}

void TGIFPainter::SetActiveImage(int index) {
    // FrameCount is 0 once the image is gone, so every index is then rejected.
    if (index >= 0 && index < FrameCount()) activeImage_ = index;
}

void TGIFPainter::Abandon() {
    {
        std::lock_guard guard(imageLock_);
        // The pointer is cleared under the lock before the thread is let go, so any later
        // ReadImage or OwnerImage on that thread finds null.
        ownerImage_ = nullptr;
    }
    TThread::Abandon();
}

void TGIFPainter::Detach() {
    std::lock_guard guard(imageLock_);
    ownerImage_ = nullptr;
}

// ---------------------------------------------------------------- reading the image

// The painter thread reads the image only here, under imageLock_, so the
// forced end (which takes the same lock) cannot pull the image away midway.
template <class TRead>
bool TGIFPainter::ReadImage(TRead read) const {
    std::lock_guard guard(imageLock_);
    // With the image gone, read is not called and the caller keeps its defaults.
    if (!ownerImage_) return false;
    read(*ownerImage_);
    return true;
}

int TGIFPainter::FrameCount() const {
    int count = 0;
    ReadImage([&](TGIFImage& image) { count = image.Images().Count(); });
    return count;
}

// ---------------------------------------------------------------- hand-off and hooks

void TGIFPainter::DoSynchronize(const std::function<void()>& op) {
    // Once terminated, nothing runs, on either thread.
    if (Terminated()) return;
    if (!IsAsync()) {
        op();
        return;
    }
    // Looked at again on the GUI thread, where Stop runs: a request already
    // queued when the painter was stopped paints nothing.
    Synchronize([&] {
        if (!Terminated()) op();
    });
}

void TGIFPainter::DoEvent() {
    // pendingEvent_ is set by FireEvent for just this call, so the hook is found through the
    // member rather than captured.
    if (pendingEvent_ && *pendingEvent_) (*pendingEvent_)(this);
}

void TGIFPainter::FireEvent(const platform::TNotifyEvent& hook) {
    // An empty hook costs no hand-off to the GUI thread.
    if (!hook) return;
    pendingEvent_ = &hook;
    try {
        DoSynchronize([this] { DoEvent(); });
    } catch (...) {
        // Cleared on both paths so DoEvent never sees a hook from a finished call.
        pendingEvent_ = nullptr;
        throw;
    }
    pendingEvent_ = nullptr;
}

// ---------------------------------------------------------------- the frame loop

void TGIFPainter::Execute() {
    try {
        // The canvas handle is taken once here and checked again before every composed frame.
        if (PaintOptions.Contains(goValidateCanvas)) validatedDC_ = TargetCanvas->Handle();
        // Set so that the first Play runs; Play clears it, and only a Restart during play makes
        // the loop go round again.
        restartRequested_ = true;
        while (restartRequested_ && !Terminated()) Play();
        // A Stop leaves Terminated set, so this hook is skipped by DoSynchronize and
        // OnAnimationEnd fires only after a natural end.
        activeImage_ = -1;
        FireEvent(OnAnimationEnd);
    } catch (const std::exception& error) {
        // Nothing leaves the painter's thread: the error ends the painter and
        // is kept, and OnAnimationEnd does not fire.
        Terminate();
        CapturedError = error.what();
        CapturedException = std::current_exception();
    } catch (...) {
        Terminate();
        CapturedError = "Unknown error";
        CapturedException = std::current_exception();
    }
}

void TGIFPainter::Play() {
    const bool animate = PaintOptions.Contains(goAnimate);
    const bool loop = PaintOptions.Contains(goLoop);
    const bool loopForever = PaintOptions.Contains(goLoopContinously);
    activeImage_ = 0;
    FireEvent(OnAnimationStart);
    firstFramePainted_ = false;
    restartRequested_ = false;

    TPlay play;
    // At 0 the first asynchronous frame is painted without waiting; a synchronous painter starts
    // at one hundredth, so its first wait still renders the frame and handles window messages.
    play.nextDelay = IsAsync() ? 0 : 1;
    play.lastTime = platform::TimeSource().Milliseconds();
    // Reset for each play, so a dmPrevious first frame never treats the last frame of an earlier
    // play as its predecessor.
    previousDisposal_ = dmNoDisposal;
    // passesLeft starts at 1 (one pass) and stays -1 for ever. For example, a loop count of 3 read
    // in the first pass gives 3, then 2 after that pass, then 1, then 0: three passes in all.
    while ((play.passesLeft != 0 || loopForever) && !Terminated() && !restartRequested_) {
        // Later passes start from the frame that carried the looping extension.
        activeImage_ = play.passStart;
        // No OnLoopPass before the first pass has painted anything.
        if (firstFramePainted_) FireEvent(OnLoopPass);
        while (!Terminated() && !restartRequested_) {
            if (!PlayFrame(play)) break;
            // Without goAnimate only the first frame is painted.
            if (!animate) break;
        }
        if (play.passesLeft > 0) --play.passesLeft;
        // Without goLoop one pass is played, whatever the extension asks.
        if (!animate || !loop) break;
    }
}

bool TGIFPainter::PlayFrame(TPlay& play) {
    // A frame past the end, or an empty one, ends the pass where it stands.
    const int index = activeImage_;
    // The defaults end the pass when the image can no longer be read.
    bool present = false, empty = true;
    if (!ReadImage([&](TGIFImage& image) {
            present = index < image.Images().Count();
            empty = present && image.Images().GetImage(index)->Empty();
        }))
        Terminate();
    if (Terminated() || !present || empty) return false;

    WaitForFrame(play.nextDelay, play.lastTime, play.oldDelay);
    if (Terminated()) return false;
    FireEvent(OnBeforeFrame);
    if (Terminated()) return false;

    // Kept because OnBeforeFrame and OnAfterFrame may move activeImage_ with SetActiveImage.
    const int frameIndex = activeImage_;
    ReadFrameExtensions(frameIndex, play);
    DoSynchronize([this] {
        // The compose buffer exists only when some frame uses dmBackground or dmPrevious (or
        // goClearOnLoop is set); otherwise frames are drawn straight onto the target.
        if (composeBuffer_)
            DoPaintFrame();
        else
            DoPaint();
    });
    // The next frame's dmPrevious case looks at this to choose where it draws.
    previousDisposal_ = currentDisposal_;
    if (Terminated()) return false;
    // The delay of the frame just shown is the wait before the next one.
    play.nextDelay = FrameDelay(frameIndex);

    const int remembered = activeImage_;
    FireEvent(OnAfterFrame);
    if (Terminated()) return false;
    // A hook that moved the index with SetActiveImage chose the next frame.
    if (activeImage_ == remembered) activeImage_ = remembered + 1;
    return true;
}

void TGIFPainter::ReadFrameExtensions(int frameIndex, TPlay& play) {
    // The looping extension counts once, from the frame that carries it; of
    // several control extensions the last one's disposal counts.
    currentDisposal_ = dmNoDisposal;
    const bool loopForever = PaintOptions.Contains(goLoopContinously);
    ReadImage([&](TGIFImage& image) {
        if (frameIndex >= image.Images().Count()) return;
        const TGIFExtensionList& extensions = image.Images().GetImage(frameIndex)->Extensions();
        for (int i = 0; i < extensions.Count(); ++i) {
            TGIFExtension* extension = extensions.GetExtension(i);
            if (auto* nsLoop = dynamic_cast<TGIFAppExtNSLoop*>(extension)) {
                if (play.loopSeen) continue;
                play.loopSeen = true;
                play.passesLeft = nsLoop->LoopCount;
                // Only an asynchronous painter loops for ever here. A synchronous painter keeps
                // the count, so a count of 0 ends after this pass unless goLoopContinously keeps
                // Play's loop going.
                if ((nsLoop->LoopCount == 0 || loopForever) && IsAsync()) play.passesLeft = -1;
                play.passStart = frameIndex;
            } else if (auto* gce = dynamic_cast<TGIFGraphicControlExtension*>(extension)) {
                currentDisposal_ = gce->GetDisposal();
            }
        }
    });
}

std::int32_t TGIFPainter::FrameDelay(int frameIndex) const {
    // The delay comes from the first control extension.
    std::int32_t delay = GIFDefaultDelay;
    ReadImage([&](TGIFImage& image) {
        if (frameIndex >= image.Images().Count()) return;
        const TGIFGraphicControlExtension* gce = image.Images().GetImage(frameIndex)->ControlExtension;
        // A missing extension or a delay of zero or less keeps GIFDefaultDelay.
        if (!gce || gce->GetDelay() <= 0) return;
        delay = gce->GetDelay();
        if (delay < GIFMinimumDelay) delay = GIFMinimumDelay;
        // The upper limit applies only to a synchronous painter; an asynchronous wait can be cut
        // short by Stop or a speed change.
        if (delay > GIFMaximumDelay && !IsAsync()) delay = GIFMaximumDelay;
    });
    return delay;
}

// ---------------------------------------------------------------- painting (GUI thread)

void TGIFPainter::DoPaint() {
    TGIFImage* image = OwnerImage();
    if (!image) return;
    // Drawn directly, with no disposal handling and no compose buffer.
    image->Images().GetImage(activeImage_)->Draw(*TargetCanvas, TargetRect, PaintOptions.Contains(goTransparent),
                                                  PaintOptions.Contains(goTile));
    firstFramePainted_ = true;
}

void TGIFPainter::ClearFrameArea(TGIFSubImage& frame) {
    TCanvas& compose = composeBuffer_->Canvas();
    const TRect whole = WholeArea(*composeBuffer_);
    auto clear = [&](const TRect& area) {
        // With a snapshot, the cleared area shows the original backdrop; otherwise it is filled
        // with ClearColor.
        if (PaintOptions.Contains(goTransparent) && backgroundSnapshot_) {
            compose.CopyMode = platform::cmSrcCopy;
            compose.CopyRect(area, backgroundSnapshot_->Canvas(), area);
        } else {
            compose.Brush.Color = ClearColor;
            compose.Brush.Style = platform::TBrushStyle::bsSolid;
            compose.FillRect(area);
        }
    };
    if (!PaintOptions.Contains(goTile)) {
        // The frame's own rectangle, scaled to the buffer, is cleared.
        clear(frame.ScaleRect(whole));
        return;
    }
    TGIFImage* image = Internal(frame).Image();
    // When tiled, the frame's area is cleared at each tile position ForEachTile gives, stepping by
    // the image size (0 when the image has gone).
    ForEachTile(whole, frame.Left(), frame.Top(), image ? image->Width() : 0, image ? image->Height() : 0,
                [&](int x, int y) { clear(platform::Bounds(x, y, frame.Width(), frame.Height())); });
}

void TGIFPainter::DoPaintFrame() {
    TGIFImage* image = OwnerImage();
    if (!image) return;
    if (PaintOptions.Contains(goValidateCanvas)) {
        const int type = platform::GetObjectType(validatedDC_);
        // The canvas handle taken at the start is no longer a device or memory context, so the
        // painter ends rather than draw on it.
        if (type != platform::OBJ_DC && type != platform::OBJ_MEMDC) {
            Terminate();
            return;
        }
    }
    TGIFSubImage& frame = *image->Images().GetImage(activeImage_);
    // With goClearOnLoop, each pass's frame 0 is drawn over a cleared area.
    const bool clearFirst = PaintOptions.Contains(goClearOnLoop) && activeImage_ == 0;

    // The disposal table: where the frame is drawn, and what follows.
    TCanvas* dest = nullptr;
    TRect destRect;
    bool show = false, clearAfter = false, saveFirst = false;
    const TRect whole = WholeArea(*composeBuffer_);
    // For example, dmBackground draws into the compose buffer, shows it, and then clears the
    // frame's area so the next frame starts over background; dmPrevious after dmBackground copies
    // the compose buffer into the restore buffer and draws there, leaving the compose buffer as it
    // was before this frame.
    switch (currentDisposal_) {
    case dmNone:
    case dmNoDisposal:
        dest = &composeBuffer_->Canvas();
        destRect = whole;
        show = true;
        break;
    case dmBackground:
        dest = &composeBuffer_->Canvas();
        destRect = whole;
        show = true;
        clearAfter = true;
        break;
    case dmPrevious:
        // After a frame that was kept, a dmPrevious frame draws straight onto the target and
        // nothing is copied to it afterwards.
        if (previousDisposal_ == dmNone || previousDisposal_ == dmNoDisposal) {
            // Drawn over the target only: the composed picture stays as it was.
            dest = TargetCanvas;
            destRect = TargetRect;
        } else if (previousDisposal_ == dmBackground || previousDisposal_ == dmPrevious) {
            dest = &restoreBuffer_->Canvas();
            destRect = WholeArea(*restoreBuffer_);
            show = true;
            saveFirst = true;
        }
        break;
    default:
        // Also reached by dmPrevious after a previous disposal of 4 to 7: dest stays null and the
        // frame is not drawn.
        break;  // disposals 4 to 7 are not drawn
    }

    platform::HPALETTE replaced = nullptr;
    bool paletteSelected = false;
    if (dest) {
        platform::HPALETTE palette = Internal(frame).GetPalette();
        // The frame's palette, or the 16-colour system palette when it has none.
        replaced = dest->SelectPalette(palette ? palette : platform::SystemPalette16(), false);
        dest->RealizePalette();
        paletteSelected = true;
    }
    // Puts the replaced palette back if Draw or CopyRect throws.
    struct TPaletteBack {
        TCanvas* dest;
        platform::HPALETTE replaced;
        bool active;
        ~TPaletteBack() {
            if (active) dest->SelectPalette(replaced, false);
        }
    } paletteBack{dest, replaced, paletteSelected};

    if (clearFirst) ClearFrameArea(frame);
    if (saveFirst)
        restoreBuffer_->Canvas().CopyRect(WholeArea(*restoreBuffer_), composeBuffer_->Canvas(), whole);
    if (dest)
        frame.Draw(*dest, destRect, PaintOptions.Contains(goTransparent), PaintOptions.Contains(goTile));
    if (show) {
        TargetCanvas->CopyMode = platform::cmSrcCopy;
        TargetCanvas->CopyRect(TargetRect, *dest, destRect);
    }
    // On the normal path the guard is disarmed, and the palette is put back by hand before the
    // clearing that follows.
    paletteBack.active = false;
    if (paletteSelected) dest->SelectPalette(replaced, false);
    // Cleared only after the frame has been shown on the target.
    if (clearAfter) ClearFrameArea(frame);
    firstFramePainted_ = true;
}

// ---------------------------------------------------------------- clean-up

void TGIFPainter::DoOnTerminate() {
    if (cleanedUp_) return;
    cleanedUp_ = true;
    // After Abandon or Detach there is no image, so only the buffers are freed.
    if (TGIFImage* image = OwnerImage()) {
        {
            // The slot is checked and cleared under the image's painter-list lock.
            platform::TThreadList<TGIFPainter*>::TLocked locked(image->PainterList);
            if (ownerSlot_ && *ownerSlot_ == this) *ownerSlot_ = nullptr;
        }
        image->PainterList.Remove(this);
        // Cleared under imageLock_ so a read on the painter thread does not overlap with it.
        std::lock_guard guard(imageLock_);
        ownerImage_ = nullptr;
    }
    FreeBuffers();
}

// Each reset leaves a null pointer, so calling this more than once does nothing more.
void TGIFPainter::FreeBuffers() {
    composeBuffer_.reset();
    restoreBuffer_.reset();
    backgroundSnapshot_.reset();
    wakeEvent_.reset();
}

}  // namespace gif
