// Chart data for the development host's tests and demos: the same bars on every platform
// and compiler, so that a value seen once can be written down and checked again.
#pragma once

#include <vector>

namespace devhost {

// One daily bar. nDate is YYYYMMDD; nTime is the minute the bar closes as HHMM, which for
// a daily bar is always 1500, the close of the trading day.
struct SBar {
    unsigned nDate;
    unsigned nTime;
    float fOpen;
    float fHigh;
    float fLow;
    float fClose;
    float fVolume;
};

// nCount bars on consecutive weekdays from Tuesday 2 January 2024 (holidays are not
// skipped): a random walk of prices between 10 and 30 and volumes in whole lots of 100.
// A count of zero or less gives no bars.
std::vector<SBar> MakeSampleBars(int nCount);

} // namespace devhost
