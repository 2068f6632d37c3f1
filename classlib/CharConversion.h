// One character at a time from one encoding to another, on the system's own conversion: one
// implementation per platform (CharConversionWin32.cpp, CharConversionPosix.cpp), as the
// file system's calls are. The checker shows code page 936 text as UTF-8 and reads UTF-16
// files through it; the page could read another encoding through it too.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

enum class Encoding {
    Cp936, // GBK, the observer file's own
    Utf8,
    Utf16Le, // each unit two bytes, the low one first
};

class CCharConverter {
public:
    CCharConverter(Encoding eTo, Encoding eFrom);
    ~CCharConverter();
    CCharConverter(const CCharConverter&) = delete;
    CCharConverter& operator=(const CCharConverter&) = delete;

    // Appends the conversion of the bytes, which must be one whole character; false when
    // they are not one, or the target has not got it. There is no best fit: a near character
    // in its place would pass for what was written.
    bool Append(const char* pData, std::size_t nSize, std::string& out);

private:
    // What the platform keeps: the two encodings, or the system's open conversion.
    struct SState;
    const std::unique_ptr<SState> m_pState;
};

} // namespace platform
