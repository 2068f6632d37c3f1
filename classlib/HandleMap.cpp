/*
 * Keeps two separate tables keyed by handle: permanent entries are borrowed pointers, temporary
 * ones own their wrappers. Lookups in either give null for an unknown handle.
 */
#include "HandleMap.h"

CObject* CHandleMap::LookupPermanent(const void* h) const {
    const auto it = m_permanent.find(h);
    return it == m_permanent.end() ? nullptr : it->second;
}

void CHandleMap::SetPermanent(const void* h, CObject* pObject) {
    m_permanent[h] = pObject;
}

void CHandleMap::RemovePermanent(const void* h) {
    m_permanent.erase(h);
}

CObject* CHandleMap::LookupTemporary(const void* h) const {
    const auto it = m_temporary.find(h);
    return it == m_temporary.end() ? nullptr : it->second.get();
}

// Frees any temporary wrapper already held for this handle.
CObject* CHandleMap::AddTemporary(const void* h, std::unique_ptr<CObject> pObject) {
    auto& slot = m_temporary[h];
    slot = std::move(pObject);
    return slot.get();
}

void CHandleMap::DeleteTemporaries() {
    // Move the map out first: a wrapper's destructor may look itself up again.
    auto temporary = std::move(m_temporary);
    // A moved-from map has no guaranteed content, so it is emptied explicitly.
    m_temporary.clear();
}
