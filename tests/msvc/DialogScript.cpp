/*
 * Polls for a visible dialog from a thread timer and acts on it once. The constructor starts the
 * timer and sets g_pActive, through which the static OnTick reaches the object. Tick first
 * searches the thread's windows, and after a find only watches that the dialog goes away. The free
 * functions at the end are script steps that work by messages to the dialog's controls.
 */
#include "DialogScript.h"

#include "Report.h"

namespace {

constexpr UINT kTickMs = 20;
// Ticks the dialog is given to come up, and to go once its script has run.
constexpr int kTicksBound = 250;
// The script whose timer runs; one dialog is driven at a time.
CDialogScript* g_pActive = nullptr;

struct SDialogSearch {
    HWND hFound;
};

BOOL __stdcall FindDialog(HWND hWnd, LPARAM lParam) {
    char szClass[16] = {};
    GetClassNameA(hWnd, szClass, sizeof szClass);
    // "#32770" is the system's window class for dialogs; one still hidden is left for a later
    // tick.
    if (CText(szClass) == CText("#32770") && IsWindowVisible(hWnd)) {
        reinterpret_cast<SDialogSearch*>(lParam)->hFound = hWnd;
        return 0;
    }
    return 1;
}

} // namespace

CDialogScript::CDialogScript(Script script, void* pContext)
    : m_script(script), m_pContext(pContext), m_nTimer(SetTimer(nullptr, 0, kTickMs, &OnTick)) {
    // Setting this after SetTimer is in time, as ticks arrive only when the thread dispatches
    // messages.
    g_pActive = this;
}

CDialogScript::~CDialogScript() {
    KillTimer(nullptr, m_nTimer);
    g_pActive = nullptr;
    if (m_script && !m_hDlg)
        Fail(CText("the dialog did not come up"));
}

void __stdcall CDialogScript::OnTick(HWND, UINT, UINT_PTR, DWORD) {
    if (g_pActive)
        g_pActive->Tick();
}

void CDialogScript::Tick() {
    ++m_nTicks;
    if (!m_hDlg) {
        SDialogSearch search = {nullptr};
        EnumThreadWindows(GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&search));
        if (search.hFound) {
            // Set before the script runs: a tick that arrives while the script pumps messages then
            // does not start it again.
            m_hDlg = search.hFound;
            // The count restarts, so the bound of 250 ticks, about 5 seconds, runs from the find.
            m_nTicks = 0;
            if (m_script) {
                m_script(m_hDlg, m_pContext);
            } else {
                Fail(CText("a dialog came up: ").Append(DialogCaption(m_hDlg)));
                // Posted, not sent, so the dialog handles it after this tick has returned.
                PostMessageA(m_hDlg, win32::kWmCommand, win32::kIdCancel, 0);
                m_bCancelled = true;
            }
        }
        return;
    }
    if (IsWindow(m_hDlg) && m_nTicks >= kTicksBound && !m_bCancelled) {
        Fail(CText("the dialog was still up after its script"));
        PostMessageA(m_hDlg, win32::kWmCommand, win32::kIdCancel, 0);
        m_bCancelled = true;
    }
}

CText DialogCaption(HWND hDlg) {
    char sz[256] = {};
    GetWindowTextA(hDlg, sz, sizeof sz);
    return CText(sz);
}

CText ListBoxLines(HWND hDlg, int nId) {
    HWND hList = GetDlgItem(hDlg, nId);
    CText lines;
    const int nCount = static_cast<int>(SendMessageA(hList, win32::kLbGetCount, 0, 0));
    for (int i = 0; i < nCount; ++i) {
        char sz[512] = {};
        // LB_GETTEXT takes no buffer size, so the length is checked first; a line of 512 bytes or
        // more is listed as empty.
        if (SendMessageA(hList, win32::kLbGetTextLen, static_cast<WPARAM>(i), 0) <
            static_cast<LRESULT>(sizeof sz))
            SendMessageA(hList, win32::kLbGetText, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(sz));
        lines.Append(sz).Append("\n");
    }
    return lines;
}

void SelectOnly(HWND hDlg, int nListId, int nLine) {
    HWND hList = GetDlgItem(hDlg, nListId);
    // Index -1 clears every line, which has to come before the one selection.
    SendMessageA(hList, win32::kLbSetSel, 0, -1);
    SendMessageA(hList, win32::kLbSetSel, 1, nLine);
}

void Click(HWND hDlg, int nButtonId) {
    // Sent, so it returns only after the button's command has been handled.
    SendMessageA(GetDlgItem(hDlg, nButtonId), win32::kBmClick, 0, 0);
}
