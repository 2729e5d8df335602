// The process-wide side of the engine: the defaults every new image copies,
// and start-up and shut-down.
#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFRegistration.h"
#include "platform/core/Threads.h"

namespace gif {

std::int32_t GIFDelayExp = 12;
std::int32_t GIFDefaultDelay = 10;
std::int32_t GIFMinimumDelay = 3;
std::int32_t GIFMaximumDelay = 1000;
const std::array<const char*, 3> GIFVersions = {"", "87a", "89a"};
TGIFDrawOptions GIFImageDefaultDrawOptions{0x068F};
TColorReduction GIFImageDefaultColorReduction = rmNetscape;
std::int32_t GIFImageDefaultColorReductionBits = 8;
TDitherMode GIFImageDefaultDitherMode = dmNearest;
TGIFCompression GIFImageDefaultCompression = gcLZW;
platform::TThreadPriority GIFImageDefaultThreadPriority = platform::TThreadPriority::tpNormal;
std::int32_t GIFImageDefaultAnimationSpeed = 100;
bool DoAutoDither = false;
bool PaletteDevice = false;
bool GIFImageRenderOnLoad = false;
bool GIFImageOptimizeOnStream = false;
std::uint16_t CF_GIF = 0;
std::int64_t GIFImageMaxPixelBytes = std::int64_t{1} << 30;
std::int64_t GIFImageMaxScreenBytes = std::int64_t{512} << 20;

namespace {

// Does nothing: it exists so that the hand-off to the GUI thread, which lives
// as long as any thread object does, stays up while painters come and go.
class TDummyThread : public platform::TThread {
public:
    TDummyThread() : TThread(true) {}
    ~TDummyThread() override {
        Terminate();
        WaitFor();
    }

protected:
    void Execute() override {}
};

enum class TEngineState { esNotStarted, esStarted, esShutDown };
TEngineState engineState = TEngineState::esNotStarted;
std::unique_ptr<TDummyThread> idleThread;

}  // namespace

void StartUp() {
    if (engineState != TEngineState::esNotStarted) return;
    engineState = TEngineState::esStarted;
    RegisterFileFormat();
    RegisterClipboardFormat();
    ProbeDisplay();
    idleThread = std::make_unique<TDummyThread>();
}

void ShutDown() {
    if (engineState != TEngineState::esStarted) return;
    engineState = TEngineState::esShutDown;
    FreeExtensionRegistries();
    UnregisterFormats();
    if (idleThread) {
        idleThread->Resume();
        idleThread->WaitFor();
        idleThread.reset();
    }
}

void Register() { GIFImageDefaultDrawOptions.Exclude(goLoop); }

}  // namespace gif
