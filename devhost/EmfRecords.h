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

std::vector<std::string> RecordPaint(const std::function<void(HDC)>& paint);

// The font the host selects before a page paints: a Chinese font of the system's.
HFONT PageFont();

// Width of the text in the page font, as the page measures it.
int TextWidth(const std::string& text);

} // namespace devhost
