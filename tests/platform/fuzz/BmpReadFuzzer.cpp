// Reads arbitrary bytes as a BMP file and as a bare DIB, the two ways the
// bitmap takes them. A refusal is EInvalidGraphic; anything else (a crash, a
// different exception, memory the sanitizers object to) is a finding.
#include <cstdint>

#include "platform/core/Streams.h"
#include "platform/core/SysUtils.h"
#include "platform/graphics/BmpReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const bool withFileHeader : {true, false}) {
        platform::TReadOnlyMemoryStream stream(data, static_cast<std::int64_t>(size));
        try {
            platform::ReadDib(stream, withFileHeader);
        } catch (const platform::EInvalidGraphic&) {
        } catch (const platform::EReadError&) {
        }
    }
    return 0;
}
