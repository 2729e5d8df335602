// The picture system: format registries, loading by extension, and what a
// failed load leaves behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clipboard.h"
#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Picture.h"

using namespace platform;

namespace {

// Graphics of the test classes add an entry here when they are destroyed or load successfully.
// This lets tests tell a freed graphic from an installed one; SetUp empties it before each test.
std::vector<std::string> Log;

// A graphic that reads "GOOD" files and refuses everything else.
class TTestGraphic : public TGraphic {
public:
    // Inside this destructor the virtual ClassName resolves to TTestGraphic's own version, so a
    // destroyed TNewerGraphic also logs "free TTestGraphic".
    ~TTestGraphic() override { Log.push_back("free " + ClassName()); }
    std::string ClassName() const override { return "TTestGraphic"; }
    void Draw(TCanvas&, const TRect&) override {}
    int Width() const override { return 3; }
    int Height() const override { return 2; }
    bool Empty() const override { return false; }
    // Progress is reported with redraw set before anything is read, so even a failed load reaches
    // the picture's OnProgress. After that, only exactly four bytes spelling GOOD pass; fewer
    // bytes or other bytes throw EInvalidGraphic.
    void LoadFromStream(TStream& stream) override {
        char sig[4] = {};
        Progress(this, TProgressStage::psEnding, 100, true, {}, "Loading...");
        if (stream.Read(sig, 4) != 4 || std::string(sig, 4) != "GOOD") throw EInvalidGraphic("Not good");
        Log.push_back("loaded " + ClassName());
    }
    // Exposes the protected Changed notification so a test can fire it from outside.
    void Touch() { Changed(this); }
};

class TNewerGraphic : public TTestGraphic {
public:
    std::string ClassName() const override { return "TNewerGraphic"; }
};

// TearDown unregisters TTestGraphic, which per the registry test also removes descendants such as
// TNewerGraphic, so no test sees another's formats.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override { Log.clear(); }
    void TearDown() override {
        TPicture::UnregisterGraphicClass(TGraphicClass::Of<TTestGraphic>("TTestGraphic"));
    }
};

// A registration under "TST" is found as "tst", "TST" and ".Tst", so lookup ignores case and a
// leading dot. Registering the same extension again replaces the class. FindGraphicClass finds the
// built-in TBitmap by its lower-case name.
TEST_F(PictureTest, ExtensionsAreKeptInLowerCaseAndTheNewestRegistrationWins) {
    TPicture::RegisterFileFormat("TST", "Test pictures", TGraphicClass::Of<TTestGraphic>("TTestGraphic"));
    for (const char* ext : {"tst", "TST", ".Tst"}) {
        const TGraphicClass* c = TPicture::FileFormatClass(ext);
        ASSERT_NE(c, nullptr) << ext;
        EXPECT_EQ(c->Name(), "TTestGraphic");
    }
    EXPECT_EQ(TPicture::FileFormatDescription("tst"), "Test pictures");
    TPicture::RegisterFileFormat("tst", "Newer", TGraphicClass::Of<TNewerGraphic>("TNewerGraphic"));
    EXPECT_EQ(TPicture::FileFormatClass("tst")->Name(), "TNewerGraphic");
    EXPECT_EQ(TPicture::FindGraphicClass("tbitmap")->Name(), "TBitmap");

    // Removing a class removes its descendants too, and nothing else.
    TPicture::UnregisterGraphicClass(TGraphicClass::Of<TTestGraphic>("TTestGraphic"));
    // Only TNewerGraphic held "tst" at this point, yet unregistering its base removes it, while
    // "bmp" is untouched.
    EXPECT_EQ(TPicture::FileFormatClass("tst"), nullptr);
    EXPECT_NE(TPicture::FileFormatClass("bmp"), nullptr);
}

// Clipboard format ids from names start at 0xC000, and the same name in another case gives the
// same id. Unregistering the graphic class also drops the clipboard format it registered.
TEST_F(PictureTest, ClipboardFormatsByName) {
    const unsigned gif = RegisterClipboardFormat("GIF Image");
    EXPECT_GE(gif, 0xC000u);
    EXPECT_EQ(RegisterClipboardFormat("gif image"), gif);
    EXPECT_NE(RegisterClipboardFormat("Other"), gif);
    TPicture::RegisterClipboardFormat(gif, TGraphicClass::Of<TTestGraphic>("TTestGraphic"));
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(gif));
    TPicture::UnregisterGraphicClass(TGraphicClass::Of<TTestGraphic>("TTestGraphic"));
    EXPECT_FALSE(TPicture::SupportsClipboardFormat(gif));
}

// Writes a small file in the test folder's parent-independent temp place.
std::string WriteTemp(const std::string& name, const std::string& bytes) {
    // The name is appended directly to TempDir's result, and the returned path is what the tests
    // pass to LoadFromFile.
    const std::string path = ::testing::TempDir() + name;
    TFileStream f(path, TFileMode::fmCreate);
    f.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return path;
}

// Loading the bitmap fires OnChange once. For bad.TST the upper-case extension still selects
// TTestGraphic, whose read of JUNK throws. The log then holds only "free TTestGraphic", so the new
// graphic was destroyed, the first graphic remains and changes stays 1. Only the Progress call
// made before the read raised redraws to 1.
TEST_F(PictureTest, LoadFromFileReplacesTheGraphicOnlyAfterASuccessfulRead) {
    TPicture::RegisterFileFormat("tst", "Test pictures", TGraphicClass::Of<TTestGraphic>("TTestGraphic"));
    TPicture picture;
    int changes = 0, redraws = 0;
    picture.OnChange = [&](TObject*) { ++changes; };
    picture.OnProgress = [&](TObject*, TProgressStage, std::uint8_t, bool redraw, const TRect&, const std::string&) {
        redraws += redraw;
    };
    picture.LoadFromFile("pictures/two_colours.bmp");
    TGraphic* first = picture.Graphic();
    ASSERT_NE(dynamic_cast<TBitmap*>(first), nullptr);
    EXPECT_EQ(changes, 1);

    // A file that is not what its extension says: the new graphic is freed,
    // the old one stays, the error passes on.
    const std::string bad = WriteTemp("bad.TST", "JUNK");
    EXPECT_THROW(picture.LoadFromFile(bad), EInvalidGraphic);
    EXPECT_EQ(picture.Graphic(), first);
    EXPECT_EQ(Log, (std::vector<std::string>{"free TTestGraphic"}));
    EXPECT_EQ(redraws, 1);  // progress reached the picture while reading
    EXPECT_EQ(changes, 1);

    const std::string good = WriteTemp("good.tst", "GOOD");
    // A successful load installs the new graphic and fires one change, giving 2. Touch then gives
    // 3, so the picture follows changes of the graphic it holds.
    picture.LoadFromFile(good);
    EXPECT_EQ(picture.Graphic()->ClassName(), "TTestGraphic");
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Log.back(), "loaded TTestGraphic");

    // The change notification of the installed graphic reaches the picture.
    static_cast<TTestGraphic*>(picture.Graphic())->Touch();
    EXPECT_EQ(changes, 3);
}

// An unknown extension is reported with its dot, before any file access. A known extension on a
// missing file raises EFOpenError quoting the path as given. Neither failure leaves a graphic
// behind.
TEST_F(PictureTest, UnknownExtensionAndMissingFile) {
    TPicture picture;
    try {
        picture.LoadFromFile("letter.xyz");
        FAIL();
    } catch (const EInvalidGraphic& e) {
        EXPECT_EQ(e.Message(), "Unknown picture file extension (.xyz)");
    }
    try {
        picture.LoadFromFile("Gifs\\\\missing.bmp");
        FAIL();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message(), "Cannot open file Gifs\\\\missing.bmp");
    }
    EXPECT_EQ(picture.Graphic(), nullptr);
}

// Asking for Bitmap while a different graphic is held replaces it with an empty TBitmap, and later
// calls return that same object.
TEST_F(PictureTest, BitmapReplacesAnotherKindOfGraphic) {
    TPicture::RegisterFileFormat("tst", "Test pictures", TGraphicClass::Of<TTestGraphic>("TTestGraphic"));
    TPicture picture;
    picture.LoadFromFile(WriteTemp("other.tst", "GOOD"));
    TBitmap& b = picture.Bitmap();
    EXPECT_TRUE(b.Empty());
    EXPECT_EQ(picture.Graphic(), &b);
    EXPECT_EQ(&picture.Bitmap(), &b);
}

}  // namespace
