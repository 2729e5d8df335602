// The subcommands of lirvane-gif. Each takes its own arguments (after the
// command name) and returns the process exit code.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace gif {
class TGIFImage;
class TGIFPainter;
}

namespace giftool {

// Exit codes shared by the commands (the README's table).
inline constexpr int kExitOk = 0;
inline constexpr int kExitLoadFailed = 1;  // the engine refused the file, or a painter ended with an error
inline constexpr int kExitCannotOpen = 2;  // no file to read (missing, a folder), an output not written, bad usage
inline constexpr int kExitNoDisplay = 3;   // play: no display to show the window on

// ---- the input (Input.cpp)

// Opens path and loads it into image, whatever was read before a failure
// staying in it. kExitCannotOpen after one line on standard error when the
// path cannot be read ("not a file" for a folder or a device); otherwise
// kExitOk, with the engine's reason in refusal when it refused the file.
int ReadInput(const char* command, const std::string& path, gif::TGIFImage& image, std::string& refusal);
// ReadInput for a command that plays the file's frames (frames, play): a
// refused file, or one without a frame to play, ends it with kExitLoadFailed
// after one line "PATH: reason" on standard error.
int LoadPicture(const char* command, const std::string& path, gif::TGIFImage& image);

// ---- failures (Failures.cpp)

// The message of any error as the commands print it; a failed allocation is
// the platform's out-of-memory text.
std::string ErrorText(const std::exception& error);

// Runs a command; an error it did not expect ends it with one line on
// standard error and exit code 1.
int RunCommand(const char* name, int (*run)(const std::vector<std::string>& args),
               const std::vector<std::string>& args);

// ---- the commands on the engine's objects (EngineCommands.cpp)

// Has the painter's clean-up copy the error its loop ended with into error
// (when error is still empty). Set before the painter is started.
void KeepPainterError(gif::TGIFPainter& painter, std::string& error);
// RunCommand between the engine's start-up and shut-down.
int RunEngineCommand(const char* name, int (*run)(const std::vector<std::string>& args),
                     const std::vector<std::string>& args);

// ---- arguments (Arguments.cpp, which holds the one table of options)

// A command's arguments: the positional ones (FILE and what follows) and the
// value of every option, its default when it is not given.
struct TArguments {
    std::vector<std::string> positional;
    bool pixels = false;                          // info --pixels
    int frame = 0;                                // render --frame N
    bool dither = false;                          // render --dither
    platform::TColor canvas = platform::clWhite;  // render, frames --canvas #RRGGBB
    int passes = 1;                               // frames --passes N
    bool lines = false;                           // info --lines (and --jobs): JSON lines
    int jobs = 0;                                 // info, check --jobs N; 0: every core
};

// The command's arguments as the table has them, e.g. "render FILE OUT.png
// [--frame N] [--dither] [--canvas #RRGGBB]".
std::string Synopsis(const std::string& command);
// Parses a command's arguments against the table: the options it takes and
// its positional arguments, all of them unless allowMissing. False after the
// reason and the usage line on standard error (kExitCannotOpen then).
bool ParseArguments(const std::string& command, const std::vector<std::string>& args, TArguments& parsed,
                    bool allowMissing = false);
// "lirvane-gif COMMAND: why" and the command's usage line on standard error;
// kExitCannotOpen.
int BadUsage(const std::string& command, const std::string& why);

// ---- the commands

// info FILE [--pixels]: the file's structure and warnings as JSON on stdout.
// info PATH... [--lines] [--pixels] [--jobs N]: the same for many files (folders
// walked), one JSON line each with its "file", read on N threads (every core).
// Through the library's C face.
int InfoCommand(const std::vector<std::string>& args);

// check PATH... [--jobs N]: every file loaded and every frame composed through
// the library's C face on N threads; one line per file that failed, then a
// table of files, frames, pixels, warnings and errors by kind. Exit 1 when a
// file failed.
int CheckCommand(const std::vector<std::string>& args);

// render FILE OUT.png [--frame N] [--dither] [--canvas #RRGGBB]: one frame
// drawn as the engine draws a still image, onto the logical screen filled
// with the canvas colour (white by default), written as PNG. Read through the
// library's C face; dithered by the engine's ditherer.
int RenderCommand(const std::vector<std::string>& args);

// frames FILE OUTDIR [--canvas #RRGGBB] [--passes N]: plays FILE with the
// engine's painter (asynchronous, default draw options) in virtual time onto
// the logical screen filled with the canvas colour (white by default); the
// composed picture after every painted frame goes to OUTDIR/NNN.png and one
// JSON line per painted frame to stdout (index, waitMs, disposal). Stops when
// the animation ends or after N passes (default 1).
int FramesCommand(const std::vector<std::string>& args);

// play FILE: plays FILE with the engine's painter in real time in a window of
// the logical screen's size, until Escape or the window is closed. Space
// pauses and resumes, + and - change the speed, R restarts, the right arrow
// shows the next frame as a forced frame; the title tells frame, delay and
// speed.
// It opens a window, so it is a program of its own, lirvane-gif-play (built
// on the whole platform); lirvane-gif, on the library's C face alone, loads no
// windowing, font, sound or PNG library and starts it in its place.
int PlayCommand(const std::vector<std::string>& args);

// ---- the private programs (PrivatePrograms.cpp)

// Each replaces this process with the program that runs the command
// (lirvane-gif-play; lirvane-gif-draw for render and frames) and the
// arguments; returns only when that program cannot be started.
int StartPlayProgram(const std::vector<std::string>& args);
int StartRenderProgram(const std::vector<std::string>& args);
int StartFramesProgram(const std::vector<std::string>& args);

}  // namespace giftool
