// The program's command line: --help, --version and the progress commands
// (ProgressCommands.h) are answered without opening a window; anything else
// is refused with a usage line.
#pragma once

namespace app {

inline constexpr int kGoOn = -1;

// kGoOn when the window is to open (no arguments); otherwise the exit code
// after the answer is written: 0 for an answer, 1 for a progress command that
// failed, 2 for a usage error.
int AnswerCommandLine(int argc, char** argv);

}  // namespace app
