// Text put on the clipboard, for programs that ask for Unicode and for those that ask for
// the ANSI code page.
#pragma once

#include <windows.h>

#include <cstddef>

// Replaces the clipboard's content with the text, in the ANSI code page, as CF_UNICODETEXT
// and CF_TEXT, with hOwner as the clipboard's owner: SetClipboardData fails after
// OpenClipboard without one. False, the clipboard as it was, when it cannot be opened
// (another program holds it) or there is no memory for the text; false too when the system
// takes neither format after all.
bool PutClipboardText(HWND hOwner, const char* pchText, std::size_t nLength);
