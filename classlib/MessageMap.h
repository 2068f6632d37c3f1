// Command message maps: each window class lists the control notifications it handles,
// and chains to its base class's list.
#pragma once

#include "Object.h"

#include <windows.h>

#include <cstddef>

class CCmdTarget;

using AFX_PMSG = void (CCmdTarget::*)();

struct AFX_MSGMAP_ENTRY {
    UINT nCode; // notification code of WM_COMMAND
    UINT nID;   // control id
    AFX_PMSG pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* pBaseMap;
    const AFX_MSGMAP_ENTRY* pEntries;
    std::size_t nEntries;
};

// An entry for a handler of a class derived from CCmdTarget.
template <class T> constexpr AFX_MSGMAP_ENTRY CommandEntry(UINT nCode, UINT nID, void (T::*pfn)()) {
    return {nCode, nID, static_cast<AFX_PMSG>(pfn)};
}

class CCmdTarget : public CObject {
public:
    virtual const AFX_MSGMAP* GetMessageMap() const;

protected:
    // Calls the handler listed for the notification, searching this class's map first;
    // false when none is listed.
    bool DispatchCommand(UINT nCode, UINT nID);
};
