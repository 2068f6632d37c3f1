// Writes a bitmap to a PNG file through the system's GDI+ encoder, and tells a PNG file.
#pragma once

#include <windows.h>

#include <string>

namespace devhost {

bool SavePng(HBITMAP hBitmap, const std::string& strPath);

// Whether the file begins with the PNG signature.
bool HoldsPng(const std::string& strPath);

} // namespace devhost
