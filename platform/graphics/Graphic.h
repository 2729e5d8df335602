// The base of every picture kind: bitmaps, and the GIF engine's images.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Types.h"

namespace platform {

class TCanvas;
class TStream;
class TLogPalette;
using HPALETTE = TLogPalette*;

enum class TProgressStage { psStarting, psRunning, psEnding };

// sender, stage, percent done, whether the receiver should redraw now, the
// rectangle that changed, and a message ("Loading...", "Rendering...").
using TProgressEvent = std::function<void(TObject* sender, TProgressStage stage,
                                          std::uint8_t percentDone, bool redrawNow,
                                          const TRect& rect, const std::string& message)>;

class TGraphic : public TObject {
public:
    ~TGraphic() override = default;

    // Draws the picture into rect of canvas (scaled when rect differs in size).
    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int /*width*/) {}
    virtual void SetHeight(int /*height*/) {}
    virtual bool Empty() const = 0;
    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool value);
    virtual HPALETTE Palette() { return nullptr; }
    virtual void SetPalette(HPALETTE /*palette*/) {}

    // Reads the picture; on failure the graphic raises and its caller discards it.
    virtual void LoadFromStream(TStream& stream) = 0;
    virtual void SaveToStream(TStream& stream);
    // Reads the graphic's stored form, as a window description keeps it after
    // the class name. By default the same as LoadFromStream.
    virtual void ReadData(TStream& stream) { LoadFromStream(stream); }
    void LoadFromFile(std::string_view path);
    virtual void Assign(const TGraphic& source);

    bool Modified = false;
    bool PaletteModified = false;
    TNotifyEvent OnChange;
    TProgressEvent OnProgress;

protected:
    // Marks the graphic modified and tells whoever listens.
    virtual void Changed(TObject* sender);
    virtual void Progress(TObject* sender, TProgressStage stage, std::uint8_t percentDone,
                          bool redrawNow, const TRect& rect, const std::string& message);

private:
    bool transparent_ = false;
};

}  // namespace platform
