// The lines of a list box by a sort key, so that a paste asks the box whether it holds a
// line only where the answer may be yes, and then has it start at the line that may be
// equal: a search of the box from its top goes through every line up to the one it finds,
// and a paste of n lines that asks so for each takes time growing with n squared.
#pragma once

#include "classlib/Win32Handles.h"

#include <windows.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
    // Where the box's case-blind exact search for the line is to start (LB_FINDSTRINGEXACT's
    // index: the item before the first that may equal it), or none where that search would
    // find no line equal to it. The search goes round the whole box from any start, so the
    // box's answer is the same.
    std::optional<int> SearchStart(const SLine& line) const;
    // The box now holds this line as well, as its item nIndex.
    void Insert(const SLine& line, int nIndex);

private:
    SLine KeyedLine(std::wstring text) const;

    LCID m_lcid;
    DWORD m_dwBoxStyle;
    std::unordered_map<std::string, int> m_keys; // the item of the first line of each key
    // Lines with characters the key is not trusted for, in a box of their own with the
    // box's style and locale, searched the box's own way, and their items in the box.
    CWindowHandle m_untrusted;
    std::vector<int> m_untrustedItems;
    bool m_bLineUnknown = false; // a line of the box not read or not kept: any may be equal
};
