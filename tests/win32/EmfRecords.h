// Paints into a real enhanced-metafile DC and reads back what was drawn, in order: the
// records that a page's paint may make, each written as one line of text, with texts as
// their code page 936 bytes.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// "bkcolor RRGGBB", "fill L,T,R,B", "bkmode N", "textcolor RRGGBB", "text X,Y <bytes>", and
// "record N" for any other kind of record but the font the test selects.
std::vector<std::string> RecordPaint(const std::function<void(HDC)>& paint);

// The font the tests select before painting, as the host selects its own.
HFONT TestFont();

// Width of the text in the test font, as the page measures it.
int TextWidth(const std::string& text);
