/*
 * Saves a bitmap as PNG through GDI+'s flat functions, and recognises a PNG by its first eight
 * bytes. Each save starts GDI+ and shuts it down again through a local guard object. The check
 * reads the file directly and needs no GDI+.
 */
#include "PngFile.h"

#include "classlib/Win32Handles.h"

#include <gdiplus.h>

#include <algorithm>
#include <vector>

namespace devhost {

namespace {

class CGdiplus {
public:
    CGdiplus() {
        Gdiplus::GdiplusStartupInput input;
        m_bStarted = Gdiplus::GdiplusStartup(&m_token, &input, nullptr) == Gdiplus::Ok;
    }
    ~CGdiplus() {
        // The token is valid only after a successful start.
        if (m_bStarted)
            Gdiplus::GdiplusShutdown(m_token);
    }
    CGdiplus(const CGdiplus&) = delete;
    CGdiplus& operator=(const CGdiplus&) = delete;
    bool Started() const { return m_bStarted; }

private:
    ULONG_PTR m_token = 0;
    bool m_bStarted = false;
};

// {557CF406-1A04-11D3-9A73-0000F81EF32E}: the PNG encoder.
const CLSID kPngEncoder = {
    0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

std::wstring Wide(const std::string& str) {
    // The length -1 makes the count include the terminating NUL: "a.png" gives 6. A failed
    // conversion gives 0, and the one-element buffer then yields an empty string.
    const int n = ::MultiByteToWideChar(CP_ACP, 0, str.c_str(), -1, nullptr, 0);
    std::vector<wchar_t> buffer(static_cast<size_t>(n > 0 ? n : 1), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, str.c_str(), -1, buffer.data(), n);
    return buffer.data();
}

} // namespace

bool SavePng(HBITMAP hBitmap, const std::string& strPath) {
    // Declared first, so its destructor shuts GDI+ down only after the image below is disposed of.
    CGdiplus gdiplus;
    if (!gdiplus.Started())
        return false;
    Gdiplus::GpBitmap* pBitmap = nullptr;
    if (Gdiplus::DllExports::GdipCreateBitmapFromHBITMAP(hBitmap, nullptr, &pBitmap) != Gdiplus::Ok)
        return false;
    const bool bSaved = Gdiplus::DllExports::GdipSaveImageToFile(
                            pBitmap, Wide(strPath).c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok;
    Gdiplus::DllExports::GdipDisposeImage(pBitmap);
    return bSaved;
}

bool HoldsPng(const std::string& strPath) {
    static const char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1A', '\n'};
    const CKernelHandle file(::CreateFileA(strPath.c_str(), GENERIC_READ,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
    char start[sizeof kSignature] = {};
    DWORD nRead = 0;
    // A file shorter than eight bytes reads successfully but leaves nRead too small.
    return file.IsValid() && ::ReadFile(file.Get(), start, sizeof start, &nRead, nullptr) &&
           nRead == sizeof start && std::equal(start, start + nRead, kSignature);
}

} // namespace devhost
