// A check of an observer file for formula writers, who get no message from the page when a
// line does not mean what they think: each line parsed as the page parses it, and a
// warning for every surprise in it.
#pragma once

#include "classlib/StringList.h"
#include "page/ValueFormat.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace checker {

// One observer line as the page reads it. The text and the name are the line's own code
// page 936 bytes. Each warning is UTF-8: "警告[keyword] " and the explanation, the keyword
// a stable English word to search for.
struct SLineReport {
    int nLine; // from 1
    std::string strText;
    std::string strName; // what the host is asked for
    int nBarOffset;
    int nCompareKind; // ECompareKind
    float fFirstValue;
    float fSecondValue;
    // The format the value shows in, when a format file was read for the check.
    std::optional<SValueFormat> format;
    std::vector<std::string> warnings;
};

// The report of line nLine (from 1). resolves tells whether the host knows a name; when it
// is empty, names are not checked.
SLineReport CheckObserverLine(const CString& strLine, int nLine,
                              const std::function<bool(const std::string&)>& resolves);

// One report per line, in the list's order.
std::vector<SLineReport>
CheckObserverLines(const CStringList& lines,
                   const std::function<bool(const std::string&)>& resolves);

// The report as one UTF-8 text line: the number, the text, the name (with escapes for white
// space at its end), the bar offset, the condition, the format when there is one, and the
// warnings, separated by " | ", and a line end.
std::string ReportLineText(const SLineReport& report);

} // namespace checker
