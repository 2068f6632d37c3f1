// A names file saved as UTF-8 as the GBK its names are compared in: the names file is the
// checker's own input, which the page never reads, so the checker converts it.
#pragma once

#include "Utf16Text.h"

#include <string_view>

namespace checker {

// The UTF-8 text (the bytes after its byte-order mark, if it has one) as code page 936
// bytes. A character the code page has not, and a byte that begins no whole character,
// each become "?".
SGbkText Utf8ToGbk(std::string_view bytes);

} // namespace checker
