/*
 * Runs a modal dialog. DoModal hands its own object through the system's call to DialogProc, which
 * attaches the window at WM_INITDIALOG and from then on finds the object by window handle.
 * OnMessage offers commands to the message map, then to OnOK and OnCancel. A handler's exception
 * waits in m_pendingException until the system call has returned.
 */
#include "Dialog.h"

#include "ModuleState.h"

#include <utility>

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    HWND hControl = ::GetDlgItem(pDX->m_pDlgWnd->m_hWnd, nIDC);
    // UpdateData runs the exchange at start-up and again on OK; the second pass finds the control
    // bound and stops here.
    if (rControl.m_hWnd == hControl)
        return;
    rControl.Detach(); // bound to a control of an earlier run of the dialog
    rControl.Attach(hControl);
}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd) {}

INT_PTR CDialog::DoModal() {
    m_pendingException = nullptr;
    const INT_PTR nResult = ::DialogBoxParamA(
        AfxGetResourceHandle(), MAKEINTRESOURCEA(m_nIDTemplate),
        m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr, &DialogProc, reinterpret_cast<LPARAM>(this));
    // The exchange empties the member before the throw, so the dialog keeps no hold on the
    // exception.
    if (m_pendingException)
        std::rethrow_exception(std::exchange(m_pendingException, nullptr));
    return nResult;
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    return ::IsDialogMessageA(m_hWnd, pMsg);
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    DoDataExchange(&dx);
    return TRUE;
}

void CDialog::EndDialog(int nResult) {
    ::EndDialog(m_hWnd, nResult);
}

void CDialog::DoDataExchange(CDataExchange*) {}

void CDialog::OnOK() {
    UpdateData(TRUE);
    EndDialog(IDOK);
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

INT_PTR CDialog::OnMessage(UINT nMessage, WPARAM wParam) {
    switch (nMessage) {
    case WM_COMMAND: {
        const UINT nID = LOWORD(wParam);
        const UINT nCode = HIWORD(wParam);
        // The map comes first: a handler that takes the IDOK click keeps OnOK from running.
        if (DispatchCommand(nCode, nID))
            return TRUE;
        if (nID == IDOK && nCode == BN_CLICKED) {
            OnOK();
            return TRUE;
        }
        if (nID == IDCANCEL) {
            OnCancel();
            return TRUE;
        }
        return FALSE;
    }
    case WM_NCDESTROY:
        // The last message a window gets; letting go of the handle here leaves the object free for
        // another DoModal.
        Detach();
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR CALLBACK CDialog::DialogProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam) {
    AFX_MAINTAIN_STATE2 state(AfxGetStaticModuleState());
    CDialog* pDialog = nullptr;
    try {
        if (nMessage == WM_INITDIALOG) {
            pDialog = reinterpret_cast<CDialog*>(lParam);
            pDialog->Attach(hDlg);
            return pDialog->OnInitDialog();
        }
        // Messages sent before WM_INITDIALOG, such as WM_SETFONT, find no object yet and get
        // FALSE, the system's default handling.
        pDialog = static_cast<CDialog*>(FromHandlePermanent(hDlg));
        return pDialog ? pDialog->OnMessage(nMessage, wParam) : FALSE;
    } catch (...) {
        // No exception may pass through the system's frames: end the dialog and raise it
        // again from DoModal.
        if (pDialog) {
            pDialog->m_pendingException = std::current_exception();
            ::EndDialog(hDlg, IDCANCEL);
        }
        return TRUE;
    }
}
