// The engine's entries in the platform's picture-format and clipboard-format
// registries, kept apart from the defaults so start-up reads as a list.
#pragma once

namespace gif {

// ".gif" files open as TGIFImage, described as "GIF Image".
void RegisterFileFormat();
// The clipboard format "GIF Image"; its number goes to CF_GIF.
void RegisterClipboardFormat();
// Takes TGIFImage (and classes derived from it) out of both registries.
void UnregisterFormats();
// Sets PaletteDevice and DoAutoDither from the screen's colour depth.
void ProbeDisplay();

}  // namespace gif
