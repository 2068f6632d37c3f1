// A modal dialog made from a template of the current module's resources. Its window
// procedure makes the module's own state current for every message, and passes control
// notifications to the message map; OK and Cancel end the dialog.
#pragma once

#include "Wnd.h"

#include <exception>

class CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
        : m_pDlgWnd(pDlgWnd), m_bSaveAndValidate(bSaveAndValidate) {}

    CWnd* m_pDlgWnd;
    BOOL m_bSaveAndValidate;
};

// Binds the wrapper to the dialog's control nIDC.
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);

class CDialog : public CWnd {
public:
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // IDOK or IDCANCEL as the dialog ended, -1 when it could not be made. An exception
    // raised by a handler ends the dialog and is raised again here.
    virtual INT_PTR DoModal();
    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    virtual void DoDataExchange(CDataExchange* pDX);
    virtual void OnOK();
    virtual void OnCancel();

private:
    BOOL UpdateData(BOOL bSaveAndValidate);
    void EndDialog(int nResult);

    static INT_PTR CALLBACK DialogProc(HWND hDlg, UINT nMessage, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(UINT nMessage, WPARAM wParam);

    UINT m_nIDTemplate;
    CWnd* m_pParentWnd;
    std::exception_ptr m_pendingException;
};
