// Through iconv, which converts between any two encodings directly.
#include "CharConversion.h"

#include <iconv.h>

namespace platform {

namespace {

const char* IconvName(Encoding eEncoding) {
    switch (eEncoding) {
    case Encoding::Cp936:
        return "CP936";
    case Encoding::Utf8:
        return "UTF-8";
    case Encoding::Utf16Le:
        return "UTF-16LE";
    }
    return "";
}

} // namespace

struct CCharConverter::SState {
    SState(Encoding eTo, Encoding eFrom) : cd(::iconv_open(IconvName(eTo), IconvName(eFrom))) {}
    ~SState() {
        if (IsOpen())
            ::iconv_close(cd);
    }
    SState(const SState&) = delete;
    SState& operator=(const SState&) = delete;

    // iconv_open reports failure as -1 cast to iconv_t, not as null, so both the destructor and
    // Append test for that value.
    bool IsOpen() const { return cd != reinterpret_cast<iconv_t>(-1); }

    const iconv_t cd;
};

CCharConverter::CCharConverter(Encoding eTo, Encoding eFrom)
    : m_pState(std::make_unique<SState>(eTo, eFrom)) {}

CCharConverter::~CCharConverter() = default;

bool CCharConverter::Append(const char* pData, std::size_t nSize, std::string& out) {
    if (!m_pState->IsOpen())
        return false; // the system has no such converter
    char* pIn = const_cast<char*>(pData);
    std::size_t nIn = nSize;
    // One character takes at most four bytes in each of the three encodings, so eight are enough.
    char converted[8];
    char* pOut = converted;
    std::size_t nOut = sizeof converted;
    // iconv moves the pointers and lowers the counts as it goes, and bytes left in nIn mean the
    // input was not used up. On failure the call with null arguments returns the descriptor to its
    // initial state for the next character, and out is still untouched.
    if (::iconv(m_pState->cd, &pIn, &nIn, &pOut, &nOut) == static_cast<std::size_t>(-1) ||
        nIn != 0) {
        ::iconv(m_pState->cd, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
    // pOut now stands just past the last byte written: a two-byte GBK Chinese character that
    // became three UTF-8 bytes appends 3.
    out.append(converted, static_cast<std::size_t>(pOut - converted));
    return true;
}

} // namespace platform
