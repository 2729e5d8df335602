// What the commands on the engine's objects (render, frames, play) share: the
// engine started around them, and the error their painter ended with.
#include "gif/GIFImage.h"
#include "gif/Painter.h"
#include "tools/gif/Commands.h"

namespace giftool {

void KeepPainterError(gif::TGIFPainter& painter, std::string& error) {
    // The clean-up runs on this thread once the painter's loop is over, so
    // what it captured is settled and the painter is still there to ask.
    painter.OnTerminate = [cleanUp = painter.OnTerminate, &error](platform::TThread* thread) {
        const std::string& captured = static_cast<gif::TGIFPainter*>(thread)->CapturedError;
        if (!captured.empty() && error.empty()) error = captured;
        cleanUp(thread);
    };
}

int RunEngineCommand(const char* name, int (*run)(const std::vector<std::string>& args),
                     const std::vector<std::string>& args) {
    gif::StartUp();
    const int code = RunCommand(name, run, args);
    gif::ShutDown();
    return code;
}

}  // namespace giftool
