/*
 * Puts time limits on waiting for a dialog, sending a message and running a thread, so that a
 * window or thread that hangs cannot hold up the caller for good.
 */
#include "BoundedWait.h"

#include <process.h>

#include <cwchar>

namespace devhost {

namespace {

BOOL CALLBACK FindVisibleDialog(HWND hWnd, LPARAM lParam) {
    wchar_t szClass[16] = {};
    ::GetClassNameW(hWnd, szClass, 16);
    // #32770 is the window class of standard dialogs; TRUE goes on to the next window, and FALSE
    // below ends the enumeration.
    if (std::wcscmp(szClass, L"#32770") != 0 || !::IsWindowVisible(hWnd))
        return TRUE;
    *reinterpret_cast<HWND*>(lParam) = hWnd;
    return FALSE;
}

} // namespace

HWND WaitForThreadDialog(DWORD dwThread, DWORD dwBoundMs) {
    HWND hDlg = nullptr;
    WaitUntil(
        [&] {
            ::EnumThreadWindows(dwThread, &FindVisibleDialog, reinterpret_cast<LPARAM>(&hDlg));
            return hDlg != nullptr;
        },
        dwBoundMs);
    // Still null when no dialog showed within the bound.
    return hDlg;
}

bool SendWithin(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult,
                DWORD dwBoundMs) {
    DWORD_PTR nResult = 0;
    const bool bHandled = ::SendMessageTimeoutA(hWnd, nMessage, wParam, lParam, SMTO_NORMAL,
                                                dwBoundMs, &nResult) != 0;
    // Stored even when the send failed or timed out, so the return value must be checked first.
    if (pResult)
        *pResult = static_cast<LRESULT>(nResult);
    return bHandled;
}

// The thread may enter Run before this constructor returns, so m_body must be initialised before
// m_hThread.
CBoundedThread::CBoundedThread(std::function<void()> body)
    : m_body(std::move(body)),
      // The C runtime's own thread start, which sets up its per-thread state.
      m_hThread(reinterpret_cast<HANDLE>(::_beginthreadex(nullptr, 0, &Run, this, 0, nullptr))) {}

CBoundedThread::~CBoundedThread() {
    if (m_hThread)
        Join();
}

bool CBoundedThread::Join(DWORD dwBoundMs) {
    // No thread to wait for: it never started, or an earlier Join has closed it.
    if (!m_hThread)
        return false;
    const bool bEnded = ::WaitForSingleObject(m_hThread, dwBoundMs) == WAIT_OBJECT_0;
    if (!bEnded) {
        // Left running it could touch the caller's objects after they are gone.
        ::TerminateThread(m_hThread, 1);
        ::WaitForSingleObject(m_hThread, dwBoundMs);
    }
    ::CloseHandle(m_hThread);
    m_hThread = nullptr;
    return bEnded;
}

unsigned __stdcall CBoundedThread::Run(void* pSelf) {
    static_cast<CBoundedThread*>(pSelf)->m_body();
    return 0;
}

} // namespace devhost
