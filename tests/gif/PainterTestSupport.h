// Playing animations in virtual time: the test thread is the GUI thread, the
// clock moves only when every painter is blocked, and the hooks record what
// happened at which virtual moment.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gif/GIFImage.h"
#include "gif/GIFModel.h"
#include "gif/Painter.h"
#include "platform/core/Streams.h"
#include "platform/core/Threads.h"
#include "platform/core/TimeSource.h"
#include "platform/graphics/Bitmap.h"
#include "tests/gif/GifBytes.h"

namespace giftest {

// Four colours, index i being kColours[i] (0x00BBGGRR).
inline constexpr platform::TColor kColours[4] = {platform::RGB(0, 0, 0), platform::RGB(255, 0, 0),
                                                 platform::RGB(0, 255, 0), platform::RGB(0, 0, 255)};

struct FrameSpec {
    int delay = 10;       // hundredths of a second
    int disposal = 1;     // 0 to 7
    int colour = 1;       // the index every pixel of the frame takes
    int left = 0, top = 0, width = 4, height = 4;
    int transparent = -1; // index marked transparent, or -1
    bool control = true;  // with a graphic control extension
    int loop = -1;        // a looping extension in front of this frame with that count
};

// A 4 x 4 screen (unless told otherwise) with the four colours as global
// table, background index 0, one frame per FrameSpec.
inline Bytes Animation(const std::vector<FrameSpec>& frames, int screenWidth = 4, int screenHeight = 4) {
    GifBytes gif;
    gif.Header().Screen(screenWidth, screenHeight, 0x81, 0);
    for (platform::TColor c : kColours) {
        gif.Byte(platform::GetRValue(c));  // red
        gif.Byte(platform::GetGValue(c));  // green
        gif.Byte(platform::GetBValue(c));  // blue
    }
    for (const FrameSpec& f : frames) {
        if (f.loop >= 0) gif.Loop(f.loop);
        if (f.control)
            gif.GraphicControl((f.disposal << 2) | (f.transparent >= 0 ? 1 : 0), f.delay,
                               f.transparent >= 0 ? f.transparent : 0);
        gif.Descriptor(f.left, f.top, f.width, f.height);
        gif.ImageData(2, EncodeLZW(2, Bytes(static_cast<std::size_t>(f.width * f.height),
                                            static_cast<std::uint8_t>(f.colour))));
    }
    gif.Trailer();
    return gif.bytes;
}

inline std::unique_ptr<gif::TGIFImage> LoadImage(const Bytes& bytes) {
    auto image = std::make_unique<gif::TGIFImage>();
    platform::TReadOnlyMemoryStream stream(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    image->LoadFromStream(stream);
    return image;
}

inline int PainterCount(gif::TGIFImage& image) {
    platform::TThreadList<gif::TGIFPainter*>::TLocked locked(image.PainterList);
    return static_cast<int>(locked->size());
}

struct HookEvent {
    std::string hook;
    int frame;
    std::uint32_t at;  // virtual milliseconds since the test began
    bool operator==(const HookEvent&) const = default;
};

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetMainThread();
        platform::SetTimeSource(&clock);
        start = clock.Milliseconds();
    }
    void TearDown() override {
        image.reset();  // stops and waits for its painters
        platform::SetTimeSource(nullptr);
    }

    void Load(const Bytes& bytes) {
        image = LoadImage(bytes);
        target = std::make_unique<platform::TBitmap>(image->Width(), image->Height());
        target->Pixels().Fill(platform::RGB(1, 2, 3));
    }

    // Records every hook into events, with the frame and the virtual time.
    void Record() {
        auto hook = [this](const char* name) {
            return [this, name](platform::TObject* sender) {
                auto* painter = static_cast<gif::TGIFPainter*>(sender);
                events.push_back({name, painter->ActiveImage(), clock.Milliseconds() - start});
                if (onHook) onHook(name, *painter);
            };
        };
        image->OnAnimationStart = hook("start");
        image->OnBeforeFrame = hook("before");
        image->OnAfterFrame = hook("after");
        image->OnLoopPass = hook("pass");
        image->OnAnimationEnd = hook("end");
    }

    gif::TGIFPainter* Play(gif::TGIFDrawOptions options = gif::GIFImageDefaultDrawOptions) {
        return image->Paint(target->Canvas(), platform::Rect(0, 0, target->Width(), target->Height()), options);
    }

    // Plays in virtual time until the image has no painter left.
    bool RunToEnd() {
        return clock.RunUntil([this] { return PainterCount(*image) == 0; });
    }

    // The frames painted, in order, and the virtual time before each.
    std::vector<int> FramesPainted() const {
        std::vector<int> out;
        for (const HookEvent& e : events)
            if (e.hook == "before") out.push_back(e.frame);
        return out;
    }
    std::vector<std::uint32_t> Waits() const {
        std::vector<std::uint32_t> out;
        std::uint32_t last = 0;
        bool first = true;
        for (const HookEvent& e : events) {
            if (e.hook != "before") continue;
            out.push_back(first ? e.at : e.at - last);
            first = false;
            last = e.at;
        }
        return out;
    }
    int Count(const std::string& hook) const {
        int n = 0;
        for (const HookEvent& e : events) n += e.hook == hook;
        return n;
    }
    platform::TColor Pixel(int x, int y) const { return target->Canvas().Pixel(x, y); }

    platform::TVirtualClock clock{5000};
    std::uint32_t start = 0;
    std::unique_ptr<gif::TGIFImage> image;
    std::unique_ptr<platform::TBitmap> target;
    std::vector<HookEvent> events;
    std::function<void(const std::string&, gif::TGIFPainter&)> onHook;
};

}  // namespace giftest
