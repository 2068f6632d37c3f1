// The size of the development host's chart, how many sample bars it has, and where the
// module's corner page sits in it: the same for the demo's picture and the window.
#pragma once

#include <windows.h>

namespace devhost {

constexpr int kChartWidth = 960;
constexpr int kChartHeight = 540;
constexpr int kSampleBarCount = 300;
constexpr POINT kPageOrigin = {6, 6};
constexpr SIZE kDefaultPageSize = {440, 270};

inline RECT PageRect(const SIZE& size) {
    return {kPageOrigin.x, kPageOrigin.y, kPageOrigin.x + size.cx, kPageOrigin.y + size.cy};
}

} // namespace devhost
