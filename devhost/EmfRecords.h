// Paints into a real enhanced-metafile DC and reads back what was drawn, in order: the
// records that a page's paint may make, each written as one line of text, with texts as
// their code page 936 bytes. The demo prints the texts; the tests compare the records.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// "bkcolor RRGGBB", "fill L,T,R,B", "bkmode N", "textcolor RRGGBB", "text X,Y <bytes>", and
// "record N" for any other kind of record but the font selected before the paint.
namespace devhost {

// The font the host selects before a page paints: a Chinese font of the system's, 14
// pixels high, as at 96 DPI.
HFONT PageFont();

// That font as a DPI-aware host selects it on a display of nDpi: its height scaled by
// nDpi / 96. The caller deletes it.
HFONT CreateChartFont(int nDpi);

// The paint recorded with hFont selected.
std::vector<std::string> RecordPaint(const std::function<void(HDC)>& paint,
                                     HFONT hFont = PageFont());

// Width of the text in the page font, as the page measures it.
int TextWidth(const std::string& text);

} // namespace devhost
