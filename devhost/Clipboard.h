// Putting text on the system clipboard, as a user's copy in another program does.
#pragma once

#include <string>

namespace devhost {

// UTF-16 text, with its terminator; waits while another thread holds the clipboard.
void SetClipboardText(const std::wstring& text);
void EmptyTheClipboard();

} // namespace devhost
