// Extension blocks, their accessors, and the two registries that turn a label
// or an application identification into a class at run time.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "gif/GIFImage.h"
#include "gif/GIFMessages.h"
#include "gif/GIFModel.h"

namespace gif {

// ---------------------------------------------------------------- registries

namespace {

// One entry of the label registry: an extension label and the class created for it.
struct TExtensionEntry {
    std::uint8_t Label;
    TGIFExtensionClass Class;
};
// One entry of the application registry: the 11-byte identification (8 identifier bytes, 3
// authentication bytes) and its class.
struct TAppExtensionEntry {
    TGIFApplicationRec Identification;
    TGIFAppExtensionClass Class;
};

// Copies 11 characters and leaves out the literal's terminating zero, which the array has no room
// for.
TGIFApplicationRec Ident(const char (&text)[12]) {
    TGIFApplicationRec rec{};
    std::memcpy(rec.data(), text, 11);
    return rec;
}

// Both registries come to life on first use with the built-in entries and
// are freed at shut-down. The lock only guards their creation and growth;
// lookups on the loading thread see a settled list.
std::mutex registryLock;
// Null until first use and again after FreeExtensionRegistries. The accessors below recreate each
// one with its built-in entries.
std::unique_ptr<std::vector<TExtensionEntry>> extensionRegistry;
std::unique_ptr<std::vector<TAppExtensionEntry>> appExtensionRegistry;

std::vector<TExtensionEntry>& ExtensionRegistry() {
    if (!extensionRegistry) {
        // Each built-in label matches its class's GetExtensionType: 0x01 plain text, 0xF9 graphic
        // control, 0xFE comment and 0xFF application. Every caller in this file holds
        // registryLock.
        extensionRegistry = std::make_unique<std::vector<TExtensionEntry>>(std::vector<TExtensionEntry>{
            {0x01, ExtensionClassOf<TGIFTextExtension>()},
            {0xF9, ExtensionClassOf<TGIFGraphicControlExtension>()},
            {0xFE, ExtensionClassOf<TGIFCommentExtension>()},
            {0xFF, ExtensionClassOf<TGIFApplicationExtension>()},
        });
    }
    return *extensionRegistry;
}

std::vector<TAppExtensionEntry>& AppExtensionRegistry() {
    if (!appExtensionRegistry) {
        // Both looping identifications map to the same class.
        appExtensionRegistry = std::make_unique<std::vector<TAppExtensionEntry>>(std::vector<TAppExtensionEntry>{
            {Ident("NETSCAPE2.0"), ExtensionClassOf<TGIFAppExtNSLoop>()},
            {Ident("ANIMEXTS1.0"), ExtensionClassOf<TGIFAppExtNSLoop>()},
        });
    }
    return *appExtensionRegistry;
}

}  // namespace

// Appends rather than replaces, so an older entry for the label stays in the list but is shadowed
// in lookups.
void TGIFExtension::RegisterExtension(std::uint8_t label, TGIFExtensionClass extensionClass) {
    std::lock_guard guard(registryLock);
    ExtensionRegistry().push_back({label, extensionClass});
}

void TGIFApplicationExtension::RegisterExtension(const TGIFApplicationRec& identification,
                                                 TGIFAppExtensionClass extensionClass) {
    std::lock_guard guard(registryLock);
    AppExtensionRegistry().push_back({identification, extensionClass});
}

// Newest first, so a later registration overrides a built-in one.
TGIFExtensionClass FindExtensionClass(std::uint8_t label) {
    std::lock_guard guard(registryLock);
    const auto& registry = ExtensionRegistry();
    // Walks from the back. For example, after a second 0xFE class is registered, lookups return it
    // instead of TGIFCommentExtension.
    for (auto it = registry.rbegin(); it != registry.rend(); ++it)
        if (it->Label == label) return it->Class;
    return nullptr;
}

// Uses the same newest-first search, comparing all 11 identification bytes. It returns null when
// nothing matches.
TGIFAppExtensionClass FindAppExtensionClass(const TGIFApplicationRec& identification) {
    std::lock_guard guard(registryLock);
    const auto& registry = AppExtensionRegistry();
    for (auto it = registry.rbegin(); it != registry.rend(); ++it)
        if (it->Identification == identification) return it->Class;
    return nullptr;
}

// Classes registered before this are gone; the next register or find call starts again from the
// built-ins only.
void FreeExtensionRegistries() {
    std::lock_guard guard(registryLock);
    extensionRegistry.reset();
    appExtensionRegistry.reset();
}

// ---------------------------------------------------------------- base

TGIFExtension::TGIFExtension(TGIFSubImage* frame) : TGIFItem(frame ? Internal(*frame).Image() : nullptr), frame_(frame) {}

// Unhooks itself so the frame's list keeps no pointer to a destroyed extension. An extension with
// no frame skips this.
TGIFExtension::~TGIFExtension() {
    if (frame_) Internal(frame_->Extensions()).Remove(this);
}

// ---------------------------------------------------------------- graphic control

TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage* frame) : TGIFExtension(frame) {
    // The first graphic control extension made for a frame becomes its ControlExtension; later
    // ones do not replace it.
    if (frame_ && !frame_->ControlExtension) frame_->ControlExtension = this;
}

// Clears HasTransparency only if this extension had the transparent bit set, and unhooks
// ControlExtension only if it points here.
TGIFGraphicControlExtension::~TGIFGraphicControlExtension() {
    if (!frame_) return;
    if (GetTransparent()) frame_->HasTransparency = false;
    if (frame_->ControlExtension == this) frame_->ControlExtension = nullptr;
}

// Bit 0 of PackedFields is the transparency flag, and the frame's HasTransparency follows it.
void TGIFGraphicControlExtension::SetTransparent(bool flag) {
    rec_.PackedFields = flag ? (rec_.PackedFields | 1) : (rec_.PackedFields & ~1);
    if (frame_) frame_->HasTransparency = flag;
}

// Bit 1 of PackedFields is the user input flag.
void TGIFGraphicControlExtension::SetUserInput(bool flag) {
    rec_.PackedFields = flag ? (rec_.PackedFields | 2) : (rec_.PackedFields & ~2);
}

void TGIFGraphicControlExtension::SetDisposal(int method) {
    // Disposal occupies bits 2 to 4: 0xE3 clears them and method x 4 shifts the new value in.
    // Method 2 gives 8, while method 9 gives 36 & 0x1C = 4, which reads back as disposal 1.
    rec_.PackedFields = static_cast<std::uint8_t>((rec_.PackedFields & 0xE3) | ((method * 4) & 0x1C));
}

// An index past the active table's last entry warns and stores 0 instead. With no frame or an
// empty table, the low byte of any value is stored.
void TGIFGraphicControlExtension::SetTransparentColorIndex(int index) {
    if (frame_) {
        const TGIFColorMap& active = frame_->ActiveColorMap();
        if (active.Count() > 0 && index >= active.Count()) {
            Warning(gsWarning, GIFMessage(sInvalidColorIndex));
            index = 0;
        }
    }
    rec_.TransparentColorIndex = static_cast<std::uint8_t>(index);
}

// Goes through GetColor, so an index past the table warns and yields entry 0.
TColor TGIFGraphicControlExtension::GetTransparentColor() {
    return Internal(frame_->ActiveColorMap()).GetColor(rec_.TransparentColorIndex);
}

void TGIFGraphicControlExtension::SetTransparentColor(TColor color) {
    // AddUnique reuses a matching entry or appends the colour, which raises when the table already
    // holds 256 entries.
    rec_.TransparentColorIndex = static_cast<std::uint8_t>(Internal(frame_->ActiveColorMap()).AddUnique(color));
}

// ---------------------------------------------------------------- plain text

int TGIFTextExtension::GetBounds(int index) const {
    // Indices 1 to 4 select left, top, width and height. Any other index reads 0, and SetBounds
    // ignores it.
    switch (index) {
        case 1: return rec_.Left;
        case 2: return rec_.Top;
        case 3: return rec_.Width;
        case 4: return rec_.Height;
        default: return 0;
    }
}

void TGIFTextExtension::SetBounds(int index, int value) {
    // Values are cut to 16 bits, so 70000 stores 4464.
    const auto v = static_cast<std::uint16_t>(value);
    switch (index) {
        case 1: rec_.Left = v; break;
        case 2: rec_.Top = v; break;
        case 3: rec_.Width = v; break;
        case 4: rec_.Height = v; break;
        default: break;
    }
}

int TGIFTextExtension::GetCharWidthHeight(int index) const {
    return index == 1 ? rec_.CellWidth : index == 2 ? rec_.CellHeight : 0;
}

// Cell sizes are stored as single bytes, so 300 stores 44.
void TGIFTextExtension::SetCharWidthHeight(int index, int value) {
    if (index == 1) rec_.CellWidth = static_cast<std::uint8_t>(value);
    if (index == 2) rec_.CellHeight = static_cast<std::uint8_t>(value);
}

int TGIFTextExtension::GetColorIndex(int index) const {
    return index == 1 ? rec_.TextFGColorIndex : index == 2 ? rec_.TextBGColorIndex : 0;
}

void TGIFTextExtension::SetColorIndex(int index, int value) {
    if (index == 1) rec_.TextFGColorIndex = static_cast<std::uint8_t>(value);
    if (index == 2) rec_.TextBGColorIndex = static_cast<std::uint8_t>(value);
}

// Both text colours resolve through the frame's active table, with GetColor's fallback and
// AddUnique's growth.
TColor TGIFTextExtension::GetForegroundColor() { return Internal(frame_->ActiveColorMap()).GetColor(rec_.TextFGColorIndex); }
void TGIFTextExtension::SetForegroundColor(TColor color) {
    rec_.TextFGColorIndex = static_cast<std::uint8_t>(Internal(frame_->ActiveColorMap()).AddUnique(color));
}
TColor TGIFTextExtension::GetBackgroundColor() { return Internal(frame_->ActiveColorMap()).GetColor(rec_.TextBGColorIndex); }
void TGIFTextExtension::SetBackgroundColor(TColor color) {
    rec_.TextBGColorIndex = static_cast<std::uint8_t>(Internal(frame_->ActiveColorMap()).AddUnique(color));
}

// ---------------------------------------------------------------- application

namespace {
// Stops at the first zero byte or after size bytes, whichever comes first, so a field with no zero
// yields all its characters.
std::string CutAtZero(const std::uint8_t* bytes, std::size_t size) {
    const auto* end = std::find(bytes, bytes + size, 0);
    return std::string(bytes, end);
}
// Cuts longer text and pads shorter text with spaces: "AB" in the 3-byte field stores A, B and a
// space.
void StorePadded(std::uint8_t* field, std::size_t size, std::string_view text) {
    for (std::size_t i = 0; i < size; ++i) field[i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}
}  // namespace

// The identifier is the first 8 bytes of the identification and the authentication code the last
// 3.
std::string TGIFApplicationExtension::GetIdentifier() const { return CutAtZero(ident_.data(), 8); }
std::string TGIFApplicationExtension::GetAuthentication() const { return CutAtZero(ident_.data() + 8, 3); }
void TGIFApplicationExtension::SetIdentifier(std::string_view text) { StorePadded(ident_.data(), 8, text); }
void TGIFApplicationExtension::SetAuthentication(std::string_view text) { StorePadded(ident_.data() + 8, 3, text); }

// Starts with the NETSCAPE2.0 identification.
TGIFAppExtNSLoop::TGIFAppExtNSLoop(TGIFSubImage* frame) : TGIFApplicationExtension(frame) {
    ident_ = Ident("NETSCAPE2.0");
}

// The buffer is sized from size_ after its one-byte cast, so it always holds exactly Size() bytes.
TGIFBlock::TGIFBlock(int size)
    : size_(static_cast<std::uint8_t>(size)), data_(std::make_unique<std::uint8_t[]>(size_)) {}

}  // namespace gif
