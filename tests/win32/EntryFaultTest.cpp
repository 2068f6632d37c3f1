// Allocation failures injected into the module's entry points: each fails quietly with
// nothing left behind, no exception reaches the caller, and the next call works.
#include "PluginSession.h"
#include "devhost/PageHostObjects.h"

#include <functional>
#include <string>

namespace {

class EntryFaults : public PluginSession {
protected:
    EntryFaults() : PluginSession("TarvimoFaults.dll") {}

    // Runs the operation with its first, second, ... allocation failing, until it runs
    // without meeting the failure. After each failed run: nothing is left allocated, and
    // `check` sees what the operation gave back. Returns how many allocations it made.
    int ForEachAllocation(const std::function<bool()>& operation,
                          const std::function<void(bool bSucceeded, int nFailAt)>& check) {
        for (int nFailAt = 0; nFailAt < 1000; ++nFailAt) {
            const long nLive = m_pfnLiveBlocks();
            const long nAttempts = m_pfnAttempts();
            m_pfnFailAfter(nFailAt);
            const bool bSucceeded = operation();
            const bool bFailureMet = m_pfnAttempts() - nAttempts > nFailAt;
            m_pfnFailAfter(-1);
            check(bSucceeded, nFailAt);
            if (!bFailureMet)
                return nFailAt;
            EXPECT_EQ(m_pfnLiveBlocks(), nLive) << "left behind after allocation " << nFailAt;
        }
        ADD_FAILURE() << "the operation never got through";
        return 0;
    }

    void (*m_pfnFailAfter)(int) = m_module.Export<void (*)(int)>("FaultsFailAfter");
    long (*m_pfnLiveBlocks)() = m_module.Export<long (*)()>("FaultsLiveBlocks");
    long (*m_pfnAttempts)() = m_module.Export<long (*)()>("FaultsAttempts");
};

TEST_F(EntryFaults, ExportFailsQuietlyAtEveryAllocation) {
    void* pPlugin = nullptr;
    const int nAllocations =
        ForEachAllocation([&] { return (pPlugin = m_pfnGetObject(1, 1)) != nullptr; },
                          [&](bool bSucceeded, int nFailAt) {
                              if (!bSucceeded)
                                  return;
                              CallSlot<void>(pPlugin, slot::kPluginRelease);
                              EXPECT_GE(nFailAt, 1)
                                  << "an allocation failed but the export answered";
                          });
    EXPECT_GE(nAllocations, 1);
}

TEST_F(EntryFaults, UnsupportedRequestsLeaveNothingBehind) {
    const long nLive = m_pfnLiveBlocks();
    const long nAttempts = m_pfnAttempts();
    EXPECT_EQ(m_pfnGetObject(2, 1), nullptr);
    EXPECT_EQ(m_pfnGetObject(0, 0), nullptr);
    EXPECT_EQ(m_pfnAttempts(), nAttempts) << "a kind other than 1 creates nothing";
    EXPECT_EQ(m_pfnGetObject(1, 2), nullptr);
    EXPECT_EQ(m_pfnGetObject(1, 151), nullptr);
    EXPECT_EQ(CreatePage(1), nullptr);
    EXPECT_EQ(m_pfnLiveBlocks(), nLive);
}

TEST_F(EntryFaults, NotificationRegistersNothingWhenTheProviderCannotBeMade) {
    ForEachAllocation(
        [&] {
            const size_t nBefore = m_site.providers.size();
            CallSlot<void>(m_pPlugin, slot::kOnNotify, 26000);
            return m_site.providers.size() > nBefore;
        },
        [&](bool bSucceeded, int) {
            if (bSucceeded) {
                CallSlot<void>(m_site.providers.back(), slot::kProviderRelease);
                m_site.providers.pop_back();
            }
        });
    EXPECT_EQ(m_site.providers.size(), 1u);
}

TEST_F(EntryFaults, PageCreationFailsQuietlyAndLeavesTheFileAsItWas) {
    const std::string before = "MA.MA1\r\nKDJ.K\r\n" + std::string(300, 'L') + "\r\n";
    m_home.Write(m_home.ObserverFile(), before);
    void* pPage = nullptr;
    const int nAllocations =
        ForEachAllocation([&] { return (pPage = CreatePage(2018)) != nullptr; },
                          [&](bool bSucceeded, int) {
                              if (bSucceeded)
                                  ReleasePage(pPage);
                              EXPECT_EQ(m_home.Read(m_home.ObserverFile()), before);
                          });
    EXPECT_GE(nAllocations, 3) << "the page, its path and its lines";
}

TEST_F(EntryFaults, ReleaseThatMeetsAFailureLeavesTheOldOrTheNewFileWhole) {
    const std::string path = m_home.ObserverFile();
    for (int nFailAt = 0;; ++nFailAt) {
        ASSERT_LT(nFailAt, 1000) << "the release never got through";
        m_home.Write(path, "NEW\r\n");
        const long nLive = m_pfnLiveBlocks();
        void* pPage = CreatePage(2018);
        ASSERT_NE(pPage, nullptr);
        m_home.Write(path, "OLD\r\n");
        const long nAttempts = m_pfnAttempts();
        m_pfnFailAfter(nFailAt);
        ReleasePage(pPage);
        const bool bFailureMet = m_pfnAttempts() - nAttempts > nFailAt;
        m_pfnFailAfter(-1);
        EXPECT_EQ(m_pfnLiveBlocks(), nLive) << "the page is freed whatever happened";
        EXPECT_FALSE(m_home.Exists(path + ".new"));
        if (!bFailureMet) {
            EXPECT_EQ(m_home.Read(path), "NEW\r\n");
            break;
        }
        const std::string after = m_home.Read(path);
        EXPECT_TRUE(after == "OLD\r\n" || after == "NEW\r\n") << after;
    }
}

} // namespace

namespace {

TEST_F(EntryFaults, OrdinaryPaintAllocatesNothingPerRow) {
    devhost::CPageServices services(m_log);
    services.lineIndex.lines = {{"A", 1}};
    services.bars.value = [](int, int) { return 3.4e38f; }; // the longest value text
    HDC hDC = ::CreateCompatibleDC(nullptr);
    const auto allocationsOfSecondPaint = [&](int nRows) {
        std::string file;
        for (int i = 0; i < nRows; ++i)
            file += "A>=1\r\n";
        m_home.Write(m_home.ObserverFile(), file);
        void* pPage = CreatePage(2018);
        CallSlot<void>(pPage, slot::kSetContext, services.Context());
        CallSlot<void>(pPage, slot::kSetRect, 0, 0, 300, 200);
        CallSlot<void>(pPage, slot::kDraw, hDC); // parses
        const long nBefore = m_pfnAttempts();
        CallSlot<void>(pPage, slot::kDraw, hDC);
        const long nAllocations = m_pfnAttempts() - nBefore;
        ReleasePage(pPage);
        return nAllocations;
    };
    const long nOneRow = allocationsOfSecondPaint(1);
    EXPECT_EQ(allocationsOfSecondPaint(50), nOneRow);
    EXPECT_EQ(nOneRow, 0) << "the device context's wrapper is made once, on the first paint";
    ::DeleteDC(hDC);
}

} // namespace
