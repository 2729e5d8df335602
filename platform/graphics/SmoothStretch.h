// Scaling a picture smoothly, for windows shown larger than they were
// designed: each target pixel is the bilinear blend of the four source pixels
// around its centre, so edges stay soft at any factor instead of doubling
// some rows and not others.
#pragma once

#include "platform/backends/Surface.h"
#include "platform/core/Types.h"

namespace platform {

// Scales the whole of source onto the rectangle place of target, writing
// only the pixels of place that lie inside clip (target coordinates).
void SmoothStretch(const TSurface& source, TSurface& target, const TRect& place, const TRect& clip);

}  // namespace platform
