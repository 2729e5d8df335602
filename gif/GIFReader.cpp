// The stream reader: one LoadFromStream per object, from the whole image down
// to a single data sub-block.
//
// The engine's leniencies: input the format does not allow that the engine
// takes all the same, because files in use have it and other viewers show
// them. Each is named where it is handled ("Leniency name:"), here or in the
// LZW decoder; the last line of each is the test that shows it.
//
//   signature-case      "gif" in any case, any three version bytes.
//                       Hand-made and renamed files; the version says nothing
//                       the reader needs. GifReader.SignatureInSmallLettersAndAnyVersionLoad
//   prefix-bytes        Up to four bytes before the signature.
//                       Some containers put four bytes of their own in front.
//                       GifReader.FourBytesBeforeTheSignatureAreSkippedFiveAreNot
//   stray-zeros         Zero bytes between blocks and before the trailer.
//                       Encoders that end a block twice; a zero is no block.
//                       GifReader.ZeroBytesBetweenBlocksAndBeforeTheTrailerAreSkippedSilently
//   missing-trailer     The stream ends after a frame, with no trailer.
//                       Files cut after their last frame still hold every frame.
//                       GifReader.MissingTrailerIsSilentAndBytesAfterTheTrailerAreNotRead
//   unknown-block       A byte that starts no block where one should start: the
//                       frames end there, with a warning, and the image loads.
//                       Junk after the last frame should not lose the frames.
//                       GifReader.UnknownBlockTypeEndsTheFramesThenTheTrailerCheckWarns
//   bad-introducer      Neither extension nor image after an extension: a
//                       warning, then the bytes are taken as the descriptor.
//                       GifReader.BadByteAfterAnExtensionWarnsAndIsTakenAsTheDescriptor
//   control-block-size  A graphic control block whose size byte is not 4: the
//                       body is read as the four bytes it always holds.
//                       Encoders have written other sizes for the same body.
//                       GifReader.ControlBlockSizeIsNotChecked
//   cut-control-block   A graphic control block cut off by the end of the file
//                       keeps what arrived (the rest reads 0), with a warning.
//                       GifReader.GraphicControlTransparencyAndCutShortControlBlock
//   zero-size-frame     A frame 0 wide or 0 high takes the logical screen's size,
//                       with a warning. Some encoders leave the size to the screen.
//                       GifReader.ZeroSizeFrameTakesTheScreenSizeWithAWarning
//   frame-beyond-screen A frame that sticks out of the logical screen grows the
//                       screen, silently. Encoders that write a screen too small.
//                       GifReader.FrameBeyondTheScreenGrowsItSilently
//   code-size-above-8   A minimum code size above 8 is taken as 8.
//                       No pixel needs more; the data then still decodes.
//                       LZWDecoder.MinimumCodeSizeAboveEightBehavesLikeEight
//   short-sub-block     An image data sub-block longer than the stream: what is
//                       left is used, with a warning. Files cut inside a frame.
//                       LZWDecoder.SubBlockLongerThanTheStreamWarnsAndUsesWhatIsLeft
//   short-data          Image data that ends before the frame is full: the rest
//                       keeps the fill index (the transparent one, else 0), with
//                       a warning when a code was cut. Show what did arrive.
//                       LZWDecoder.ShortDataLeavesTheFillIndex,
//                       LZWDecoder.TerminatorBeforeTheEndCodeReportsUnderRuns
//   codes-beyond-table  A code not defined yet, or a first code above the roots,
//                       is decoded as the exact path's table walk gives it.
//                       What a file shows must not depend on which path ran.
//                       LZWDecoder.PixelValuesAboveTwoFiftyFiveKeepTheirLowByte
//   code-window         Bits a runaway code would find beyond the sub-block
//                       window read as 0, not as whatever memory follows.
//                       GifFixtures.FuzzerFindingsDecodeAlikeOnBothPaths
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "gif/GIFImage.h"
#include "gif/GIFInternal.h"
#include "gif/GIFModel.h"
#include "gif/GIFMessages.h"
#include "gif/LZWDecoder.h"

namespace gif {

using platform::TProgressStage;

namespace {
std::uint16_t Word(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

void ReadExact(TStream& stream, void* buffer, std::int64_t count) {
    if (count <= 0) return;
    if (stream.Read(buffer, count) != count) RaiseGIF(sOutOfData);
}

void ReadSubBlockStrings(TStream& stream, std::vector<std::string>& strings) {
    strings.clear();
    std::uint8_t size = 0;
    char bytes[255];
    while (ReadByte(stream, size) && size != 0) {
        ReadExact(stream, bytes, size);
        strings.emplace_back(bytes, strnlen(bytes, size));
    }
}

// ---------------------------------------------------------------- image

void TGIFImage::LoadFromStream(TStream& stream) {
    ReportProgress(this, TProgressStage::psStarting, 0, false);
    const TLZWScratchPtr scratch = NewLZWScratch();
    lzwScratch_ = scratch.get();
    struct TLendEnds {
        TLZWScratch*& lent;
        ~TLendEnds() { lent = nullptr; }
    } lendEnds{lzwScratch_};
    try {
        Clear();
        const std::int64_t start = stream.Position();
        try {
            header_->LoadFromStream(stream);
            images_->LoadFromStream(stream, this);
            FixHeaderWidthHeight();
            TGIFTrailer trailer(this);
            trailer.LoadFromStream(stream);
        } catch (...) {
            stream.SetPosition(start);
            throw;
        }
    } catch (const std::bad_alloc&) {
        // Memory other than pixel buffers (those say so themselves) ran out.
        ReportProgress(this, TProgressStage::psEnding, 0, true);
        throw platform::EOutOfMemory(GIFMessage(sLoadOutOfMemory));
    } catch (...) {
        ReportProgress(this, TProgressStage::psEnding, 0, true);
        throw;
    }
    ReportProgress(this, TProgressStage::psEnding, 100, true);
}

void TGIFImage::LoadFromResourceName(platform::HMODULE instance, std::string_view resourceName) {
    const platform::HRSRC found = platform::FindResourceA(instance, resourceName, platform::RT_RCDATA);
    if (!found) throw platform::EResNotFound(GIFMessage(sResourceNotFound, {resourceName}));
    const platform::HGLOBAL data = platform::LoadResource(instance, found);
    platform::TReadOnlyMemoryStream stream(platform::LockResource(data), platform::SizeofResource(instance, found));
    LoadFromStream(stream);
    platform::FreeResource(data);
}

// ---------------------------------------------------------------- header

void TGIFHeader::LoadFromStream(TStream& stream) {
    // Leniency signature-case: the letters in any case, the version unchecked.
    auto isSignature = [](const std::uint8_t* h) {
        return std::toupper(h[0]) == 'G' && std::toupper(h[1]) == 'I' && std::toupper(h[2]) == 'F';
    };
    std::uint8_t header[6];
    const std::int64_t start = stream.Position();
    ReadExact(stream, header, 6);
    if (!isSignature(header)) {
        // Leniency prefix-bytes: some containers put four bytes of their own in front.
        stream.SetPosition(start);
        SkipForward(stream, 4);
        ReadExact(stream, header, 6);
        if (!isSignature(header)) RaiseGIF(sBadSignature);
    }
    std::uint8_t lsd[7];
    ReadExact(stream, lsd, 7);
    descriptor_ = {Word(lsd), Word(lsd + 2), lsd[4], lsd[5], lsd[6]};
    CheckScreenBytes(image_, descriptor_.ScreenWidth, descriptor_.ScreenHeight);
    if (descriptor_.PackedFields & 0x80)
        colorMap_->LoadFromStream(stream, 2 << (descriptor_.PackedFields & 7));
    else
        colorMap_->Clear();
}

// ---------------------------------------------------------------- frame list

void TGIFImageList::LoadFromStream(TStream& stream, TObject* parent) {
    auto* image = dynamic_cast<TGIFImage*>(parent);
    if (!image) throw GIFException(GIFMessage(sNeedsParent, {"TGIFImageList", "TGIFImage"}));
    const std::int64_t size = stream.Size();  // for the progress, asked once
    for (;;) {
        std::uint8_t b = 0;
        // Leniency stray-zeros: zero bytes between blocks are skipped without a word.
        do {
            if (!ReadByte(stream, b)) return;  // leniency missing-trailer
        } while (b == 0);
        SkipBack(stream);
        if (b == 0x3B) return;
        if (b != 0x21 && b != 0x2C) {
            // Leniency unknown-block: the frames read so far stay.
            Warning(gsWarning, GIFMessage(sUnknownBlockType));
            return;
        }
        if (image->MaxFrames > 0 && Count() >= image->MaxFrames)
            throw GIFException(GIFMessage(sFrameLimit, {platform::IntToStr(image->MaxFrames)}));
        std::unique_ptr<TGIFSubImage> frame(new TGIFSubImage(image));
        frame->LoadFromStream(stream);
        Add(frame.release());
        const auto clamp = [](std::int64_t v) { return static_cast<int>(std::min<std::int64_t>(v, INT32_MAX)); };
        const int percent = platform::MulDiv(clamp(stream.Position()), 100, clamp(size));
        image->ReportProgress(this, TProgressStage::psRunning, percent, GIFImageRenderOnLoad);
    }
}

// ---------------------------------------------------------------- frame

void TGIFSubImage::LoadFromStream(TStream& stream) {
    Clear();
    extensions_->LoadFromStream(stream, this);
    std::uint8_t b = 0;
    if (!ReadByte(stream, b)) return;
    SkipBack(stream);
    // An extension run not followed by an image stays as a frame of its own.
    if (b == 0x3B || b == 0x00) return;
    std::uint8_t d[10];
    ReadExact(stream, d, 10);
    descriptor_ = {d[0], Word(d + 1), Word(d + 3), Word(d + 5), Word(d + 7), d[9]};
    if (descriptor_.Width == 0 || descriptor_.Height == 0) {
        // Leniency zero-size-frame: a frame without a size takes the logical screen's.
        if (image_) {
            descriptor_.Height = static_cast<std::uint16_t>(image_->Height());
            descriptor_.Width = static_cast<std::uint16_t>(image_->Width());
        }
        Warning(gsWarning, GIFMessage(sScreenSizeExceeded));
    }
    // Leniency frame-beyond-screen grows the screen to every frame once all
    // are read; the surfaces of that screen must fit before pixels are made.
    if (image_) image_->CheckGrownScreen(*this);
    if (descriptor_.PackedFields & 0x80) colorMap_->LoadFromStream(stream, 2 << (descriptor_.PackedFields & 7));
    Decompress(stream);
    if (GIFImageRenderOnLoad) GetBitmap();
}

void TGIFSubImage::Decompress(TStream& stream) {
    AllocateImage();
    TLZWOutput output;
    output.pixels = pixels_.get();
    output.width = Width();
    output.height = Height();
    output.interlaced = Interlaced();
    if (HasTransparency && ControlExtension)
        output.fill = static_cast<std::uint8_t>(ControlExtension->GetTransparentColorIndex());
    DecodeLZW(stream, output, [this](const std::string& message) { Warning(gsWarning, message); },
              image_ ? image_->DecoderPath : lpFast, image_ ? image_->lzwScratch_ : nullptr);
}

// ---------------------------------------------------------------- extensions

void TGIFExtensionList::LoadFromStream(TStream& stream, TObject* parent) {
    auto* frame = dynamic_cast<TGIFSubImage*>(parent);
    if (!frame) throw GIFException(GIFMessage(sNeedsParent, {"TGIFExtensionList", "TGIFSubImage"}));
    std::uint8_t b = 0;
    if (!ReadByte(stream, b)) return;
    for (;;) {
        if (b == 0x2C || b == 0x3B) {
            SkipBack(stream);
            return;
        }
        if (b != 0x21) {
            // Leniency bad-introducer: the frame goes on with whatever follows, taken as its descriptor.
            Warning(gsWarning, GIFMessage(sBadExtensionIntroducer));
            SkipBack(stream);
            return;
        }
        const TGIFExtensionClass extensionClass = TGIFExtension::FindExtension(stream);
        if (!extensionClass) RaiseGIF(sUnknownExtension);
        SkipBack(stream);
        std::unique_ptr<TGIFExtension> extension(extensionClass->Create(frame));
        extension->LoadFromStream(stream);
        // The frame's list takes it from here; its destructor no longer needs to look.
        Add(extension.release());
        if (!ReadByte(stream, b)) return;
    }
}

TGIFExtensionClass TGIFExtension::FindExtension(TStream& stream) {
    const std::int64_t start = stream.Position();
    std::uint8_t label = 0;
    TGIFExtensionClass found = nullptr;
    if (ReadByte(stream, label)) {
        found = FindExtensionClass(label);
        while (found) {
            stream.SetPosition(start + 1);
            const TGIFExtensionClass refined = found->FindSubExtension(found, stream);
            if (refined == found) break;
            found = refined;
        }
    }
    stream.SetPosition(start);
    return found;
}

TGIFExtensionClass TGIFApplicationExtension::FindSubExtension(TGIFExtensionClass self, TStream& stream) {
    std::uint8_t size = 0;
    if (!ReadByte(stream, size)) return nullptr;
    TGIFApplicationRec ident{};
    if (size == 10) return stream.Read(ident.data(), 10) == 10 ? ExtensionClassOf<TGIFUnknownAppExtension>() : nullptr;
    if (size == 11) {
        if (stream.Read(ident.data(), 11) != 11) return self;  // its reading then reports the short data
        const TGIFAppExtensionClass registered = FindAppExtensionClass(ident);
        return registered ? registered : ExtensionClassOf<TGIFUnknownAppExtension>();
    }
    if (size > 11) return ExtensionClassOf<TGIFUnknownAppExtension>();
    return self;  // its reading then refuses the block size
}

void TGIFExtension::LoadFromStream(TStream& stream) {
    std::uint8_t head[2];
    ReadExact(stream, head, 2);
    if (head[0] != 0x21) RaiseGIF(sBadExtensionIntroducer);
    if (head[1] != GetExtensionType()) RaiseGIF(sExtensionMismatch);
    LoadBody(stream);
}

void TGIFGraphicControlExtension::LoadBody(TStream& stream) {
    // Leniency control-block-size: the size byte is kept but not checked.
    std::uint8_t body[6] = {};
    const std::int64_t got = stream.Read(body, 6);
    rec_.BlockSize = body[0];
    rec_.PackedFields = body[1];
    rec_.DelayTime = Word(body + 2);
    rec_.TransparentColorIndex = body[4];
    rec_.Terminator = body[5];
    if (got < 6) {
        // Leniency cut-control-block: a control block cut off by the end of the file keeps what
        // arrived (the rest reads 0) and stays in the frame.
        Warning(gsWarning, GIFMessage(sOutOfData));
        return;
    }
    if ((rec_.PackedFields & 1) && frame_) frame_->HasTransparency = true;
}

void TGIFTextExtension::LoadBody(TStream& stream) {
    std::uint8_t r[13];
    ReadExact(stream, r, 13);
    rec_ = {r[0], Word(r + 1), Word(r + 3), Word(r + 5), Word(r + 7), r[9], r[10], r[11], r[12]};
    ReadSubBlockStrings(stream, Text);
}

void TGIFCommentExtension::LoadBody(TStream& stream) { ReadSubBlockStrings(stream, Text); }

void TGIFApplicationExtension::LoadBody(TStream& stream) {
    std::uint8_t size = 0;
    if (!ReadByte(stream, size)) RaiseGIF(sOutOfData);
    if (size < 10) RaiseGIF(sBadAppBlockSize);
    ident_ = {};
    ReadExact(stream, ident_.data(), std::min<int>(size, 11));
    if (size > 11) SkipForward(stream, size - 11);
    LoadData(stream);
}

void TGIFApplicationExtension::LoadData(TStream&) {}

void TGIFUnknownAppExtension::LoadData(TStream& stream) {
    Blocks.clear();
    std::uint8_t size = 0;
    if (!ReadByte(stream, size)) return;
    while (size != 0) {
        auto block = std::make_unique<TGIFBlock>(size);
        block->LoadFromStream(stream);
        Blocks.push_back(std::move(block));
        if (!ReadByte(stream, size)) return;
    }
}

void TGIFBlock::LoadFromStream(TStream& stream) { ReadExact(stream, data_.get(), size_); }

void TGIFAppExtNSLoop::LoadData(TStream& stream) {
    for (;;) {
        std::uint8_t n = 0;
        if (!ReadByte(stream, n) || n == 0) return;
        std::uint8_t id = 0;
        if (!ReadByte(stream, id)) RaiseGIF(sOutOfData);
        int left = n - 1;
        std::uint8_t value[4];
        if ((id & 7) == 1) {
            if (left < 2) RaiseGIF(sInvalidData);
            ReadExact(stream, value, 2);
            LoopCount = Word(value);
            left -= 2;
        } else if ((id & 7) == 2) {
            if (left < 4) RaiseGIF(sInvalidData);
            ReadExact(stream, value, 4);
            BufferSizeHint = static_cast<std::uint32_t>(value[0] | (value[1] << 8) | (value[2] << 16)) |
                             (static_cast<std::uint32_t>(value[3]) << 24);
            left -= 4;
        }
        if (left > 0) SkipForward(stream, left);
    }
}

// ---------------------------------------------------------------- trailer

void TGIFTrailer::LoadFromStream(TStream& stream) {
    std::uint8_t b = 0;
    if (ReadByte(stream, b) && b != 0x3B) Warning(gsWarning, GIFMessage(sBadTrailer));
}

}  // namespace gif
