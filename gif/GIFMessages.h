// The engine's message texts: numbers into the string table, and the one way
// errors are raised with them.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace gif {

enum TGIFMessage {
    sOutOfData = 61440,
    sBadSignature,
    sUnknownBlockType,
    sBadExtensionIntroducer,
    sUnknownExtension,
    sExtensionMismatch,
    sBadAppBlockSize,
    sInvalidData,
    sScreenSizeExceeded,
    sBadTrailer,
    sColorTableOverflow,
    sInvalidColorIndex,
    sEmptyColorTable,
    sWidthTooSmall,
    sHeightTooSmall,
    sDecodeCircular,
    sDecodeUnderrun,
    sProgressLoading,
    sProgressRendering,
    sGIFImage,
    sPixelLimit,
    sPixelOutOfMemory,
    sUnsupportedPixelFormat,
    sInvalidImageDimensions,
    sNoDIB,
    sDIBAllocFailed,
    sNoColorTable,
    sInvalidPixelCoordinates,
    sImageEmpty,
    sLoadOutOfMemory,
    sNeedsParent,
    sListIndex,
    sScanLineIndex,
    sResourceNotFound,
    sScreenLimit,
    sFrameLimit,
};

// The text from the string table; a program that lacks the table still gets
// a text that names the message rather than an empty one.
std::string GIFMessage(TGIFMessage id);
std::string GIFMessage(TGIFMessage id, std::initializer_list<std::string_view> args);
[[noreturn]] void RaiseGIF(TGIFMessage id);

}  // namespace gif
