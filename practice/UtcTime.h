// Moments as text: ISO 8601 in UTC, "2025-03-14T09:26:53Z", with the
// milliseconds when there are any ("2025-03-14T09:26:53.250Z").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "practice/Clock.h"

namespace practice {

std::string FormatUtc(TInstant time);
// Reads exactly YYYY-MM-DDTHH:MM:SS, an optional fraction of a second (1 to 9
// digits, kept to the millisecond) and Z, with a real date; nothing else.
std::optional<TInstant> ParseUtc(std::string_view text);

}  // namespace practice
