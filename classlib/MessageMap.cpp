/*
 * Finds a notification's handler by walking the maps from the most derived class towards the base,
 * ending at the root's empty map.
 */
#include "MessageMap.h"

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const {
    static const AFX_MSGMAP map = {nullptr, nullptr, 0};
    return &map;
}

bool CCmdTarget::DispatchCommand(UINT nCode, UINT nID) {
    for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap; pMap = pMap->pBaseMap) {
        for (std::size_t i = 0; i < pMap->nEntries; ++i) {
            const AFX_MSGMAP_ENTRY& entry = pMap->pEntries[i];
            // The first match wins, so a derived class's entry hides its base's.
            if (entry.nCode == nCode && entry.nID == nID) {
                (this->*entry.pfn)();
                return true;
            }
        }
    }
    return false;
}
