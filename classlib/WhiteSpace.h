// White space as the class library's strings trim it: the C locale's, the bytes 9 to 13 and
// 32. A byte of 0x80 or above is never white space, so double-byte characters are never
// trimmed. The observer texts follow the same rule.
#pragma once

#include <string_view>

inline bool IsWhiteSpace(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte == ' ' || (byte >= 9 && byte <= 13);
}

// Narrows [nStart, nEnd) of the text to leave out white space at both ends.
inline void TrimRange(const char* p, int& nStart, int& nEnd) {
    while (nStart < nEnd && IsWhiteSpace(p[nStart]))
        ++nStart;
    while (nEnd > nStart && IsWhiteSpace(p[nEnd - 1]))
        --nEnd;
}

// The text without white space at either end.
inline std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsWhiteSpace(text.back()))
        text.remove_suffix(1);
    return text;
}
