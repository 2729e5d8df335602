/*
 * The base constructor ignores the palette; the web lookup sets its count to 216.
 */
#include "gif/ColorLookup.h"

namespace gif {

TColorLookup::TColorLookup(platform::HPALETTE) {}

TNetscapeColorLookup::TNetscapeColorLookup(platform::HPALETTE palette) : TColorLookup(palette) {
    colors_ = 216;
}

}  // namespace gif
