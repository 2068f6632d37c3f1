// Equal bytes, or where they first differ: the files the tests compare are often too long
// to print whole.
#pragma once

#include <gtest/gtest.h>

#include <string>

inline testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected) {
    if (actual == expected)
        return testing::AssertionSuccess();
    size_t nAt = 0;
    while (nAt < actual.size() && nAt < expected.size() && actual[nAt] == expected[nAt])
        ++nAt;
    return testing::AssertionFailure() << actual.size() << " bytes, expected " << expected.size()
                                       << "; from byte " << nAt << " \"" << actual.substr(nAt, 40)
                                       << "\", expected \"" << expected.substr(nAt, 40) << "\"";
}
