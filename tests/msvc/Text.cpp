/*
 * Implements the bounded text and its conversions without a C runtime. The number, colour and
 * string appends all end in the byte-counted Append, which alone enforces the capacity and writes
 * the terminator. Conversions between code pages go through UTF-16 in stack buffers.
 */
#include "Text.h"

#include "Win32.h"

CText& CText::Append(const char* psz) {
    return Append(psz, LengthOf(psz));
}

CText& CText::Append(const char* pch, int nBytes) {
    // Bytes beyond the capacity are dropped; the array has one more place, so the terminator fits
    // even in a full text.
    for (int i = 0; i < nBytes && m_nLength < kCapacity; ++i)
        m_sz[m_nLength++] = pch[i];
    m_sz[m_nLength] = '\0';
    return *this;
}

CText& CText::AppendInt(long n) {
    if (n < 0) {
        Append("-");
        // Subtracting as unsigned avoids overflow for the lowest long: -2147483648 gives
        // 2147483648.
        return AppendUnsigned(0ul - static_cast<unsigned long>(n));
    }
    return AppendUnsigned(static_cast<unsigned long>(n));
}

CText& CText::AppendUnsigned(unsigned long n, int nWidth) {
    char szDigits[16];
    int nDigits = 0;
    // Digits come out lowest first and are appended in reverse below; the do loop lets zero give
    // one digit.
    do {
        szDigits[nDigits++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n != 0);
    for (int i = nDigits; i < nWidth; ++i)
        Append("0");
    while (nDigits > 0)
        Append(&szDigits[--nDigits], 1);
    return *this;
}

CText& CText::AppendColor(unsigned long clr) {
    static const char kHex[] = "0123456789ABCDEF";
    // Red is the low byte and is written first: 0x000000FF gives "FF0000".
    for (int nShift = 0; nShift < 24; nShift += 8) {
        const unsigned long nByte = (clr >> nShift) & 0xFF;
        Append(&kHex[nByte >> 4], 1);
        Append(&kHex[nByte & 0xF], 1);
    }
    return *this;
}

CText& CText::AppendFixed3(double v) {
    if (v < 0) {
        Append("-");
        v = -v;
    }
    // Adding 0.5 rounds to the nearest thousandth: 2.0456 becomes 2046, written as 2, a point and
    // 046. The scaled value must fit an unsigned long.
    const unsigned long nThousandths = static_cast<unsigned long>(v * 1000 + 0.5);
    AppendUnsigned(nThousandths / 1000);
    Append(".");
    return AppendUnsigned(nThousandths % 1000, 3);
}

bool CText::operator==(const CText& other) const {
    return m_nLength == other.m_nLength && SameBytes(m_sz, other.m_sz, m_nLength);
}

namespace {

CText Convert(const char* psz, int nBytes, UINT nFrom, UINT nTo) {
    wchar_t wsz[CText::kCapacity];
    // Explicit lengths mean no terminator is counted; a result of 0 leaves the text empty.
    const int nChars = MultiByteToWideChar(nFrom, 0, psz, nBytes, wsz, CText::kCapacity);
    char sz[CText::kCapacity];
    const int nOut =
        WideCharToMultiByte(nTo, 0, wsz, nChars, sz, CText::kCapacity, nullptr, nullptr);
    CText text;
    text.Append(sz, nOut);
    return text;
}

} // namespace

CText Cp936(const char* pszUtf8) {
    return Convert(pszUtf8, LengthOf(pszUtf8), win32::kCodePageUtf8, win32::kCodePage936);
}

CText Utf8(const CText& cp936) {
    return Convert(cp936.Get(), cp936.Length(), win32::kCodePage936, win32::kCodePageUtf8);
}

bool SameBytes(const char* p1, const char* p2, int nBytes) {
    for (int i = 0; i < nBytes; ++i)
        if (p1[i] != p2[i])
            return false;
    return true;
}

int LengthOf(const char* psz) {
    int n = 0;
    while (psz[n] != '\0')
        ++n;
    return n;
}
