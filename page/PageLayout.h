// Where the page puts its texts, relative to its rectangle's left and top edges: the
// header (or the empty-list message) one margin in and down, then one row per line, each
// one row pitch below the one before, the first one pitch below the header.
#pragma once

#include <windows.h>

constexpr int kMargin = 10;          // every text starts this far right of the left edge
constexpr int kLeastPitch = 20;      // the pitch of every font that fits in it
constexpr int kValueGap = 20;        // from the end of a line's text to its value
constexpr int kMinValueOffset = 150; // from a line's start to its value, at the least

// The row pitch for the selected font's metrics (null: the DC gave none). A font taller
// than the least pitch, as a DPI-aware host selects on a display of 150 % or more, takes
// its own height and external leading, so that rows never print over each other.
inline int RowPitch(const TEXTMETRICA* ptm) {
    const int nFontPitch = ptm ? ptm->tmHeight + ptm->tmExternalLeading : 0;
    return nFontPitch > kLeastPitch ? nFontPitch : kLeastPitch;
}

// From the start of a line's text to its value, for the text's width.
inline int ValueOffset(int nLineWidth) {
    return nLineWidth + kValueGap > kMinValueOffset ? nLineWidth + kValueGap : kMinValueOffset;
}
