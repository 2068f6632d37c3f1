// A page's paint into a real enhanced-metafile DC, read back record by record, one line
// each: "bkcolor RRGGBB", "fill L,T,R,B", "bkmode N", "textcolor RRGGBB",
// "text X,Y <code page 936 bytes>", and "record N" for any other kind of record but the
// font the host selects before the paint.
#pragma once

#include "Interfaces.h"
#include "Text.h"

// The font the host paints its pages with: a Chinese font of the system's.
class CPageFont {
public:
    CPageFont();
    ~CPageFont() { DeleteObject(m_hFont); }
    CPageFont(const CPageFont&) = delete;
    CPageFont& operator=(const CPageFont&) = delete;

    HFONT Get() const { return m_hFont; }
    // The width of the text in this font.
    int Width(const CText& text) const;

private:
    HFONT m_hFont;
};

CText RecordPaint(IGoodsCornerPage* pPage, const CPageFont& font);
