// The subcommands of lirvane-gif. Each takes its own arguments (after the
// command name) and returns the process exit code.
#pragma once

#include <string>
#include <vector>

namespace giftool {

// Exit codes shared by the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitLoadFailed = 1;  // the engine refused the file
inline constexpr int kExitCannotOpen = 2;  // the file could not be opened or bad usage

// info FILE [--pixels]: the file's structure and warnings as JSON on stdout.
int InfoCommand(const std::vector<std::string>& args);

// render FILE OUT.png [--frame N] [--dither] [--canvas #RRGGBB]: one frame
// drawn as the engine draws a still image, onto the logical screen filled
// with the canvas colour (white by default), written as PNG.
int RenderCommand(const std::vector<std::string>& args);

}  // namespace giftool
