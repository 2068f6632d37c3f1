// Module state: which module's resources, application object and wrapper maps the class
// library works with. Each thread has a current state; an entry point of the module makes
// the module's own state current for its duration with AFX_MAINTAIN_STATE2.
#pragma once

#include "HandleMap.h"
#include "Platform.h"

class CWinApp;

struct AFX_MODULE_STATE {
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    CWinApp* m_pCurrentWinApp = nullptr;
    CHandleMap m_mapWindows;
    CHandleMap m_mapDCs;
};

// The state of the module that this copy of the class library is linked into.
AFX_MODULE_STATE* AfxGetStaticModuleState();

// The calling thread's current state. Until some module switches, that is a state of no
// module: no instance, no application.
AFX_MODULE_STATE* AfxGetModuleState();

HINSTANCE AfxGetResourceHandle();
CWinApp* AfxGetApp();

// Makes a state current for the calling thread and gives the previous one back on every
// way out of the scope, an exception passing through included.
class AFX_MAINTAIN_STATE2 {
public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState) noexcept;
    ~AFX_MAINTAIN_STATE2();
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

private:
    AFX_MODULE_STATE* m_pPrevState;
};
