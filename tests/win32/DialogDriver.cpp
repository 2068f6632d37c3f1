/*
 * Works a modal dialog from a second thread while the constructing thread goes on to run the
 * dialog's loop. The driver's thread polls this process's top-level windows for the caption, hands
 * the handle to the script, and then waits for that window to be destroyed. Most script steps are
 * sends with a time limit; a click that brings up a message box is posted, since its handler does
 * not return while the box is up. Construct the driver before the call that opens the dialog and
 * let it go out of scope after that call returns, because its destructor joins the thread.
 */
#include "DialogDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>

using devhost::kWaitBoundMs;

namespace {

// Travels through EnumWindows by LPARAM; hFound keeps its initial null when no window matches.
struct SCaptionSearch {
    const wchar_t* pszCaption; // null: any caption
    HWND hFound;
};

// Only this process's dialogs: test programs running side by side show the same ones.
BOOL CALLBACK FindOwnDialog(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<SCaptionSearch*>(lParam);
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    wchar_t szClass[16] = {};
    ::GetClassNameW(hWnd, szClass, 16);
    // Read without a message: the window's thread may be waiting for this one.
    wchar_t szCaption[256] = {};
    ::InternalGetWindowText(hWnd, szCaption, 256);
    // Message boxes have the dialog class #32770 too, so a search with a null caption finds them
    // as well.
    if (dwProcess == ::GetCurrentProcessId() && std::wstring(szClass) == L"#32770" &&
        (!pSearch->pszCaption || std::wcscmp(pSearch->pszCaption, szCaption) == 0) &&
        ::IsWindowVisible(hWnd)) {
        pSearch->hFound = hWnd;
        // FALSE ends the enumeration, so the first match is the one kept.
        return FALSE;
    }
    return TRUE;
}

// A message to a window of the thread that runs the modal loop: a step that thread does
// not handle within the bound fails instead of hanging the script.
LRESULT Send(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    // A failed send is reported and then read as 0, so a list box that does not answer counts as
    // having no lines.
    LRESULT nResult = 0;
    if (!devhost::SendWithin(hWnd, nMessage, wParam, lParam, &nResult))
        ADD_FAILURE() << "message 0x" << std::hex << nMessage << std::dec << " to control "
                      << ::GetDlgCtrlID(hWnd) << " was not handled within " << kWaitBoundMs
                      << " ms (a message box of its own up?)";
    return nResult;
}

struct SOwnedSearch {
    HWND hOwner;
    HWND hFound;
};

// Matches by owner instead of caption, so a message box is found whatever its title is.
BOOL CALLBACK FindOwnedDialog(HWND hWnd, LPARAM lParam) {
    auto* pSearch = reinterpret_cast<SOwnedSearch*>(lParam);
    wchar_t szClass[16] = {};
    ::GetClassNameW(hWnd, szClass, 16);
    if (std::wstring(szClass) == L"#32770" && ::GetWindow(hWnd, GW_OWNER) == pSearch->hOwner &&
        ::IsWindowVisible(hWnd)) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

// Cancels every dialog of this process that is still up, so that a failed script cannot
// leave the test's thread in a modal loop for ever.
BOOL CALLBACK CancelDialog(HWND hWnd, LPARAM) {
    wchar_t szClass[16] = {};
    ::GetClassNameW(hWnd, szClass, 16);
    DWORD dwProcess = 0;
    ::GetWindowThreadProcessId(hWnd, &dwProcess);
    // Posted, not sent: a thread that is stuck cannot hold up the cancelling of the other dialogs.
    if (std::wstring(szClass) == L"#32770" && dwProcess == ::GetCurrentProcessId())
        ::PostMessageW(hWnd, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

} // namespace

// EnumWindows also returns FALSE when a callback stops it on a match, so the outcome is read from
// hFound.
HWND OwnDialog(const wchar_t* pszCaption) {
    SCaptionSearch search = {pszCaption, nullptr};
    ::EnumWindows(&FindOwnDialog, reinterpret_cast<LPARAM>(&search));
    return search.hFound;
}

// The member copies the caption before the lambda moves it away: m_caption is declared first and
// so is initialised first. The destructor's message needs that copy, and the thread needs its own.
CDialogDriver::CDialogDriver(std::wstring caption, std::function<void(HWND)> script)
    : m_caption(caption), m_thread([caption = std::move(caption), script = std::move(script)] {
          HWND hDlg = nullptr;
          // The condition stores the handle as it polls, so hDlg is set once the wait succeeds.
          if (!devhost::WaitUntil([&] { return (hDlg = OwnDialog(caption.c_str())) != nullptr; })) {
              ADD_FAILURE() << "the dialog \"" << caption << "\" did not appear within "
                            << kWaitBoundMs << " ms";
              ::EnumWindows(&CancelDialog, 0);
              return;
          }
          script(hDlg);
          // The script itself has to close the dialog; ending without a closing click is reported
          // here.
          if (!devhost::WaitUntil([&] { return !::IsWindow(hDlg); })) {
              ADD_FAILURE() << "the dialog \"" << caption << "\" was still open " << kWaitBoundMs
                            << " ms after the script";
              ::EnumWindows(&CancelDialog, 0);
          }
      }) {}

CDialogDriver::~CDialogDriver() {
    if (!m_thread.Join())
        ADD_FAILURE() << "the script on the dialog \"" << m_caption << "\" did not end within "
                      << kWaitBoundMs << " ms of the dialog's end";
}

std::vector<std::string> ListBoxLines(HWND hDlg, int nId) {
    HWND hList = ::GetDlgItem(hDlg, nId);
    std::vector<std::string> lines;
    const int nCount = static_cast<int>(Send(hList, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        const int nLength = static_cast<int>(Send(hList, LB_GETTEXTLEN, i, 0));
        // One byte more than the length, for the terminator LB_GETTEXT writes. LB_ERR is negative
        // and is taken as length 0.
        std::string text(static_cast<size_t>(nLength > 0 ? nLength : 0) + 1, '\0');
        const int nCopied =
            static_cast<int>(Send(hList, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&text[0])));
        // Cut to the bytes really copied: for "A" the buffer has 2 bytes, 1 is copied and the
        // terminator goes.
        text.resize(static_cast<size_t>(nCopied > 0 ? nCopied : 0));
        lines.push_back(text);
    }
    return lines;
}

std::string ControlText(HWND hDlg, int nId) {
    // Text beyond 1023 bytes is cut, as WM_GETTEXT counts the terminator in the size.
    char szText[1024] = {};
    Send(::GetDlgItem(hDlg, nId), WM_GETTEXT, sizeof szText, reinterpret_cast<LPARAM>(szText));
    return szText;
}

void Click(HWND hDlg, int nId) {
    Send(::GetDlgItem(hDlg, nId), BM_CLICK, 0, 0);
}

// The click is posted because a sent one would return only after the message box had been closed.
HWND ClickExpectingMessageBox(HWND hDlg, int nId) {
    ::PostMessageA(::GetDlgItem(hDlg, nId), BM_CLICK, 0, 0);
    SOwnedSearch search = {hDlg, nullptr};
    if (!devhost::WaitUntil([&] {
            ::EnumWindows(&FindOwnedDialog, reinterpret_cast<LPARAM>(&search));
            return search.hFound != nullptr;
        }))
        ADD_FAILURE() << "no message box came up within " << kWaitBoundMs
                      << " ms of the click on button " << nId;
    return search.hFound;
}

SMessageBox ReadAndCloseMessageBox(HWND hBox) {
    SMessageBox box = {};
    // No box came up, which the caller's wait has already reported: the empty result lets the
    // script go on.
    if (!hBox)
        return box;
    box.strText = ControlText(hBox, 0xFFFF);
    char szCaption[256] = {};
    Send(hBox, WM_GETTEXT, sizeof szCaption, reinterpret_cast<LPARAM>(szCaption));
    box.strCaption = szCaption;
    // The icon control holds the system's information icon for MB_ICONINFORMATION.
    const HICON hIcon = reinterpret_cast<HICON>(
        Send(::GetDlgItem(hBox, 0x0440 /* the box's icon */), STM_GETICON, 0, 0));
    // 32516 is the information icon. The system's icons are shared, so loading it again gives the
    // same handle to compare. Another icon gives 0xFFFFFFFF, which equals no single MB_ICON value.
    box.nIconStyle = hIcon && hIcon == ::LoadIconA(nullptr, MAKEINTRESOURCEA(32516))
                         ? MB_ICONINFORMATION
                         : (hIcon ? 0xFFFFFFFF : 0);
    Send(hBox, WM_COMMAND, IDOK, 0);
    return box;
}

void SelectLines(HWND hDlg, const std::vector<int>& lines) {
    HWND hList = ::GetDlgItem(hDlg, 2000);
    // Index -1 applies to the whole list, so earlier selections do not add to this one. LB_SETSEL
    // sends the dialog no LBN_SELCHANGE.
    Send(hList, LB_SETSEL, FALSE, -1);
    for (int nLine : lines)
        Send(hList, LB_SETSEL, TRUE, nLine);
}

// The caret and the selection are set first and the notification is sent last, by hand, because
// these messages do not cause one and the dialog's handler must find the new state in place.
void MakeCurrent(HWND hDlg, int nLine) {
    HWND hList = ::GetDlgItem(hDlg, 2000);
    Send(hList, LB_SETCARETINDEX, nLine, FALSE);
    Send(hList, LB_SETSEL, FALSE, -1);
    Send(hList, LB_SETSEL, TRUE, nLine);
    Send(hDlg, WM_COMMAND, MAKEWPARAM(2000, LBN_SELCHANGE), reinterpret_cast<LPARAM>(hList));
}
