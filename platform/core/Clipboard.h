// Clipboard format numbers by name, as the system hands them out. The
// program moves nothing through a clipboard; the engine only registers its
// format so that the picture system knows it.
#pragma once

#include <string_view>

namespace platform {

// The number of the named format: the same for the same name (compared without
// regard to case), 0xC000 and up, never 0 for a non-empty name. 0 for "".
unsigned RegisterClipboardFormat(std::string_view name);

}  // namespace platform
