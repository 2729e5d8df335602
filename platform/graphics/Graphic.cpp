/*
 * Gives every graphic its shared default behaviour: a transparency flag, change and progress
 * notification, and file loading through a read-only file stream into LoadFromStream. Save and
 * assign raise EInvalidGraphicOperation unless a graphic overrides them.
 */
#include "platform/graphics/Graphic.h"

#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"

namespace platform {

void TGraphic::SetTransparent(bool value) {
    if (value == transparent_) return;
    transparent_ = value;
    Changed(this);
}

void TGraphic::SaveToStream(TStream&) {
    throw EInvalidGraphicOperation("Cannot save " + ClassName());
}

void TGraphic::LoadFromFile(std::string_view path) {
    TFileStream file(path, TFileMode::fmOpenRead);
    LoadFromStream(file);
}

void TGraphic::Assign(const TGraphic& source) {
    throw EInvalidGraphicOperation("Cannot assign a " + source.ClassName() + " to a " + ClassName());
}

void TGraphic::Changed(TObject*) {
    // Set before OnChange runs, so a listener already sees the graphic as modified.
    Modified = true;
    if (OnChange) OnChange(this);
}

void TGraphic::Progress(TObject* sender, TProgressStage stage, std::uint8_t percentDone,
                        bool redrawNow, const TRect& rect, const std::string& message) {
    if (OnProgress) OnProgress(sender, stage, percentDone, redrawNow, rect, message);
}

}  // namespace platform
