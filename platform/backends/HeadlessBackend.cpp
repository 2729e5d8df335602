/*
 * Implements the backend for runs without a display. Windows keep what was asked of them in plain
 * fields, Present counts calls or throws a preset failure, and message boxes are recorded instead
 * of shown. Events come only from PostEvent and Wake, into a queue guarded by one mutex and a
 * condition variable from which the three waiting calls take events in order.
 */
#include "platform/backends/HeadlessBackend.h"

#include <chrono>

#include "platform/core/SysUtils.h"

namespace platform {

THeadlessWindow::THeadlessWindow(std::uint32_t id, const TWindowSpec& request)
    : title(request.title), clientWidth(request.clientWidth), clientHeight(request.clientHeight),
      dialogFrame(request.dialogFrame), id_(id) {}

void THeadlessWindow::SetClientSize(int width, int height) {
    clientWidth = width;
    clientHeight = height;
}

void THeadlessWindow::Present(const TSurface&, const TRect&) {
    // A test sets presentFailure to make Present throw EDisplayError with that message, and the
    // count then does not move.
    if (!presentFailure.empty()) throw EDisplayError(presentFailure);
    ++presentCount;
}

void THeadlessWindow::SetIcon(const std::vector<std::uint32_t>& argb, int width, int height) {
    icon = argb;
    iconWidth = width;
    iconHeight = height;
}

void THeadlessBackend::SetApplicationName(const std::string& utf8) {
    std::lock_guard lock(mutex_);
    applicationName_ = utf8;
}

std::string THeadlessBackend::ApplicationName() const {
    std::lock_guard lock(mutex_);
    return applicationName_;
}

std::unique_ptr<TBackendWindow> THeadlessBackend::CreateWindow(const TWindowSpec& request) {
    std::lock_guard lock(mutex_);
    // Ids count up from nextId_ under the lock, so windows made on different threads never share
    // one.
    auto window = std::make_unique<THeadlessWindow>(nextId_++, request);
    // Every new window starts with NewWindowFrame as its frame.
    window->frame = NewWindowFrame;
    return window;
}

TInputEvent THeadlessBackend::WaitEvent() {
    std::unique_lock lock(mutex_);
    // Blocks with no timeout until PostEvent queues something.
    arrived_.wait(lock, [this] { return !queue_.empty(); });
    TInputEvent e = queue_.front();
    queue_.pop_front();
    return e;
}

bool THeadlessBackend::WaitEventFor(TInputEvent& event, std::uint32_t ms) {
    std::unique_lock lock(mutex_);
    // With ms 0 it only checks the queue as it is now.
    if (!arrived_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !queue_.empty(); })) return false;
    event = queue_.front();
    queue_.pop_front();
    return true;
}

bool THeadlessBackend::PollEvent(TInputEvent& event) {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return false;
    event = queue_.front();
    queue_.pop_front();
    return true;
}

void THeadlessBackend::PostEvent(const TInputEvent& event) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(event);
    }
    // Notified after the lock is released, so a woken waiter does not block on it at once.
    arrived_.notify_all();
}

void THeadlessBackend::Wake() { PostEvent(TInputEvent{TEventKind::evWake}); }

bool THeadlessBackend::ShowMessageBox(const std::string& caption, const std::string& text, TMessageBoxIcon icon,
                                      TBackendWindow* parent) {
    std::lock_guard lock(mutex_);
    // Records whether the parent was visible when the box was asked for; the box always counts as
    // shown.
    boxes_.push_back({caption, text, icon, parent && parent->Visible()});
    return true;
}

std::vector<TRecordedBox> THeadlessBackend::Boxes() const {
    std::lock_guard lock(mutex_);
    return boxes_;
}

TDisplayInfo THeadlessBackend::Display() const {
    std::lock_guard lock(mutex_);
    return display_;
}

void THeadlessBackend::SetDisplay(const TDisplayInfo& display) {
    std::lock_guard lock(mutex_);
    display_ = display;
}

THeadlessBackend& UseHeadlessBackend() {
    auto backend = std::make_unique<THeadlessBackend>();
    THeadlessBackend& result = *backend;
    // The returned reference is valid only until the installed backend is replaced.
    SetBackend(std::move(backend));
    return result;
}

}  // namespace platform
