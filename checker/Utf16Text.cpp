#include "Utf16Text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace checker {

namespace {

#ifdef _WIN32

class CGbkConverter {
public:
    // Appends the character's code page 936 bytes; false when the code page has not got it.
    // Without a best fit: a near character in its place would be checked as if written.
    bool Append(unsigned nUnit, std::string& out) {
        const wchar_t unit = static_cast<wchar_t>(nUnit);
        char bytes[4];
        BOOL bDefaultUsed = FALSE;
        const int nBytes = ::WideCharToMultiByte(936, WC_NO_BEST_FIT_CHARS, &unit, 1, bytes,
                                                 sizeof bytes, nullptr, &bDefaultUsed);
        if (nBytes <= 0 || bDefaultUsed)
            return false;
        out.append(bytes, static_cast<size_t>(nBytes));
        return true;
    }
};

#else

class CGbkConverter {
public:
    CGbkConverter() : m_cd(::iconv_open("CP936", "UTF-16LE")) {}
    ~CGbkConverter() {
        if (IsOpen())
            ::iconv_close(m_cd);
    }
    CGbkConverter(const CGbkConverter&) = delete;
    CGbkConverter& operator=(const CGbkConverter&) = delete;

    // Appends the character's code page 936 bytes; false when the code page has not got it,
    // or the system has no converter for it.
    bool Append(unsigned nUnit, std::string& out) {
        if (!IsOpen())
            return false;
        char unit[2] = {static_cast<char>(nUnit & 0xFF), static_cast<char>(nUnit >> 8)};
        char* pIn = unit;
        size_t nIn = sizeof unit;
        char bytes[4];
        char* pOut = bytes;
        size_t nOut = sizeof bytes;
        if (::iconv(m_cd, &pIn, &nIn, &pOut, &nOut) == static_cast<size_t>(-1) || nIn != 0) {
            ::iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            return false;
        }
        out.append(bytes, static_cast<size_t>(pOut - bytes));
        return true;
    }

private:
    bool IsOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    const iconv_t m_cd;
};

#endif

bool IsHighSurrogate(unsigned nUnit) {
    return nUnit >= 0xD800 && nUnit <= 0xDBFF;
}

bool IsLowSurrogate(unsigned nUnit) {
    return nUnit >= 0xDC00 && nUnit <= 0xDFFF;
}

} // namespace

SGbkText Utf16ToGbk(std::string_view bytes, bool bBigEndian) {
    const auto unitAt = [&](size_t i) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bBigEndian ? first << 8 | second : second << 8 | first;
    };
    CGbkConverter converter;
    SGbkText text;
    const size_t nEnd = bytes.size() / 2 * 2;
    for (size_t i = 0; i < nEnd; i += 2) {
        const unsigned nUnit = unitAt(i);
        if (nUnit < 0x80) {
            text.bytes += static_cast<char>(nUnit);
            continue;
        }
        // A character beyond the plane is two surrogates, and one "?".
        if (IsHighSurrogate(nUnit) && i + 2 < nEnd && IsLowSurrogate(unitAt(i + 2)))
            i += 2;
        if (IsHighSurrogate(nUnit) || IsLowSurrogate(nUnit) ||
            !converter.Append(nUnit, text.bytes)) {
            text.bytes += '?';
            ++text.nLost;
        }
    }
    if (bytes.size() != nEnd) {
        text.bytes += '?';
        ++text.nLost;
    }
    return text;
}

} // namespace checker
