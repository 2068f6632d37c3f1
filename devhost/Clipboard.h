// Putting text on the system clipboard, as a user's copy in another program does.
#pragma once

#include <windows.h>

#include <string>

namespace devhost {

// Opens the clipboard for the window (null: for this thread), retrying while another
// window holds it; false when it is still held when the bound has passed.
bool OpenClipboardWithin(HWND hOwner);
// Who holds the clipboard open now, for a failure's message: the window, its process and
// thread.
std::string ClipboardHolder();

// UTF-16 text, with its terminator, owned by a window of this thread's own. Both throw
// std::runtime_error naming the holder when the clipboard stays held past the bound, and
// the call when one fails.
void SetClipboardText(const std::wstring& text);
void EmptyTheClipboard();

} // namespace devhost
