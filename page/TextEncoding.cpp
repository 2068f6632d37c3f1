#include "TextEncoding.h"

#include <cstddef>

namespace {

unsigned char Byte(std::string_view bytes, size_t i) {
    return static_cast<unsigned char>(bytes[i]);
}

bool StartsWith(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

// The side, 0 or 1, on which the NUL bytes of byte pairs fall, or -1 when they show no side:
// at least two pairs and a quarter of all pairs with a NUL there, at most half as many on the
// other (a CJK character's code can have a NUL byte of its own), and an even length.
int NulSide(std::string_view bytes) {
    if (bytes.size() % 2 != 0)
        return -1;
    size_t counts[2] = {0, 0};
    for (size_t i = 0; i < bytes.size(); i += 2) {
        const bool bFirstNul = bytes[i] == '\0';
        const bool bSecondNul = bytes[i + 1] == '\0';
        if (bFirstNul != bSecondNul)
            ++counts[bFirstNul ? 0 : 1];
    }
    const size_t nPairs = bytes.size() / 2;
    for (int nSide = 0; nSide < 2; ++nSide) {
        const size_t nHere = counts[nSide];
        const size_t nThere = counts[1 - nSide];
        if (nHere >= 2 && nHere * 4 >= nPairs && nThere * 2 <= nHere)
            return nSide;
    }
    return -1;
}

// Length of the well-formed UTF-8 sequence at i (no overlong forms, no surrogates, nothing
// above U+10FFFF), 0 when there is none.
size_t Utf8SequenceAt(std::string_view bytes, size_t i) {
    const unsigned char lead = Byte(bytes, i);
    size_t nLength = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        nLength = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        nLength = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        nLength = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (i + nLength > bytes.size())
        return 0;
    for (size_t k = 1; k < nLength; ++k) {
        const unsigned char next = Byte(bytes, i + k);
        if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
            return 0;
    }
    return nLength;
}

// Valid UTF-8 with at least one character of three or four bytes.
bool IsWideUtf8(std::string_view bytes) {
    bool bWide = false;
    for (size_t i = 0; i < bytes.size();) {
        const size_t nLength = Utf8SequenceAt(bytes, i);
        if (nLength == 0)
            return false;
        bWide = bWide || nLength >= 3;
        i += nLength;
    }
    return bWide;
}

// Every byte of 0x80 or above is part of a GB2312 character: lead 0xA1 to 0xF7, second byte
// 0xA1 to 0xFE.
bool IsGb2312Text(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char lead = Byte(bytes, i);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if (lead < 0xA1 || lead > 0xF7 || i + 1 >= bytes.size())
            return false;
        const unsigned char second = Byte(bytes, i + 1);
        if (second < 0xA1 || second > 0xFE)
            return false;
        i += 2;
    }
    return true;
}

} // namespace

STextEncoding DetectEncoding(std::string_view bytes) {
    if (StartsWith(bytes, "\xEF\xBB\xBF"))
        return {EEncoding::Utf8, true};
    if (StartsWith(bytes, "\xFF\xFE"))
        return {EEncoding::Utf16LittleEndian, true};
    if (StartsWith(bytes, "\xFE\xFF"))
        return {EEncoding::Utf16BigEndian, true};
    switch (NulSide(bytes)) {
    case 0:
        return {EEncoding::Utf16BigEndian, false};
    case 1:
        return {EEncoding::Utf16LittleEndian, false};
    default:
        break;
    }
    if (IsWideUtf8(bytes) && !IsGb2312Text(bytes))
        return {EEncoding::Utf8, false};
    return {EEncoding::Gbk, false};
}
