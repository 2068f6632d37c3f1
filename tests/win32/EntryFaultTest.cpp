// Allocation failures injected into the module's entry points: each fails quietly with
// nothing left behind, no exception reaches the caller, and the next call works.
#include "LoadedModule.h"
#include "devhost/CallSlot.h"

#include <gtest/gtest.h>

namespace {

class EntryFaults : public testing::Test {
protected:
    void* NewPlugin(int nKind, int nId) { return m_pfnGetObject(nKind, nId); }
    static void Release(void* pPlugin) { CallSlot<void>(CallSlot<void*>(pPlugin, 0, 1), 5); }

    CLoadedModule m_module{"TarvimoFaults.dll"};
    GetPluginObjectFn m_pfnGetObject = m_module.Export<GetPluginObjectFn>("DllGetPluginObject2017");
    void (*m_pfnFailAfter)(int) = m_module.Export<void (*)(int)>("FaultsFailAfter");
    long (*m_pfnLiveBlocks)() = m_module.Export<long (*)()>("FaultsLiveBlocks");
    long (*m_pfnAttempts)() = m_module.Export<long (*)()>("FaultsAttempts");
};

TEST_F(EntryFaults, ExportFailsQuietlyAtEveryAllocation) {
    ASSERT_NE(m_pfnFailAfter, nullptr);
    int nFailAt = 0;
    for (;; ++nFailAt) {
        ASSERT_LT(nFailAt, 100) << "the export never got through";
        const long nLive = m_pfnLiveBlocks();
        m_pfnFailAfter(nFailAt);
        const long nAttempts = m_pfnAttempts();
        void* p = NewPlugin(1, 1);
        const bool bFailureHit = m_pfnAttempts() - nAttempts > nFailAt;
        m_pfnFailAfter(-1);
        if (!bFailureHit) {
            ASSERT_NE(p, nullptr);
            Release(p);
            EXPECT_EQ(m_pfnLiveBlocks(), nLive);
            break;
        }
        EXPECT_EQ(p, nullptr) << "allocation " << nFailAt;
        EXPECT_EQ(m_pfnLiveBlocks(), nLive) << "allocation " << nFailAt;
        void* pNext = NewPlugin(1, 1);
        ASSERT_NE(pNext, nullptr) << "after allocation " << nFailAt;
        Release(pNext);
    }
    EXPECT_GE(nFailAt, 1) << "the export allocated nothing";
}

TEST_F(EntryFaults, UnsupportedRequestsLeaveNothingBehind) {
    const long nLive = m_pfnLiveBlocks();
    const long nAttempts = m_pfnAttempts();
    EXPECT_EQ(NewPlugin(2, 1), nullptr);
    EXPECT_EQ(NewPlugin(0, 0), nullptr);
    EXPECT_EQ(m_pfnAttempts(), nAttempts) << "a kind other than 1 creates nothing";
    EXPECT_EQ(NewPlugin(1, 2), nullptr);
    EXPECT_EQ(NewPlugin(1, 151), nullptr);
    EXPECT_EQ(m_pfnLiveBlocks(), nLive);
}

} // namespace
