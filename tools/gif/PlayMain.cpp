// lirvane-gif-play: the play command of lirvane-gif, which starts it with the
// arguments after "play". A program of its own because it opens a window.
#include <string>
#include <vector>

#include "tools/gif/Commands.h"

int main(int argc, char** argv) {
    return giftool::RunEngineCommand("play", giftool::PlayCommand, std::vector<std::string>(argv + 1, argv + argc));
}
