// The numbers of observer lines, read as the Windows C runtime's atof and atol read them
// (msvcrt.dll, which the module has always used), on every build: other runtimes read
// more forms ("inf", "nan", "0x10"), and the native build, the fuzzers and the checker must
// see what the module sees. Each reader takes the text [p, pEnd) and reads nothing past it.
#pragma once

#include <cfloat>
#include <cmath>

// End of the decimal number that the text begins with after white space (the bytes 9 to
// 13 and 32): an optional sign; digits with at most one point among them, at least one
// digit; then, only if it is complete, an exponent: e, E, d or D, an optional sign and at
// least one digit. p when the text begins with no number.
const char* ScanDecimal(const char* p, const char* pEnd);

// That number, correctly rounded to a double: 0 when there is none, an infinity beyond the
// double range, a zero of its sign below it.
double ReadDecimal(const char* p, const char* pEnd);

// The nearest float to a double beyond the largest float's magnitude.
float NarrowBeyondFloat(double dValue);

// A double rounded to the nearest float, as the hardware rounds it: beyond the float
// range it becomes an infinity (or the largest float, where that is nearer). Inline, as
// every number read is narrowed and nearly all lie within the range.
inline float NarrowToFloat(double dValue) {
    return std::fabs(dValue) <= FLT_MAX || dValue != dValue ? static_cast<float>(dValue)
                                                            : NarrowBeyondFloat(dValue);
}

// The number as a float, as the module stores it: atof narrowed.
inline float ReadFloat(const char* p, const char* pEnd) {
    return NarrowToFloat(ReadDecimal(p, pEnd));
}

// End of the integer that the text begins with after white space: an optional sign and at
// least one decimal digit. p when there is none.
const char* ScanInteger(const char* p, const char* pEnd);

// That integer, clamped to the range of a 32-bit int, as the module has always read bar
// offsets (msvcrt.dll's atol wraps around instead); 0 when there is none.
int ReadInteger(const char* p, const char* pEnd);
