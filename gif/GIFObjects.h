// The engine's object model: a loaded GIF is a tree. A TGIFImage (a platform
// graphic) owns its header (logical screen and global colour table) and its
// frames; each frame owns the extensions that stood in front of it in the
// file, its local colour table and its decoded pixels. Also here: the values
// and records these are made of, and each object's rendering, drawing and
// animation calls.
//
// Each class's public part is the engine's face (docs/engine.md lists it);
// its private part is the engine's own. The header, the two kinds of colour
// table and the trailer are wholly the engine's own (GIFModel.h), and its
// units and tests reach the private parts here through the views of
// GIFModel.h (TInternal).
//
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

// The image descriptor as stored in the file (10 bytes).
struct TImageDescriptor {
    std::uint8_t Separator = 0x2C;
    std::uint16_t Left = 0, Top = 0, Width = 0, Height = 0;
    std::uint8_t PackedFields = 0;  // bit 7 local table, bit 6 interlace, bit 5 sort, bits 2-0 size
};


class TGIFImage;
class TGIFSubImage;
class TGIFHeader;          // GIFModel.h
class TGIFLocalColorMap;   // GIFModel.h
class TGIFExtension;       // GIFExtensions.h
class TLZWScratch;         // LZWDecoder.h
class TPixelChunk;         // PixelArena.h
class TMaskBits;           // MaskBits.h
class TGIFPainter;         // Painter.h
// A variable that refers to a painter (the image's ActivePainter).
using PGIFPainter = TGIFPainter**;

// The engine's own view of an object beyond its face (GIFModel.h).
template <class T>
class TInternal;

// Gives a frame's pixel buffer back: to the heap, or its share of the chunk it
// was carved from (PixelArena.cpp). The engine's own.
struct TPixelDeleter {
    TPixelChunk* chunk = nullptr;  // null for a buffer from the heap
    void operator()(std::uint8_t* pixels) const;
};
using TPixelBuffer = std::unique_ptr<std::uint8_t[], TPixelDeleter>;


// ---------------------------------------------------------------- items and lists

// One block of a GIF stream, made by the engine as it reads one.
class TGIFItem : public TObject {
public:
    TGIFItem(const TGIFItem&) = delete;
    TGIFItem& operator=(const TGIFItem&) = delete;

protected:
    explicit TGIFItem(TGIFImage* image) : image_(image) {}

    TGIFImage* Image() const { return image_; }
    virtual TGIFVersion GetVersion() const { return gv87a; }
    // Passes the warning to the image with this item as sender; dropped without an image.
    virtual void Warning(TGIFSeverity severity, const std::string& message);
    // Raises GIFException on damaged data.
    virtual void LoadFromStream(TStream& stream) = 0;
    // Opens the file for reading and loads from it; EFOpenError when it cannot be opened.
    void LoadFromFile(std::string_view fileName);

    TGIFImage* image_;  // not owned
};

// An ordered list of items; the list owns them. An index outside the list
// raises platform::EListError.
class TGIFList : public TObject {
public:
    ~TGIFList() override;
    TGIFList(const TGIFList&) = delete;
    TGIFList& operator=(const TGIFList&) = delete;

    int Count() const { return static_cast<int>(items_.size()); }
    // -1 for an item not in the list.
    int IndexOf(const TGIFItem* item) const;

protected:
    explicit TGIFList(TGIFImage* image) : image_(image) {}

    TGIFImage* Image() const { return image_; }
    virtual void Warning(TGIFSeverity severity, const std::string& message);
    // Parent is the object that owns the list.
    virtual void LoadFromStream(TStream& stream, TObject* parent) = 0;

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
    TGIFItem* First() const;
    TGIFItem* Last() const;

private:
    void CheckIndex(int index) const;

    TGIFImage* image_;  // not owned
    std::vector<TGIFItem*> items_;  // owned

    friend class TInternal<TGIFList>;
};

// The frames of an image, in file order.
class TGIFImageList : public TGIFList {
public:
    std::string ClassName() const override { return "TGIFImageList"; }
    TGIFSubImage* GetImage(int index) const;

private:
    explicit TGIFImageList(TGIFImage* image) : TGIFList(image) {}
    void SetImage(int index, TGIFSubImage* frame);
    // Parent must be the TGIFImage.
    void LoadFromStream(TStream& stream, TObject* parent) override;

    friend class TGIFImage;
    friend class TGIFSubImage;
};

// The extensions in front of a frame, in file order.
class TGIFExtensionList : public TGIFList {
public:
    std::string ClassName() const override { return "TGIFExtensionList"; }
    TGIFExtension* GetExtension(int index) const;

private:
    explicit TGIFExtensionList(TGIFImage* image) : TGIFList(image) {}
    void SetExtension(int index, TGIFExtension* extension);
    // Parent must be the TGIFSubImage.
    void LoadFromStream(TStream& stream, TObject* parent) override;

    friend class TGIFSubImage;
};

// ---------------------------------------------------------------- colour tables

// A colour table: the header's global one, or a frame's local one.
class TGIFColorMap : public TObject {
public:
    ~TGIFColorMap() override;
    TGIFColorMap(const TGIFColorMap&) = delete;
    TGIFColorMap& operator=(const TGIFColorMap&) = delete;

    int Count() const { return count_; }
    // Count entries; null for an empty table.
    const TGIFColor* Data() const { return entries_.get(); }

protected:
    TGIFColorMap() = default;

    static TGIFColor Color2RGB(TColor color);
    static TColor RGB2Color(TGIFColor color);

    int Capacity() const { return capacity_; }
    bool Optimized() const { return sorted_; }  // the sort flag; only an optimiser sets it
    void SetOptimized(bool sorted) { sorted_ = sorted; }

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

    friend class TGIFHeader;
    friend class TGIFSubImage;
    friend class TGIFImage;
    friend class TInternal<TGIFColorMap>;
};

// ---------------------------------------------------------------- frame

class TGIFGraphicControlExtension;

// One frame. Its pixels are one palette index per pixel, width x height
// bytes, top row first.
class TGIFSubImage : public TGIFItem {
public:
    // Takes itself out of its image's frame list first.
    ~TGIFSubImage() override;
    std::string ClassName() const override { return "TGIFSubImage"; }

    int Left() const { return descriptor_.Left; }
    int Top() const { return descriptor_.Top; }
    int Width() const { return descriptor_.Width; }
    int Height() const { return descriptor_.Height; }
    bool Interlaced() const { return (descriptor_.PackedFields & 0x40) != 0; }
    // The local colour table (empty when the frame has none).
    TGIFColorMap& ColorMap() const;
    // The table the frame's pixels index: the local one, else the image's
    // global one when that has entries, else the empty local one.
    TGIFColorMap& ActiveColorMap() const;
    TGIFExtensionList& Extensions() const { return *extensions_; }
    // True without pixels or without a size.
    bool Empty() const;
    std::uint8_t* PixelData() const { return pixels_.get(); }
    std::int64_t PixelDataSize() const { return pixelSize_; }

    // Set by a graphic control extension that asks for transparency.
    bool HasTransparency = false;
    TGIFGraphicControlExtension* ControlExtension = nullptr;  // the first one; owned by the extension list

    // The cached 8-bit bitmap, built first when missing (on the dithered path
    // when the image's draw options say so); null for an empty frame. Reports
    // "Rendering..." progress; an EAbort raised by a progress listener is
    // swallowed and leaves the frame without a new bitmap. Other errors pass:
    // GIFException "No global or local color table defined" when the frame
    // has no colours anywhere.
    platform::TBitmap* GetBitmap();
    // Drops the cached bitmap; the mask stays.
    void FreeBitmap();

    // Draws the frame at its place inside the image, the whole logical screen
    // being mapped onto rect (with tile, repeated at natural size instead).
    // With transparent, transparent pixels leave the canvas untouched.
    void Draw(platform::TCanvas& canvas, const platform::TRect& rect, bool transparent, bool tile);
    // Draws the frame's bitmap into rect, or tiles it from rect's corner.
    void StretchDraw(platform::TCanvas& canvas, const platform::TRect& rect, bool transparent, bool tile);
    // Where the frame lands when the logical screen is mapped onto dest.
    platform::TRect ScaleRect(const platform::TRect& dest) const;

protected:
    // Frames are made by the image as it reads them.
    explicit TGIFSubImage(TGIFImage* image);

private:
    TImageDescriptor& Descriptor() { return descriptor_; }
    const TImageDescriptor& Descriptor() const { return descriptor_; }

    // Index 1 left, 2 top, 3 width, 4 height.
    int GetBounds(int index) const;
    void SetBounds(int index, int value);
    void DoSetBounds(int left, int top, int width, int height);
    platform::TRect GetBoundsRect() const;
    // The rectangle is taken as inclusive.
    void SetBoundsRect(const platform::TRect& rect);
    platform::TRect GetClientRect() const;
    void SetInterlaced(bool value);
    TGIFVersion GetVersion() const override;
    int BitsPerPixel() const;
    int ColorResolution() const { return BitsPerPixel() - 1; }
    void Clear();

    // Pixel buffer management. NewImage gives a zero-filled buffer of
    // width x height bytes (none when that is 0); it raises GIFException when
    // the image would exceed its MaxPixelBytes and EOutOfMemory when the
    // memory cannot be had.
    void NewImage();
    void FreeImage();
    // A pixel buffer of width x height bytes and the decoder's slack, its
    // pixels left for the caller to write (none when that is 0).
    void AllocateImage();

    // Reads the frame's extensions, descriptor, local colour table and image data.
    void LoadFromStream(TStream& stream) override;
    // Decodes the LZW image data the stream stands on into the pixel buffer,
    // the way the image's DecoderPath says.
    void Decompress(TStream& stream);

    // ---- rendering: the cached bitmap, mask and palette

    // A new bitmap on the direct (dithered) path, owned by the caller; builds
    // the transparency mask too while one is pending.
    platform::TBitmap* DoGetBitmap();
    platform::TBitmap* DoGetDitherBitmap();
    // Drops the cached bitmap and puts an empty one in its place.
    void NewBitmap();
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
    void RenderProgress(platform::TProgressStage stage, int percent, bool redraw);
    bool TakeMaskDecision(std::uint8_t& transparentIndex);
    void StoreMask(const TMaskBits& mask);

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

    TImageDescriptor descriptor_;
    std::unique_ptr<TGIFLocalColorMap> colorMap_;
    std::unique_ptr<TGIFExtensionList> extensions_;
    TPixelBuffer pixels_;
    std::int64_t pixelSize_ = 0;
    platform::HPALETTE framePalette_ = nullptr;  // owned
    std::unique_ptr<platform::TBitmap> renderedBitmap_;
    platform::HBITMAP transparencyMask_ = nullptr;  // owned
    bool maskPending_ = true;  // only ever set while there is no mask

    friend class TGIFImage;
    friend class TGIFImageList;
    friend class TInternal<TGIFSubImage>;
};

// ---------------------------------------------------------------- the image

class TGIFImage : public platform::TGraphic {
public:
    TGIFImage();
    ~TGIFImage() override;
    TGIFImage(const TGIFImage&) = delete;
    TGIFImage& operator=(const TGIFImage&) = delete;
    std::string ClassName() const override { return "TGIFImage"; }

    // ---- what was read

    // Reads a whole GIF. On GIFException the stream goes back to where it
    // stood and what was read before the failure stays in the image.
    void LoadFromStream(TStream& stream) override;
    // The RCDATA resource of that name; EResNotFound when missing.
    void LoadFromResourceName(platform::HMODULE instance, std::string_view resourceName);
    // Called with every warning of the image, its frames, lists and tables.
    TGIFWarning OnWarning;

    TGIFImageList& Images() const { return *images_; }
    // The global colour table.
    TGIFColorMap& ColorMap() const;
    bool Empty() const override { return images_->Count() == 0; }
    // The logical screen.
    int Width() const override;
    int Height() const override;
    // "Image width/height too small for contained frames" when a frame would
    // stick out; then nothing changes.
    void SetWidth(int value) override;
    void SetHeight(int value) override;
    int BackgroundColorIndex() const;
    int AspectRatio() const;  // the raw descriptor byte

    // ---- drawing

    // One frame (ForceFrame when valid, else the first) drawn at once, through
    // its mask with goTransparent, repeated with goTile; with goAnimate, a
    // painter plays the frames (ActivePainter).
    void Draw(platform::TCanvas& canvas, const platform::TRect& rect) override;
    // The palette of the whole image. GIFException "No global or local color
    // table defined" when neither the image nor its first frame has colours.
    platform::HPALETTE Palette() override { return GetPalette(); }
    // Takes ownership of palette; a cached image bitmap is dropped.
    void SetPalette(platform::HPALETTE palette) override;
    // Copied from GIFImageDefaultDrawOptions; change it with SetDrawOptions.
    TGIFDrawOptions DrawOptions;
    // A new value renders everything again on next draw.
    void SetDrawOptions(TGIFDrawOptions value);
    // The frame Draw shows on the static road; -1 for the first. Stored
    // without a range check; Draw ignores an index outside the frames.
    std::int32_t ForceFrame = -1;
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
    // Stop every painter and wait for each; without a hand-off, or on a quit,
    // the remaining asynchronous ones are ended forcibly. Drops the image's
    // bitmap.
    void PaintStop();
    void PaintStart();
    // Pauses every painter: it does nothing more until resumed or stopped.
    void PaintPause();
    void PaintResume();
    void PaintRestart();
    // Percent of the file's own speed, copied from the default; set it with
    // SetAnimationSpeed.
    std::int32_t AnimationSpeed;
    // Clamped to 0..1000; passed on to ActivePainter only.
    void SetAnimationSpeed(int value);

    // Every live painter of the image; the lock also guards ActivePainter.
    platform::TThreadList<TGIFPainter*> PainterList;
    // The painter Draw started, or null.
    TGIFPainter* ActivePainter = nullptr;
    // Handed on to each new painter, which calls them with itself as sender.
    platform::TNotifyEvent OnAnimationStart, OnBeforeFrame, OnAfterFrame, OnLoopPass, OnAnimationEnd;

    // This image's limits, taken from GIFImageMaxPixelBytes and
    // GIFImageMaxScreenBytes at construction, so that images loaded on
    // different threads can have limits of their own. MaxFrames 0: no limit;
    // a file with more frames fails with GIFException, the frames before kept.
    std::int64_t MaxPixelBytes;
    std::int64_t MaxScreenBytes;
    std::int32_t MaxFrames = 0;

private:
    friend class TGIFSubImage;
    friend class TGIFImageList;
    friend class TGIFHeader;
    friend class TInternal<TGIFImage>;

    TGIFHeader& Header() const { return *header_; }
    void Clear();
    void NewImage() { Clear(); }
    bool Equals(const platform::TGraphic& graphic) const { return &graphic == this; }
    bool IsTransparent() const;
    TGIFVersion GetVersion() const;
    int BitsPerPixel() const;
    int ColorResolution() const;
    void SetBackgroundColorIndex(int index);
    TColor BackgroundColor();
    void SetBackgroundColor(TColor color);
    void SetAspectRatio(int value);

    // Calls OnWarning when one is assigned.
    virtual void Warning(TObject* sender, TGIFSeverity severity, const std::string& message);
    // Grows the logical screen to hold every frame, without a warning.
    void FixHeaderWidthHeight();
    // While the image loads, before frame's pixels are made: grows the screen
    // the frames read so far need to hold frame too (as FixHeaderWidthHeight
    // will grow it), and raises GIFException when that screen's drawing
    // surfaces would pass MaxScreenBytes.
    void CheckGrownScreen(const TGIFSubImage& frame);

    // ---- rendering

    // The image-level bitmap, built first when missing: a copy of the first
    // frame's bitmap when that frame covers the logical screen, else the
    // screen with the first frame drawn at its place. Null without frames.
    platform::TBitmap* GetBitmap();
    // The image-level bitmap, made empty (logical screen size) when missing.
    platform::TBitmap* NewBitmap();
    platform::TBitmap* ImageBitmap() const { return imageBitmap_.get(); }
    void FreeBitmap();
    platform::HPALETTE GetPalette();
    // Drops every bitmap and palette so the next drawing renders anew; a lone
    // frame's local colour table moves into an empty global table.
    void Pack();
    bool GetIsTransparent() const;
    // goDither, and either no goAutoDither or a palette display.
    bool GetDoDither() const;
    bool GetAnimate() const { return DrawOptions.Contains(goAnimate); }
    void SetAnimate(bool value);
    // Ends ActivePainter, waits for its clean-up, then drops ImageBitmap. A
    // quit posted meanwhile is left for the main loop and the call returns.
    void StopDraw();

    // Pixel bytes held by all frames together.
    std::int64_t PixelBytes() const { return pixelBytes_; }
    void ReservePixels(std::int64_t bytes);
    void ReleasePixels(std::int64_t bytes) { pixelBytes_ -= bytes; }
    void ReportProgress(TObject* sender, platform::TProgressStage stage, int percent, bool redraw);
    platform::TBitmap* CreateImageBitmap();
    void DrawImageBitmap(platform::TCanvas& canvas, const platform::TRect& rect);

    // Settings copied from the process-wide defaults at construction.
    TColorReduction ColorReduction;
    std::int32_t ReductionBits;
    TDitherMode DitherMode;
    TGIFCompression Compression;
    platform::TThreadPriority PainterPriority;
    TColor BackgroundOverride = platform::clNone;
    TLZWPath DecoderPath = lpFast;
    bool InDraw = false;
    bool PaletteLookupActive = false;

    std::unique_ptr<TGIFImageList> images_;
    std::unique_ptr<TGIFHeader> header_;
    platform::HPALETTE imagePalette_ = nullptr;  // owned
    std::int64_t pixelBytes_ = 0;
    std::unique_ptr<platform::TBitmap> imageBitmap_;
    // The decoder's tables, lent to every frame while the image loads.
    TLZWScratch* lzwScratch_ = nullptr;
    // The chunk the frames' next pixel buffers are carved from (PixelArena.h).
    TPixelChunk* pixelChunk_ = nullptr;
    // The logical screen grown to the frames read so far, while the image loads.
    int grownWidth_ = 0, grownHeight_ = 0;
};

}  // namespace gif
