/*
 * Checks who owns the wrappers that CHandleMap ties to handles: permanent ones stay with the
 * caller, temporary ones are destroyed by DeleteTemporaries. The wrappers count themselves in and
 * out, so destruction shows as a number. Addresses of local ints serve as distinct handles.
 */
#include "classlib/HandleMap.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct CCounted : CObject {
    explicit CCounted(int& nAlive) : m_nAlive(nAlive) { ++m_nAlive; }
    ~CCounted() override { --m_nAlive; }
    // Refers to the test's own counter, which must be declared before the map and so outlive the
    // wrappers it destroys.
    int& m_nAlive;
};

TEST(HandleMap, PermanentWrappersAreFoundAndNeverFreed) {
    int nAlive = 0;
    CCounted wrapper(nAlive);
    CHandleMap map;
    int handle = 0;
    // The wrapper is a local object, so the map must not delete it.
    map.SetPermanent(&handle, &wrapper);
    EXPECT_EQ(map.LookupPermanent(&handle), &wrapper);
    EXPECT_EQ(map.LookupTemporary(&handle), nullptr);
    map.DeleteTemporaries();
    EXPECT_EQ(map.LookupPermanent(&handle), &wrapper);
    map.RemovePermanent(&handle);
    EXPECT_EQ(map.LookupPermanent(&handle), nullptr);
    EXPECT_EQ(nAlive, 1);
}

TEST(HandleMap, TemporaryWrappersLiveUntilDeleted) {
    int nAlive = 0;
    CHandleMap map;
    int handles[2] = {};
    CObject* pFirst = map.AddTemporary(&handles[0], std::make_unique<CCounted>(nAlive));
    map.AddTemporary(&handles[1], std::make_unique<CCounted>(nAlive));
    EXPECT_EQ(map.LookupTemporary(&handles[0]), pFirst);
    EXPECT_TRUE(map.HasTemporaries());
    EXPECT_EQ(nAlive, 2);
    map.DeleteTemporaries();
    EXPECT_EQ(nAlive, 0);
    EXPECT_FALSE(map.HasTemporaries());
    EXPECT_EQ(map.LookupTemporary(&handles[0]), nullptr);
}

} // namespace
