// The application object: title, creation of the windows, the message loop,
// and the error box for exceptions that escape a handler.
#pragma once

#include <exception>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/controls/Forms.h"
#include "platform/core/SysUtils.h"

namespace platform {

// The text the error box shows for a message: a full stop is appended when the
// message is not empty and its last byte sorts above "." ("Invalid GIF data"
// gets one; "Done.", "Stop!", "(x)" and "a," do not).
std::string ExceptionBoxText(std::string_view message);

// Installs the SDL backend on the display. When there is no display it prints
// one line saying so to the standard error and returns false.
bool OpenDisplay();

// The platform's initialisation hook, run by Initialize when set.
extern std::function<void()> InitProc;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;
    std::string ClassName() const override { return "TApplication"; }

    // Runs InitProc if one is set, connects the worker hand-off to the
    // message loop and arranges teardown at program exit.
    void Initialize();
    const std::string& Title() const { return title_; }
    // The taskbar text and error box caption; on X11 also the window class.
    void SetTitle(std::string_view title);

    // Creates a form of class T: the reference is set before T's constructor
    // runs and reset to null when the constructor raises (the exception passes
    // on); then OnCreate runs. The first form becomes the main form.
    template <class T>
    void CreateForm(T*& reference);
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form and handles messages until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every message waiting now, without blocking.
    void ProcessMessages();
    // Paints what is pending, waits for the next message and handles it.
    void HandleMessage();

    // The error box: the title as caption, one OK button, the error icon.
    void ShowException(const std::exception& error);
    // For use inside a catch block: cancels mouse capture, stays silent for
    // EAbort, ends the application on EDisplayError (see FailDisplay),
    // otherwise shows the error box.
    void HandleException(TObject* sender);
    // The display cannot show the windows: one line on standard error, the
    // error box where one can still be shown, and the application ends.
    void FailDisplay(const EDisplayError& error);
    // Whether FailDisplay ended the application: the program then exits 1.
    bool DisplayFailed() const { return displayFailed_; }

    // Destroys every form (done at program exit once Initialize has run);
    // afterwards the application can create forms and run again.
    void DestroyForms();

    // The form whose window has that backend id, or null.
    TForm* FindForm(std::uint32_t windowId) const;

private:
    void ArrangeTeardown();
    void AdoptForm(TForm* form);
    bool Dispatch(const TInputEvent& event);
    // The accessibility bus's requests (HandOff::CheckBusRequests).
    void RunBusRequests();
    void PaintForms();

    std::string title_;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    bool teardownArranged_ = false;
    bool displayFailed_ = false;
    bool treePublished_ = false;  // the backend publishes the controls' tree
};

extern TApplication Application;

template <class T>
void TApplication::CreateForm(T*& reference) {
    static_assert(std::is_base_of_v<TForm, T>, "CreateForm makes forms");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    ArrangeTeardown();
    // Two steps, so that code running inside T's constructor already finds the
    // form under its reference.
    void* storage = ::operator new(sizeof(T));
    reference = static_cast<T*>(storage);
    T* form = nullptr;
    try {
        form = ::new (storage) T(this);
    } catch (...) {
        reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    AdoptForm(form);
    form->DoCreate();
}

}  // namespace platform
