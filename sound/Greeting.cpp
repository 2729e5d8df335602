#include "sound/Greeting.h"

#include "platform/backends/Sound.h"
#include "platform/core/SysUtils.h"

namespace sound {
namespace {

struct TGreeting {
    bool (*applies)(int hour);
    const char* name;
};

// Tested in this order. The night greeting's name has no H; the evening's
// bound of 24 never matters since no hour reaches it.
constexpr TGreeting kGreetings[] = {
    {[](int h) { return h < 6; }, "GOOD_NIGT"},
    {[](int h) { return h > 5 && h < 12; }, "GOOD_MORN"},
    {[](int h) { return h > 11 && h <= 16; }, "GOOD_NOON"},
    {[](int h) { return h > 16 && h <= 24; }, "GOOD_EVEN"},
};

}  // namespace

std::string GreetingName(int hour) {
    for (const TGreeting& g : kGreetings)
        if (g.applies(hour)) return g.name;
    return {};
}

void PlayGreeting() {
    using namespace platform;
    unsigned short hour, minute, second, millisecond;
    DecodeTime(Now(), hour, minute, second, millisecond);
    // Every test that holds starts its greeting; the ranges do not overlap,
    // so exactly one does. A null module is the program's own.
    for (const TGreeting& g : kGreetings)
        if (g.applies(hour)) PlaySoundA(g.name, nullptr, SND_RESOURCE | SND_ASYNC);
}

}  // namespace sound
