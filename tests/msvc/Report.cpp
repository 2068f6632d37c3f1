/*
 * Prints failed checks and keeps the count of them for the whole run. The checks pass a failure to
 * Fail, which raises the count and prints through PrintLine; they also return the outcome, so a
 * caller can stop early.
 */
#include "Report.h"

#include "Win32.h"

namespace {

int g_nFailures = 0;

} // namespace

void PrintLine(const CText& line) {
    CText out = Utf8(line);
    out.Append("\n");
    DWORD nWritten = 0;
    WriteFile(GetStdHandle(win32::kStdOutput), out.Get(), static_cast<DWORD>(out.Length()),
              &nWritten, nullptr);
}

void Fail(const CText& what) {
    ++g_nFailures;
    PrintLine(CText("FAILED: ").Append(what));
}

bool Check(bool bHolds, const char* pszWhat) {
    if (!bHolds)
        Fail(CText(pszWhat));
    return bHolds;
}

bool CheckText(const CText& actual, const CText& expected, const char* pszWhat) {
    if (actual == expected)
        return true;
    // The texts are printed on separate lines under each other, so that a difference stands out.
    Fail(CText(pszWhat)
             .Append("\n    expected: ")
             .Append(expected)
             .Append("\n    actual:   ")
             .Append(actual));
    return false;
}

bool CheckNumber(long nActual, long nExpected, const char* pszWhat) {
    if (nActual == nExpected)
        return true;
    Fail(CText(pszWhat)
             .Append(": expected ")
             .AppendInt(nExpected)
             .Append(", got ")
             .AppendInt(nActual));
    return false;
}

int FailureCount() {
    return g_nFailures;
}
