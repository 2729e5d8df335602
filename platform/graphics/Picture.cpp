/*
 * Keeps the process-wide tables that map file extensions, clipboard formats and class names to
 * graphic classes, and a picture that owns at most one graphic. The tables sit behind one
 * recursive mutex and are made on first use. They keep the newest registration first, so a
 * front-to-back search finds it. Every graphic reaches the picture through Install, which detaches
 * and destroys the old graphic and then wires the new one's events to the picture. Loading builds
 * the new graphic from its registered class and installs it only after it has read its data.
 */
#include "platform/graphics/Picture.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"

namespace platform {
namespace {

// One extension's registration. Lookups compare extension with the key that ExtensionKey makes.
struct FileFormat {
    std::string extension;  // lower case, no dot
    std::string description;
    TGraphicClass graphicClass;
};

struct ClipboardFormat {
    unsigned format;
    TGraphicClass graphicClass;
};

// Registrations happen at module start of other units, so the tables are
// made on first use. Newest registrations sit at the front.
struct Registry {
    std::recursive_mutex mutex;
    // TBitmap holds bmp from the start and stays at the back of the list, so a later bmp
    // registration overrides it.
    std::vector<FileFormat> files{{"bmp", "Bitmaps", TGraphicClass::Of<TBitmap>("TBitmap")}};
    std::vector<ClipboardFormat> clipboard;
};

Registry& Formats() {
    static Registry* registry = new Registry;  // outlives the units that unregister at exit
    return *registry;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Example: ".BMP" and "bmp" both give "bmp". Only one leading dot is dropped.
std::string ExtensionKey(std::string_view extension) {
    if (!extension.empty() && extension.front() == '.') extension.remove_prefix(1);
    return Lower(extension);
}

// The extension of a path's file name, without the dot; folders may be
// separated by either slash.
std::string_view ExtensionOf(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // Only the file name is searched, so "a.d/readme" has no extension and "photo.tar.GIF" gives
    // "GIF", with its case kept.
    const auto dot = name.find_last_of('.');
    return dot == std::string_view::npos ? std::string_view{} : name.substr(dot + 1);
}

}  // namespace

void TPicture::RegisterFileFormat(std::string_view extension, std::string_view description,
                                  const TGraphicClass& graphicClass) {
    auto& r = Formats();
    std::lock_guard lock(r.mutex);
    // Inserting at the front makes this registration win over older ones for the same extension.
    r.files.insert(r.files.begin(), FileFormat{ExtensionKey(extension), std::string(description), graphicClass});
}

void TPicture::RegisterClipboardFormat(unsigned format, const TGraphicClass& graphicClass) {
    auto& r = Formats();
    std::lock_guard lock(r.mutex);
    r.clipboard.insert(r.clipboard.begin(), ClipboardFormat{format, graphicClass});
}

void TPicture::UnregisterGraphicClass(const TGraphicClass& graphicClass) {
    auto& r = Formats();
    std::lock_guard lock(r.mutex);
    // Registrations of any class derived from graphicClass are removed as well, not just the class
    // itself.
    std::erase_if(r.files, [&](const FileFormat& f) { return f.graphicClass.InheritsFrom(graphicClass); });
    std::erase_if(r.clipboard, [&](const ClipboardFormat& f) { return f.graphicClass.InheritsFrom(graphicClass); });
}

const TGraphicClass* TPicture::FileFormatClass(std::string_view extension) {
    auto& r = Formats();
    std::lock_guard lock(r.mutex);
    const std::string key = ExtensionKey(extension);
    for (const FileFormat& f : r.files)
        if (f.extension == key) return &f.graphicClass;
    return nullptr;
}

std::string TPicture::FileFormatDescription(std::string_view extension) {
    auto& r = Formats();
    std::lock_guard lock(r.mutex);
    const std::string key = ExtensionKey(extension);
    for (const FileFormat& f : r.files)
        if (f.extension == key) return f.description;
    return {};
}

bool TPicture::SupportsClipboardFormat(unsigned format) {
    auto& r = Formats();
    std::lock_guard lock(r.mutex);
    return std::any_of(r.clipboard.begin(), r.clipboard.end(),
                       [&](const ClipboardFormat& f) { return f.format == format; });
}

const TGraphicClass* TPicture::FindGraphicClass(std::string_view className) {
    auto& r = Formats();
    std::lock_guard lock(r.mutex);
    const std::string key = Lower(className);
    // File registrations are searched before clipboard ones, and names are compared ignoring case.
    for (const FileFormat& f : r.files)
        if (Lower(f.graphicClass.Name()) == key) return &f.graphicClass;
    for (const ClipboardFormat& f : r.clipboard)
        if (Lower(f.graphicClass.Name()) == key) return &f.graphicClass;
    return nullptr;
}

TPicture::TPicture() = default;

TPicture::~TPicture() {
    // The graphic is destroyed after this body runs. Its events capture this picture, so they are
    // cleared first.
    if (graphic_) {
        graphic_->OnChange = nullptr;
        graphic_->OnProgress = nullptr;
    }
}

void TPicture::Changed(TObject*) {
    if (OnChange) OnChange(this);
}

void TPicture::Install(std::unique_ptr<TGraphic> graphic) {
    // The old graphic goes first (an animation stops and waits for its
    // painter here) and must not call back into a picture that moved on.
    if (graphic_) {
        std::unique_ptr<TGraphic> old = std::move(graphic_);
        old->OnChange = nullptr;
        old->OnProgress = nullptr;
        old.reset();
    }
    graphic_ = std::move(graphic);
    if (graphic_) {
        graphic_->OnChange = [this](TObject* sender) { Changed(sender); };
        graphic_->OnProgress = [this](TObject* sender, TProgressStage stage, std::uint8_t percent, bool redraw,
                                      const TRect& rect, const std::string& message) {
            if (OnProgress) OnProgress(sender, stage, percent, redraw, rect, message);
        };
    }
    // Announced even when graphic is null, so emptying the picture also notifies listeners.
    Changed(this);
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) { Install(std::move(graphic)); }

TBitmap& TPicture::Bitmap() {
    // A TBitmap, or any class derived from it, is returned as it is, with no change announcement.
    if (auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get())) return *bitmap;
    auto bitmap = std::make_unique<TBitmap>();
    // The reference is taken before the pointer is moved into Install.
    TBitmap& result = *bitmap;
    Install(std::move(bitmap));
    return result;
}

void TPicture::LoadFromFile(std::string_view path) {
    const std::string_view extension = ExtensionOf(path);
    const TGraphicClass* graphicClass = FileFormatClass(extension);
    if (!graphicClass)
        throw EInvalidGraphic(Format("Unknown picture file extension (.%s)", {Lower(extension)}));
    std::unique_ptr<TGraphic> graphic = graphicClass->Create();
    // Only progress is wired during the load. OnChange stays unset until Install, so changes the
    // load makes are not passed to the picture's listeners.
    graphic->OnProgress = [this](TObject* sender, TProgressStage stage, std::uint8_t percent, bool redraw,
                                 const TRect& rect, const std::string& message) {
        if (OnProgress) OnProgress(sender, stage, percent, redraw, rect, message);
    };
    graphic->LoadFromFile(path);  // on failure the new graphic is freed here
    Install(std::move(graphic));
}

void TPicture::ReadData(TStream& stream) {
    std::uint8_t length = 0;
    // A single length byte caps the class name at 255 characters.
    stream.ReadBuffer(&length, 1);
    std::string className(length, '\0');
    if (length) stream.ReadBuffer(className.data(), length);
    // A zero length stores an empty picture and reads nothing more.
    if (className.empty()) {
        Install(nullptr);
        return;
    }
    const TGraphicClass* graphicClass = FindGraphicClass(className);
    // The name is matched only against registered classes, ignoring case.
    if (!graphicClass) throw EInvalidGraphic("Unknown picture class " + className);
    std::unique_ptr<TGraphic> graphic = graphicClass->Create();
    graphic->ReadData(stream);
    Install(std::move(graphic));
}

}  // namespace platform
