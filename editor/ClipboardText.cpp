#include "ClipboardText.h"

#include "classlib/Win32Handles.h"

#include <climits>
#include <vector>

namespace {

// The narrow form, sized by the conversion's own answer, so that a code page that needs
// more than two bytes a unit still converts. The text ends at its terminator or at the end
// of its memory block, whichever comes first: another program may have put text there
// without a terminator.
CString Narrow(const wchar_t* pwch, size_t nMaxUnits) {
    size_t nUnits = 0;
    while (nUnits < nMaxUnits && pwch[nUnits] != L'\0')
        ++nUnits;
    if (nUnits == 0 || nUnits > static_cast<size_t>(INT_MAX))
        return CString();
    const int nWide = static_cast<int>(nUnits);
    const int nBytes =
        ::WideCharToMultiByte(CP_THREAD_ACP, 0, pwch, nWide, nullptr, 0, nullptr, nullptr);
    if (nBytes <= 0)
        return CString();
    std::vector<char> buffer(static_cast<size_t>(nBytes));
    const int nWritten = ::WideCharToMultiByte(CP_THREAD_ACP, 0, pwch, nWide, buffer.data(), nBytes,
                                               nullptr, nullptr);
    return nWritten > 0 ? CString(buffer.data(), nWritten) : CString();
}

} // namespace

EClipboardText ReadClipboardText(HWND hOwner, CString& strText) {
    strText.Empty();
    CClipboardOpen clipboard(hOwner);
    if (!clipboard.IsOpen())
        return EClipboardText::NotOpened;
    HANDLE hData = ::GetClipboardData(CF_UNICODETEXT);
    if (!hData)
        return EClipboardText::NoText;
    CGlobalLock lock(hData);
    if (lock.Data())
        strText =
            Narrow(static_cast<const wchar_t*>(lock.Data()), ::GlobalSize(hData) / sizeof(wchar_t));
    return EClipboardText::Read;
}
