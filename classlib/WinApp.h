// Application object of a module. Constructing it makes it the application of the
// module's own state; the module's start-up gives it its instance handle and name.
#pragma once

#include "Object.h"
#include "String.h"

#include <windows.h>

class CWinThread : public CObject {
public:
    // Offers a message to the module's own window it is for (or one of its ancestors)
    // before it is dispatched; TRUE when that window has handled it.
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    // Frees the temporary wrapper objects. TRUE while more idle passes are wanted.
    virtual BOOL OnIdle(LONG lCount);
};

class CWinApp : public CWinThread {
public:
    explicit CWinApp(const char* pszAppName = nullptr);
    ~CWinApp() override;

    virtual BOOL InitInstance();
    virtual int ExitInstance();

    // The name given at construction, or else the module's file name without extension.
    const char* m_pszAppName = nullptr;
    HINSTANCE m_hInstance = nullptr;

private:
    friend BOOL AfxInitDllModule(HINSTANCE hInstance);
    CString m_strAppName;
};

// Name of the current module's application; captions of its message boxes.
const char* AfxGetAppName();

// Start-up and shut-down of the module the class library is linked into.
BOOL AfxInitDllModule(HINSTANCE hInstance);
void AfxTermDllModule();
