/*
 * Fetches an item's text with two messages, the first giving the length that sizes the buffer for
 * the second.
 */
#include "ListBox.h"

#include <vector>

void CListBox::GetText(int nIndex, CString& strText) const {
    const int nLength = static_cast<int>(SendMessage(LB_GETTEXTLEN, nIndex));
    if (nLength < 0) {
        strText.Empty();
        return;
    }
    // One byte more for the terminator LB_GETTEXT writes.
    std::vector<char> buffer(static_cast<size_t>(nLength) + 1, '\0');
    const int nCopied =
        static_cast<int>(SendMessage(LB_GETTEXT, nIndex, reinterpret_cast<LPARAM>(buffer.data())));
    strText = CString(buffer.data(), nCopied > 0 ? nCopied : 0);
}
