// A list box of narrow strings, through its narrow messages.
#pragma once

#include "Wnd.h"

class CListBox : public CWnd {
public:
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int AddString(const char* psz) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz)));
    }
    int DeleteString(int nIndex) { return static_cast<int>(SendMessage(LB_DELETESTRING, nIndex)); }
    int GetSel(int nIndex) const { return static_cast<int>(SendMessage(LB_GETSEL, nIndex)); }
    int GetCurSel() const { return static_cast<int>(SendMessage(LB_GETCURSEL)); }
    // Without regard to letter case; LB_ERR when no line equals the text.
    int FindStringExact(int nStartAfter, const char* psz) const {
        return static_cast<int>(
            SendMessage(LB_FINDSTRINGEXACT, nStartAfter, reinterpret_cast<LPARAM>(psz)));
    }
    // The item's text; empty for an index outside the box.
    void GetText(int nIndex, CString& strText) const;
};
