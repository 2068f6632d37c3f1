// A list box of narrow strings, through its narrow messages.
#pragma once

#include "Wnd.h"

class CListBox : public CWnd {
public:
    int GetCount() const { return static_cast<int>(SendMessage(LB_GETCOUNT)); }
    int AddString(const char* psz) {
        return static_cast<int>(SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(psz)));
    }
    // Each item carries one pointer-sized value of its owner's, 0 for a new item.
    int SetItemDataPtr(int nIndex, const void* pData) {
        return static_cast<int>(
            SendMessage(LB_SETITEMDATA, nIndex, reinterpret_cast<LPARAM>(pData)));
    }
    // Null for an index outside the box.
    void* GetItemDataPtr(int nIndex) const {
        const LRESULT nData = SendMessage(LB_GETITEMDATA, nIndex);
        return nData == LB_ERR ? nullptr : reinterpret_cast<void*>(nData);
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
