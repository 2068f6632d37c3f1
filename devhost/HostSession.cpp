#include "HostSession.h"

#include "CallSlot.h"

#include <stdexcept>

namespace devhost {

namespace {

using GetPluginObjectFn = void*(__stdcall*)(int, int);

// Positions in the module's tables.
enum : int { kQueryInterface = 0 };
enum : int { kInitialize = 3, kOnNotify = 4, kPluginRelease = 5 };
enum : int { kPreTranslateMessage = 1, kOnIdle = 2 };
enum : int { kCreatePage = 2, kProviderRelease = 3 };
enum : int { kSetContext = 1, kSetRect = 2, kDraw = 3, kPageRelease = 4, kOnContextMenu = 5 };
enum : int { kExecuteCommandItem = 3 };

constexpr int kNotifyRegisterProvider = 26000;
constexpr int kKLinePage = 2018;

} // namespace

CHostSession::CHostSession(const std::string& strModulePath, const std::string& strHomeDirectory,
                           const std::vector<SBar>& bars, const CFormulaIndex& index)
    : m_hModule(::LoadLibraryA(strModulePath.c_str())),
      m_host(m_log, m_hostServices, strHomeDirectory) {
    if (!m_hModule)
        throw std::runtime_error("cannot load " + strModulePath);
    const auto pfnGetObject = reinterpret_cast<GetPluginObjectFn>(
        reinterpret_cast<void*>(::GetProcAddress(m_hModule, "DllGetPluginObject2017")));
    if (!pfnGetObject || !(m_pPlugin = pfnGetObject(1, 1))) {
        ::FreeLibrary(m_hModule);
        throw std::runtime_error(strModulePath + " hands out no plug-in object");
    }

    for (int nLine = 0; nLine < index.LineCount(); ++nLine) {
        m_services.lineIndex.lines[index.LineName(nLine)] = nLine;
        m_services.catalog.displayNames[nLine] = index.DisplayName(nLine);
    }
    m_services.bars.date = [&bars](int nBar) {
        return nBar >= 0 && nBar < static_cast<int>(bars.size())
                   ? bars[static_cast<size_t>(nBar)].nDate
                   : 0u;
    };
    m_services.bars.time = [&bars](int nBar) {
        return nBar >= 0 && nBar < static_cast<int>(bars.size())
                   ? bars[static_cast<size_t>(nBar)].nTime
                   : 0u;
    };
    m_services.bars.value = [&index](int nBar, int nLine) { return index.Value(nBar, nLine); };
    m_services.colors.background = RGB(0, 0, 0);
    m_services.colors.text = RGB(255, 255, 84);

    CallSlot<int>(m_pPlugin, kInitialize, &m_host);
    CallSlot<void>(m_pPlugin, kOnNotify, kNotifyRegisterProvider);
    if (!m_site.providers.empty())
        m_pProvider = m_site.providers.front();
    if (m_pProvider)
        m_pPage = CallSlot<void*>(m_pProvider, kCreatePage, kKLinePage);
    if (!m_pPage) {
        ReleaseAll();
        throw std::runtime_error(strModulePath + " creates no corner page");
    }
    CallSlot<void>(m_pPage, kSetContext, m_services.Context());
}

CHostSession::~CHostSession() {
    ReleaseAll();
}

void CHostSession::ReleaseAll() {
    if (m_pPage)
        CallSlot<void>(m_pPage, kPageRelease);
    if (m_pProvider)
        CallSlot<void>(m_pProvider, kProviderRelease);
    if (m_pPlugin)
        CallSlot<void>(m_pPlugin, kPluginRelease);
    m_pPage = m_pProvider = m_pPlugin = nullptr;
    if (m_hModule)
        ::FreeLibrary(m_hModule);
    m_hModule = nullptr;
}

void CHostSession::SetRect(const RECT& rc) {
    CallSlot<void>(m_pPage, kSetRect, rc.left, rc.top, rc.right, rc.bottom);
}

void CHostSession::Draw(HDC hDC) {
    CallSlot<void>(m_pPage, kDraw, hDC);
}

void CHostSession::OnContextMenu(int nValue) {
    CallSlot<int>(m_pPage, kOnContextMenu, nValue, 0);
}

void CHostSession::ExecuteCommand(int nCommandId) {
    CHostCommandItem item(m_log, nCommandId);
    void* pItems = CallSlot<void*>(m_pPage, kQueryInterface, 3);
    CallSlot<void>(pItems, kExecuteCommandItem, &item);
}

bool CHostSession::PreTranslateMessage(MSG* pMsg) {
    void* pRegular = CallSlot<void*>(m_pPlugin, kQueryInterface, 91);
    return CallSlot<BOOL>(pRegular, kPreTranslateMessage, pMsg) != FALSE;
}

void CHostSession::Idle() {
    void* pRegular = CallSlot<void*>(m_pPlugin, kQueryInterface, 91);
    for (LONG nCount = 0; CallSlot<BOOL>(pRegular, kOnIdle, nCount); ++nCount) {
    }
}

} // namespace devhost
