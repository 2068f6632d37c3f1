// The host's output: one line per failed check, counted for the exit status.
#pragma once

#include "Text.h"

// Writes the code page 936 line, and a line end, to the standard output in UTF-8.
void PrintLine(const CText& line);

// Prints "FAILED: what" and counts the failure.
void Fail(const CText& what);

// Fails with what when the condition does not hold; gives the condition back.
bool Check(bool bHolds, const char* pszWhat);

// Fails when the texts differ, printing both.
bool CheckText(const CText& actual, const CText& expected, const char* pszWhat);

// Fails when the numbers differ, printing both.
bool CheckNumber(long nActual, long nExpected, const char* pszWhat);

int FailureCount();
