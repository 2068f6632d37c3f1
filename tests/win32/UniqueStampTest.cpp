// The stamp in the names of the files a save writes beside the list, on Windows: the time
// as a FILETIME, the process ID and a count, in fixed-width upper-case hexadecimal.
#include "classlib/Platform.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

std::string Hex(unsigned long nValue, int nDigits) {
    const char kDigits[] = "0123456789ABCDEF";
    std::string text(static_cast<size_t>(nDigits), '0');
    for (int i = nDigits - 1; i >= 0; --i, nValue >>= 4)
        text[static_cast<size_t>(i)] = kDigits[nValue & 0xF];
    return text;
}

TEST(UniqueStamp, IsTimeProcessAndCountInFixedWidthHex) {
    FILETIME before = {};
    ::GetSystemTimeAsFileTime(&before);
    const std::string strFirst = platform::UniqueStamp();
    const std::string strSecond = platform::UniqueStamp();
    ASSERT_EQ(strFirst.size(), 30u) << strFirst;
    ASSERT_EQ(strSecond.size(), 30u) << strSecond;
    // Within a test, the upper half of the time cannot have moved on more than once.
    const std::string strHigh = strFirst.substr(0, 8);
    EXPECT_TRUE(strHigh == Hex(before.dwHighDateTime, 8) ||
                strHigh == Hex(before.dwHighDateTime + 1, 8))
        << strFirst;
    const std::string strProcess = "-" + Hex(::GetCurrentProcessId(), 8) + "-";
    EXPECT_EQ(strFirst.substr(16, 10), strProcess);
    EXPECT_EQ(strSecond.substr(16, 10), strProcess);
    const unsigned long nCount = std::stoul(strFirst.substr(26), nullptr, 16);
    EXPECT_EQ(strFirst.substr(26), Hex(nCount, 4));
    EXPECT_EQ(strSecond.substr(26), Hex((nCount + 1) & 0xFFFF, 4));
    EXPECT_LE(strFirst.substr(0, 16), strSecond.substr(0, 16)) << "ordered by time";
}

} // namespace
