#include "EditorBench.h"

#include "BenchClock.h"
#include "devhost/BoundedWait.h"
#include "devhost/CallSlot.h"
#include "tests/win32/PageCommandIds.h"
#include "devhost/PageHostObjects.h"
#include "devhost/Slots.h"

namespace {

constexpr int kIdLines = 2000;
constexpr int kIdDelete = 2002;
constexpr int kIdPaste = 2003;
constexpr DWORD kActionBoundMs = 300000;

LRESULT Send(HWND hWnd, UINT nMessage, WPARAM wParam = 0, LPARAM lParam = 0) {
    LRESULT nResult = 0;
    if (!devhost::SendWithin(hWnd, nMessage, wParam, lParam, &nResult, kActionBoundMs))
        Fail("a message to the editor was not handled in time");
    return nResult;
}

INT_PTR CALLBACK FloorDialogProc(HWND, UINT, WPARAM, LPARAM) {
    return FALSE;
}

// The editor's own dialog, made from the module's template and shown, with nothing of the
// editor's code behind it: its list box is the one the editor's messages go to. Each line
// carries item data, as each of the editor's opening lines does, so that the box tells the
// dialog of every line it deletes (WM_DELETEITEM) here as it does there.
class CFloorDialog {
public:
    CFloorDialog(HMODULE hModule, HWND hParent, const BenchLines& lines)
        : m_hDlg(
              ::CreateDialogParamA(hModule, MAKEINTRESOURCEA(2001), hParent, &FloorDialogProc, 0)) {
        if (!m_hDlg)
            Fail("cannot make the editor's dialog from the module's template");
        ::ShowWindow(m_hDlg, SW_SHOW);
        HWND hList = List();
        ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
        for (const std::string& line : lines) {
            const LRESULT nItem =
                ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            ::SendMessageA(hList, LB_SETITEMDATA, static_cast<WPARAM>(nItem),
                           reinterpret_cast<LPARAM>(&line));
        }
        ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
    }
    ~CFloorDialog() { ::DestroyWindow(m_hDlg); }
    CFloorDialog(const CFloorDialog&) = delete;
    CFloorDialog& operator=(const CFloorDialog&) = delete;

    HWND List() const { return ::GetDlgItem(m_hDlg, kIdLines); }

private:
    HWND m_hDlg;
};

// Around the timed messages: nothing when the box redraws after each, else its redrawing
// held off and then one repaint asked for, as the editor does.
void HoldRedraw(HWND hList, bool bRedrawEachLine) {
    if (!bRedrawEachLine)
        ::SendMessageA(hList, WM_SETREDRAW, FALSE, 0);
}
void RestoreRedraw(HWND hList, bool bRedrawEachLine) {
    if (bRedrawEachLine)
        return;
    ::SendMessageA(hList, WM_SETREDRAW, TRUE, 0);
    ::RedrawWindow(hList, nullptr, nullptr,
                   RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN);
}

// The dialog's own window procedure, wrapped for one action: the time its handling of the
// button's command takes, without the click's own messages around it. Other messages pass
// straight through, untimed, so that the clock is read only around the command itself.
WNDPROC g_pfnDialogProc = nullptr;
int g_nTimedButton = 0;
double g_dHandlerSeconds = 0;

LRESULT CALLBACK TimingDialogProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    const bool bTimed =
        nMessage == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == g_nTimedButton;
    if (!bTimed)
        return ::CallWindowProcA(g_pfnDialogProc, hWnd, nMessage, wParam, lParam);
    const LARGE_INTEGER from = Now();
    const LRESULT nResult = ::CallWindowProcA(g_pfnDialogProc, hWnd, nMessage, wParam, lParam);
    g_dHandlerSeconds = SecondsSince(from);
    return nResult;
}

} // namespace

double EditorActionSeconds(void* pPage, devhost::CCallLog& log, EEditorAction action,
                           int nExpectedCount) {
    double dSeconds = 0;
    int nCount = -1;
    const DWORD dwThread = ::GetCurrentThreadId();
    devhost::CBoundedThread user([&] {
        // The editor this thread's command opens, not a window of another program.
        HWND hDlg = devhost::WaitForThreadDialog(dwThread);
        if (!hDlg)
            Fail("the editor did not appear");
        HWND hList = ::GetDlgItem(hDlg, kIdLines);
        if (action == EEditorAction::DeleteAll)
            Send(hList, LB_SETSEL, TRUE, -1);
        g_nTimedButton = action == EEditorAction::Paste ? kIdPaste : kIdDelete;
        g_dHandlerSeconds = -1;
        g_pfnDialogProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TimingDialogProc)));
        Send(::GetDlgItem(hDlg, g_nTimedButton), BM_CLICK);
        ::SetWindowLongPtrA(hDlg, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnDialogProc));
        dSeconds = g_dHandlerSeconds;
        nCount = static_cast<int>(Send(hList, LB_GETCOUNT));
        ::PostMessageA(::GetDlgItem(hDlg, IDCANCEL), BM_CLICK, 0, 0);
    });
    devhost::CHostCommandItem item(log, kEditObserversId);
    CallSlot<void>(CallSlot<void*>(pPage, slot::kQueryInterface, 3), slot::kExecuteCommandItem,
                   &item);
    if (!user.Join(kActionBoundMs))
        Fail("the user's thread did not end");
    if (dSeconds < 0)
        Fail("the editor did not handle the click");
    if (nCount != nExpectedCount)
        Fail("the editor's box does not hold the lines the floor's does");
    return dSeconds;
}

double ListBoxPasteSeconds(HMODULE hModule, HWND hParent, const BenchLines& existing,
                           const BenchLines& pasted, bool bRedrawEachLine, int nExpectedCount) {
    const CFloorDialog dialog(hModule, hParent, existing);
    HWND hList = dialog.List();
    const LARGE_INTEGER from = Now();
    HoldRedraw(hList, bRedrawEachLine);
    for (const std::string& line : pasted) {
        const LPARAM lText = reinterpret_cast<LPARAM>(line.c_str());
        if (::SendMessageA(hList, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lText) == LB_ERR)
            ::SendMessageA(hList, LB_ADDSTRING, 0, lText);
    }
    RestoreRedraw(hList, bRedrawEachLine);
    const double dSeconds = SecondsSince(from);
    if (::SendMessageA(hList, LB_GETCOUNT, 0, 0) != nExpectedCount)
        Fail("the floor's box does not hold the lines expected");
    return dSeconds;
}

double ListBoxAddSeconds(HMODULE hModule, HWND hParent, const BenchLines& existing,
                         const BenchLines& pasted) {
    const CFloorDialog dialog(hModule, hParent, existing);
    HWND hList = dialog.List();
    const LARGE_INTEGER from = Now();
    HoldRedraw(hList, false);
    for (const std::string& line : pasted)
        ::SendMessageA(hList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    RestoreRedraw(hList, false);
    const double dSeconds = SecondsSince(from);
    if (::SendMessageA(hList, LB_GETCOUNT, 0, 0) !=
        static_cast<LRESULT>(existing.size() + pasted.size()))
        Fail("the floor's box does not hold the lines expected");
    return dSeconds;
}

double ListBoxDeleteSeconds(HMODULE hModule, HWND hParent, const BenchLines& existing,
                            bool bRedrawEachLine) {
    const CFloorDialog dialog(hModule, hParent, existing);
    HWND hList = dialog.List();
    ::SendMessageA(hList, LB_SETSEL, TRUE, -1);
    const LARGE_INTEGER from = Now();
    HoldRedraw(hList, bRedrawEachLine);
    for (int i = static_cast<int>(::SendMessageA(hList, LB_GETCOUNT, 0, 0)) - 1; i >= 0; --i) {
        if (::SendMessageA(hList, LB_GETSEL, static_cast<WPARAM>(i), 0) != 0)
            ::SendMessageA(hList, LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    }
    RestoreRedraw(hList, bRedrawEachLine);
    const double dSeconds = SecondsSince(from);
    if (::SendMessageA(hList, LB_GETCOUNT, 0, 0) != 0)
        Fail("the floor's box was not emptied");
    return dSeconds;
}
