// Maps a system handle to the class library object that wraps it. A permanent wrapper is
// owned by whoever attached it; a temporary one is made on demand for a handle that has
// none and is owned by the map until idle time frees it.
#pragma once

#include "Object.h"

#include <memory>
#include <unordered_map>

class CHandleMap {
public:
    CObject* LookupPermanent(const void* h) const;
    void SetPermanent(const void* h, CObject* pObject);
    void RemovePermanent(const void* h);

    CObject* LookupTemporary(const void* h) const;
    CObject* AddTemporary(const void* h, std::unique_ptr<CObject> pObject);
    void DeleteTemporaries();
    bool HasTemporaries() const { return !m_temporary.empty(); }

private:
    std::unordered_map<const void*, CObject*> m_permanent;
    std::unordered_map<const void*, std::unique_ptr<CObject>> m_temporary;
};
