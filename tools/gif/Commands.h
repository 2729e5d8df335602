// The subcommands of lirvane-gif. Each takes its own arguments (after the
// command name) and returns the process exit code.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace giftool {

// Exit codes shared by the commands.
inline constexpr int kExitOk = 0;
inline constexpr int kExitLoadFailed = 1;  // the engine refused the file
inline constexpr int kExitCannotOpen = 2;  // the file could not be opened or bad usage

// A colour written #RRGGBB; false for anything else.
bool ParseColour(const std::string& text, platform::TColor& colour);
// A decimal count of at most nine digits; false for anything else.
bool ParseCount(const std::string& text, int& count);

// info FILE [--pixels]: the file's structure and warnings as JSON on stdout.
int InfoCommand(const std::vector<std::string>& args);

// render FILE OUT.png [--frame N] [--dither] [--canvas #RRGGBB]: one frame
// drawn as the engine draws a still image, onto the logical screen filled
// with the canvas colour (white by default), written as PNG.
int RenderCommand(const std::vector<std::string>& args);

// frames FILE OUTDIR [--canvas #RRGGBB] [--passes N]: plays FILE with the
// engine's painter (asynchronous, default draw options) in virtual time onto
// the logical screen filled with the canvas colour (white by default); the
// composed picture after every painted frame goes to OUTDIR/NNN.png and one
// JSON line per painted frame to stdout (index, waitMs, disposal). Stops when
// the animation ends or after N passes (default 1).
int FramesCommand(const std::vector<std::string>& args);

}  // namespace giftool
