#include "ModuleState.h"

namespace {

AFX_MODULE_STATE* OutsideModuleState() {
    static AFX_MODULE_STATE state;
    return &state;
}

// The calling thread's current state; null while the thread runs outside every module's
// entry points.
#ifdef _WIN32
// A TLS index of the class library's own rather than a thread_local: mingw emulates
// thread_local with winpthread's keys, which give every thread that uses one a record with
// a TLS index and handles that winpthread never frees, more of them at each load of the
// module. This index is freed with the module's other statics at unload.
class CCurrentStateIndex {
public:
    CCurrentStateIndex() noexcept : m_nIndex(::TlsAlloc()) {}
    ~CCurrentStateIndex() {
        ::TlsFree(m_nIndex);
        m_nIndex = TLS_OUT_OF_INDEXES;
    }
    CCurrentStateIndex(const CCurrentStateIndex&) = delete;
    CCurrentStateIndex& operator=(const CCurrentStateIndex&) = delete;

    AFX_MODULE_STATE* Get() const noexcept {
        // TlsGetValue clears the last error; the caller's must survive a look at the state.
        const DWORD dwError = ::GetLastError();
        auto* pState = static_cast<AFX_MODULE_STATE*>(::TlsGetValue(m_nIndex));
        ::SetLastError(dwError);
        return pState;
    }
    void Set(AFX_MODULE_STATE* pState) const noexcept { ::TlsSetValue(m_nIndex, pState); }

private:
    DWORD m_nIndex;
};

CCurrentStateIndex& CurrentStateIndex() {
    static CCurrentStateIndex index;
    return index;
}

AFX_MODULE_STATE* CurrentState() {
    return CurrentStateIndex().Get();
}

void SetCurrentState(AFX_MODULE_STATE* pState) {
    CurrentStateIndex().Set(pState);
}
#else
thread_local AFX_MODULE_STATE* t_pCurrentState = nullptr;

AFX_MODULE_STATE* CurrentState() {
    return t_pCurrentState;
}

void SetCurrentState(AFX_MODULE_STATE* pState) {
    t_pCurrentState = pState;
}
#endif

} // namespace

AFX_MODULE_STATE* AfxGetStaticModuleState() {
    // A function-local object, so that the application object's constructor can reach it
    // whatever the order of static initialisation.
    static AFX_MODULE_STATE state;
    return &state;
}

AFX_MODULE_STATE* AfxGetModuleState() {
    AFX_MODULE_STATE* pState = CurrentState();
    return pState ? pState : OutsideModuleState();
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState()->m_pCurrentWinApp;
}

AFX_MAINTAIN_STATE2::AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* pNewState) noexcept
    : m_pPrevState(CurrentState()) {
    SetCurrentState(pNewState);
}

AFX_MAINTAIN_STATE2::~AFX_MAINTAIN_STATE2() {
    SetCurrentState(m_pPrevState);
}
