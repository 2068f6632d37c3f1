#include "Utf8Text.h"

#include "classlib/CharConversion.h"

#include <cstdio>

namespace checker {

namespace {

void AppendEscaped(unsigned char byte, std::string& out) {
    char sz[5];
    std::snprintf(sz, sizeof sz, "\\x%02X", byte);
    out += sz;
}

} // namespace

std::string Cp936ToUtf8(std::string_view text) {
    platform::CCharConverter converter(platform::Encoding::Utf8, platform::Encoding::Cp936);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80) {
            // A lead byte with a byte after it is tried as a pair; a pair that is no
            // character leaves its second byte to be read on its own.
            const bool bLead = byte >= 0x81 && byte <= 0xFE && i + 1 < text.size();
            const int nBytes = bLead ? 2 : 1;
            if (converter.Append(text.data() + i, static_cast<size_t>(nBytes), out)) {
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

std::string Quoted(std::string_view text) {
    return u8"“" + Cp936ToUtf8(text) + u8"”";
}

} // namespace checker
