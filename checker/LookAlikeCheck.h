// Characters that look like the syntax of an observer line but are not: what a Chinese
// keyboard gives in full-width mode, and operators of other languages.
#pragma once

#include "ObserverCheck.h"
#include "classlib/String.h"

namespace checker {

// Adds a warning for full-width or Chinese operators ("＞＝", "≥", "》="), brackets, digits
// and periods, for a lone ">", "<" or "=", for "!=" and "<>", and for "=>" and "=<".
void CheckLookAlikes(const CString& strLine, SLineReport& report);

} // namespace checker
