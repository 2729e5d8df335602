// play: a GIF in a window of its own, played by the engine's painter in real
// time, as the writing panel plays it, with the painter's controls on keys:
// pause, speed, restart and the forced frame. The window shows a bitmap of
// the logical screen's size; the painter composes into it on this thread
// (through the hand-off) and every painted frame is presented.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <memory>
#include <string>

#include "gif/GIFImage.h"
#include "gif/Painter.h"
#include "platform/backends/Backend.h"
#include "platform/controls/Application.h"
#include "platform/core/Threads.h"
#include "platform/graphics/Bitmap.h"
#include "tools/gif/Commands.h"

namespace giftool {

namespace {

// The speeds + and - step through, in percent of the file's own.
constexpr int kSpeeds[] = {10, 25, 50, 100, 150, 200, 300, 500, 1000};

class TPlayer {
public:
    TPlayer(gif::TGIFImage& image, gif::TGIFImage& still, const std::string& path)
        : image_(image), still_(still), name_(std::filesystem::path(path).filename().string()),
          screen_(image.Width(), image.Height()), area_(platform::Rect(0, 0, image.Width(), image.Height())) {
        platform::TWindowSpec request;
        request.title = name_;
        request.clientWidth = image.Width();
        request.clientHeight = image.Height();
        window_ = platform::Backend()->CreateWindow(request);
        // The forced frame is the static road's: one frame drawn at once.
        gif::TGIFDrawOptions options = still_.DrawOptions;
        options.Exclude(gif::goAnimate);
        still_.SetDrawOptions(options);
        image_.OnAfterFrame = [this](platform::TObject* sender) {
            shown_ = static_cast<gif::TGIFPainter*>(sender)->ActiveImage();
            Show();
        };
    }

    ~TPlayer() {
        image_.PaintStop();
        image_.OnAfterFrame = nullptr;
    }

    // Plays until the window is closed; the error a painter ended with, if any.
    std::string Run() {
        window_->Show();
        Start();
        platform::TBackend& backend = *platform::Backend();
        for (bool done = false; !done;) {
            platform::HandOff::CheckSynchronize();
            if (!painterError_.empty()) break;
            const platform::TInputEvent event = backend.WaitEvent();
            switch (event.kind) {
            case platform::TEventKind::evClose: done = true; break;
            case platform::TEventKind::evExpose: window_->Present(screen_.Pixels(), area_); break;
            case platform::TEventKind::evKeyDown: done = Key(event); break;
            default: break;
            }
        }
        return painterError_;
    }

private:
    // A new painter from frame 0 onto a fresh canvas; a lone frame is drawn at once.
    void Start() {
        screen_.Pixels().Fill(platform::clWhite);
        shown_ = 0;
        paused_ = false;
        image_.InternalPaint(&image_.ActivePainter, screen_.Canvas(), area_, image_.DrawOptions);
        {
            platform::TThreadList<gif::TGIFPainter*>::TLocked locked(image_.PainterList);
            if (image_.ActivePainter) {
                KeepPainterError(*image_.ActivePainter, painterError_);
                image_.ActivePainter->Start();
                return;
            }
        }
        Show();
    }

    bool Playing() {
        platform::TThreadList<gif::TGIFPainter*>::TLocked locked(image_.PainterList);
        return image_.ActivePainter != nullptr;
    }

    // True when the key ends the program.
    bool Key(const platform::TInputEvent& event) {
        if (event.key == platform::vkEscape) return true;
        if (event.key == platform::vkSpace) {
            paused_ = !paused_;
            if (paused_)
                image_.PaintPause();
            else
                image_.PaintResume();
        } else if (event.text == "+" || event.text == "=" || event.key == platform::vkAdd) {
            const int* faster = std::upper_bound(std::begin(kSpeeds), std::end(kSpeeds), image_.AnimationSpeed);
            if (faster != std::end(kSpeeds)) image_.SetAnimationSpeed(*faster);
        } else if (event.text == "-" || event.key == platform::vkSubtract) {
            const int* slower = std::lower_bound(std::begin(kSpeeds), std::end(kSpeeds), image_.AnimationSpeed);
            if (slower != std::begin(kSpeeds)) image_.SetAnimationSpeed(*std::prev(slower));
        } else if (event.key == 'R') {
            if (Playing()) {
                // A paused painter is resumed by the restart.
                paused_ = false;
                image_.PaintRestart();
            } else {
                Start();
                return false;
            }
        } else if (event.key == platform::vkRight) {
            // The next frame is drawn over what is shown, and the painter holds still meanwhile.
            if (!paused_) image_.PaintPause();
            paused_ = true;
            shown_ = (shown_ + 1) % image_.Images().Count();
            still_.SetForceFrame(shown_);
            still_.Draw(screen_.Canvas(), area_);
            Show();
            return false;
        } else {
            return false;
        }
        ShowTitle();
        return false;
    }

    void Show() {
        window_->Present(screen_.Pixels(), area_);
        ShowTitle();
    }

    // "5.gif: frame 3 of 24, delay 100 ms, speed 100%", and whether it is paused.
    void ShowTitle() {
        const gif::TGIFSubImage& frame = *image_.Images().GetImage(shown_);
        const int delay = frame.ControlExtension ? frame.ControlExtension->GetDelay() * 10 : 0;
        const std::string title = name_ + ": frame " + std::to_string(shown_) + " of " +
                                  std::to_string(image_.Images().Count()) + ", delay " + std::to_string(delay) +
                                  " ms, speed " + std::to_string(image_.AnimationSpeed) + "%" +
                                  (paused_ ? ", paused" : "");
        window_->SetTitle(title);
    }

    gif::TGIFImage& image_;
    gif::TGIFImage& still_;
    const std::string name_;
    platform::TBitmap screen_;
    const platform::TRect area_;
    std::unique_ptr<platform::TBackendWindow> window_;
    int shown_ = 0;
    bool paused_ = false;
    std::string painterError_;
};

}  // namespace

int PlayCommand(const std::vector<std::string>& args) {
    TArguments parsed;
    if (!ParseArguments("play", args, parsed)) return kExitCannotOpen;
    const std::string& path = parsed.positional[0];
    // The painter plays one; the other draws forced frames.
    gif::TGIFImage image, still;
    if (const int code = LoadPicture("play", path, image); code != kExitOk) return code;
    if (const int code = LoadPicture("play", path, still); code != kExitOk) return code;

    if (!platform::OpenDisplay()) return kExitNoDisplay;
    platform::Application.Initialize();
    platform::Application.SetTitle("lirvane-gif");
    try {
        const std::string painterError = TPlayer(image, still, path).Run();
        if (painterError.empty()) return kExitOk;
        std::fprintf(stderr, "lirvane-gif play: %s: %s\n", path.c_str(), painterError.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "lirvane-gif play: %s: %s\n", path.c_str(), ErrorText(e).c_str());
    }
    return kExitLoadFailed;
}

}  // namespace giftool
