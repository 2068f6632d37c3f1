// What the checker's tests share: observer lines checked as a list, and the keywords of a
// report's warnings.
#pragma once

#include "checker/ObserverCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace checker_test {

using checker::SLineReport;
using Keywords = std::vector<std::string>;

inline const std::string kRange =
    "\xD2\xBB\xB7\xD6\xD6\xD3\xCF\xDF\xB1\xBE\xB9\xC9\xC6\xB1"; // 一分钟线本股票
inline const std::string kIn = "\xD4\xDA";                      // 在
inline const std::string kTo = "\xD6\xC1";                      // 至
inline const std::string kEnd = "\xD6\xAE\xBC\xE4";             // 之间

inline std::vector<SLineReport>
Check(const std::vector<std::string>& lines,
      const std::function<bool(const std::string&)>& resolves = {}) {
    CStringList list;
    for (const std::string& line : lines)
        list.AddTail(CString(line.data(), static_cast<int>(line.size())));
    return checker::CheckObserverLines(list, resolves);
}

// The keywords of the report's warnings, each written "警告[keyword] ...", sorted.
inline Keywords KeywordsOf(const SLineReport& report) {
    Keywords keywords;
    for (const std::string& warning : report.warnings) {
        const size_t nOpen = warning.find('[');
        const size_t nClose = warning.find(']', nOpen);
        EXPECT_EQ(warning.rfind(u8"警告[", 0), 0u) << warning;
        keywords.push_back(warning.substr(nOpen + 1, nClose - nOpen - 1));
    }
    std::sort(keywords.begin(), keywords.end());
    return keywords;
}

inline std::string WarningsOf(const SLineReport& report) {
    std::string text;
    for (const std::string& warning : report.warnings)
        text += warning + "\n";
    return text;
}

} // namespace checker_test
