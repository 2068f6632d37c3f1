// The clipboard's Unicode text in the thread's ANSI code page.
#pragma once

#include "classlib/String.h"

#include <windows.h>

enum class EClipboardText {
    NotOpened, // another program holds the clipboard
    NoText,    // it holds no Unicode text
    Read,      // the text, empty when it could not be locked or converted
};

// Holds the clipboard open, with hOwner as owner, only while the text is read.
EClipboardText ReadClipboardText(HWND hOwner, CString& strText);
