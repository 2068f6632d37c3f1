#include "Utf16Text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "IconvConverter.h"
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

// The same through iconv.
class CGbkConverter {
public:
    bool Append(unsigned nUnit, std::string& out) {
        const char unit[2] = {static_cast<char>(nUnit & 0xFF), static_cast<char>(nUnit >> 8)};
        return m_iconv.Append(unit, sizeof unit, out);
    }

private:
    CIconvConverter m_iconv{"CP936", "UTF-16LE"};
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
