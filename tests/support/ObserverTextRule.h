// What an observer file's bytes must read as, and the bytes a list must be written as,
// worked out here step by step without the module's code, so that a test can compare the
// module's list and file with them.
#pragma once

#include <string>
#include <vector>

namespace observer_rule {

inline bool IsTrimmed(char ch) {
    return ch == ' ' || (ch >= 9 && ch <= 13);
}

// Split at line feeds, each line trimmed of the bytes 9 to 13 and 32 at both ends, empty
// lines kept; a rest after the last line feed is a line too. A 0x1A as the very last byte
// is dropped first.
inline std::vector<std::string> Lines(std::string bytes) {
    if (!bytes.empty() && bytes.back() == '\x1A')
        bytes.pop_back();
    std::vector<std::string> lines;
    size_t nStart = 0;
    while (nStart < bytes.size()) {
        size_t nEnd = bytes.find('\n', nStart);
        const size_t nNext = nEnd == std::string::npos ? bytes.size() : nEnd + 1;
        if (nEnd == std::string::npos)
            nEnd = bytes.size();
        size_t nFirst = nStart;
        while (nFirst < nEnd && IsTrimmed(bytes[nFirst]))
            ++nFirst;
        while (nEnd > nFirst && IsTrimmed(bytes[nEnd - 1]))
            --nEnd;
        lines.push_back(bytes.substr(nFirst, nEnd - nFirst));
        nStart = nNext;
    }
    return lines;
}

// Each line followed by CR LF, a line feed inside a line written as CR LF too.
inline std::string Bytes(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) {
        for (const char ch : line) {
            if (ch == '\n')
                bytes += '\r';
            bytes += ch;
        }
        bytes += "\r\n";
    }
    return bytes;
}

} // namespace observer_rule
