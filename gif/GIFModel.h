// The object model's own parts, behind the face of GIFObjects.h: the logical
// screen's header, the two kinds of colour table, the trailer, and the views
// (TInternal) through which the engine's units and tests reach what the
// face's classes keep private. Implemented in GIFObjects.cpp,
// GIFColorMap.cpp and GIFReader.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gif/GIFImage.h"

namespace gif {

// The logical screen descriptor as stored in the file (7 bytes).
struct TLogicalScreenDescriptor {
    // Screen size in pixels; as 16-bit fields these hold 0 to 65535, which is why frame ends are
    // capped at 0xFFFF before they are written here.
    std::uint16_t ScreenWidth = 0;
    std::uint16_t ScreenHeight = 0;
    std::uint8_t PackedFields = 0;  // bit 7 global table, bits 6-4 resolution, bit 3 sort, bits 2-0 size
    // An index into the global colour table; SetBackgroundColorIndex resets it to 0 when it is
    // past the end of a table that has entries.
    std::uint8_t BackgroundColorIndex = 0;
    // Kept as read from the file; any nonzero value makes the header report version 89a.
    std::uint8_t AspectRatio = 0;
};

// The header's colour table, which reports its warnings and changes through the header that owns
// it.
class TGIFGlobalColorMap : public TGIFColorMap {
public:
    // The header is kept as a raw pointer; the header owns this map through a unique_ptr, so the
    // pointer stays valid for the map's whole life.
    explicit TGIFGlobalColorMap(TGIFHeader* header) : header_(header) {}
    ~TGIFGlobalColorMap() override;
    std::string ClassName() const override { return "TGIFGlobalColorMap"; }
    // Reported through the header, and from there through the image's OnWarning when the header
    // has an image.
    void Warning(TGIFSeverity severity, const std::string& message) override;
    // Drops the image's palette.
    void Changed() override;

private:
    TGIFHeader* header_;  // not owned
};

// A frame's own colour table; when it is empty, the frame's ActiveColorMap falls back to the
// image's global table.
class TGIFLocalColorMap : public TGIFColorMap {
public:
    // The frame owns this map and frees it in its destructor, so the back pointer is valid for the
    // map's life.
    explicit TGIFLocalColorMap(TGIFSubImage* frame) : frame_(frame) {}
    ~TGIFLocalColorMap() override;
    std::string ClassName() const override { return "TGIFLocalColorMap"; }
    void Warning(TGIFSeverity severity, const std::string& message) override;
    // Drops the frame's palette.
    void Changed() override;

private:
    TGIFSubImage* frame_;  // not owned
};

// The header: the logical screen and the global colour table.
class TGIFHeader : public TGIFItem {
public:
    // Creates the global colour map at once, so ColorMap() can dereference it without a null
    // check.
    explicit TGIFHeader(TGIFImage* image);
    ~TGIFHeader() override;
    std::string ClassName() const override { return "TGIFHeader"; }

    TLogicalScreenDescriptor& Descriptor() { return descriptor_; }
    const TLogicalScreenDescriptor& Descriptor() const { return descriptor_; }
    // Returns a mutable map even from a const header, because the map lives behind a pointer.
    TGIFGlobalColorMap& ColorMap() const { return *colorMap_; }
    // Both come straight from the 16-bit descriptor fields, so they are never negative.
    int Width() const { return descriptor_.ScreenWidth; }
    int Height() const { return descriptor_.ScreenHeight; }

    void Clear();
    // Copies both the colour map and the descriptor, and does nothing when the source is this
    // header.
    void Assign(const TGIFHeader& source);
    // Clears the descriptor as well, so only the colours survive; screen size and background index
    // go back to zero.
    void Assign(const TGIFColorMap& source);
    // Packs the table flag, sort flag, resolution and size bits into PackedFields; it must run
    // after the colour table or the frames change.
    void Prepare();
    // 89a when the table is marked sorted or an aspect ratio is set, otherwise 87a.
    TGIFVersion GetVersion() const override;
    // Reads the colour at the stored background index of the global map.
    TColor GetBackgroundColor();
    // Stores the index returned by the map's AddUnique, cut to 8 bits.
    void SetBackgroundColor(TColor color);
    void SetBackgroundColorIndex(int index);
    int BitsPerPixel() const { return colorMap_->BitsPerPixel(); }
    // One less than the table's bits; for 8 bits this gives 7, which Prepare writes as 0x70 into
    // bits 6-4.
    int ColorResolution() const { return BitsPerPixel() - 1; }
    // Header, logical screen descriptor and global colour table. Accepts up to
    // four bytes in front of the signature; "Invalid GIF signature" otherwise.
    void LoadFromStream(TStream& stream) override;

    using TGIFItem::Image;
    using TGIFItem::Warning;

private:
    // Holds the bytes as read; Prepare rebuilds only PackedFields.
    TLogicalScreenDescriptor descriptor_;
    std::unique_ptr<TGIFGlobalColorMap> colorMap_;
};

// Exists only while an image is being loaded.
class TGIFTrailer : public TGIFItem {
public:
    // Carries no data of its own; reading it only checks the one byte.
    explicit TGIFTrailer(TGIFImage* image) : TGIFItem(image) {}
    std::string ClassName() const override { return "TGIFTrailer"; }
    // Warns "Invalid Image trailer" when the byte read is not 0x3B.
    void LoadFromStream(TStream& stream) override;
};

// ---------------------------------------------------------------- views

// Each view stands for one object and passes calls on to its private part.
template <>
class TInternal<TGIFColorMap> {
public:
    // Keeps a reference only, so a view must not outlive its map; Internal() builds a fresh one
    // for each use.
    explicit TInternal(TGIFColorMap& map) : map_(map) {}
    // Passes through to the map's private static colour conversions, so no map instance is needed.
    static TGIFColor Color2RGB(TColor color) { return TGIFColorMap::Color2RGB(color); }
    static TColor RGB2Color(TGIFColor color) { return TGIFColorMap::RGB2Color(color); }
    int Capacity() const { return map_.Capacity(); }
    bool Optimized() const { return map_.Optimized(); }
    // Sets the map's sorted flag, which decides the header's sort bit in Prepare and makes
    // GetVersion report 89a.
    void SetOptimized(bool sorted) const { map_.SetOptimized(sorted); }
    void Clear() const { map_.Clear(); }
    void SetCapacity(int size) const { map_.SetCapacity(size); }
    int IndexOf(TColor color) const { return map_.IndexOf(color); }
    int Add(TColor color) const { return map_.Add(color); }
    int AddUnique(TColor color) const { return map_.AddUnique(color); }
    void Delete(int index) const { map_.Delete(index); }
    TColor GetColor(int index) const { return map_.GetColor(index); }
    void SetColor(int index, TColor color) const { map_.SetColor(index, color); }
    void ImportPalette(platform::HPALETTE palette) const { map_.ImportPalette(palette); }
    void ImportDIBColors(platform::TCanvas* dc) const { map_.ImportDIBColors(dc); }
    platform::HPALETTE ExportPalette() const { return map_.ExportPalette(); }
    int BitsPerPixel() const { return map_.BitsPerPixel(); }

private:
    TGIFColorMap& map_;
};

// Adding through this view hands the item to the list, which frees it in Delete and Clear; Remove
// only takes it out.
template <>
class TInternal<TGIFList> {
public:
    explicit TInternal(TGIFList& list) : list_(list) {}
    // Raises EListError for an index outside 0..Count-1, through the list's CheckIndex.
    TGIFItem* GetItem(int index) const { return list_.GetItem(index); }
    int Add(TGIFItem* item) const { return list_.Add(item); }
    void Delete(int index) const { list_.Delete(index); }
    int Remove(TGIFItem* item) const { return list_.Remove(item); }

private:
    TGIFList& list_;
};

// Reaches the frame's bounds, pixel buffer, bitmap, mask and palette, for loading and rendering
// code outside the class.
template <>
class TInternal<TGIFSubImage> {
public:
    explicit TInternal(TGIFSubImage& frame) : frame_(frame) {}
    // A frame of the image, not yet in its list.
    static TGIFSubImage* NewFrame(TGIFImage* image) { return new TGIFSubImage(image); }
    TGIFImage* Image() const { return frame_.Image(); }
    TImageDescriptor& Descriptor() const { return frame_.Descriptor(); }
    int GetBounds(int index) const { return frame_.GetBounds(index); }
    void SetBounds(int index, int value) const { frame_.SetBounds(index, value); }
    // Takes the four values at once, so the image is resized and warnings are given only once for
    // a whole move or resize.
    void DoSetBounds(int left, int top, int width, int height) const { frame_.DoSetBounds(left, top, width, height); }
    platform::TRect GetBoundsRect() const { return frame_.GetBoundsRect(); }
    void SetBoundsRect(const platform::TRect& rect) const { frame_.SetBoundsRect(rect); }
    void SetInterlaced(bool value) const { frame_.SetInterlaced(value); }
    void NewImage() const { frame_.NewImage(); }
    void FreeImage() const { frame_.FreeImage(); }
    void LoadFromStream(TStream& stream) const { frame_.LoadFromStream(stream); }
    void NewBitmap() const { frame_.NewBitmap(); }
    void FreeMask() const { frame_.FreeMask(); }
    bool HasMask() const { return frame_.HasMask(); }
    bool GetHasBitmap() const { return frame_.GetHasBitmap(); }
    void SetHasBitmap(bool value) const { frame_.SetHasBitmap(value); }
    platform::TBitmap* RenderedBitmap() const { return frame_.RenderedBitmap(); }
    platform::HBITMAP TransparencyMask() const { return frame_.TransparencyMask(); }
    bool MaskPending() const { return frame_.MaskPending(); }
    platform::HPALETTE GetPalette() const { return frame_.GetPalette(); }
    void SetPalette(platform::HPALETTE palette) const { frame_.SetPalette(palette); }
    platform::HPALETTE FramePalette() const { return frame_.FramePalette(); }
    // Reaches the frame's pixel buffer, whose size is Width times Height as allocated by
    // AllocateImage.
    std::uint8_t* GetScanline(int y) const { return frame_.GetScanline(y); }
    std::uint8_t GetPixel(int x, int y) const { return frame_.GetPixel(x, y); }
    void SetPixel(int x, int y, std::uint8_t index) const { frame_.SetPixel(x, y, index); }
    void NeedImage() const { frame_.NeedImage(); }

private:
    TGIFSubImage& frame_;
};

// Also hands out references to image fields that the loader and painter write directly.
template <>
class TInternal<TGIFImage> {
public:
    explicit TInternal(TGIFImage& image) : image_(image) {}
    TGIFHeader& Header() const { return image_.Header(); }
    void Clear() const { image_.Clear(); }
    TGIFVersion GetVersion() const { return image_.GetVersion(); }
    int BitsPerPixel() const { return image_.BitsPerPixel(); }
    void SetBackgroundColorIndex(int index) const { image_.SetBackgroundColorIndex(index); }
    TColor BackgroundColor() const { return image_.BackgroundColor(); }
    void SetBackgroundColor(TColor color) const { image_.SetBackgroundColor(color); }
    void Warning(TObject* sender, TGIFSeverity severity, const std::string& message) const {
        image_.Warning(sender, severity, message);
    }
    platform::TBitmap* GetBitmap() const { return image_.GetBitmap(); }
    platform::TBitmap* NewBitmap() const { return image_.NewBitmap(); }
    platform::TBitmap* ImageBitmap() const { return image_.ImageBitmap(); }
    void FreeBitmap() const { image_.FreeBitmap(); }
    platform::HPALETTE GetPalette() const { return image_.GetPalette(); }
    void Pack() const { image_.Pack(); }
    bool GetIsTransparent() const { return image_.GetIsTransparent(); }
    bool GetDoDither() const { return image_.GetDoDither(); }
    bool GetAnimate() const { return image_.GetAnimate(); }
    void SetAnimate(bool value) const { image_.SetAnimate(value); }
    void StopDraw() const { image_.StopDraw(); }
    // The pixel bytes reserved so far against MaxPixelBytes, as counted by ReservePixels and
    // ReleasePixels.
    std::int64_t PixelBytes() const { return image_.PixelBytes(); }
    // The returned references let callers assign the fields; they are valid as long as the image
    // is.
    platform::TThreadPriority& PainterPriority() const { return image_.PainterPriority; }
    TColor& BackgroundOverride() const { return image_.BackgroundOverride; }
    TLZWPath& DecoderPath() const { return image_.DecoderPath; }
    bool& InDraw() const { return image_.InDraw; }
    bool& PaletteLookupActive() const { return image_.PaletteLookupActive; }

private:
    TGIFImage& image_;
};

// Each overload returns a view by value, so a call such as Internal(image).Pack() needs no named
// variable.
inline TInternal<TGIFColorMap> Internal(TGIFColorMap& map) { return TInternal<TGIFColorMap>(map); }
inline TInternal<TGIFList> Internal(TGIFList& list) { return TInternal<TGIFList>(list); }
inline TInternal<TGIFSubImage> Internal(TGIFSubImage& frame) { return TInternal<TGIFSubImage>(frame); }
inline TInternal<TGIFImage> Internal(TGIFImage& image) { return TInternal<TGIFImage>(image); }

}  // namespace gif
