// The application shell on the headless backend: creation of the main form,
// the error box and its full-stop rule, the message loop, closing, and
// workers handing work to the loop.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "platform/backends/HeadlessBackend.h"
#include "platform/controls/Application.h"
#include "platform/controls/ImageControl.h"
#include "platform/controls/Label.h"
#include "platform/core/SysUtils.h"
#include "platform/core/Threads.h"

using namespace platform;

namespace {

class TProbeForm;
// Global reference handed to CreateForm. The probe compares it with this in its constructor, which
// shows whether CreateForm stored the new object before the body ran. TearDown sets it back to
// null after DestroyForms, because the form it pointed to is gone.
TProbeForm* ProbeForm = nullptr;
// Shared record of which form handlers ran and in what order. SetUp clears it, and tests compare
// it with an exact sequence such as create, show, close hide.
std::vector<std::string> Log;

// A form whose handlers append to Log, so a test can read back the order of create, show and
// close. Two static switches let a test add work to OnCreate or make it fail.
class TProbeForm : public TForm {
public:
    explicit TProbeForm(TComponent* owner) : TForm(owner) {
        // Read before any other setup. It is true only if CreateForm assigned ProbeForm before
        // this constructor body ran.
        referenceSetBeforeBody = ProbeForm == this;
        // 713 by 182 with desktop centring. On the headless 1920 by 1080 desktop this puts the
        // window at ((1920-713)/2, (1080-182)/2) = (603, 449), which ClosingTheWindow checks.
        SetClientSize(713, 182);
        Position = TPosition::poDesktopCenter;
        OnCreate = [this](TObject*) {
            Log.push_back("create");
            // The caption is set in Windows-1251 bytes, yet the tests expect the window title to
            // read as the UTF-8 original. So setting the caption must convert the title back.
            SetCaption(Utf8ToWin1251("Греческий алфавит"));
            // Runs before the failure is thrown, so whatever it builds exists even when OnCreate
            // fails. The label test relies on this in its fail pass.
            if (duringCreate) duringCreate(this);
            // The message has no final full stop. The error box shows "Resource 5U not found."
            // because ExceptionBoxText adds the stop.
            if (failCreate) throw EResNotFound(Format("Resource %s not found", {"5U"}));
        };
        OnShow = [](TObject*) { Log.push_back("show"); };
        OnClose = [](TObject*, TCloseAction& action) {
            // Records whether the action handed in is caHide. The tests expect "close hide", so
            // closing the main form arrives here with caHide.
            Log.push_back(action == TCloseAction::caHide ? "close hide" : "close other");
        };
    }
    bool referenceSetBeforeBody = false;
    // Static so a test can set it before CreateForm constructs the form. SetUp resets both
    // switches so that one test's setting does not reach the next test.
    static inline bool failCreate = false;
    static inline std::function<void(TForm*)> duringCreate;
};

// A form whose constructor always throws. It first records whether Broken already pointed at it,
// so the test can tell that CreateForm assigned the reference and then cleared it.
class TBrokenForm : public TForm {
public:
    explicit TBrokenForm(TComponent* owner) : TForm(owner) {
        seenReference = Broken == this;
        throw Exception("Cannot build");
    }
    static inline TBrokenForm* Broken = nullptr;
    static inline bool seenReference = false;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The backend is chosen first, then Initialize, then the title. The title test reads the
        // name back from this backend.
        backend = &UseHeadlessBackend();
        Application.Initialize();
        Application.SetTitle("Lirvane");
        Log.clear();
        TProbeForm::failCreate = false;
        TProbeForm::duringCreate = nullptr;
    }
    void TearDown() override {
        // Forms are destroyed while their backend is still set, and only then is the backend
        // cleared. ProbeForm is reset because it would otherwise point at a destroyed form.
        Application.DestroyForms();
        ProbeForm = nullptr;
        SetBackend(nullptr);
    }
    THeadlessBackend* backend = nullptr;
};

// The table fits a rule where a full stop is added only when the last byte sorts above '.'. "Error
// 42" ends in '2' (0x32 > 0x2E) and gets one. "a," ends in ',' (0x2C) and is kept as is. '.'
// itself is not above, and empty text stays empty.
TEST(ExceptionBox, FullStopRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"Invalid GIF data", "Invalid GIF data."},
        {"Resource 5D not found", "Resource 5D not found."},
        {"Error 42", "Error 42."},
        {"Done.", "Done."},
        {"Stop!", "Stop!"},
        {"(closed)", "(closed)"},
        {"a,", "a,"},
        {"", ""},
        {"Ωμέγα", "Ωμέγα."},  // a UTF-8 byte sorts above "."
    };
    // Streaming the message names the failing row in the gtest output.
    for (auto [message, shown] : cases) EXPECT_EQ(ExceptionBoxText(message), shown) << message;
}

TEST_F(ApplicationTest, TheReferenceIsSetBeforeTheConstructorRuns) {
    Application.CreateForm(ProbeForm);
    ASSERT_NE(ProbeForm, nullptr);
    EXPECT_TRUE(ProbeForm->referenceSetBeforeBody);
    // The first form created becomes the main form.
    EXPECT_EQ(Application.MainForm(), ProbeForm);
    EXPECT_EQ(Log, (std::vector<std::string>{"create"}));
    EXPECT_EQ(backend->ApplicationName(), "Lirvane");
    auto* window = static_cast<THeadlessWindow*>(ProbeForm->Window());
    EXPECT_EQ(window->title, "Греческий алфавит");
    EXPECT_TRUE(window->dialogFrame);
    EXPECT_FALSE(window->visible);  // hidden until Run
}

TEST_F(ApplicationTest, AFailedConstructionLeavesTheReferenceNull) {
    EXPECT_THROW(Application.CreateForm(TBrokenForm::Broken), Exception);
    EXPECT_TRUE(TBrokenForm::seenReference);
    EXPECT_EQ(TBrokenForm::Broken, nullptr);
    // A form whose construction failed is not left in Application's component list.
    EXPECT_EQ(Application.ComponentCount(), 0);
}

// An exception from OnCreate does not escape CreateForm. It becomes one error box, with the
// application title as caption, and Run still shows the window.
TEST_F(ApplicationTest, AnErrorInFormCreateIsShownAndTheWindowStillOpens) {
    TProbeForm::failCreate = true;
    Application.CreateForm(ProbeForm);
    ASSERT_NE(ProbeForm, nullptr);
    auto boxes = backend->Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Lirvane");
    EXPECT_EQ(boxes[0].text, "Resource 5U not found.");
    EXPECT_EQ(boxes[0].icon, TMessageBoxIcon::mbiError);
    EXPECT_FALSE(boxes[0].windowVisible);  // shown before the window

    // Posted before Run so that the loop has a close event to end on after showing the window.
    backend->PostEvent({TEventKind::evClose, ProbeForm->Window()->Id()});
    Application.Run();
    EXPECT_TRUE(static_cast<THeadlessWindow*>(ProbeForm->Window())->visible);
    EXPECT_EQ(Log, (std::vector<std::string>{"create", "show", "close hide"}));
}

// A label made in OnCreate takes the size of its text once, when creation is
// over (also after OnCreate failed), not at each of its settings; from then
// on it follows its text at once.
TEST_F(ApplicationTest, ALabelMadeInFormCreateHasTheSizeOfItsTextWhenCreationIsOver) {
    // Each pass ends by destroying the forms and clearing ProbeForm, so the next CreateForm builds
    // a fresh main form.
    for (const bool fail : {false, true}) {
        TProbeForm::failCreate = fail;
        TLabel* label = nullptr;
        bool creating = false;
        TProbeForm::duringCreate = [&](TForm* form) {
            // Creating() is true inside OnCreate and false once CreateForm returns, as checked
            // below.
            creating = form->Creating();
            label = new TLabel(form);
            // Several settings follow, each of which could change the text size. The label should
            // size itself once, after creation, in both passes.
            label->SetParent(form);
            label->Font().SetSize(14);
            label->Font().SetName("Arial");
            label->SetCaption("Alpha, alpha (alfa)");
        };
        Application.CreateForm(ProbeForm);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(creating);
        EXPECT_FALSE(ProbeForm->Creating());
        const TSize measured = label->MeasureCaption();
        EXPECT_GT(measured.cx, 100) << "failed OnCreate: " << fail;
        EXPECT_EQ(label->Width(), measured.cx) << "failed OnCreate: " << fail;
        EXPECT_EQ(label->Height(), measured.cy) << "failed OnCreate: " << fail;

        // After creation, a caption change resizes the label at once. "A" is narrower than a
        // quarter of the earlier width, which was over 100.
        label->SetCaption("A");
        EXPECT_EQ(label->Width(), label->MeasureCaption().cx);
        EXPECT_LT(label->Width(), measured.cx / 4);
        Application.DestroyForms();
        ProbeForm = nullptr;
    }
}

// Showing the window is the first thing that can find the display unusable;
// painting later is the other. Either way one box, and the loop ends.
TEST_F(ApplicationTest, ADisplayThatCannotBeDrawnToEndsTheApplicationWithOneBox) {
    // In the first pass, presenting already fails when Run shows the window. In the second, the
    // first mouse move sets the failure and invalidates the form, so the next paint fails. The
    // second move must not add a box.
    for (const bool atShow : {true, false}) {
        SCOPED_TRACE(atShow ? "at show" : "while running");
        Application.CreateForm(ProbeForm);
        auto* window = static_cast<THeadlessWindow*>(ProbeForm->Window());
        if (atShow) {
            window->presentFailure = "Cannot get the window's surface: Unknown window pixel format";
        } else {
            ProbeForm->OnMouseMove = [=](TObject*, TShiftState, int, int) {
                window->presentFailure = "Cannot show the window's pixels";
                ProbeForm->Invalidate();
            };
        }
        backend->PostEvent({TEventKind::evMouseMove, window->Id(), 5, 5});
        backend->PostEvent({TEventKind::evMouseMove, window->Id(), 6, 6});
        Application.Run();
        EXPECT_TRUE(Application.DisplayFailed());
        const auto boxes = backend->Boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "Lirvane");
        // The backend's failure text gets the same full stop rule as other error boxes.
        EXPECT_EQ(boxes[0].text, atShow ? "Cannot get the window's surface: Unknown window pixel format."
                                        : "Cannot show the window's pixels.");
        // Resets backend, boxes, Log and ProbeForm between the two passes.
        TearDown();
        SetUp();
    }
}

TEST_F(ApplicationTest, ClosingTheWindowEndsRunAfterTheCloseHandler) {
    Application.CreateForm(ProbeForm);
    auto* window = static_cast<THeadlessWindow*>(ProbeForm->Window());
    // The move before the close gives the loop a chance to present, so presentCount is at least 1.
    backend->PostEvent({TEventKind::evMouseMove, window->Id(), 5, 5});
    backend->PostEvent({TEventKind::evClose, window->Id()});
    Application.Run();
    EXPECT_TRUE(Application.Terminated());
    EXPECT_EQ(Log, (std::vector<std::string>{"create", "show", "close hide"}));
    EXPECT_GE(window->presentCount, 1);
    EXPECT_EQ(window->position, (TPoint{(1920 - 713) / 2, (1080 - 182) / 2}));
    EXPECT_TRUE(backend->Boxes().empty());
}

// Press 1 aborts silently. Press 2 shows the graphic error. Press 3 throws bad_alloc, shown as
// "Out of memory.". Press 3 has no release, yet capture must be gone after Run.
TEST_F(ApplicationTest, HandlerErrorsAreShownExceptAbortAndCaptureIsCancelled) {
    Application.CreateForm(ProbeForm);
    auto* button = new TImage(ProbeForm);
    button->SetParent(ProbeForm);
    button->SetBounds(10, 20, 29, 29);
    int presses = 0;
    button->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) {
        // Abort raises a silent exception that gets no box.
        if (++presses == 1) Abort();
        // A failed allocation is told in the platform's words, not the library's.
        if (presses == 3) throw std::bad_alloc();
        // Reached on press 2, and on any press after 3.
        throw EInvalidGraphic("Invalid GIF data");
    };
    const std::uint32_t id = ProbeForm->Window()->Id();
    backend->PostEvent({TEventKind::evMouseDown, id, 15, 25});
    backend->PostEvent({TEventKind::evMouseUp, id, 15, 25});
    backend->PostEvent({TEventKind::evMouseDown, id, 15, 25});
    backend->PostEvent({TEventKind::evMouseUp, id, 15, 25});
    backend->PostEvent({TEventKind::evMouseDown, id, 15, 25});
    backend->PostEvent({TEventKind::evClose, id});
    Application.Run();
    auto boxes = backend->Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Invalid GIF data.");
    EXPECT_EQ(boxes[1].text, "Out of memory.");
    // This box came while the window was visible, unlike the OnCreate failure.
    EXPECT_TRUE(boxes[0].windowVisible);
    EXPECT_EQ(ProbeForm->CaptureControl(), nullptr);
}

// A worker that hands two pieces of work to the GUI thread while the loop runs.
class TWorker : public TThread {
public:
    // Created suspended. The test fills in backend and window before Resume starts Execute.
    TWorker() : TThread(true) {}
    // Ends and joins the thread, so Execute never outlives the fields it writes.
    ~TWorker() override {
        Terminate();
        WaitFor();
    }
    bool ranOnGuiThread = false;
    std::string errorSeen;
    std::uint32_t window = 0;
    THeadlessBackend* backend = nullptr;

protected:
    void Execute() override {
        // Synchronize waits until the GUI thread, running its loop, has executed the lambda.
        // IsMainThread there proves where it ran.
        Synchronize([this] { ranOnGuiThread = IsMainThread(); });
        try {
            // The exception raised inside the synchronized call comes back to this thread. It does
            // not become an error box, as the test checks.
            Synchronize([] { throw EInvalidGraphic("raised on the GUI thread"); });
        } catch (const Exception& e) {
            errorSeen = e.Message();
        }
        // Posted last, so Run keeps looping while both synchronized calls wait on it.
        backend->PostEvent({TEventKind::evClose, window});
    }
};

TEST_F(ApplicationTest, AWorkersSynchronizeRunsOnTheGuiThreadWhileTheLoopRuns) {
    Application.CreateForm(ProbeForm);
    TWorker worker;
    worker.backend = backend;
    worker.window = ProbeForm->Window()->Id();
    worker.Resume();
    Application.Run();  // ends when the worker posts the close
    // Makes sure the worker has finished writing before its fields are read.
    worker.WaitFor();
    EXPECT_TRUE(worker.ranOnGuiThread);
    EXPECT_EQ(worker.errorSeen, "raised on the GUI thread");
    EXPECT_TRUE(backend->Boxes().empty());  // the error went back to the worker, not to the box
}

TEST_F(ApplicationTest, TheWindowGetsTheIconResource) {
    Application.CreateForm(ProbeForm);
    auto* window = static_cast<THeadlessWindow*>(ProbeForm->Window());
    ASSERT_EQ(window->iconWidth, 32);
    ASSERT_EQ(window->iconHeight, 32);
    // The icon is row-major, 32 pixels per row: index 5*32+20 is row 5, column 20.
    EXPECT_EQ(window->icon[0], 0u);                 // top row: see-through
    EXPECT_EQ(window->icon[5 * 32 + 0], 0u);        // left column: see-through
    EXPECT_EQ(window->icon[5 * 32 + 5], 0xFFFF0000u);   // red on the left half
    EXPECT_EQ(window->icon[5 * 32 + 20], 0xFF00FF00u);  // green on the right half
}

}  // namespace
