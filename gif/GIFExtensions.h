// The extension blocks a frame carries: graphic control (delay, disposal,
// transparency), plain text, comment and application extensions (the looping
// one among them), and the registries that pick a class for a label or an
// application's identification.
// Implemented in GIFExtensions.cpp and GIFReader.cpp (loading).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gif/GIFObjects.h"

namespace gif {

// A class reference for extensions: the registries and the reader create
// objects from one found at run time.
struct TGIFExtensionMeta {
    const char* Name;
    TGIFExtension* (*Create)(TGIFSubImage* frame);
    // May pick a more specific class by peeking at the stream after the label.
    const TGIFExtensionMeta* (*FindSubExtension)(const TGIFExtensionMeta* self, TStream& stream);
};
using TGIFExtensionClass = const TGIFExtensionMeta*;
using TGIFAppExtensionClass = const TGIFExtensionMeta*;

// The class reference of T (T declares a static FindSubExtension).
template <class T>
TGIFExtensionClass ExtensionClassOf() {
    static const TGIFExtensionMeta meta{
        T::StaticClassName, [](TGIFSubImage* frame) -> TGIFExtension* { return new T(frame); },
        &T::FindSubExtension};
    return &meta;
}

class TGIFExtension : public TGIFItem {
public:
    explicit TGIFExtension(TGIFSubImage* frame);
    // Takes itself out of its frame's extension list.
    ~TGIFExtension() override;

    TGIFSubImage* Frame() const { return frame_; }
    virtual std::uint8_t GetExtensionType() const = 0;

    // A class of one's own (ExtensionClassOf) may pick a more specific one
    // for what follows the label; this one keeps itself.
    static TGIFExtensionClass FindSubExtension(TGIFExtensionClass self, TStream&) { return self; }
    // Appends to the label registry; the newest registration for a label wins.
    static void RegisterExtension(std::uint8_t label, TGIFExtensionClass extensionClass);

protected:
    TGIFVersion GetVersion() const override { return gv89a; }
    // Reads the introducer and label, then the body; raises on damaged data.
    void LoadFromStream(TStream& stream) override;
    virtual void LoadBody(TStream& stream) = 0;
    TGIFSubImage* frame_;  // not owned

private:
    friend class TGIFExtensionList;
    // The class for the extension whose label the stream stands on (right after
    // 0x21), refined as far as it goes; null when unknown. The position is kept.
    static TGIFExtensionClass FindExtension(TStream& stream);
};

class TGIFGraphicControlExtension : public TGIFExtension {
public:
    static constexpr const char* StaticClassName = "TGIFGraphicControlExtension";
    using TGIFExtension::FindSubExtension;
    explicit TGIFGraphicControlExtension(TGIFSubImage* frame);
    ~TGIFGraphicControlExtension() override;
    std::string ClassName() const override { return StaticClassName; }
    std::uint8_t GetExtensionType() const override { return 0xF9; }

    struct TGIFGCERec {
        std::uint8_t BlockSize = 4;
        std::uint8_t PackedFields = 0;
        std::uint16_t DelayTime = 0;
        std::uint8_t TransparentColorIndex = 0;
        std::uint8_t Terminator = 0;
    };
    const TGIFGCERec& Record() const { return rec_; }

    bool GetTransparent() const { return rec_.PackedFields & 1; }
    void SetTransparent(bool flag);
    bool GetUserInput() const { return rec_.PackedFields & 2; }
    void SetUserInput(bool flag);
    // 0 to 7: values above dmPrevious come back as stored.
    int GetDisposal() const { return (rec_.PackedFields >> 2) & 7; }
    void SetDisposal(int method);
    int GetDelay() const { return rec_.DelayTime; }
    void SetDelay(int value) { rec_.DelayTime = static_cast<std::uint16_t>(value); }
    int GetTransparentColorIndex() const { return rec_.TransparentColorIndex; }
    void SetTransparentColorIndex(int index);
    TColor GetTransparentColor();
    void SetTransparentColor(TColor color);

protected:
    void LoadBody(TStream& stream) override;

private:
    TGIFGCERec rec_;
};

class TGIFTextExtension : public TGIFExtension {
public:
    static constexpr const char* StaticClassName = "TGIFTextExtension";
    using TGIFExtension::FindSubExtension;
    explicit TGIFTextExtension(TGIFSubImage* frame) : TGIFExtension(frame) {}
    std::string ClassName() const override { return StaticClassName; }
    std::uint8_t GetExtensionType() const override { return 0x01; }

    struct TGIFPlainTextExtensionRec {
        std::uint8_t BlockSize = 12;
        std::uint16_t Left = 0, Top = 0, Width = 0, Height = 0;
        std::uint8_t CellWidth = 0, CellHeight = 0;
        std::uint8_t TextFGColorIndex = 0, TextBGColorIndex = 0;
    };
    const TGIFPlainTextExtensionRec& Record() const { return rec_; }
    std::vector<std::string> Text;  // one string per data sub-block

    int GetBounds(int index) const;   // 1 left, 2 top, 3 width, 4 height
    void SetBounds(int index, int value);
    int GetCharWidthHeight(int index) const;  // 1 cell width, 2 cell height
    void SetCharWidthHeight(int index, int value);
    int GetColorIndex(int index) const;  // 1 foreground, 2 background
    void SetColorIndex(int index, int value);
    TColor GetForegroundColor();
    void SetForegroundColor(TColor color);
    TColor GetBackgroundColor();
    void SetBackgroundColor(TColor color);

protected:
    void LoadBody(TStream& stream) override;

private:
    TGIFPlainTextExtensionRec rec_;
};

class TGIFCommentExtension : public TGIFExtension {
public:
    static constexpr const char* StaticClassName = "TGIFCommentExtension";
    using TGIFExtension::FindSubExtension;
    explicit TGIFCommentExtension(TGIFSubImage* frame) : TGIFExtension(frame) {}
    std::string ClassName() const override { return StaticClassName; }
    std::uint8_t GetExtensionType() const override { return 0xFE; }
    std::vector<std::string> Text;  // one string per data sub-block

protected:
    void LoadBody(TStream& stream) override;
};

// Identifier (8 characters) and authentication code (3).
using TGIFApplicationRec = std::array<std::uint8_t, 11>;

class TGIFApplicationExtension : public TGIFExtension {
public:
    static constexpr const char* StaticClassName = "TGIFApplicationExtension";
    explicit TGIFApplicationExtension(TGIFSubImage* frame) : TGIFExtension(frame) {}
    std::string ClassName() const override { return StaticClassName; }
    std::uint8_t GetExtensionType() const override { return 0xFF; }

    const TGIFApplicationRec& Identification() const { return ident_; }
    // The stored characters up to the first zero byte.
    std::string GetIdentifier() const;
    std::string GetAuthentication() const;
    // Stores the first 8 (3) characters, padded with spaces.
    void SetIdentifier(std::string_view text);
    void SetAuthentication(std::string_view text);

    // Picks the registered class for the identification, or TGIFUnknownAppExtension.
    static TGIFExtensionClass FindSubExtension(TGIFExtensionClass self, TStream& stream);
    // Appends to the application registry; the newest registration wins.
    static void RegisterExtension(const TGIFApplicationRec& identification, TGIFAppExtensionClass extensionClass);

protected:
    // Reads what follows the identification. The base class itself holds no
    // data: its reading fails before it gets here, as the reader only picks it
    // for block sizes it cannot read.
    virtual void LoadData(TStream& stream);
    void LoadBody(TStream& stream) override;
    TGIFApplicationRec ident_{};
};

// One raw data sub-block.
class TGIFBlock {
public:
    explicit TGIFBlock(int size);
    int Size() const { return size_; }
    const std::uint8_t* Data() const { return data_.get(); }

private:
    friend class TGIFUnknownAppExtension;
    // Exactly Size bytes; "Premature end of data" when short.
    void LoadFromStream(TStream& stream);

    std::uint8_t size_;
    std::unique_ptr<std::uint8_t[]> data_;
};

class TGIFUnknownAppExtension : public TGIFApplicationExtension {
public:
    static constexpr const char* StaticClassName = "TGIFUnknownAppExtension";
    explicit TGIFUnknownAppExtension(TGIFSubImage* frame) : TGIFApplicationExtension(frame) {}
    std::string ClassName() const override { return StaticClassName; }
    static TGIFExtensionClass FindSubExtension(TGIFExtensionClass self, TStream&) { return self; }
    std::vector<std::unique_ptr<TGIFBlock>> Blocks;

protected:
    void LoadData(TStream& stream) override;
};

// The looping extension ("NETSCAPE2.0", "ANIMEXTS1.0").
class TGIFAppExtNSLoop : public TGIFApplicationExtension {
public:
    static constexpr const char* StaticClassName = "TGIFAppExtNSLoop";
    explicit TGIFAppExtNSLoop(TGIFSubImage* frame);
    std::string ClassName() const override { return StaticClassName; }
    static TGIFExtensionClass FindSubExtension(TGIFExtensionClass self, TStream&) { return self; }
    std::uint16_t LoopCount = 0;
    std::uint32_t BufferSizeHint = 0;

protected:
    void LoadData(TStream& stream) override;
};

// Frees both registries (they come back with their built-in entries on next use).
void FreeExtensionRegistries();

}  // namespace gif
