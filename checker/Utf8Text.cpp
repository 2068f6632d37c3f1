#include "Utf8Text.h"

#ifdef _WIN32
#include <windows.h>
#else
#include "IconvConverter.h"
#endif

#include <cstdio>

namespace checker {

namespace {

#ifdef _WIN32

class CCharConverter {
public:
    // Appends one character's UTF-8; false when the bytes are not a character of the code page.
    bool Append(const char* pch, int nBytes, std::string& out) {
        wchar_t wide[2];
        const int nWide = ::MultiByteToWideChar(936, MB_ERR_INVALID_CHARS, pch, nBytes, wide, 2);
        if (nWide == 0)
            return false;
        char utf8[8];
        const int nUtf8 =
            ::WideCharToMultiByte(CP_UTF8, 0, wide, nWide, utf8, sizeof utf8, nullptr, nullptr);
        out.append(utf8, static_cast<size_t>(nUtf8));
        return nUtf8 > 0;
    }
};

#else

// The same through iconv.
class CCharConverter {
public:
    bool Append(const char* pch, int nBytes, std::string& out) {
        return m_iconv.Append(pch, static_cast<size_t>(nBytes), out);
    }

private:
    CIconvConverter m_iconv{"UTF-8", "CP936"};
};

#endif

void AppendEscaped(unsigned char byte, std::string& out) {
    char sz[5];
    std::snprintf(sz, sizeof sz, "\\x%02X", byte);
    out += sz;
}

} // namespace

std::string Cp936ToUtf8(std::string_view text) {
    CCharConverter converter;
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            // A lead byte with a byte after it is tried as a pair; a pair that is no
            // character leaves its second byte to be read on its own.
            const bool bLead = byte >= 0x81 && byte <= 0xFE && i + 1 < text.size();
            const int nBytes = bLead ? 2 : 1;
            if (converter.Append(text.data() + i, nBytes, out)) {
                i += static_cast<size_t>(nBytes);
                continue;
            }
            AppendEscaped(byte, out);
        } else if (byte < 0x20 || byte == 0x7F) {
            AppendEscaped(byte, out);
        } else if (byte == '\\') {
            out += "\\\\";
        } else {
            out += text[i];
        }
        ++i;
    }
    return out;
}

} // namespace checker
