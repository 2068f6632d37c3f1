// The host's colour schemes: the chart's own colours and the two the page asks for
// (background and text), so that the page can be seen to take the host's colours.
#pragma once

#include <windows.h>

namespace devhost {

struct SColorScheme {
    COLORREF background; // the chart's and the page's
    COLORREF text;       // the page's
    COLORREF up;         // rising bars, red as Chinese charts draw them
    COLORREF down;       // falling bars
    COLORREF grid;
    COLORREF cursor;
    COLORREF average1;
    COLORREF average2;
};

constexpr SColorScheme kDarkColors = {RGB(0, 0, 0),       RGB(255, 255, 84), RGB(255, 60, 60),
                                      RGB(84, 255, 255),  RGB(90, 0, 0),     RGB(200, 200, 200),
                                      RGB(255, 255, 255), RGB(255, 255, 0)};
constexpr SColorScheme kLightColors = {RGB(255, 255, 255), RGB(0, 0, 160),     RGB(220, 0, 0),
                                       RGB(0, 140, 60),    RGB(210, 210, 210), RGB(90, 90, 90),
                                       RGB(0, 0, 0),       RGB(230, 120, 0)};

} // namespace devhost
