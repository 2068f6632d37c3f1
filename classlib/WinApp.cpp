/*
 * Runs a module's application object from start-up to shut-down and gives the message loop its
 * hooks for translation and idle time. The CWinApp constructor records the object in the module's
 * static state, where AfxInitDllModule later finds it, so it must be constructed before that call.
 * Start-up and shut-down both switch to the module's state before they call the application.
 */
#include "WinApp.h"

#include "ModuleState.h"
#include "Wnd.h"

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (!pMsg)
        return FALSE;
    // Windows without an attached wrapper are passed over, and the walk goes on to the parent
    // until one handles the message.
    for (HWND hWnd = pMsg->hwnd; hWnd; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd && pWnd->PreTranslateMessage(pMsg))
            return TRUE;
    }
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    // The first pass leaves the wrappers alone, since a caller may still be using one
    // it got during the message just handled; the next pass frees them.
    if (lCount <= 0)
        return TRUE;
    AFX_MODULE_STATE* pState = AfxGetModuleState();
    pState->m_mapWindows.DeleteTemporaries();
    pState->m_mapDCs.DeleteTemporaries();
    return FALSE;
}

CWinApp::CWinApp(const char* pszAppName) : m_pszAppName(pszAppName) {
    AfxGetStaticModuleState()->m_pCurrentWinApp = this;
}

CWinApp::~CWinApp() {
    AFX_MODULE_STATE* pState = AfxGetStaticModuleState();
    // Another application constructed since may have taken the place, and its entry must stay.
    if (pState->m_pCurrentWinApp == this)
        pState->m_pCurrentWinApp = nullptr;
}

BOOL CWinApp::InitInstance() {
    return TRUE;
}

int CWinApp::ExitInstance() {
    return 0;
}

const char* AfxGetAppName() {
    CWinApp* pApp = AfxGetApp();
    return pApp && pApp->m_pszAppName ? pApp->m_pszAppName : "";
}

namespace {

CString FileTitle(HINSTANCE hInstance) {
    char szPath[MAX_PATH + 1] = {};
    // The length is 0 on failure, which makes the title empty.
    const DWORD nLength = ::GetModuleFileNameA(hInstance, szPath, MAX_PATH);
    CString strPath(szPath, static_cast<int>(nLength));
    int nStart = 0;
    for (int nFound; (nFound = strPath.Find("\\", nStart)) >= 0;)
        nStart = nFound + 1;
    CString strTitle = strPath.Mid(nStart);
    int nDot = -1;
    // Finds the last dot, so that a file named a.b.dll gives a.b.
    for (int nFound; (nFound = strTitle.Find(".", nDot + 1)) >= 0;)
        nDot = nFound;
    return nDot >= 0 ? strTitle.Left(nDot) : strTitle;
}

} // namespace

BOOL AfxInitDllModule(HINSTANCE hInstance) {
    AFX_MODULE_STATE* pState = AfxGetStaticModuleState();
    AFX_MAINTAIN_STATE2 state(pState);
    // With no TLS index left for it, the state cannot be switched: the module would run on
    // a state not its own.
    if (AfxGetModuleState() != pState)
        return FALSE;
    pState->m_hCurrentInstanceHandle = hInstance;
    pState->m_hCurrentResourceHandle = hInstance;
    CWinApp* pApp = pState->m_pCurrentWinApp;
    if (!pApp)
        return TRUE;
    pApp->m_hInstance = hInstance;
    if (!pApp->m_pszAppName) {
        pApp->m_strAppName = FileTitle(hInstance);
        // Points into the storage of m_strAppName, which must therefore not change while the name
        // is in use.
        pApp->m_pszAppName = pApp->m_strAppName;
    }
    if (!pApp->InitInstance()) {
        // ExitInstance runs after a failed InitInstance too, so it must cope with a start that was
        // only partly done.
        pApp->ExitInstance();
        return FALSE;
    }
    return TRUE;
}

void AfxTermDllModule() {
    AFX_MODULE_STATE* pState = AfxGetStaticModuleState();
    AFX_MAINTAIN_STATE2 state(pState);
    if (CWinApp* pApp = pState->m_pCurrentWinApp)
        pApp->ExitInstance();
    pState->m_mapWindows.DeleteTemporaries();
    pState->m_mapDCs.DeleteTemporaries();
}
