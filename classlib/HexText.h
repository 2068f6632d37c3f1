// Fixed-width upper-case hexadecimal, as the names of the module's own files carry numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Appends the low nDigits digits of the value.
inline void AppendHex(std::string& str, std::uint64_t nValue, int nDigits) {
    for (int nShift = 4 * (nDigits - 1); nShift >= 0; nShift -= 4)
        str += "0123456789ABCDEF"[(nValue >> nShift) & 0xF];
}

// The digit's value, -1 for a character that is no upper-case hexadecimal digit.
inline int HexDigitValue(char ch) {
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// Reads nDigits digits from nPos on; false when the text has not got them there.
inline bool ReadHex(const std::string& str, std::size_t nPos, int nDigits, std::uint64_t& nValue) {
    if (str.size() < nPos + static_cast<std::size_t>(nDigits))
        return false;
    nValue = 0;
    for (int i = 0; i < nDigits; ++i) {
        const int nDigit = HexDigitValue(str[nPos + static_cast<std::size_t>(i)]);
        if (nDigit < 0)
            return false;
        nValue = (nValue << 4) | static_cast<std::uint64_t>(nDigit);
    }
    return true;
}
