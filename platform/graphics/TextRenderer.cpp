/*
 * Turns a font description into an open SDL_ttf font, then uses it to measure text, report the
 * ascent and draw glyphs onto surfaces. Family, weight and slant resolve through fontconfig to a
 * file, cached per request. The file is memory-mapped once and opened per pixel size and style, in
 * a table keyed by file, size and styles. One mutex guards these tables and the libraries: the
 * public functions lock it and call the Unlocked helpers. A single atexit handler releases
 * everything.
 */
#include "platform/graphics/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <tuple>

#include "platform/core/SysUtils.h"

namespace platform {
namespace {

std::mutex& Lock() {
    // Each public function takes this lock before touching the caches or SDL_ttf; the helpers
    // below assume it is held.
    static std::mutex m;
    return m;
}

// Open fonts stay open for the life of the program; they are closed at exit.
using FontTable = std::map<std::tuple<std::string, int, int>, TTF_Font*>;
FontTable& OpenFonts() {
    // The table is never deleted, so no destructor runs on it around the time CloseFonts empties
    // it.
    static FontTable* fonts = new FontTable;
    return *fonts;
}

// Each font file mapped into memory once, for all its sizes: read through a
// file, every glyph and table the font engine looks up is a seek and a read
// of its own, thousands of system calls at start-up.
struct TMappedFile {
    const void* data = nullptr;
    std::size_t size = 0;
};
std::map<std::string, TMappedFile>& MappedFonts() {
    static auto* files = new std::map<std::string, TMappedFile>;
    return *files;
}

// The font's bytes, or nothing when the file cannot be mapped.
TMappedFile MapFontFile(const std::string& file) {
    auto& files = MappedFonts();
    // A file already mapped is handed out again. Only successful mappings are remembered, so a
    // failed one is tried again on the next call.
    if (auto it = files.find(file); it != files.end()) return it->second;
    TMappedFile mapped;
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return mapped;
    struct stat info {};
    if (fstat(fd, &info) == 0 && info.st_size > 0) {
        // The mapping stays valid after the descriptor is closed below; it is only unmapped in
        // CloseFonts.
        void* data = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data != MAP_FAILED) mapped = {data, static_cast<std::size_t>(info.st_size)};
    }
    close(fd);
    if (mapped.data) files[file] = mapped;
    return mapped;
}

void CloseFonts() {
    std::lock_guard lock(Lock());
    for (auto& [key, font] : OpenFonts()) TTF_CloseFont(font);
    OpenFonts().clear();
    // Unmapped only after every font reading from these bytes has been closed above.
    for (auto& [file, mapped] : MappedFonts()) munmap(const_cast<void*>(mapped.data), mapped.size);
    MappedFonts().clear();
    if (TTF_WasInit()) TTF_Quit();
    FcFini();
}

void ArrangeCleanup() {
    // The initialiser runs once, so CloseFonts is registered a single time however often this is
    // called.
    static const bool arranged = (std::atexit(CloseFonts), true);
    (void)arranged;
}

TResolvedFont ResolveUnlocked(const std::string& family, bool bold, bool italic) {
    // Guarded by the caller's lock. A request that throws is not cached and is tried again next
    // time.
    static std::map<std::tuple<std::string, bool, bool>, TResolvedFont> cache;
    auto key = std::make_tuple(family, bold, italic);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    ArrangeCleanup();
    if (!FcInit()) throw EOSError("Cannot start fontconfig to find the font \"" + family + "\"");
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) throw EOSError("fontconfig found no font for \"" + family + "\"");

    TResolvedFont font;
    FcChar8* s = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &s) == FcResultMatch) font.file = reinterpret_cast<char*>(s);
    if (FcPatternGetString(match, FC_FAMILY, 0, &s) == FcResultMatch) font.family = reinterpret_cast<char*>(s);
    if (FcPatternGetString(match, FC_STYLE, 0, &s) == FcResultMatch) font.style = reinterpret_cast<char*>(s);
    int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(match, FC_SLANT, 0, &slant);
    // These record what the matched file itself provides, so OpenUnlocked only asks SDL_ttf to
    // synthesise the bold or italic the file lacks.
    font.bold = weight >= FC_WEIGHT_DEMIBOLD;
    font.italic = slant != FC_SLANT_ROMAN;
    FcPatternDestroy(match);
    if (font.file.empty()) throw EOSError("fontconfig named no file for \"" + family + "\"");
    cache[key] = font;
    return font;
}

void EnsureTtf() {
    if (TTF_WasInit()) return;
    if (TTF_Init() != 0) throw EOSError(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
    ArrangeCleanup();
}

// An open font at a pixel size, with the styles SDL_ttf has to add itself.
TTF_Font* OpenUnlocked(const TFont& f) {
    const bool bold = f.Style() & fsBold, italic = f.Style() & fsItalic;
    const TResolvedFont rf = ResolveUnlocked(f.Name(), bold, italic);
    EnsureTtf();

    // A negative height is the character (em) height in pixels, which is
    // SDL_ttf's size at 72 dots per inch; a positive one is the cell height.
    int em = f.Height() < 0 ? -f.Height() : f.Height();
    if (em == 0) em = 12;
    int styles = (bold && !rf.bold ? TTF_STYLE_BOLD : 0) | (italic && !rf.italic ? TTF_STYLE_ITALIC : 0) |
                 (f.Style() & fsUnderline ? TTF_STYLE_UNDERLINE : 0) |
                 (f.Style() & fsStrikeOut ? TTF_STYLE_STRIKETHROUGH : 0);

    FontTable& fonts = OpenFonts();
    auto open = [&](int size) -> TTF_Font* {
        auto key = std::make_tuple(rf.file, size, styles);
        if (auto it = fonts.find(key); it != fonts.end()) return it->second;
        const TMappedFile mapped = MapFontFile(rf.file);
        // With freesrc 1, SDL_ttf frees the memory stream along with the font, while the mapped
        // bytes stay until exit. Without a mapping, the file is opened by name.
        TTF_Font* font = mapped.data ? TTF_OpenFontRW(SDL_RWFromConstMem(mapped.data, static_cast<int>(mapped.size)), 1, size)
                                     : TTF_OpenFont(rf.file.c_str(), size);
        if (!font) throw EOSError("Cannot open the font " + rf.file + ": " + TTF_GetError());
        TTF_SetFontStyle(font, styles);
        fonts[key] = font;
        return font;
    };
    TTF_Font* font = open(em);
    if (f.Height() > 0) {
        const int cell = TTF_FontHeight(font);
        // A positive height is the wanted cell height, so the font is reopened at the em scaled by
        // wanted over measured cell. For example, height 16 with a measured cell of 19 reopens at
        // lround(16 × 16 / 19) = 13.
        if (cell > 0 && cell != f.Height())
            font = open(std::max(1, static_cast<int>(std::lround(static_cast<double>(em) * f.Height() / cell))));
    }
    return font;
}

}  // namespace

TResolvedFont ResolveFont(const std::string& family, bool bold, bool italic) {
    std::lock_guard lock(Lock());
    return ResolveUnlocked(family, bold, italic);
}

TSize MeasureText(const TFont& font, std::string_view utf8) {
    std::lock_guard lock(Lock());
    TTF_Font* f = OpenUnlocked(font);
    // Answered from the font's line height without asking SDL_ttf to size an empty string.
    if (utf8.empty()) return {0, TTF_FontHeight(f)};
    int w = 0, h = 0;
    const std::string text(utf8);
    if (TTF_SizeUTF8(f, text.c_str(), &w, &h) != 0)
        throw EOSError(std::string("Cannot measure text: ") + TTF_GetError());
    return {w, h};
}

int FontAscent(const TFont& font) {
    std::lock_guard lock(Lock());
    return TTF_FontAscent(OpenUnlocked(font));
}

void RenderText(TSurface& surface, const TRect& clip, int x, int y, const TFont& font, std::string_view utf8,
                TColor colour) {
    // Empty text returns before taking the lock, so it draws nothing and opens no font.
    if (utf8.empty()) return;
    std::lock_guard lock(Lock());
    TTF_Font* f = OpenUnlocked(font);
    const std::string text(utf8);
    // Glyphs are rendered in opaque white so only their alpha matters; the ARGB8888 conversion
    // puts that alpha in each 32-bit pixel's top byte.
    SDL_Surface* glyphs = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) throw EOSError(std::string("Cannot draw text: ") + TTF_GetError());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(glyphs);
    if (!argb) throw EOSError(std::string("Cannot convert drawn text: ") + SDL_GetError());
    // Only pixels inside the clip, the surface and the rendered text are visited, so src[px - x]
    // stays within the rendered row.
    const TRect area = IntersectRect(IntersectRect(clip, surface.BoundsRect()), Bounds(x, y, argb->w, argb->h));
    const int r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
    for (int py = area.Top; py < area.Bottom; ++py) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                                 (py - y) * argb->pitch);
        TColor* dst = surface.Row(py);
        for (int px = area.Left; px < area.Right; ++px) {
            const int a = src[px - x] >> 24;
            if (!a) continue;
            if (surface.Monochrome()) {
                // A monochrome surface gets no blending: pixels at least half covered become white
                // for white text and black for any other colour.
                if (a >= 128) dst[px] = colour == clWhite ? clWhite : clBlack;
                continue;
            }
            const TColor d = dst[px];
            // A rounded blend of 0..255 channels. For example, a = 128 with fg 255 over bg 0 gives
            // (32640 + 127) / 255 = 128.
            auto mix = [a](int fg, int bg) { return static_cast<std::uint8_t>((fg * a + bg * (255 - a) + 127) / 255); };
            dst[px] = RGB(mix(r, GetRValue(d)), mix(g, GetGValue(d)), mix(b, GetBValue(d)));
        }
    }
    SDL_FreeSurface(argb);
}

}  // namespace platform
