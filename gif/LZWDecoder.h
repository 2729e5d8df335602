// The LZW decoder's switches, for the tests and the fuzzer that hold its two
// paths against each other. The engine itself only calls
// TGIFSubImage::Decompress.
#pragma once

namespace gif {

// On by default: frames whose data allows it take the fast path, every other
// frame (and any frame the fast path gives up on) the exact one.
void SetLZWFastPathEnabled(bool enabled);
bool LZWFastPathEnabled();

}  // namespace gif
