// The one way the development host and the tests wait for something that another thread
// or process does: every wait has a bound of its own, so that something that never happens
// fails in seconds, and the caller says what it waited for, instead of hanging the run.
#pragma once

#include <windows.h>

#include <functional>

namespace devhost {

// Ample for a dialog to come up or a thread to end on a loaded machine, yet a stuck wait
// fails long before the test program's own time limit.
constexpr DWORD kWaitBoundMs = 10000;

// Polls until ready() holds; false when the bound passed first.
template <class Ready> bool WaitUntil(Ready ready, DWORD dwBoundMs = kWaitBoundMs) {
    const ULONGLONG nStart = ::GetTickCount64();
    while (!ready()) {
        if (::GetTickCount64() - nStart >= dwBoundMs)
            return false;
        ::Sleep(10);
    }
    return true;
}

// The first visible dialog among the windows of that thread, waited for within the bound;
// null when none came up. Only that thread's windows are looked at, never another program's.
HWND WaitForThreadDialog(DWORD dwThread, DWORD dwBoundMs = kWaitBoundMs);

// SendMessage to a window of another thread, which waits for that thread to handle it;
// false when it did not within the bound (the message may still be handled later).
bool SendWithin(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult = nullptr,
                DWORD dwBoundMs = kWaitBoundMs);

// A thread that is joined within a bound: one still running then is ended, so that the
// waiting thread goes on and the caller can fail saying what the thread was doing.
class CBoundedThread {
public:
    explicit CBoundedThread(std::function<void()> body);
    // Joins within the bound, as Join does, unless Join was called.
    ~CBoundedThread();
    CBoundedThread(const CBoundedThread&) = delete;
    CBoundedThread& operator=(const CBoundedThread&) = delete;

    // True when the thread ended by itself within the bound. Called once.
    bool Join(DWORD dwBoundMs = kWaitBoundMs);

private:
    static unsigned __stdcall Run(void* pSelf);

    std::function<void()> m_body;
    HANDLE m_hThread;
};

} // namespace devhost
