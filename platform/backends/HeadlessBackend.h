// A backend without a screen, for tests: windows exist only as records, the
// event queue takes events that tests post, message boxes are recorded
// instead of shown, and the display reports what the test set.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/backends/Backend.h"

namespace platform {

class THeadlessWindow : public TBackendWindow {
public:
    explicit THeadlessWindow(std::uint32_t id, const TWindowSpec& request);
    std::uint32_t Id() const override { return id_; }
    void SetTitle(const std::string& utf8) override { title = utf8; }
    void SetClientSize(int width, int height) override;
    void SetPosition(int left, int top) override { position = {left, top}; }
    TPoint Position() const override { return position; }
    TRect FrameExtents() const override { return frame; }
    void Show() override { visible = true; }
    void Hide() override { visible = false; }
    bool Visible() const override { return visible; }
    void Present(const TSurface& buffer, const TRect& area) override;
    void SetIcon(const std::vector<std::uint32_t>& argb, int width, int height) override;
    void SetMouseCapture(bool on) override { captured = on; }

    // What a screen would show; tests read and set these.
    std::string title;
    int clientWidth = 0, clientHeight = 0;
    TPoint position;
    TRect frame;  // the frame extents the window pretends to have
    bool visible = false;
    bool dialogFrame = false;
    bool captured = false;
    int presentCount = 0;
    // When set, presenting raises EDisplayError with this text, as a display
    // the program cannot draw to does.
    std::string presentFailure;
    int iconWidth = 0, iconHeight = 0;
    std::vector<std::uint32_t> icon;

private:
    std::uint32_t id_;
};

struct TRecordedBox {
    std::string caption, text;
    TMessageBoxIcon icon = TMessageBoxIcon::mbiError;
    bool windowVisible = false;  // whether the box's parent window was shown at the time
};

class THeadlessBackend : public TBackend {
public:
    void SetApplicationName(const std::string& utf8) override;
    std::unique_ptr<TBackendWindow> CreateWindow(const TWindowSpec& request) override;
    TInputEvent WaitEvent() override;
    bool PollEvent(TInputEvent& event) override;
    bool WaitEventFor(TInputEvent& event, std::uint32_t ms) override;
    void Wake() override;
    bool ShowMessageBox(const std::string& caption, const std::string& text, TMessageBoxIcon icon,
                        TBackendWindow* parent) override;
    TDisplayInfo Display() const override;

    // Queues an input event as the screen would deliver it; any thread.
    void PostEvent(const TInputEvent& event);
    void SetDisplay(const TDisplayInfo& display);
    std::vector<TRecordedBox> Boxes() const;
    std::string ApplicationName() const;
    // Frame extents given to windows created from now on.
    TRect NewWindowFrame;

private:
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<TInputEvent> queue_;
    std::vector<TRecordedBox> boxes_;
    std::string applicationName_;
    TDisplayInfo display_{32, 1, 96, {0, 0, 1920, 1080}};
    std::uint32_t nextId_ = 1;
};

// Installs a fresh headless backend and returns it (owned by the platform).
THeadlessBackend& UseHeadlessBackend();

}  // namespace platform
