// The program's command line: --help and --version are answered on standard
// output without opening a window; anything else is refused with a usage line.
#pragma once

namespace app {

inline constexpr int kGoOn = -1;

// kGoOn when the window is to open (no arguments); otherwise the exit code
// after the answer is written: 0 for --help and --version, 2 for a usage error.
int AnswerCommandLine(int argc, char** argv);

}  // namespace app
