// The text work of parsing one observer line: the name to look up, the bar offset and the
// condition. Resolving the name through the host is the page's.
#pragma once

#include "ArgLineItem.h"
#include "classlib/String.h"

// The words of the range form: "一分钟线本股票 name 在 low 至 high 之间", as the lines hold
// them in code page 936.
extern const char kRangePhrase[];
extern const char kRangeIn[];
extern const char kRangeTo[];
extern const char kRangeEnd[];

// Fills the item from the line and returns the name to look up. The line index becomes
// -1; the first and second values keep what they held unless the line's condition sets
// them.
CString ParseArgLine(const CString& strLine, SArgLineItem& item);
