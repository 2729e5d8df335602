// The GIF engine's public face: what a user of the engine may call, listed
// one item a line in docs/engine.md. Errors raise GIFException with the
// engine's own message texts; conditions the engine can live with go to the
// image's OnWarning. Writing GIFs is not part of this engine. Everything else
// in gif/ is the engine's own: private members, and headers reached only by
// linking gif_internal (the engine's tests and its render benchmark).
#pragma once

// Defaults every new image copies, delay rules, the pixel limit, start-up.
#include "gif/GIFSettings.h"
// The image, its header, frames and colour tables; loading, rendering,
// drawing and animation calls on them.
#include "gif/GIFObjects.h"
// Graphic control, text, comment and application extensions; registries.
#include "gif/GIFExtensions.h"
// The animation painter the image's Paint and Draw start.
#include "gif/Painter.h"
// A frame's colours dithered, for a program that draws frames itself.
#include "gif/FrameColors.h"
