#include "gif/FloydSteinberg.h"

namespace gif {

TDitherEngine::TDitherEngine(int rowWidth, TColorLookup* lookup)
    : lookup_(lookup), rowWidth_(rowWidth) {}

void TDitherEngine::EndRow() {
    ScanDirection = -ScanDirection;
    column_ = ScanDirection > 0 ? 0 : rowWidth_ - 1;
}

TFloydSteinbergDitherer::TFloydSteinbergDitherer(int rowWidth, TColorLookup* lookup)
    : TDitherEngine(rowWidth, lookup) {
    // Two spare cells: the cursor starts at cell 0 going right and at cell
    // RowWidth + 1 going left, and moves one cell per dithered pixel.
    for (int c = 0; c < 3; ++c) {
        ErrorRow[c].assign(static_cast<std::size_t>(rowWidth) + 2, 0);
        ErrorCursor[c] = ErrorRow[c].data();
    }
}

void TFloydSteinbergDitherer::EndRow() {
    for (int c = 0; c < 3; ++c) {
        *ErrorCursor[c] = PendingBelowBehind[c];
        CarryAhead[c] = 0;
        PendingBelow[c] = 0;
        PendingBelowBehind[c] = 0;
    }
    TDitherEngine::EndRow();
    for (int c = 0; c < 3; ++c)
        ErrorCursor[c] = ErrorRow[c].data() + (ScanDirection > 0 ? 0 : rowWidth_ + 1);
}

}  // namespace gif
