// What the engine's source files share beyond the public face: stream reading
// steps and the extension registries' lookups. Implemented in GIFReader.cpp
// and GIFExtensions.cpp.
#pragma once

#include <cstdint>

#include "gif/GIFImage.h"
#include "platform/core/Streams.h"

namespace gif {

// Exactly count bytes, or GIFException "Premature end of data".
void ReadExact(TStream& stream, void* buffer, std::int64_t count);
// A data sub-block chain into strings, each cut at its first zero byte.
void ReadSubBlockStrings(TStream& stream, std::vector<std::string>& strings);

// Registry lookups, newest registration first; null when nothing matches.
TGIFExtensionClass FindExtensionClass(std::uint8_t label);
TGIFAppExtensionClass FindAppExtensionClass(const TGIFApplicationRec& identification);

// GIFException naming the bytes asked and the limit when the drawing surfaces
// of a width x height screen would pass the image's MaxScreenBytes
// (GIFImageMaxScreenBytes without an image). Called before anything of that
// size is allocated. Implemented in GIFObjects.cpp.
void CheckScreenBytes(const TGIFImage* image, std::int64_t width, std::int64_t height);

// One byte, or false at the end of the stream.
inline bool ReadByte(TStream& stream, std::uint8_t& value) { return stream.Read(&value, 1) == 1; }
inline void SkipBack(TStream& stream) { stream.Seek(-1, platform::TSeekOrigin::soCurrent); }
inline void SkipForward(TStream& stream, std::int64_t count) {
    stream.Seek(count, platform::TSeekOrigin::soCurrent);
}

}  // namespace gif
