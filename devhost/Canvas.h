// A 32-bit memory bitmap to paint into, with the host's font selected.
#pragma once

#include <windows.h>

namespace devhost {

class CCanvas {
public:
    CCanvas(int nWidth, int nHeight);
    ~CCanvas();
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    HDC DC() const { return m_hDC; }
    HBITMAP Bitmap() const { return m_hBitmap; }
    RECT Area() const { return {0, 0, m_nWidth, m_nHeight}; }

private:
    int m_nWidth;
    int m_nHeight;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOldBitmap;
    HGDIOBJ m_hOldFont;
};

} // namespace devhost
