// The module loaded and driven as the charting application does it: the plug-in object,
// its handshake, the registered provider, and one page served by the sample chart. The
// destructor releases the page, the provider and the plug-in in that order, so the page
// writes its observer file.
#pragma once

#include "FormulaIndex.h"
#include "HostObjects.h"
#include "PageHostObjects.h"
#include "SampleData.h"

#include <windows.h>

#include <string>
#include <vector>

namespace devhost {

class CHostSession {
public:
    // strHomeDirectory ends in a backslash. Throws std::runtime_error when the module
    // cannot be loaded or answers none of the handshake.
    CHostSession(const std::string& strModulePath, const std::string& strHomeDirectory,
                 const std::vector<SBar>& bars, const CFormulaIndex& index);
    ~CHostSession();
    CHostSession(const CHostSession&) = delete;
    CHostSession& operator=(const CHostSession&) = delete;

    void SetRect(const RECT& rc);
    void Draw(HDC hDC);
    void OnContextMenu(int nValue);
    // Delivers a chosen menu command to the page, as the host does after its menu.
    void ExecuteCommand(int nCommandId);
    // Offers a message to the module before it is dispatched; true when it handled it.
    bool PreTranslateMessage(MSG* pMsg);
    // Gives the module its idle time, as the host's message loop does.
    void Idle();

    CCallLog& Log() { return m_log; }
    CPluginHost& Host() { return m_host; }
    CPageServices& Services() { return m_services; }

private:
    void ReleaseAll();

    HMODULE m_hModule;
    CCallLog m_log;
    CCornerPageSite m_site{m_log};
    CHostServices m_hostServices{m_log, m_site};
    CPluginHost m_host;
    CPageServices m_services{m_log};
    void* m_pPlugin = nullptr;
    void* m_pProvider = nullptr;
    void* m_pPage = nullptr;
};

} // namespace devhost
