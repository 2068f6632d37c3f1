/*
 * Plays the charting application's side of the handshake, with each record leading the module to
 * the next. QueryService with 100 hands out the services, whose GetExtensionSite with 27, 2023
 * hands out the site, where RegisterProvider collects providers. The three records write to the
 * log given to them, and the host's settings and callbacks let a run rehearse refusals,
 * unterminated text and menu choices.
 */
#include "HostObjects.h"

#include "SlotTable.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace devhost {

void StopOnUnexpectedSlot(const char* pszInterface, std::size_t nPosition) {
    std::fprintf(stderr, "devhost: the module called %s position %u, which it must not use\n",
                 pszInterface, static_cast<unsigned>(nPosition));
    // ExitProcess does not go through exit(), so the message is pushed out first.
    std::fflush(stderr);
    ::ExitProcess(3);
}

void FillBuffer(char* pBuffer, std::size_t nSize, const std::string& text, EBufferFill fill) {
    switch (fill) {
    case EBufferFill::kTerminated: {
        // One byte is kept back for the terminator, so nSize must be at least 1. With nSize 5, an
        // 8-byte text gives 4 bytes and a terminator at index 4.
        const std::size_t nCopy = std::min(text.size(), nSize - 1);
        std::memcpy(pBuffer, text.data(), nCopy);
        pBuffer[nCopy] = '\0';
        break;
    }
    case EBufferFill::kWithoutTerminator:
        std::memcpy(pBuffer, text.data(), std::min(text.size(), nSize));
        break;
    }
}

namespace {

struct SiteTag {
    static constexpr const char* kName = "ICornerPageSite";
};
struct ServicesTag {
    static constexpr const char* kName = "IHostServices";
};
struct HostTag {
    static constexpr const char* kName = "IPluginHost";
};

// The pointer is kept as given, neither checked nor owned; a provider registered twice fills two
// entries.
int __stdcall RegisterProvider(CCornerPageSite* pSelf, void* pProvider) {
    pSelf->log.Add([&] { return std::string("ICornerPageSite::RegisterProvider"); });
    pSelf->providers.push_back(pProvider);
    return 1;
}

void* __stdcall GetExtensionSite(CHostServices* pSelf, int nKind, int nId) {
    pSelf->log.Add([&] {
        return std::string("IHostServices::GetExtensionSite(" + std::to_string(nKind) + ", " +
                           std::to_string(nId) + ")");
    });
    return nKind == 27 && nId == 2023 && !pSelf->bNoSite ? &pSelf->site : nullptr;
}

int __stdcall QueryService(CPluginHost* pSelf, int nServiceId, void** ppService) {
    pSelf->log.Add([&] {
        return std::string("IPluginHost::QueryService(" + std::to_string(nServiceId) + ")");
    });
    // Runs for any service number and before serviceAnswer is read, so the callback can still
    // change the answer to this very call.
    if (pSelf->onQueryService)
        pSelf->onQueryService();
    if (nServiceId != 100)
        return 0;
    switch (pSelf->serviceAnswer) {
    case EServiceAnswer::kServices:
        *ppService = &pSelf->services;
        return 1;
    case EServiceAnswer::kWritesNothing:
        return 0;
    case EServiceAnswer::kWritesNull:
        *ppService = nullptr;
        return 0;
    }
    return 0;
}

// The capacity leaves room for a terminator: the buffer is one byte longer.
int __stdcall GetHomeDirectory(CPluginHost* pSelf, char* pszBuffer, int cchMax) {
    pSelf->log.Add([&] {
        return std::string("IPluginHost::GetHomeDirectory(" + std::to_string(cchMax) + ")");
    });
    // With cchMax 260 the buffer counts as 261 bytes; an 8-byte home directory fits, and 8 is
    // returned, its terminator not counted.
    const size_t nSize = static_cast<size_t>(cchMax) + 1;
    FillBuffer(pszBuffer, nSize, pSelf->strHomeDirectory, pSelf->homeFill);
    return static_cast<int>(std::min(pSelf->strHomeDirectory.size(), nSize));
}

int __stdcall TrackPageMenu(CPluginHost* pSelf, int nValue, HINSTANCE hInstance, HMENU hMenu,
                            int nZero1, int nZero2, void* pItems) {
    pSelf->log.Add([&] { return std::string("IPluginHost::TrackPageMenu"); });
    STrackPageMenuCall call = {nValue, hInstance, hMenu, nZero1, nZero2, pItems, {}};
    const int nItems = ::GetMenuItemCount(hMenu);
    for (int nItem = 0; nItem < nItems; ++nItem) {
        const UINT nPosition = static_cast<UINT>(nItem);
        // Starts zeroed, so an item without text is recorded as an empty string.
        char szText[256] = {};
        ::GetMenuStringA(hMenu, nPosition, szText, sizeof szText - 1, MF_BYPOSITION);
        call.items.push_back({::GetMenuItemID(hMenu, nItem),
                              ::GetMenuState(hMenu, nPosition, MF_BYPOSITION), szText});
    }
    // Recorded before the callback runs, so the callback finds this call as the last entry of
    // menus.
    pSelf->menus.push_back(call);
    if (pSelf->onTrackPageMenu)
        pSelf->onTrackPageMenu(pItems);
    return 1;
}

// The table is built on the first call and lives until the process ends, so the pointer a record
// keeps in pTable stays valid; records of one kind share it.
const void* const* SiteTable() {
    static const auto table = CSlotTable<SiteTag, 4>().Set(3, &RegisterProvider);
    return table.Data();
}

const void* const* ServicesTable() {
    static const auto table = CSlotTable<ServicesTag, 2>().Set(1, &GetExtensionSite);
    return table.Data();
}

const void* const* HostTable() {
    static const auto table = CSlotTable<HostTag, 10>()
                                  .Set(5, &TrackPageMenu)
                                  .Set(7, &GetHomeDirectory)
                                  .Set(9, &QueryService);
    return table.Data();
}

} // namespace

CCornerPageSite::CCornerPageSite(CCallLog& log) : pTable(SiteTable()), log(log) {}

CHostServices::CHostServices(CCallLog& log, CCornerPageSite& site)
    : pTable(ServicesTable()), log(log), site(site) {}

CPluginHost::CPluginHost(CCallLog& log, CHostServices& services, std::string strHomeDirectory)
    : pTable(HostTable()), log(log), services(services),
      strHomeDirectory(std::move(strHomeDirectory)) {}

} // namespace devhost
