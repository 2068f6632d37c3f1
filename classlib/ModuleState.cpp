#include "ModuleState.h"

namespace {

// Null while the thread runs outside every module's entry points.
thread_local AFX_MODULE_STATE* t_pCurrentState = nullptr;

AFX_MODULE_STATE* OutsideModuleState() {
    static AFX_MODULE_STATE state;
    return &state;
}

} // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    // A function-local object, so that the application object's constructor can reach it
    // whatever the order of static initialisation.
    static AFX_MODULE_STATE state;
    return &state;
}

AFX_MODULE_STATE* AfxGetModuleState() {
    return t_pCurrentState ? t_pCurrentState : OutsideModuleState();
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState()->m_pCurrentWinApp;
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState) noexcept
    : m_pPrevState(t_pCurrentState) {
    t_pCurrentState = pNewState;
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    t_pCurrentState = m_pPrevState;
}
