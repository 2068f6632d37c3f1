/*
 * Converts UTF-16 to code page 936 in one pass over two-byte units, writing and counting one "?"
 * for each loss. ASCII units are copied directly, and the others go singly through one converter.
 */
#include "Utf16Text.h"

#include "classlib/CharConversion.h"

namespace checker {

namespace {

// Appends the unit's code page 936 bytes; false when the code page has not got it.
bool AppendGbk(platform::CCharConverter& converter, unsigned nUnit, std::string& out) {
    // The converter takes little-endian input, so the low byte goes first whatever the file's
    // order was: 0x4E2D is passed as 2D 4E.
    const char unit[2] = {static_cast<char>(nUnit & 0xFF), static_cast<char>(nUnit >> 8)};
    return converter.Append(unit, sizeof unit, out);
}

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
    platform::CCharConverter converter(platform::Encoding::Cp936, platform::Encoding::Utf16Le);
    SGbkText text;
    // Rounded down to whole units so that unitAt stays in bounds: 5 bytes give 4, and the fifth is
    // counted after the loop.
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
        // After a pair is stepped over, nUnit still holds its high half, so this test gives the
        // pair its single "?" without calling the converter.
        if (IsHighSurrogate(nUnit) || IsLowSurrogate(nUnit) ||
            !AppendGbk(converter, nUnit, text.bytes)) {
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
