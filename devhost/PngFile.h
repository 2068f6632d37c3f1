// Writes a bitmap to a PNG file through the system's GDI+ encoder.
#pragma once

#include <windows.h>

#include <string>

namespace devhost {

bool SavePng(HBITMAP hBitmap, const std::string& strPath);

} // namespace devhost
