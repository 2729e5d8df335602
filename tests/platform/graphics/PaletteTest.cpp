// Logical palettes, their selection into canvases, live handles, and the
// display probe.
#include <gtest/gtest.h>

#include "platform/backends/HeadlessBackend.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Display.h"
#include "platform/graphics/Handles.h"
#include "platform/graphics/Palette.h"

using namespace platform;

namespace {

// CreatePalette keeps the version and entries it is given. A null buffer makes GetPaletteEntries
// return the total count, 3. Starting at 1 with room for 4, it copies only the 2 entries left, so
// e[2] and e[3] stay zeroed.
TEST(Palette, KeepsVersionEntriesAndFlags) {
    HPALETTE p = CreatePalette(0x300, {{1, 2, 3, PC_NOCOLLAPSE}, {4, 5, 6, PC_NOCOLLAPSE}, {7, 8, 9, 0}});
    EXPECT_EQ(p->Version(), 0x300);
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 3);
    TPaletteEntry e[4] = {};
    EXPECT_EQ(GetPaletteEntries(p, 1, 4, e), 2);
    EXPECT_EQ(e[0], (TPaletteEntry{4, 5, 6, PC_NOCOLLAPSE}));
    EXPECT_EQ(e[1], (TPaletteEntry{7, 8, 9, 0}));

    // The copy is a separate handle with equal entries, and it stays live after the original is
    // deleted. A deleted handle reports object type 0.
    HPALETTE copy = CopyPalette(p);
    EXPECT_NE(copy, p);
    EXPECT_EQ(copy->Entries(), p->Entries());
    EXPECT_EQ(GetObjectType(p), OBJ_PAL);
    EXPECT_TRUE(DeleteObject(p));
    EXPECT_EQ(GetObjectType(p), 0);
    EXPECT_EQ(copy->EntryCount(), 3);
    DeleteObject(copy);
    // DeleteObject refuses the shared 16-entry system palette, which still answers afterwards.
    EXPECT_FALSE(DeleteObject(SystemPalette16()));
    EXPECT_EQ(SystemPalette16()->EntryCount(), 16);
}

// A canvas starts with SystemPalette16 selected, and SelectPalette returns the palette selected
// before the call. The second argument is what PaletteInBackground reports afterwards. Neither
// selecting nor realizing alters the filled pixels.
TEST(Palette, SelectionIsKeptPerCanvasAndChangesNoPixel) {
    TBitmap b(2, 2);
    b.Pixels().Fill(RGB(10, 20, 30));
    TCanvas& c = b.Canvas();
    HPALETTE p = CreatePalette(0x300, {{255, 0, 0, 0}});
    EXPECT_EQ(c.SelectedPalette(), SystemPalette16());
    EXPECT_EQ(c.SelectPalette(p, false), SystemPalette16());
    EXPECT_EQ(c.SelectedPalette(), p);
    EXPECT_FALSE(c.PaletteInBackground());
    c.RealizePalette();
    EXPECT_EQ(c.SelectPalette(nullptr, true), p);
    EXPECT_TRUE(c.PaletteInBackground());
    EXPECT_EQ(b.Pixels().Pixel(1, 1), RGB(10, 20, 30));
    DeleteObject(p);
}

// The canvas handle counts as a memory device context, and the bitmap as a bitmap object, only
// while the bitmap exists. After delete, both handles report type 0.
TEST(Palette, LiveDeviceContextsAndBitmapsAreKnownByHandle) {
    auto* b = new TBitmap(1, 1);
    TCanvas* dc = b->Canvas().Handle();
    EXPECT_EQ(GetObjectType(dc), OBJ_MEMDC);
    EXPECT_EQ(GetObjectType(b), OBJ_BITMAP);
    delete b;
    EXPECT_EQ(GetObjectType(dc), 0);
    EXPECT_EQ(GetObjectType(b), 0);
}

// With no backend, the screen reports 32 bits in all. Once the headless backend is in use,
// GetDeviceCaps reads its display info, so setting bitsPerPixel to 8 makes BITSPIXEL times PLANES
// equal 8 while LOGPIXELSY stays 96. The last call clears the backend again, as the first line
// did.
TEST(Display, ProbeReportsBitsTimesPlanesFromTheBackend) {
    SetBackend(nullptr);
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES), 32);  // before any backend
    THeadlessBackend& backend = UseHeadlessBackend();
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
    TDisplayInfo palette = backend.Display();
    palette.bitsPerPixel = 8;
    backend.SetDisplay(palette);
    EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES), 8);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
    SetBackend(nullptr);
}

}  // namespace
