// The animation painter: plays the frames of one image onto one canvas
// rectangle, waiting each frame's delay, composing by the disposal method of
// the frame before, repeating passes as the looping extension asks, and
// calling the image's hooks along the way.
//
// An asynchronous painter (goAsync) is a thread that only keeps time and
// chooses frames: every paint, render and hook runs on the GUI thread through
// the hand-off while the painter waits. A synchronous one runs the same loop
// inside the call that made it. All time comes from the time source.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "gif/GIFObjects.h"
#include "platform/core/Event.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"

namespace gif {

class TGIFPainter : public platform::TThread {
public:
    // A synchronous painter cleans up first (DoOnTerminate).
    ~TGIFPainter() override;
    std::string ClassName() const override { return "TGIFPainter"; }

    // With goAsync: runs (or resumes) the thread; otherwise nothing.
    void Start();
    // Ends the painter at its next check: no paint or hook runs after this.
    // A waiting painter wakes at once, a paused one is resumed so it can end.
    void Stop();
    // Clamped to 0..1000 percent. A waiting asynchronous painter paints its
    // next frame at once; a synchronous one starts again from frame 0.
    void SetAnimationSpeed(int value);
    int AnimationSpeed() const { return animationSpeed_; }
    // Chooses the next frame when called from OnAfterFrame; ignored outside
    // 0..frame count - 1.
    void SetActiveImage(int index);
    // The frame being shown; -1 when not playing.
    int ActiveImage() const { return activeImage_; }
    // The disposal method of the frame being shown.
    int CurrentDisposal() const { return currentDisposal_; }

    // The error that ended the loop (its message; the error itself for a
    // synchronous painter's caller), or none.
    std::string CapturedError;

private:
    friend class TGIFImage;

    // Made suspended; the image's InternalPaint lists it and starts it.
    TGIFPainter(TGIFImage* image, platform::TCanvas* canvas, const platform::TRect& rect, TGIFDrawOptions options);
    // The same, and the slot (when given) is set to this painter; the
    // painter's clean-up sets it back to null while it still refers to it.
    TGIFPainter(PGIFPainter slot, TGIFImage* image, platform::TCanvas* canvas, const platform::TRect& rect,
                TGIFDrawOptions options);

    // Back to frame 0 and OnAnimationStart, while the loop runs.
    void Restart();
    bool FirstFramePainted() const { return firstFramePainted_; }
    bool IsAsync() const { return PaintOptions.Contains(goAsync); }

    // Where a play stands between frames: the passes left (-1 for ever), the
    // frame each pass starts from, whether the looping extension has been
    // counted, and the wait's timing (WaitForFrame).
    struct TPlay {
        std::int32_t passesLeft = 1;
        int passStart = 0;
        bool loopSeen = false;
        std::int32_t nextDelay = 0;
        std::uint32_t lastTime = 0;
        std::int32_t oldDelay = 0;
    };

    // The frame loop: the thread body of an asynchronous painter, called
    // directly for a synchronous one. Plays from frame 0, again after each
    // restart, and keeps the error that ends it.
    void Execute() override;
    // One play from frame 0: passes over the frames as the looping
    // extension and the draw options ask.
    void Play();
    // Waits for, paints and announces the frame at activeImage_ and moves on
    // to the next; false when the pass ends here.
    bool PlayFrame(TPlay& play);
    // The frame's disposal (currentDisposal_), and the loop count and pass
    // start from the first looping extension of the play.
    void ReadFrameExtensions(int frameIndex, TPlay& play);
    // The wait after the frame, in hundredths of a second.
    std::int32_t FrameDelay(int frameIndex) const;
    // The two ways of painting the current frame (GUI thread): straight onto
    // the target, or composed with the disposal methods.
    void DoPaint();
    void DoPaintFrame();
    // Runs op on the GUI thread (directly without goAsync); does nothing once
    // the painter is terminated, there included.
    void DoSynchronize(const std::function<void()>& op);
    // The clean-up, run once on the GUI thread: off the image's list, out of
    // the slot, buffers and wake event freed.
    void DoOnTerminate();
    // The forced end, for an image that cannot wait for this painter: from
    // now on its thread never touches the image, its frames or any canvas; it
    // ends and frees itself on its own. The caller takes it off the list.
    void Abandon();
    // The image is going: the painter lets go of it and ends at its next look.
    void Detach();

    std::exception_ptr CapturedException;

    TGIFImage* OwnerImage() const;
    platform::TCanvas* const TargetCanvas;
    const platform::TRect TargetRect;
    const TGIFDrawOptions PaintOptions;
    const platform::TColor ClearColor;
    platform::TNotifyEvent OnAnimationStart, OnBeforeFrame, OnAfterFrame, OnLoopPass, OnAnimationEnd;

    template <class TRead>
    bool ReadImage(TRead read) const;
    int FrameCount() const;
    void FireEvent(const platform::TNotifyEvent& hook);
    void DoEvent();
    // The wait before a frame (Timing); returns with the delay consumed.
    void WaitForFrame(std::int32_t& nextDelay, std::uint32_t& lastTime, std::int32_t& oldDelay);
    void ClearFrameArea(TGIFSubImage& frame);
    void FreeBuffers();

    mutable std::mutex imageLock_;  // guards ownerImage_ against the forced end
    TGIFImage* ownerImage_;
    PGIFPainter ownerSlot_ = nullptr;
    std::atomic<int> animationSpeed_;
    std::atomic<int> activeImage_{-1};
    std::atomic<bool> restartRequested_{false};
    std::atomic<bool> firstFramePainted_{false};
    int currentDisposal_ = dmNoDisposal;
    int previousDisposal_ = dmNoDisposal;
    // The composition buffers, present when the image uses dmBackground or
    // dmPrevious (the snapshot only with goTransparent).
    std::unique_ptr<platform::TBitmap> composeBuffer_;
    std::unique_ptr<platform::TBitmap> restoreBuffer_;
    std::unique_ptr<platform::TBitmap> backgroundSnapshot_;
    platform::TCanvas* validatedDC_ = nullptr;
    std::unique_ptr<platform::TEvent> wakeEvent_;
    const platform::TNotifyEvent* pendingEvent_ = nullptr;
    bool cleanedUp_ = false;
};

}  // namespace gif
