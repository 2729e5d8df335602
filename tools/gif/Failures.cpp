// How the commands tell of failures: the text of any error, and a command run
// so that no error ends it in an abort.
#include <cstdio>
#include <new>

#include "platform/core/SysUtils.h"
#include "tools/gif/Commands.h"

namespace giftool {

std::string ErrorText(const std::exception& error) {
    // The library's name for a failed allocation says nothing to a reader.
    if (dynamic_cast<const std::bad_alloc*>(&error)) return platform::SOutOfMemory;
    return error.what();
}

int RunCommand(const char* name, int (*run)(const std::vector<std::string>& args),
               const std::vector<std::string>& args) {
    int code;
    try {
        code = run(args);
    } catch (const std::exception& e) {
        // Whatever a command did not expect ends it with one line, never an abort.
        std::fprintf(stderr, "lirvane-gif %s: %s\n", name, ErrorText(e).c_str());
        code = kExitLoadFailed;
    }
    return code;
}

}  // namespace giftool
