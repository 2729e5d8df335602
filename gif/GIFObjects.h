// The engine's object model: a loaded GIF is a tree. A TGIFImage (a platform
// graphic) owns its header (logical screen and global colour table) and its
// frames; each frame owns the extensions that stood in front of it in the
// file, its local colour table and its decoded pixels. Also here: the values
// and records these are made of, and each object's rendering, drawing and
// animation calls.
// Implemented in GIFObjects.cpp (items, lists, header, frame, image),
// GIFColorMap.cpp, GIFReader.cpp (loading), FrameBitmap.cpp, ImageBitmap.cpp,
// Palettes.cpp, PixelAccess.cpp, Drawing.cpp and ImagePainting.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gif/GIFSettings.h"
#include "platform/core/Resources.h"
#include "platform/core/SysUtils.h"
#include "platform/core/ThreadList.h"
#include "platform/core/Threads.h"
#include "platform/core/Types.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/Graphic.h"
#include "platform/graphics/Palette.h"

namespace platform { class TStream; }

namespace gif {

using platform::TColor;
using platform::TObject;
using platform::TStream;

// ---------------------------------------------------------------- values

enum TGIFVersion { gvUnknown = 0, gv87a = 1, gv89a = 2 };
enum TGIFSeverity { gsInfo = 0, gsWarning = 1, gsError = 2 };
enum TDisposalMethod { dmNone = 0, dmNoDisposal = 1, dmBackground = 2, dmPrevious = 3 };
// Which way the LZW decoder goes: the fast path wherever the data allows it
// (the exact one for the rest), or the exact path alone, which the tests hold
// the fast one to.
enum TLZWPath { lpFast, lpExact };

// One colour table entry, in the file's byte order.
struct TGIFColor {
    std::uint8_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const TGIFColor&) const = default;
};

// Sender is the object that noticed the problem.
using TGIFWarning = std::function<void(TObject* sender, TGIFSeverity severity, const std::string& message)>;

// The fatal errors of the engine; the message is one of its string-table texts.
class GIFException : public platform::EInvalidGraphic {
public:
    using platform::EInvalidGraphic::EInvalidGraphic;
};

// The logical screen descriptor as stored in the file (7 bytes).
struct TLogicalScreenDescriptor {
    std::uint16_t ScreenWidth = 0;
    std::uint16_t ScreenHeight = 0;
    std::uint8_t PackedFields = 0;  // bit 7 global table, bits 6-4 resolution, bit 3 sort, bits 2-0 size
    std::uint8_t BackgroundColorIndex = 0;
    std::uint8_t AspectRatio = 0;
};

// The image descriptor as stored in the file (10 bytes).
struct TImageDescriptor {
    std::uint8_t Separator = 0x2C;
    std::uint16_t Left = 0, Top = 0, Width = 0, Height = 0;
    std::uint8_t PackedFields = 0;  // bit 7 local table, bit 6 interlace, bit 5 sort, bits 2-0 size
};


class TGIFImage;
class TLZWScratch;
class TPixelChunk;
class TGIFSubImage;
class TGIFHeader;
class TGIFExtension;
class TMaskBits;
class TGIFPainter;  // Painter.h
// A variable that refers to a painter (the image's ActivePainter).
using PGIFPainter = TGIFPainter**;

// Gives a frame's pixel buffer back: to the heap, or its share of the chunk it
// was carved from (PixelArena.cpp).
struct TPixelDeleter {
    TPixelChunk* chunk = nullptr;  // null for a buffer from the heap
    void operator()(std::uint8_t* pixels) const;
};
using TPixelBuffer = std::unique_ptr<std::uint8_t[], TPixelDeleter>;


// ---------------------------------------------------------------- items and lists

// One block of a GIF stream.
class TGIFItem : public TObject {
public:
    explicit TGIFItem(TGIFImage* image) : image_(image) {}
    TGIFItem(const TGIFItem&) = delete;
    TGIFItem& operator=(const TGIFItem&) = delete;

    TGIFImage* Image() const { return image_; }
    virtual TGIFVersion GetVersion() const { return gv87a; }
    // Passes the warning to the image with this item as sender; dropped without an image.
    virtual void Warning(TGIFSeverity severity, const std::string& message);
    // Raises GIFException on damaged data.
    virtual void LoadFromStream(TStream& stream) = 0;
    // Opens the file for reading and loads from it; EFOpenError when it cannot be opened.
    void LoadFromFile(std::string_view fileName);

protected:
    TGIFImage* image_;  // not owned
};

// An ordered list of items; the list owns them. An index outside the list
// raises platform::EListError.
class TGIFList : public TObject {
public:
    explicit TGIFList(TGIFImage* image) : image_(image) {}
    ~TGIFList() override;
    TGIFList(const TGIFList&) = delete;
    TGIFList& operator=(const TGIFList&) = delete;

    TGIFImage* Image() const { return image_; }
    virtual void Warning(TGIFSeverity severity, const std::string& message);
    // Parent is the object that owns the list.
    virtual void LoadFromStream(TStream& stream, TObject* parent) = 0;

    int Count() const { return static_cast<int>(items_.size()); }
    TGIFItem* GetItem(int index) const;
    // Replaces the reference without freeing the old item.
    void SetItem(int index, TGIFItem* item);
    int Add(TGIFItem* item);
    void Insert(int index, TGIFItem* item);
    // Takes the item out, then frees it.
    void Delete(int index);
    // Takes the item out without freeing it; its former index or -1.
    int Remove(TGIFItem* item);
    void Clear();
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);
    int IndexOf(const TGIFItem* item) const;
    TGIFItem* First() const;
    TGIFItem* Last() const;

private:
    void CheckIndex(int index) const;

    TGIFImage* image_;  // not owned
    std::vector<TGIFItem*> items_;  // owned
};

class TGIFImageList : public TGIFList {
public:
    using TGIFList::TGIFList;
    std::string ClassName() const override { return "TGIFImageList"; }
    TGIFSubImage* GetImage(int index) const;
    void SetImage(int index, TGIFSubImage* frame);
    // Parent must be the TGIFImage.
    void LoadFromStream(TStream& stream, TObject* parent) override;
};

class TGIFExtensionList : public TGIFList {
public:
    using TGIFList::TGIFList;
    std::string ClassName() const override { return "TGIFExtensionList"; }
    TGIFExtension* GetExtension(int index) const;
    void SetExtension(int index, TGIFExtension* extension);
    // Parent must be the TGIFSubImage.
    void LoadFromStream(TStream& stream, TObject* parent) override;
};

// ---------------------------------------------------------------- colour tables

class TGIFColorMap : public TObject {
public:
    TGIFColorMap() = default;
    ~TGIFColorMap() override;
    TGIFColorMap(const TGIFColorMap&) = delete;
    TGIFColorMap& operator=(const TGIFColorMap&) = delete;

    static TGIFColor Color2RGB(TColor color);
    static TColor RGB2Color(TGIFColor color);

    int Count() const { return count_; }
    int Capacity() const { return capacity_; }
    bool Optimized() const { return sorted_; }  // the sort flag; only an optimiser sets it
    void SetOptimized(bool sorted) { sorted_ = sorted; }
    const TGIFColor* Data() const { return entries_.get(); }

    void Clear();
    // Reads count entries (3 bytes each); "Premature end of data" when short.
    void LoadFromStream(TStream& stream, int count);
    void SetCapacity(int size);
    int IndexOf(TColor color) const;
    // "Color table overflow" when 256 entries are already there.
    int Add(TColor color);
    int AddUnique(TColor color);
    // "Invalid color index" outside 0 .. count-1.
    void Delete(int index);
    // Warns "Invalid color index" outside 0 .. count-1 and gives entry 0, or
    // raises "Color table is empty" when there is none.
    TColor GetColor(int index);
    void SetColor(int index, TColor color);
    void ImportPalette(platform::HPALETTE palette);
    void ImportColorMap(const TGIFColor* entries, int count);
    // Entries stored blue, green, red, reserved.
    void ImportColorTable(const void* table, int count);
    // The colour table of the bitmap selected into dc.
    void ImportDIBColors(platform::TCanvas* dc);
    // A new palette the caller owns; null for an empty table.
    platform::HPALETTE ExportPalette() const;
    void Assign(const TGIFColorMap& source);
    int BitsPerPixel() const;

    virtual void Warning(TGIFSeverity severity, const std::string& message) = 0;
    virtual void Changed() = 0;

private:
    std::unique_ptr<TGIFColor[]> entries_;
    int count_ = 0;
    int capacity_ = 0;
    bool sorted_ = false;
};

class TGIFGlobalColorMap : public TGIFColorMap {
public:
    explicit TGIFGlobalColorMap(TGIFHeader* header) : header_(header) {}
    ~TGIFGlobalColorMap() override;
    std::string ClassName() const override { return "TGIFGlobalColorMap"; }
    void Warning(TGIFSeverity severity, const std::string& message) override;
    // Drops the image's palette.
    void Changed() override;

private:
    TGIFHeader* header_;  // not owned
};

class TGIFLocalColorMap : public TGIFColorMap {
public:
    explicit TGIFLocalColorMap(TGIFSubImage* frame) : frame_(frame) {}
    ~TGIFLocalColorMap() override;
    std::string ClassName() const override { return "TGIFLocalColorMap"; }
    void Warning(TGIFSeverity severity, const std::string& message) override;
    // Drops the frame's palette.
    void Changed() override;

private:
    TGIFSubImage* frame_;  // not owned
};

// ---------------------------------------------------------------- header, frame, trailer

class TGIFHeader : public TGIFItem {
public:
    explicit TGIFHeader(TGIFImage* image);
    ~TGIFHeader() override;
    std::string ClassName() const override { return "TGIFHeader"; }

    TLogicalScreenDescriptor& Descriptor() { return descriptor_; }
    const TLogicalScreenDescriptor& Descriptor() const { return descriptor_; }
    TGIFGlobalColorMap& ColorMap() const { return *colorMap_; }
    int Width() const { return descriptor_.ScreenWidth; }
    int Height() const { return descriptor_.ScreenHeight; }

    void Clear();
    void Assign(const TGIFHeader& source);
    void Assign(const TGIFColorMap& source);
    void Prepare();
    TGIFVersion GetVersion() const override;
    TColor GetBackgroundColor();
    void SetBackgroundColor(TColor color);
    void SetBackgroundColorIndex(int index);
    int BitsPerPixel() const { return colorMap_->BitsPerPixel(); }
    int ColorResolution() const { return BitsPerPixel() - 1; }
    // Header, logical screen descriptor and global colour table. Accepts up to
    // four bytes in front of the signature; "Invalid GIF signature" otherwise.
    void LoadFromStream(TStream& stream) override;

private:
    TLogicalScreenDescriptor descriptor_;
    std::unique_ptr<TGIFGlobalColorMap> colorMap_;
};

class TGIFGraphicControlExtension;

// One frame. Its pixels are one palette index per pixel, width x height
// bytes, top row first.
class TGIFSubImage : public TGIFItem {
public:
    explicit TGIFSubImage(TGIFImage* image);
    // Takes itself out of its image's frame list first.
    ~TGIFSubImage() override;
    std::string ClassName() const override { return "TGIFSubImage"; }

    TImageDescriptor& Descriptor() { return descriptor_; }
    const TImageDescriptor& Descriptor() const { return descriptor_; }
    TGIFLocalColorMap& ColorMap() const { return *colorMap_; }
    TGIFExtensionList& Extensions() const { return *extensions_; }

    // Index 1 left, 2 top, 3 width, 4 height.
    int GetBounds(int index) const;
    void SetBounds(int index, int value);
    void DoSetBounds(int left, int top, int width, int height);
    int Left() const { return descriptor_.Left; }
    int Top() const { return descriptor_.Top; }
    int Width() const { return descriptor_.Width; }
    int Height() const { return descriptor_.Height; }
    platform::TRect GetBoundsRect() const;
    // The rectangle is taken as inclusive.
    void SetBoundsRect(const platform::TRect& rect);
    platform::TRect GetClientRect() const;
    bool Interlaced() const { return (descriptor_.PackedFields & 0x40) != 0; }
    void SetInterlaced(bool value);
    TGIFColorMap& ActiveColorMap() const;
    bool Empty() const;
    TGIFVersion GetVersion() const override;
    int BitsPerPixel() const { return colorMap_->BitsPerPixel(); }
    int ColorResolution() const { return BitsPerPixel() - 1; }
    void Clear();

    // Pixel buffer management. NewImage gives a zero-filled buffer of
    // width x height bytes (none when that is 0); it raises GIFException when
    // the image would exceed its MaxPixelBytes and EOutOfMemory when the
    // memory cannot be had.
    void NewImage();
    void FreeImage();
    std::uint8_t* PixelData() const { return pixels_.get(); }
    std::int64_t PixelDataSize() const { return pixelSize_; }

    // Reads the frame's extensions, descriptor, local colour table and image data.
    void LoadFromStream(TStream& stream) override;
    // Decodes the LZW image data the stream stands on into the pixel buffer,
    // the way the image's DecoderPath says.
    void Decompress(TStream& stream);

    bool HasTransparency = false;
    TGIFGraphicControlExtension* ControlExtension = nullptr;  // the first one; owned by the extension list

    // ---- rendering: the cached bitmap, mask and palette

    // The cached 8-bit bitmap, built first when missing (on the dithered path
    // when the image's GetDoDither says so); null for an empty frame. Reports
    // "Rendering..." progress; an EAbort raised by a progress listener is
    // swallowed and leaves the frame without a new bitmap. Other errors pass:
    // GIFException "No global or local color table defined" when the frame
    // has no colours anywhere.
    platform::TBitmap* GetBitmap();
    // A new bitmap on the direct (dithered) path, owned by the caller; builds
    // the transparency mask too while one is pending.
    platform::TBitmap* DoGetBitmap();
    platform::TBitmap* DoGetDitherBitmap();
    // Drops the cached bitmap and puts an empty one in its place.
    void NewBitmap();
    // Drops the cached bitmap; the mask stays.
    void FreeBitmap();
    // Deletes the mask; the next bitmap build makes a new one.
    void FreeMask();
    // Whether the frame has a mask, building bitmap and mask first when one
    // is still pending for a transparent frame.
    bool HasMask();
    bool GetHasBitmap() const { return renderedBitmap_ != nullptr; }
    void SetHasBitmap(bool value);
    platform::TBitmap* RenderedBitmap() const { return renderedBitmap_.get(); }
    // Monochrome, frame-sized; a 1 bit (white) marks a transparent pixel.
    platform::HBITMAP TransparencyMask() const { return transparencyMask_; }
    bool MaskPending() const { return maskPending_; }

    // The palette the frame renders with: the bitmap's, the frame's own, the
    // web palette when dithering, the local table's, else the image's.
    platform::HPALETTE GetPalette();
    // Takes ownership of palette; a cached bitmap with other colours is dropped.
    void SetPalette(platform::HPALETTE palette);
    platform::HPALETTE FramePalette() const { return framePalette_; }

    // ---- pixels: GIFException "Invalid pixel coordinates" outside the frame

    std::uint8_t* GetScanline(int y);
    std::uint8_t GetPixel(int x, int y);
    // Also "Invalid color index" when index is not below the active table's count.
    void SetPixel(int x, int y, std::uint8_t index);
    // Makes sure the pixel buffer exists; "Image is empty" for a frame of no size.
    void NeedImage();

    // ---- drawing

    // Draws the frame at its place inside the image, the whole logical screen
    // being mapped onto rect (with tile, repeated at natural size instead).
    // With transparent, transparent pixels leave the canvas untouched.
    void Draw(platform::TCanvas& canvas, const platform::TRect& rect, bool transparent, bool tile);
    // Draws the frame's bitmap into rect, or tiles it from rect's corner.
    void StretchDraw(platform::TCanvas& canvas, const platform::TRect& rect, bool transparent, bool tile);
    // Where the frame lands when the logical screen is mapped onto dest.
    platform::TRect ScaleRect(const platform::TRect& dest) const;

private:
    TImageDescriptor descriptor_;
    std::unique_ptr<TGIFLocalColorMap> colorMap_;
    std::unique_ptr<TGIFExtensionList> extensions_;
    TPixelBuffer pixels_;
    std::int64_t pixelSize_ = 0;
    platform::HPALETTE framePalette_ = nullptr;  // owned
    std::unique_ptr<platform::TBitmap> renderedBitmap_;
    platform::HBITMAP transparencyMask_ = nullptr;  // owned
    bool maskPending_ = true;  // only ever set while there is no mask

    void RenderProgress(platform::TProgressStage stage, int percent, bool redraw);
    // A pixel buffer of width x height bytes and the decoder's slack, its
    // pixels left for the caller to write (none when that is 0).
    void AllocateImage();
    bool TakeMaskDecision(std::uint8_t& transparentIndex);
    void StoreMask(const TMaskBits& mask);
};

// Exists only while an image is being loaded.
class TGIFTrailer : public TGIFItem {
public:
    using TGIFItem::TGIFItem;
    std::string ClassName() const override { return "TGIFTrailer"; }
    // Warns "Invalid Image trailer" when the byte read is not 0x3B.
    void LoadFromStream(TStream& stream) override;
};

// ---------------------------------------------------------------- the image

class TGIFImage : public platform::TGraphic {
public:
    TGIFImage();
    ~TGIFImage() override;
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;
    std::string ClassName() const override { return "TGIFImage"; }

    TGIFImageList& Images() const { return *images_; }
    TGIFHeader& Header() const { return *header_; }
    TGIFColorMap& ColorMap() const { return header_->ColorMap(); }

    void Clear();
    void NewImage() { Clear(); }
    bool Empty() const override { return images_->Count() == 0; }
    int Width() const override { return header_->Width(); }
    int Height() const override { return header_->Height(); }
    // "Image width/height too small for contained frames" when a frame would
    // stick out; then nothing changes.
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    bool Equals(const platform::TGraphic& graphic) const { return &graphic == this; }
    bool IsTransparent() const;
    TGIFVersion GetVersion() const;
    int BitsPerPixel() const;
    int ColorResolution() const;
    int BackgroundColorIndex() const { return header_->Descriptor().BackgroundColorIndex; }
    void SetBackgroundColorIndex(int index) { header_->SetBackgroundColorIndex(index); }
    TColor BackgroundColor() { return header_->GetBackgroundColor(); }
    void SetBackgroundColor(TColor color) { header_->SetBackgroundColor(color); }
    int AspectRatio() const { return header_->Descriptor().AspectRatio; }
    void SetAspectRatio(int value) { header_->Descriptor().AspectRatio = static_cast<std::uint8_t>(value); }

    // Calls OnWarning when one is assigned.
    virtual void Warning(TObject* sender, TGIFSeverity severity, const std::string& message);
    TGIFWarning OnWarning;

    // Reads a whole GIF. On GIFException the stream goes back to where it
    // stood and what was read before the failure stays in the image.
    void LoadFromStream(TStream& stream) override;
    // The RCDATA resource of that name; EResNotFound when missing.
    void LoadFromResourceName(platform::HMODULE instance, std::string_view resourceName);
    // Grows the logical screen to hold every frame, without a warning.
    void FixHeaderWidthHeight();

    // ---- rendering

    // The image-level bitmap, built first when missing: a copy of the first
    // frame's bitmap when that frame covers the logical screen, else the
    // screen with the first frame drawn at its place. Null without frames.
    platform::TBitmap* GetBitmap();
    // The image-level bitmap, made empty (logical screen size) when missing.
    platform::TBitmap* NewBitmap();
    platform::TBitmap* ImageBitmap() const { return imageBitmap_.get(); }
    void FreeBitmap();
    // The palette of the whole image. GIFException "No global or local color
    // table defined" when neither the image nor its first frame has colours.
    platform::HPALETTE GetPalette();
    platform::HPALETTE Palette() override { return GetPalette(); }
    // Takes ownership of palette; a cached image bitmap is dropped.
    void SetPalette(platform::HPALETTE palette) override;
    // Drops every bitmap and palette so the next drawing renders anew; a lone
    // frame's local colour table moves into an empty global table.
    void Pack();
    bool GetIsTransparent() const;
    // goDither, and either no goAutoDither or a palette display.
    bool GetDoDither() const;

    // ---- drawing

    // One frame (ForceFrame when valid, else the first) drawn at once, through
    // its mask with goTransparent, repeated with goTile.
    void Draw(platform::TCanvas& canvas, const platform::TRect& rect) override;
    // A new value renders everything again on next draw.
    void SetDrawOptions(TGIFDrawOptions value);
    bool GetAnimate() const { return DrawOptions.Contains(goAnimate); }
    void SetAnimate(bool value);
    // Stored without a range check; Draw ignores an index outside the frames.
    void SetForceFrame(int value);

    // ---- animation (ImagePainting.cpp; Draw's animated road in Drawing.cpp)

    // A painter for rect of canvas, listed in PainterList and set into slot
    // when one is given. An asynchronous one comes back not yet started; a
    // synchronous one (no goAsync, or a lone frame) plays to its end here and
    // null comes back, its error raised again here. Null for an image
    // without frames or an empty rectangle.
    TGIFPainter* InternalPaint(PGIFPainter slot, platform::TCanvas& canvas, const platform::TRect& rect,
                               TGIFDrawOptions options);
    // InternalPaint without a slot, then started.
    TGIFPainter* Paint(platform::TCanvas& canvas, const platform::TRect& rect, TGIFDrawOptions options);
    // Ends ActivePainter, waits for its clean-up, then drops ImageBitmap. A
    // quit posted meanwhile is left for the main loop and the call returns.
    void StopDraw();
    // Stop every painter and wait for each; without a hand-off, or on a quit,
    // the remaining asynchronous ones are ended forcibly. Drops ImageBitmap.
    void PaintStop();
    void PaintStart();
    // Pauses every painter: it does nothing more until resumed or stopped.
    void PaintPause();
    void PaintResume();
    void PaintRestart();
    // Clamped to 0..1000; passed on to ActivePainter only.
    void SetAnimationSpeed(int value);

    // Every live painter of the image; the lock also guards ActivePainter.
    platform::TThreadList<TGIFPainter*> PainterList;
    // The painter Draw started, or null.
    TGIFPainter* ActivePainter = nullptr;

    // Settings copied from the process-wide defaults at construction.
    TGIFDrawOptions DrawOptions;
    TColorReduction ColorReduction;
    std::int32_t ReductionBits;
    TDitherMode DitherMode;
    TGIFCompression Compression;
    platform::TThreadPriority PainterPriority;
    std::int32_t AnimationSpeed;
    std::int32_t ForceFrame = -1;
    TColor BackgroundOverride = platform::clNone;
    TLZWPath DecoderPath = lpFast;
    // This image's limits, taken from GIFImageMaxPixelBytes and
    // GIFImageMaxScreenBytes at construction, so that images loaded on
    // different threads can have limits of their own. MaxFrames 0: no limit;
    // a file with more frames fails with GIFException, the frames before kept.
    std::int64_t MaxPixelBytes;
    std::int64_t MaxScreenBytes;
    std::int32_t MaxFrames = 0;
    bool InDraw = false;
    bool PaletteLookupActive = false;
    platform::TNotifyEvent OnAnimationStart, OnBeforeFrame, OnAfterFrame, OnLoopPass, OnAnimationEnd;

    // Pixel bytes held by all frames together.
    std::int64_t PixelBytes() const { return pixelBytes_; }

private:
    friend class TGIFSubImage;
    friend class TGIFImageList;
    void ReservePixels(std::int64_t bytes);
    void ReleasePixels(std::int64_t bytes) { pixelBytes_ -= bytes; }
    void ReportProgress(TObject* sender, platform::TProgressStage stage, int percent, bool redraw);

    std::unique_ptr<TGIFImageList> images_;
    std::unique_ptr<TGIFHeader> header_;
    platform::HPALETTE imagePalette_ = nullptr;  // owned
    std::int64_t pixelBytes_ = 0;
    std::unique_ptr<platform::TBitmap> imageBitmap_;
    // The decoder's tables, lent to every frame while the image loads.
    TLZWScratch* lzwScratch_ = nullptr;
    // The chunk the frames' next pixel buffers are carved from (PixelArena.h).
    TPixelChunk* pixelChunk_ = nullptr;

    platform::TBitmap* CreateImageBitmap();
    void DrawImageBitmap(platform::TCanvas& canvas, const platform::TRect& rect);
};

}  // namespace gif
