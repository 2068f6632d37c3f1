// The lines of a list box by a sort key, so that a paste asks the box whether it holds a
// line only where the answer may be yes: asking searches every line, and a paste of n new
// lines that asks for each takes time growing with n squared.
#pragma once

#include "classlib/UniqueHandle.h"

#include <windows.h>

#include <string>
#include <unordered_set>

// A window made here, destroyed with DestroyWindow.
struct SWindowTraits {
    using Handle = HWND;
    static Handle None() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return ::DestroyWindow(h) != 0; }
};
using CWindowHandle = CUniqueHandle<SWindowTraits>;

class CBoxLinesByKey {
public:
    // A line as the box holds it (its UTF-16 form up to its first NUL) and its key.
    struct SLine {
        std::wstring text;
        std::string key; // empty when the line has a character the key is not trusted for
    };

    // Every line the box holds now. The box is not changed.
    explicit CBoxLinesByKey(HWND hBox);

    // A narrow text as the box would hold it.
    SLine Line(const char* pszText) const;
    // False only where the box's case-blind exact search would find no line equal to it.
    bool MayHold(const SLine& line) const;
    // The box now holds this line as well.
    void Insert(const SLine& line);

private:
    SLine KeyedLine(std::wstring text) const;

    LCID m_lcid;
    DWORD m_dwBoxStyle;
    std::unordered_set<std::string> m_keys;
    // Lines with characters the key is not trusted for, in a box of their own with the
    // box's style and locale, searched the box's own way.
    CWindowHandle m_untrusted;
    bool m_bUntrustedLost = false; // a line it could not take: every line may be held
};
