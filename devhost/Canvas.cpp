/*
 * Creates the memory bitmap behind a canvas and selects it and the font into the canvas's DC.
 */
#include "Canvas.h"

namespace devhost {

namespace {

HBITMAP CreateTopDownBitmap(HDC hDC, int nWidth, int nHeight) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = nWidth;
    // A negative height stores the rows top first.
    info.bmiHeader.biHeight = -nHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    return ::CreateDIBSection(hDC, &info, DIB_RGB_COLORS, &pBits, nullptr, 0);
}

} // namespace

// Members are set up in declaration order: the DC, the bitmap, then the selections, which need
// both.
CCanvas::CCanvas(int nWidth, int nHeight, HFONT hFont)
    : m_nWidth(nWidth), m_nHeight(nHeight),
      m_bitmap(CreateTopDownBitmap(m_dc.Get(), nWidth, nHeight)),
      m_selectBitmap(m_dc.Get(), m_bitmap.Get()), m_selectFont(m_dc.Get(), hFont) {}

} // namespace devhost
