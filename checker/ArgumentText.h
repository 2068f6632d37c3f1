// A command-line argument as the UTF-8 the checker's messages are written in.
#pragma once

#include <string>

namespace checker {

// Under Windows the arguments come in the ANSI code page (936 on the Chinese Windows the
// page runs on), so a file name with Chinese characters would show as nonsense among the
// UTF-8; elsewhere they are UTF-8 already.
std::string ArgumentText(const char* pszArgument);

} // namespace checker
