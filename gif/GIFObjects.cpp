// The object model: items and lists with their ownership, the header, frames
// with their bounds rules, and the image with its warning route.
#include <algorithm>
#include <new>

#include "gif/GIFImage.h"
#include "gif/GIFInternal.h"
#include "gif/GIFMessages.h"
#include "gif/GIFModel.h"
#include "gif/LZWDecoder.h"
#include "gif/Painter.h"
#include "gif/PixelArena.h"
#include "platform/core/Streams.h"

namespace gif {

// ---------------------------------------------------------------- items

void TGIFItem::Warning(TGIFSeverity severity, const std::string& message) {
    // An item without an image drops the warning; otherwise it goes to the image with the item as
    // sender.
    if (image_) Internal(*image_).Warning(this, severity, message);
}

// Opens the file read-only; the stream closes when the call ends, even when loading throws.
void TGIFItem::LoadFromFile(std::string_view fileName) {
    platform::TFileStream stream(fileName, platform::TFileMode::fmOpenRead);
    LoadFromStream(stream);
}

// ---------------------------------------------------------------- lists

TGIFList::~TGIFList() { Clear(); }

// Same route as for items, with the list as sender.
void TGIFList::Warning(TGIFSeverity severity, const std::string& message) {
    if (image_) Internal(*image_).Warning(this, severity, message);
}

// Valid indexes are 0..Count-1; the EListError text names the bad index.
void TGIFList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw platform::EListError(GIFMessage(sListIndex, {platform::IntToStr(index)}));
}

TGIFItem* TGIFList::GetItem(int index) const {
    CheckIndex(index);
    return items_[index];
}

// Overwrites the slot without freeing the item that was there.
void TGIFList::SetItem(int index, TGIFItem* item) {
    CheckIndex(index);
    items_[index] = item;
}

// Appends and returns the new index, so the first item added gets 0.
int TGIFList::Add(TGIFItem* item) {
    items_.push_back(item);
    return Count() - 1;
}

// Index may equal Count, which appends; any index past that is rejected.
void TGIFList::Insert(int index, TGIFItem* item) {
    if (index < 0 || index > Count())
        throw platform::EListError(GIFMessage(sListIndex, {platform::IntToStr(index)}));
    items_.insert(items_.begin() + index, item);
}

// Taken out before it is freed, so the item's destructor finds nothing to remove.
void TGIFList::Delete(int index) {
    CheckIndex(index);
    TGIFItem* item = items_[index];
    items_.erase(items_.begin() + index);
    delete item;
}

// Takes the item out without freeing it and returns where it was, or -1 when it was not in the
// list; a frame's destructor calls this on its image's list.
int TGIFList::Remove(TGIFItem* item) {
    const int index = IndexOf(item);
    if (index >= 0) items_.erase(items_.begin() + index);
    return index;
}

// All taken out before any is freed, so that each item's destructor finds
// nothing to remove at once (one by one, a list of many frames took time in
// the square of their number to clear).
void TGIFList::Clear() {
    std::vector<TGIFItem*> items;
    items.swap(items_);
    for (TGIFItem* item : items) delete item;
}

// Both indexes are checked before anything is swapped, so a bad index leaves the list as it was.
void TGIFList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(items_[index1], items_[index2]);
}

// Takes the item out and puts it back at newIndex in the shortened list, so Move(2, 0) on [a, b,
// c] gives [c, a, b]; equal indexes return before any check.
void TGIFList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    TGIFItem* item = items_[curIndex];
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, item);
}

// A linear search by pointer; -1 when absent.
int TGIFList::IndexOf(const TGIFItem* item) const {
    const auto found = std::find(items_.begin(), items_.end(), item);
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
}

// Both raise EListError on an empty list, because index 0 or -1 fails CheckIndex.
TGIFItem* TGIFList::First() const { return GetItem(0); }
TGIFItem* TGIFList::Last() const { return GetItem(Count() - 1); }

// The cast assumes the image list holds only frames; nothing here checks the type.
TGIFSubImage* TGIFImageList::GetImage(int index) const { return static_cast<TGIFSubImage*>(GetItem(index)); }
void TGIFImageList::SetImage(int index, TGIFSubImage* frame) { SetItem(index, frame); }

TGIFExtension* TGIFExtensionList::GetExtension(int index) const {
    return static_cast<TGIFExtension*>(GetItem(index));
}
void TGIFExtensionList::SetExtension(int index, TGIFExtension* extension) { SetItem(index, extension); }

// ---------------------------------------------------------------- header

TGIFHeader::TGIFHeader(TGIFImage* image)
    : TGIFItem(image), colorMap_(std::make_unique<TGIFGlobalColorMap>(this)) {}

TGIFHeader::~TGIFHeader() = default;

// Empties the table and zeroes the whole descriptor, PackedFields included, so Prepare must run
// again before the header is written.
void TGIFHeader::Clear() {
    colorMap_->Clear();
    descriptor_ = {};
}

// The self-check stops the colour map from being cleared and copied onto itself.
void TGIFHeader::Assign(const TGIFHeader& source) {
    if (&source == this) return;
    colorMap_->Assign(source.ColorMap());
    descriptor_ = source.descriptor_;
}

void TGIFHeader::Assign(const TGIFColorMap& source) {
    Clear();
    colorMap_->Assign(source);
}

// With an image, resolution and bits are the largest over the header and all frames: a non-empty
// 8-bit table marked sorted gives 0x80 | 0x08 | 0x70 | 0x07 = 0xFF; an empty table leaves bit 7
// and the sort bit clear but still writes the size fields.
void TGIFHeader::Prepare() {
    std::uint8_t packed = 0;
    if (colorMap_->Count() > 0) {
        packed |= 0x80;
        if (colorMap_->Optimized()) packed |= 0x08;
    }
    const int resolution = image_ ? image_->ColorResolution() : ColorResolution();
    const int bits = image_ ? image_->BitsPerPixel() : BitsPerPixel();
    packed |= (resolution * 16) & 0x70;
    packed |= (bits - 1) & 7;
    descriptor_.PackedFields = packed;
}

TGIFVersion TGIFHeader::GetVersion() const {
    return colorMap_->Optimized() || descriptor_.AspectRatio != 0 ? gv89a : gv87a;
}

// The index is read from the descriptor as stored, without a range check here.
TColor TGIFHeader::GetBackgroundColor() { return colorMap_->GetColor(descriptor_.BackgroundColorIndex); }

// The index AddUnique returns is cut to 8 bits to fit the descriptor byte.
void TGIFHeader::SetBackgroundColor(TColor color) {
    descriptor_.BackgroundColorIndex = static_cast<std::uint8_t>(colorMap_->AddUnique(color));
}

// Only a table with entries is checked: with 4 colours, index 7 warns and becomes 0, while an
// empty table accepts any index cut to 8 bits.
void TGIFHeader::SetBackgroundColorIndex(int index) {
    if (colorMap_->Count() > 0 && index >= colorMap_->Count()) {
        Warning(gsWarning, GIFMessage(sInvalidColorIndex));
        index = 0;
    }
    descriptor_.BackgroundColorIndex = static_cast<std::uint8_t>(index);
}

// ---------------------------------------------------------------- frames

TGIFSubImage::TGIFSubImage(TGIFImage* image)
    : TGIFItem(image),
      colorMap_(std::make_unique<TGIFLocalColorMap>(this)),
      extensions_(new TGIFExtensionList(image)) {}

// Clearing here goes without the bounds steps: a frame on its way out has no
// business resizing its image.
TGIFSubImage::~TGIFSubImage() {
    // Taking itself out of the image's list first is why TGIFList::Delete and Clear remove items
    // before freeing them: the list then no longer holds the pointer.
    if (image_) image_->Images().Remove(this);
    extensions_->Clear();
    colorMap_->Clear();
    FreeImage();
    // Pixels go through FreeImage so that the image's pixel reservation is given back.
    HasTransparency = false;
    ControlExtension = nullptr;
    extensions_.reset();
    colorMap_.reset();
    FreeBitmap();
    FreeMask();
    SetPalette(nullptr);
}

// Index 1 is Left, 2 Top, 3 Width and 4 Height; any other index reads 0.
int TGIFSubImage::GetBounds(int index) const {
    switch (index) {
        case 1: return descriptor_.Left;
        case 2: return descriptor_.Top;
        case 3: return descriptor_.Width;
        case 4: return descriptor_.Height;
        default: return 0;
    }
}

// Uses the same indexes as GetBounds; each change goes through DoSetBounds, so resizing and screen
// growth apply to every path.
void TGIFSubImage::SetBounds(int index, int value) {
    switch (index) {
        case 1: DoSetBounds(value, Top(), Width(), Height()); break;
        case 2: DoSetBounds(Left(), value, Width(), Height()); break;
        case 3: DoSetBounds(Left(), Top(), value, Height()); break;
        case 4: DoSetBounds(Left(), Top(), Width(), value); break;
        default: break;
    }
}

// Only a change of size reallocates: the bitmap and mask are dropped and a zeroed buffer replaces
// the pixels, while a pure move keeps them. Values are cut to 16 bits.
void TGIFSubImage::DoSetBounds(int left, int top, int width, int height) {
    const bool resized = width != descriptor_.Width || height != descriptor_.Height;
    descriptor_.Left = static_cast<std::uint16_t>(left);
    descriptor_.Top = static_cast<std::uint16_t>(top);
    descriptor_.Width = static_cast<std::uint16_t>(width);
    descriptor_.Height = static_cast<std::uint16_t>(height);
    if (resized) {
        FreeBitmap();
        FreeMask();
        NewImage();
    }
    // A frame without an image changes only its own descriptor and buffers.
    if (!image_) return;
    bool warned = false;
    // The stored 16-bit values count, as they are what the file would hold.
    const int right = descriptor_.Left + descriptor_.Width;
    const int bottom = descriptor_.Top + descriptor_.Height;
    // The screen grows to fit the frame and warns only if it already had a size: a 100-wide screen
    // and a frame at Left 90, Width 20 warn sWidthTooSmall, become 110 wide, then warn
    // sScreenSizeExceeded; a 0-wide screen grows without warning.
    if (image_->Width() < right) {
        if (image_->Width() > 0) {
            Warning(gsWarning, GIFMessage(sWidthTooSmall));
            warned = true;
        }
        image_->SetWidth(right);
    }
    if (image_->Height() < bottom) {
        if (image_->Height() > 0) {
            Warning(gsWarning, GIFMessage(sHeightTooSmall));
            warned = true;
        }
        // SetHeight checks every frame; this frame ends exactly at bottom, so it passes.
        image_->SetHeight(bottom);
    }
    if (warned) Warning(gsWarning, GIFMessage(sScreenSizeExceeded));
}

platform::TRect TGIFSubImage::GetBoundsRect() const {
    return platform::Bounds(Left(), Top(), Width(), Height());
}

// Right and Bottom are taken as inclusive: a rectangle from 10,10 to 19,19 gives a 10 x 10 frame.
void TGIFSubImage::SetBoundsRect(const platform::TRect& rect) {
    DoSetBounds(rect.Left, rect.Top, rect.Right - rect.Left + 1, rect.Bottom - rect.Top + 1);
}

// Frame-local coordinates, starting at 0,0 whatever the frame's position.
platform::TRect TGIFSubImage::GetClientRect() const { return platform::Rect(0, 0, Width(), Height()); }

// Bit 0x40 of the image descriptor's packed fields is the interlace flag; only that bit changes.
void TGIFSubImage::SetInterlaced(bool value) {
    if (value)
        descriptor_.PackedFields |= 0x40;
    else
        descriptor_.PackedFields &= ~0x40;
}

TGIFColorMap& TGIFSubImage::ColorMap() const { return *colorMap_; }

int TGIFSubImage::BitsPerPixel() const { return colorMap_->BitsPerPixel(); }

// Uses the frame's table if it has entries, else the image's global one if that has entries, else
// the frame's own empty table, so the result is never null.
TGIFColorMap& TGIFSubImage::ActiveColorMap() const {
    if (colorMap_->Count() > 0) return *colorMap_;
    if (image_ && image_->ColorMap().Count() > 0) return image_->ColorMap();
    return *colorMap_;
}

// True when the frame has no buffer or a zero dimension.
bool TGIFSubImage::Empty() const { return !pixels_ || pixelSize_ <= 0 || Width() == 0 || Height() == 0; }

// Any extension, or a table marked sorted, makes the frame 89a.
TGIFVersion TGIFSubImage::GetVersion() const {
    return colorMap_->Optimized() || extensions_->Count() > 0 ? gv89a : gv87a;
}

// Pixels are freed before the size is set to 0, and each SetBounds then finds a zero area and
// allocates nothing; Left and Top are kept.
void TGIFSubImage::Clear() {
    extensions_->Clear();
    colorMap_->Clear();
    FreeImage();
    SetBounds(4, 0);
    SetBounds(3, 0);
    HasTransparency = false;
    ControlExtension = nullptr;
    FreeBitmap();
    FreeMask();
}

// The new buffer is zero-filled, so every pixel starts at colour index 0.
void TGIFSubImage::NewImage() {
    AllocateImage();
    if (pixels_) std::fill_n(pixels_.get(), pixelSize_, 0);
}

// The old buffer is freed first so that its bytes are returned before the new ones are reserved;
// the area is computed in 64 bits, so 65535 x 65535 does not overflow.
void TGIFSubImage::AllocateImage() {
    FreeImage();
    const std::int64_t size = static_cast<std::int64_t>(Width()) * Height();
    if (size == 0) return;
    // The pixels the image holds before this frame say where the buffer comes
    // from (PixelArena.h); its slack lets the decoder copy strings whole.
    const std::int64_t held = image_ ? image_->PixelBytes() : 0;
    // Reserving comes before allocating, so a frame over MaxPixelBytes throws GIFException without
    // touching memory; if allocation then fails, the reservation is returned before EOutOfMemory
    // is thrown.
    if (image_) image_->ReservePixels(size);
    pixels_ = AllocatePixels(image_ ? &image_->pixelChunk_ : nullptr, size, held);
    if (!pixels_) {
        if (image_) image_->ReleasePixels(size);
        throw platform::EOutOfMemory(GIFMessage(sPixelOutOfMemory, {platform::IntToStr(size)}));
    }
    pixelSize_ = size;
}

// Only a frame with an image has reserved bytes, so only such a frame releases them.
void TGIFSubImage::FreeImage() {
    if (pixels_ && image_) image_->ReleasePixels(pixelSize_);
    pixels_.reset();
    pixelSize_ = 0;
}

// ---------------------------------------------------------------- the image

TGIFImage::TGIFImage()
    : DrawOptions(GIFImageDefaultDrawOptions),
      AnimationSpeed(GIFImageDefaultAnimationSpeed),
      MaxPixelBytes(GIFImageMaxPixelBytes),
      MaxScreenBytes(GIFImageMaxScreenBytes),
      ColorReduction(GIFImageDefaultColorReduction),
      ReductionBits(GIFImageDefaultColorReductionBits),
      DitherMode(GIFImageDefaultDitherMode),
      Compression(GIFImageDefaultCompression),
      PainterPriority(GIFImageDefaultThreadPriority),
      images_(new TGIFImageList(this)),
      header_(std::make_unique<TGIFHeader>(this)) {
    // A new image is already as Clear leaves one, but for the header's
    // packed fields.
    header_->Prepare();
}

// Painting stops before anything is freed, since a painter reads frames and the bitmap.
TGIFImage::~TGIFImage() {
    PaintStop();
    {
        // Painters still listed (only a synchronous one further up the stack
        // can be) lose the image.
        platform::TThreadList<TGIFPainter*>::TLocked locked(PainterList);
        for (TGIFPainter* painter : *locked) painter->Detach();
    }
    // The frames go first, while the header they may refer to is still here.
    images_->Clear();
    FreeBitmap();
    images_.reset();
    header_.reset();
    SetPalette(nullptr);
    // The pixel chunk goes last, after every frame has given back its buffer.
    ReleasePixelChunk(pixelChunk_);
}

// The order matters: painting stops, frames are freed, then the chunk behind their buffers is
// released.
void TGIFImage::Clear() {
    // The frames go below: no painter may be reading them then.
    PaintStop();
    FreeBitmap();
    images_->Clear();
    ReleasePixelChunk(pixelChunk_);  // an empty image keeps no mapping
    header_->ColorMap().Clear();
    header_->Descriptor().ScreenWidth = 0;
    header_->Descriptor().ScreenHeight = 0;
    // Resets the screen union that CheckGrownScreen keeps, so the next load is measured from zero.
    grownWidth_ = grownHeight_ = 0;
    // Rebuilds the packed fields for the now empty table.
    header_->Prepare();
    SetPalette(nullptr);
}

TGIFColorMap& TGIFImage::ColorMap() const { return header_->ColorMap(); }
int TGIFImage::Width() const { return header_->Width(); }
int TGIFImage::Height() const { return header_->Height(); }
int TGIFImage::BackgroundColorIndex() const { return header_->Descriptor().BackgroundColorIndex; }
int TGIFImage::AspectRatio() const { return header_->Descriptor().AspectRatio; }
void TGIFImage::SetBackgroundColorIndex(int index) { header_->SetBackgroundColorIndex(index); }
TColor TGIFImage::BackgroundColor() { return header_->GetBackgroundColor(); }
void TGIFImage::SetBackgroundColor(TColor color) { header_->SetBackgroundColor(color); }
// The value is cut to 8 bits; any nonzero value makes the header 89a.
void TGIFImage::SetAspectRatio(int value) { header_->Descriptor().AspectRatio = static_cast<std::uint8_t>(value); }

// Refuses a width that would cut any frame off: a frame at Left 10, Width 50 makes SetWidth(59)
// raise and 60 pass. An unchanged width returns before the bitmap is dropped.
void TGIFImage::SetWidth(int value) {
    for (int i = 0; i < images_->Count(); ++i) {
        const TGIFSubImage* frame = images_->GetImage(i);
        if (frame->Left() + frame->Width() > value) RaiseGIF(sWidthTooSmall);
    }
    if (value == header_->Descriptor().ScreenWidth) return;
    header_->Descriptor().ScreenWidth = static_cast<std::uint16_t>(value);
    FreeBitmap();
    Changed(this);
}

// Same rule as SetWidth, with Top and Height.
void TGIFImage::SetHeight(int value) {
    for (int i = 0; i < images_->Count(); ++i) {
        const TGIFSubImage* frame = images_->GetImage(i);
        if (frame->Top() + frame->Height() > value) RaiseGIF(sHeightTooSmall);
    }
    if (value == header_->Descriptor().ScreenHeight) return;
    header_->Descriptor().ScreenHeight = static_cast<std::uint16_t>(value);
    FreeBitmap();
    Changed(this);
}

// True when any frame's graphic control extension has its transparent flag set; frames without one
// do not count.
bool TGIFImage::IsTransparent() const {
    for (int i = 0; i < images_->Count(); ++i) {
        const auto* control = images_->GetImage(i)->ControlExtension;
        if (control && control->GetTransparent()) return true;
    }
    return false;
}

// gvUnknown for an image with no frames; otherwise the largest frame version by the enum's order,
// stopping early at gv89a.
TGIFVersion TGIFImage::GetVersion() const {
    TGIFVersion version = gvUnknown;
    for (int i = 0; i < images_->Count(); ++i) {
        version = std::max(version, images_->GetImage(i)->GetVersion());
        if (version == gv89a) break;
    }
    return version;
}

// The widest table wins, whether it is the header's or a frame's.
int TGIFImage::BitsPerPixel() const {
    int bits = header_->BitsPerPixel();
    for (int i = 0; i < images_->Count(); ++i) bits = std::max(bits, images_->GetImage(i)->BitsPerPixel());
    return bits;
}

int TGIFImage::ColorResolution() const {
    int resolution = header_->ColorResolution();
    for (int i = 0; i < images_->Count(); ++i)
        resolution = std::max(resolution, images_->GetImage(i)->ColorResolution());
    return resolution;
}

// Without an OnWarning handler, the warning is dropped.
void TGIFImage::Warning(TObject* sender, TGIFSeverity severity, const std::string& message) {
    if (OnWarning) OnWarning(sender, severity, message);
}

namespace {

// Where a frame ends on the screen along one axis. A frame reaching past 65535
// cannot be described by the screen fields; the screen then stops at their
// largest value.
int ScreenEnd(int start, int size) { return std::min(start + size, 0xFFFF); }

}  // namespace

// Leniency frame-beyond-screen (GIFReader.cpp): the screen grows to the frames.
void TGIFImage::FixHeaderWidthHeight() {
    // Only grows the screen and writes the descriptor directly, so SetWidth's frame check,
    // FreeBitmap and Changed are skipped; a frame at Left 65500 with Width 100 makes the width
    // 65535.
    auto& d = header_->Descriptor();
    for (int i = 0; i < images_->Count(); ++i) {
        const TGIFSubImage* frame = images_->GetImage(i);
        const int right = ScreenEnd(frame->Left(), frame->Width());
        const int bottom = ScreenEnd(frame->Top(), frame->Height());
        if (right > d.ScreenWidth) d.ScreenWidth = static_cast<std::uint16_t>(right);
        if (bottom > d.ScreenHeight) d.ScreenHeight = static_cast<std::uint16_t>(bottom);
    }
}

// A header of 100 x 100, a frame of 400 x 10 and then one of 10 x 400 leave the union at 400 x
// 400, checked as 16 x 160000 = 2560000 bytes; the union only grows until Clear.
void TGIFImage::CheckGrownScreen(const TGIFSubImage& frame) {
    // Each frame may fit the header's screen alone and still widen it where
    // another made it tall: the budget holds for the union of all of them.
    grownWidth_ = std::max({grownWidth_, Width(), ScreenEnd(frame.Left(), frame.Width())});
    grownHeight_ = std::max({grownHeight_, Height(), ScreenEnd(frame.Top(), frame.Height())});
    CheckScreenBytes(this, grownWidth_, grownHeight_);
}

// Comparing the request with what is left avoids adding to pixelBytes_ first: with a limit of 1000
// and 900 held, asking 200 throws, naming 1100 and 1000.
void TGIFImage::ReservePixels(std::int64_t bytes) {
    if (bytes > MaxPixelBytes - pixelBytes_)
        throw GIFException(GIFMessage(sPixelLimit, {platform::IntToStr(pixelBytes_ + bytes),
                                                    platform::IntToStr(MaxPixelBytes)}));
    pixelBytes_ += bytes;
}

// Negative sizes count as 0; 1000 x 1000 needs 16 x 1000000 = 16000000 bytes.
void CheckScreenBytes(const TGIFImage* image, std::int64_t width, std::int64_t height) {
    const std::int64_t limit = image ? image->MaxScreenBytes : GIFImageMaxScreenBytes;
    // The image's bitmap (or the caller's canvas) and the painter's compose,
    // restore and background buffers, 32 bits a pixel each.
    constexpr std::int64_t kSurfaces = 4, kBytesPerPixel = 4;
    const std::int64_t bytes = kSurfaces * kBytesPerPixel * std::max<std::int64_t>(width, 0) *
                               std::max<std::int64_t>(height, 0);
    if (bytes > limit)
        throw GIFException(GIFMessage(sScreenLimit, {platform::IntToStr(bytes), platform::IntToStr(width),
                                                     platform::IntToStr(height), platform::IntToStr(limit)}));
}

// The percent is cut to 8 bits, and the call passes an empty rectangle and the loading text
// whatever the stage.
void TGIFImage::ReportProgress(TObject* sender, platform::TProgressStage stage, int percent, bool redraw) {
    // The message is a look-up in the string table: not worth it for nobody.
    if (!OnProgress) return;
    Progress(sender, stage, static_cast<std::uint8_t>(percent), redraw, platform::TRect{},
             GIFMessage(sProgressLoading));
}

}  // namespace gif
