// How the checker names a file's encoding, and tells how to save a file as GBK, for every
// file it warns about.
#pragma once

#include "page/TextEncoding.h"

#include <string>

namespace checker {

// "UTF-16 编码（小端，带 BOM）".
std::string EncodingName(const STextEncoding& found);

// "请另存为 GBK：" and how, in Notepad and elsewhere.
std::string SaveAsGbkText();

} // namespace checker
