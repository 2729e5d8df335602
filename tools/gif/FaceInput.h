// Opening a GIF for a command through the library's C face (lirvane/gif.h),
// with the words the commands use when there is nothing to read.
#pragma once

#include <string>

#include "lirvane/gif.h"

namespace giftool {

// The file at path loaded by the C face into *gif. When there is no handle,
// failure says why as the commands print it ("Cannot open file PATH", "PATH:
// not a file" for a folder or a device). Returns the face's code.
int OpenGif(const std::string& path, lirvane_gif** gif, std::string& failure);

// The kind of thing a warning came from, named as the engine's classes are
// (the names lirvane-gif info has always printed).
const char* SourceName(const lirvane_gif_warning& warning);

}  // namespace giftool
