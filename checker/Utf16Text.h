// A file saved as UTF-16, as it reads once saved again as GBK: the page reads nothing of
// it as it stands, so the checker reports its lines as they will be after the fix it asks
// for.
#pragma once

#include <string>
#include <string_view>

namespace checker {

struct SGbkText {
    std::string bytes; // code page 936
    int nLost = 0;     // characters that code page 936 has not, each written "?"
};

// The UTF-16 text (the bytes after its byte-order mark, if it has one) as code page 936
// bytes. A character the code page has not (none beyond the Basic Multilingual Plane), a
// lone surrogate and an odd last byte each become "?", as a save as GBK loses them.
SGbkText Utf16ToGbk(std::string_view bytes, bool bBigEndian);

} // namespace checker
