// Colour tables: capacity steps, lookup tie-breaks and the change
// notifications that drop palettes built from a table.
#include <algorithm>
#include <cstring>

#include "gif/GIFImage.h"
#include "gif/GIFInternal.h"
#include "gif/GIFModel.h"
#include "gif/GIFMessages.h"
#include "platform/core/Streams.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"

namespace gif {

namespace {
constexpr int kMaxColors = 256;
}

// Splits a TColor into its three bytes; RGB2Color puts them back, so the two round-trip.
TGIFColor TGIFColorMap::Color2RGB(TColor color) {
    return {platform::GetRValue(color), platform::GetGValue(color), platform::GetBValue(color)};
}

TColor TGIFColorMap::RGB2Color(TGIFColor color) { return platform::RGB(color.Red, color.Green, color.Blue); }

TGIFColorMap::~TGIFColorMap() = default;

// Frees the entries, so the next SetCapacity allocates afresh. It does not call Changed; the
// callers that need it do so themselves.
void TGIFColorMap::Clear() {
    entries_.reset();
    count_ = 0;
    capacity_ = 0;
    sorted_ = false;
}

// Capacity is set before the read so there is a buffer to read into. count_ is set only after
// ReadExact returns, so if the read raises, the table stays empty.
void TGIFColorMap::LoadFromStream(TStream& stream, int count) {
    Clear();
    SetCapacity(count);
    ReadExact(stream, entries_.get(), static_cast<std::int64_t>(count) * 3);
    count_ = count;
}

// Never shrinks. Small sizes round up to 16, larger ones to a multiple of 32, capped at 256: 5
// gives 16, 17 gives 32, 33 gives 64 and 300 gives 256. Existing entries are copied into the new
// block.
void TGIFColorMap::SetCapacity(int size) {
    if (size < capacity_) return;
    int capacity = size <= 16 ? 16 : (size + 31) / 32 * 32;
    capacity = std::min(capacity, kMaxColors);
    // Equal after the cap means there is nothing to grow, for example asking for 260 when 256 is
    // already held.
    if (capacity == capacity_) return;
    auto grown = std::make_unique<TGIFColor[]>(capacity);
    if (entries_) std::copy_n(entries_.get(), count_, grown.get());
    entries_ = std::move(grown);
    capacity_ = capacity;
}

// Duplicate colours resolve by sortedness: a sorted table returns the first match, an unsorted one
// the last. The result is -1 when nothing matches.
int TGIFColorMap::IndexOf(TColor color) const {
    const TGIFColor wanted = Color2RGB(color);
    if (sorted_) {
        for (int i = 0; i < count_; ++i)
            if (entries_[i] == wanted) return i;
    } else {
        for (int i = count_ - 1; i >= 0; --i)
            if (entries_[i] == wanted) return i;
    }
    return -1;
}

// Raises once 256 entries exist. Otherwise it grows by one capacity step when full and returns the
// new entry's index.
int TGIFColorMap::Add(TColor color) {
    if (count_ >= kMaxColors) RaiseGIF(sColorTableOverflow);
    if (count_ >= capacity_) SetCapacity(count_ + 1);
    entries_[count_] = Color2RGB(color);
    return count_++;
}

// Reuses an existing entry, so repeated calls with one colour add it only once.
int TGIFColorMap::AddUnique(TColor color) {
    const int index = IndexOf(color);
    return index >= 0 ? index : Add(color);
}

// Shifts later entries down, so every index above index drops by one and the table is no longer
// marked sorted.
void TGIFColorMap::Delete(int index) {
    if (index < 0 || index >= count_) RaiseGIF(sInvalidColorIndex);
    std::copy(entries_.get() + index + 1, entries_.get() + count_, entries_.get() + index);
    --count_;
    sorted_ = false;
    Changed();
}

// An out-of-range index warns and falls back to entry 0. It raises only when the table is empty
// and there is no entry 0.
TColor TGIFColorMap::GetColor(int index) {
    if (index < 0 || index >= count_) {
        Warning(gsWarning, GIFMessage(sInvalidColorIndex));
        if (count_ == 0) RaiseGIF(sEmptyColorTable);
        index = 0;
    }
    return RGB2Color(entries_[index]);
}

void TGIFColorMap::SetColor(int index, TColor color) {
    if (index < 0 || index >= count_) RaiseGIF(sInvalidColorIndex);
    entries_[index] = Color2RGB(color);
    Changed();
}

// At most 256 entries are taken. A count of zero or less returns with the table cleared and
// without calling Changed.
void TGIFColorMap::ImportPalette(platform::HPALETTE palette) {
    Clear();
    const int n = std::min(platform::GetPaletteEntries(palette, 0, 0, nullptr), kMaxColors);
    if (n <= 0) return;
    std::vector<platform::TPaletteEntry> entries(n);
    platform::GetPaletteEntries(palette, 0, n, entries.data());
    SetCapacity(n);
    for (int i = 0; i < n; ++i) entries_[i] = {entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
    count_ = n;
    Changed();
}

// count is clamped to 0..256. An empty import clears the table without calling Changed.
void TGIFColorMap::ImportColorMap(const TGIFColor* entries, int count) {
    Clear();
    count = std::clamp(count, 0, kMaxColors);
    if (count == 0) return;
    SetCapacity(count);
    std::copy_n(entries, count, entries_.get());
    count_ = count;
    Changed();
}

void TGIFColorMap::ImportColorTable(const void* table, int count) {
    Clear();
    count = std::clamp(count, 0, kMaxColors);
    if (count == 0) return;
    SetCapacity(count);
    const auto* quad = static_cast<const std::uint8_t*>(table);
    // Source entries are four bytes each, stored blue, green, red, so bytes 2, 1 and 0 become red,
    // green and blue, and the fourth byte is skipped.
    for (int i = 0; i < count; ++i, quad += 4) entries_[i] = {quad[2], quad[1], quad[0]};
    count_ = count;
    Changed();
}

// Reads the colour table of the bitmap selected into dc, if any. Changed runs here whether or not
// a table was found.
void TGIFColorMap::ImportDIBColors(platform::TCanvas* dc) {
    Clear();
    const platform::TBitmap* bitmap = dc ? dc->SelectedBitmap() : nullptr;
    if (bitmap) {
        const auto& table = bitmap->ColorTable();
        ImportColorTable(table.data(), std::min<int>(static_cast<int>(table.size()), kMaxColors));
    }
    Changed();
}

// Returns null for an empty table. Each exported entry is marked PC_NOCOLLAPSE.
platform::HPALETTE TGIFColorMap::ExportPalette() const {
    if (count_ == 0) return nullptr;
    std::vector<platform::TPaletteEntry> entries(count_);
    for (int i = 0; i < count_; ++i)
        entries[i] = {entries_[i].Red, entries_[i].Green, entries_[i].Blue, platform::PC_NOCOLLAPSE};
    return platform::CreatePalette(0x300, std::move(entries));
}

// Copies capacity, count and sortedness exactly, so the copy grows in the same steps as the
// source. Assigning a table to itself does nothing.
void TGIFColorMap::Assign(const TGIFColorMap& source) {
    if (&source == this) return;
    Clear();
    if (source.capacity_ > 0) {
        entries_ = std::make_unique<TGIFColor[]>(source.capacity_);
        std::copy_n(source.entries_.get(), source.count_, entries_.get());
    }
    count_ = source.count_;
    capacity_ = source.capacity_;
    sorted_ = source.sorted_;
    Changed();
}

// Gives the smallest bit count whose power of two covers count_, at least 1: 2 colours give 1, 3
// give 2, 17 give 5 and 256 give 8.
int TGIFColorMap::BitsPerPixel() const {
    if (count_ == 0) return 0;
    int bits = 1;
    while ((1 << bits) < count_) ++bits;
    return bits;
}

// Destroying a table clears it and then notifies, so palettes built from it go too.
TGIFGlobalColorMap::~TGIFGlobalColorMap() {
    Clear();
    Changed();
}

// Warnings reach the image only when the header belongs to one; otherwise they are dropped.
void TGIFGlobalColorMap::Warning(TGIFSeverity severity, const std::string& message) {
    if (header_ && header_->Image()) Internal(*header_->Image()).Warning(this, severity, message);
}

// Drops the image's palette so it is not kept for a table that has changed. A table with no image
// does nothing here.
void TGIFGlobalColorMap::Changed() {
    if (header_ && header_->Image()) header_->Image()->SetPalette(nullptr);
}

TGIFLocalColorMap::~TGIFLocalColorMap() {
    Clear();
    Changed();
}

// A frame with no image drops its warnings.
void TGIFLocalColorMap::Warning(TGIFSeverity severity, const std::string& message) {
    if (frame_ && Internal(*frame_).Image()) Internal(*Internal(*frame_).Image()).Warning(this, severity, message);
}

// Drops the frame's own palette, which was built from this table.
void TGIFLocalColorMap::Changed() {
    if (frame_) Internal(*frame_).SetPalette(nullptr);
}

}  // namespace gif
