// Code page 936 text shown as UTF-8, for the checker's reports and messages.
#pragma once

#include <string>
#include <string_view>

namespace checker {

// The text as UTF-8 on one line. A byte that does not convert and
// every control byte are written as "\xNN", the backslash as "\\", so that each byte the
// text holds can be told from the others.
std::string Cp936ToUtf8(std::string_view text);

// The same between Chinese quotation marks, as the reports quote a text of the file.
std::string Quoted(std::string_view text);

} // namespace checker
