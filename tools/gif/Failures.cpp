// How the commands tell of failures: the text of any error, the error a
// painter of their own ended with, and a command run so that no error ends
// it in an abort.
#include <cstdio>
#include <new>

#include "gif/GIFImage.h"
#include "gif/Painter.h"
#include "platform/core/SysUtils.h"
#include "tools/gif/Commands.h"

namespace giftool {

std::string ErrorText(const std::exception& error) {
    // The library's name for a failed allocation says nothing to a reader.
    if (dynamic_cast<const std::bad_alloc*>(&error)) return platform::SOutOfMemory;
    return error.what();
}

void KeepPainterError(gif::TGIFPainter& painter, std::string& error) {
    // The clean-up runs on this thread once the painter's loop is over, so
    // what it captured is settled and the painter is still there to ask.
    painter.OnTerminate = [cleanUp = painter.OnTerminate, &error](platform::TThread* thread) {
        const std::string& captured = static_cast<gif::TGIFPainter*>(thread)->CapturedError;
        if (!captured.empty() && error.empty()) error = captured;
        cleanUp(thread);
    };
}

int RunCommand(const char* name, int (*run)(const std::vector<std::string>& args),
               const std::vector<std::string>& args, bool startEngine) {
    if (startEngine) gif::StartUp();
    int code;
    try {
        code = run(args);
    } catch (const std::exception& e) {
        // Whatever a command did not expect ends it with one line, never an abort.
        std::fprintf(stderr, "lirvane-gif %s: %s\n", name, ErrorText(e).c_str());
        code = kExitLoadFailed;
    }
    if (startEngine) gif::ShutDown();
    return code;
}

}  // namespace giftool
