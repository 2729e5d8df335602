#include "platform/controls/Application.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/backends/SdlBackend.h"
#include "platform/controls/AccessibleTree.h"
#include "platform/controls/MessageForm.h"
#include "platform/controls/Timer.h"
#include "platform/core/HandOff.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Threads.h"

namespace platform {

TApplication Application;
std::function<void()> InitProc;

std::string ExceptionBoxText(std::string_view message) {
    std::string text(message);
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
    return text;
}

bool OpenDisplay() {
    try {
        if (!CreateSdlBackend) throw EOSError("this program was built without the desktop");
        SetBackend(CreateSdlBackend());
        return true;
    } catch (const Exception& e) {
        std::fprintf(stderr,
                     "lirvane: this program needs a graphical display (no X11 or Wayland display found: %s)\n",
                     e.Message().c_str());
        return false;
    }
}

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() { DestroyForms(); }

void TApplication::ArrangeTeardown() {
    if (teardownArranged_) return;
    teardownArranged_ = true;
    // Registered now, this runs at exit before the static objects made
    // earlier (the engine's among them) are destroyed.
    std::atexit([] { Application.DestroyForms(); });
}

void TApplication::Initialize() {
    SetMainThread();
    if (InitProc) InitProc();
    SetMessageBoxRunner(RunMessageBox);
    HandOff::SetWakeHandler([] {
        if (TBackend* b = Backend()) b->Wake();
    });
    ArrangeTeardown();
    if (TBackend* b = Backend(); b && !treePublished_) {
        b->PublishAccessibleTree(&ControlTree());
        treePublished_ = true;
    }
}

void TApplication::SetTitle(std::string_view title) {
    title_ = title;
    if (TBackend* b = Backend()) b->SetApplicationName(title_);
}

void TApplication::AdoptForm(TForm* form) {
    if (!mainForm_) mainForm_ = form;
}

void TApplication::DestroyForms() {
    // The loop is over: its quit message is taken, so waits during teardown
    // wait for real.
    HandOff::TakeQuit();
    // The reader's questions end before the controls go (and before the
    // backend: the last teardown runs at exit).
    if (TBackend* b = Backend(); b && treePublished_) b->PublishAccessibleTree(nullptr);
    treePublished_ = false;
    mainForm_ = nullptr;
    DestroyComponents();
    terminated_ = false;  // with no form left the application may start anew
    displayFailed_ = false;
}

TForm* TApplication::FindForm(std::uint32_t windowId) const {
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(Component(i)); form && form->Window() && form->Window()->Id() == windowId)
            return form;
    return nullptr;
}

void TApplication::Terminate() {
    terminated_ = true;
    // The quit message: waits of the engine see it and give way to the loop.
    HandOff::PostQuit(0);
    if (TBackend* b = Backend()) b->Wake();
}

void TApplication::ShowException(const std::exception& error) {
    const auto* e = dynamic_cast<const Exception*>(&error);
    const std::string text = ExceptionBoxText(e ? e->Message() : std::string(error.what()));
    TBackend* b = Backend();
    if (!b || !b->ShowMessageBox(title_, text, TMessageBoxIcon::mbiError, mainForm_ ? mainForm_->Window() : nullptr))
        std::fprintf(stderr, "%s: %s\n", title_.c_str(), text.c_str());
}

void TApplication::FailDisplay(const EDisplayError& error) {
    if (displayFailed_) return;
    displayFailed_ = true;
    const std::string text = ExceptionBoxText(error.Message());
    std::fprintf(stderr, "%s: %s\n", title_.c_str(), text.c_str());
    if (TBackend* b = Backend()) b->ShowMessageBox(title_, text, TMessageBoxIcon::mbiError, nullptr);
    Terminate();
}

void TApplication::HandleException(TObject*) {
    if (!std::current_exception()) return;
    for (int i = 0; i < ComponentCount(); ++i)
        if (auto* form = dynamic_cast<TForm*>(Component(i))) form->CancelMouseCapture();
    try {
        throw;
    } catch (const EDisplayError& e) {
        FailDisplay(e);
    } catch (const EAbort&) {
    } catch (const std::bad_alloc&) {
        // The library's name for it means nothing to the learner.
        ShowException(EOutOfMemory(SOutOfMemory));
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(Exception("Unknown error"));
    }
}

void TApplication::PaintForms() {
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* form = dynamic_cast<TForm*>(Component(i));
        if (!form) continue;
        try {
            form->PaintPending();
        } catch (...) {
            HandleException(form);
        }
    }
}

bool TApplication::Dispatch(const TInputEvent& event) {
    try {
        switch (event.kind) {
        case TEventKind::evMouseDown:
        case TEventKind::evMouseUp:
        case TEventKind::evMouseMove:
        case TEventKind::evKeyDown:
        case TEventKind::evKeyUp:
            if (TForm* form = FindForm(event.window)) form->DispatchInput(event);
            break;
        case TEventKind::evClose: {
            TForm* form = event.window ? FindForm(event.window) : mainForm_;
            if (form) form->Close();
            break;
        }
        case TEventKind::evExpose:
            if (TForm* form = FindForm(event.window)) {
                form->NotePresent(form->ClientRect());
                form->PaintPending();
            }
            break;
        case TEventKind::evWake:
        case TEventKind::evNone: break;
        }
    } catch (...) {
        HandleException(this);
    }
    // Workers' requests are run whenever the loop wakes.
    try {
        HandOff::CheckSynchronize();
    } catch (...) {
        HandleException(this);
    }
    RunBusRequests();
    return event.kind != TEventKind::evNone;
}

void TApplication::RunBusRequests() {
    // A click from the bus fails as a mouse click would: in the error box.
    try {
        HandOff::CheckBusRequests();
    } catch (...) {
        HandleException(this);
    }
}

void TApplication::ProcessMessages() {
    TBackend* backend = Backend();
    if (!backend) return;
    TInputEvent event;
    while (backend->PollEvent(event)) Dispatch(event);
    HandOff::CheckSynchronize();
    RunBusRequests();
    TTimer::RunDue();
    PaintForms();
}

void TApplication::HandleMessage() {
    TBackend* backend = Backend();
    if (!backend) throw EOSError("No display backend is installed");
    HandOff::CheckSynchronize();
    PaintForms();
    if (terminated_) return;
    std::uint32_t due = 0;
    if (!TTimer::NextDue(due)) {
        Dispatch(backend->WaitEvent());
        return;
    }
    // A timer is on: wait for input (or a worker's wake) until it is due, and
    // no longer, so that a long timer keeps an idle program asleep.
    TInputEvent event;
    if (backend->WaitEventFor(event, due)) {
        Dispatch(event);
    } else {
        HandOff::CheckSynchronize();
        RunBusRequests();
    }
    TTimer::RunDue();
}

void TApplication::Run() {
    ArrangeTeardown();
    if (!mainForm_) return;
    try {
        mainForm_->Show();
    } catch (const EDisplayError& e) {
        FailDisplay(e);
    }
    while (!terminated_) HandleMessage();
    HandOff::TakeQuit();
}

}  // namespace platform
