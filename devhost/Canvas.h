// A 32-bit memory bitmap to paint into, with the host's font selected.
#pragma once

#include "EmfRecords.h"
#include "classlib/Win32Handles.h"

#include <windows.h>

namespace devhost {

class CCanvas {
public:
    CCanvas(int nWidth, int nHeight, HFONT hFont = PageFont());
    CCanvas(const CCanvas&) = delete;
    CCanvas& operator=(const CCanvas&) = delete;

    HDC DC() const { return m_dc.Get(); }
    HBITMAP Bitmap() const { return m_bitmap.Get(); }
    RECT Area() const { return {0, 0, m_nWidth, m_nHeight}; }

private:
    int m_nWidth;
    int m_nHeight;
    CDcHandle m_dc = CreateMemoryDC();
    CGdiObject<HBITMAP> m_bitmap;
    CSelectObject m_selectBitmap;
    CSelectObject m_selectFont;
};

} // namespace devhost
