// How the commands tell of failures: the text of any error, and the error a
// painter of their own ended with.
#include <new>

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

}  // namespace giftool
