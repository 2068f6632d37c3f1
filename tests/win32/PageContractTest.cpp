// Corner pages created through the provider: their interfaces, and the observer file they
// read at construction and write at release.
#include "PluginSession.h"

#include <windows.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

// Room for the longest path the system takes.
const std::string kHomeCall = "IPluginHost::GetHomeDirectory(32767)";

long HomeCalls(const devhost::CCallLog& log) {
    return std::count(log.Entries().begin(), log.Entries().end(), kHomeCall);
}

using PageContract = PluginSession;

TEST_F(PageContract, EachSupportedIdGivesThatInterfaceOfANewPage) {
    struct Case {
        int nId;
        int nSameAs;
    };
    std::vector<void*> pages;
    for (const Case& c : {Case{0, 2018}, Case{2018, 2018}, Case{61, 61}, Case{3, 3}}) {
        void* p = CreatePage(c.nId);
        ASSERT_NE(p, nullptr) << c.nId;
        EXPECT_EQ(Query(p, c.nSameAs), p) << c.nId;
        for (void* pOther : pages)
            EXPECT_NE(Query(p, 2018), Query(pOther, 2018)) << "each call makes a new page";
        pages.push_back(p);
    }
    for (void* p : pages)
        ReleasePage(p);
}

TEST_F(PageContract, QueryInterfaceAnswersAlikeThroughAllThreeInterfaces) {
    void* pPage = CreatePage(2018);
    void* pControl = Query(pPage, 61);
    void* pCommands = Query(pPage, 3);
    ASSERT_NE(pControl, nullptr);
    ASSERT_NE(pCommands, nullptr);
    EXPECT_NE(pControl, pPage);
    EXPECT_NE(pCommands, pPage);
    EXPECT_NE(pCommands, pControl);
    for (void* pThrough : {pPage, pControl, pCommands}) {
        for (const auto& [nId, pExpected] : {std::pair{0, pPage},
                                             {2018, pPage},
                                             {61, pControl},
                                             {3, pCommands},
                                             {1, nullptr},
                                             {151, nullptr},
                                             {84, nullptr},
                                             {2017, nullptr},
                                             {-1, nullptr}})
            EXPECT_EQ(Query(pThrough, nId), pExpected) << "id " << nId;
    }
    ReleasePage(pPage);
}

TEST_F(PageContract, UnsupportedIdReadsTheFileOnceAndLeavesItAsItWas) {
    m_home.Write(m_home.ObserverFile(), "MA.MA1\n  KDJ.K \n");
    EXPECT_EQ(CreatePage(1), nullptr);
    EXPECT_EQ(HomeCalls(m_log), 1);
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), "MA.MA1\n  KDJ.K \n");
}

TEST_F(PageContract, UnsupportedIdStillCreatesAMissingFile) {
    EXPECT_EQ(CreatePage(1), nullptr);
    EXPECT_EQ(HomeCalls(m_log), 1);
    EXPECT_TRUE(m_home.Exists(m_home.ObserverFile()));
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), "");
}

TEST_F(PageContract, OperationsWithoutEffectCallNothingOfTheHost) {
    void* pPage = CreatePage(2018);
    m_log.Clear();
    unsigned char context[32] = {};
    CallSlot<void>(pPage, slot::kSetContext, context);
    CallSlot<void>(pPage, slot::kSetRect, 10, 20, 300, 200);
    CallSlot<void>(pPage, slot::kUpdate);
    CallSlot<void>(pPage, slot::kReset);
    CallSlot<void>(pPage, slot::kReset);
    EXPECT_EQ(m_log.Entries(), Entries{});
    ReleasePage(pPage);
}

TEST_F(PageContract, HostPointerIsStoredBeforeQueryServiceRuns) {
    // A second host: while it answers QueryService, a page made by the existing provider
    // must already ask it, not the first host, for the home directory.
    CTempHome otherHome;
    otherHome.Write(otherHome.ObserverFile(), "OTHER\r\n");
    devhost::CPluginHost otherHost(m_log, m_services, otherHome.Directory());
    otherHost.onQueryService = [&] {
        otherHost.onQueryService = nullptr;
        ReleasePage(CreatePage());
    };
    EXPECT_EQ(CallSlot<int>(m_pPlugin, slot::kInitialize, &otherHost), 1);
    EXPECT_EQ(m_log.Entries(), (Entries{"IPluginHost::QueryService(100)", kHomeCall}));
    EXPECT_EQ(otherHome.Read(otherHome.ObserverFile()), "OTHER\r\n");
    EXPECT_FALSE(m_home.Exists(m_home.ObserverFile()));
    CallSlot<int>(m_pPlugin, slot::kInitialize, &m_host);
}

TEST_F(PageContract, PagesStillFindTheHostAfterThePluginObjectIsReleased) {
    CallSlot<void>(m_pPlugin, slot::kPluginRelease);
    m_pPlugin = m_pfnGetObject(1, 1); // for TearDown; no further Initialize
    ReleasePage(CreatePage());
    EXPECT_TRUE(m_home.Exists(m_home.ObserverFile())) << "the missing file was made";
}

struct HomeBufferCase {
    const char* pszName;
    devhost::EBufferFill fill;
    size_t nLength; // the home the host gives, padded with ".\\" to this length; 0: as it is
};

class HomeBuffer : public PluginSession, public testing::WithParamInterface<HomeBufferCase> {
protected:
    // The module's heap left holding other bytes where the page's buffer goes, as a host's
    // earlier answers leave it: a page whose host filled its buffer whole, at a home that
    // does not exist.
    void DirtyTheBufferMemory() {
        m_host.strHomeDirectory = std::string(32768, 'x');
        m_host.homeFill = devhost::EBufferFill::kWithoutTerminator;
        ReleasePage(CreatePage());
    }
};

// However the host fills the page's buffer, the page finds the home it gave: the missing
// file is made there, and nothing elsewhere.
TEST_P(HomeBuffer, PageFindsTheHomeTheHostGave) {
    DirtyTheBufferMemory();
    std::string home = m_home.Directory();
    while (home.size() < GetParam().nLength)
        home += ".\\";
    if (GetParam().nLength)
        home.resize(GetParam().nLength);
    m_host.strHomeDirectory = home;
    m_host.homeFill = GetParam().fill;
    void* pPage = CreatePage();
    ASSERT_NE(pPage, nullptr);
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Names(m_home.Settings()), std::set<std::string>{"observers.txt"});
    EXPECT_EQ(m_home.Names(m_home.Directory()), std::set<std::string>{"Settings"});
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HomeBuffer,
    testing::Values(HomeBufferCase{"short_path_without_a_terminator",
                                   devhost::EBufferFill::kWithoutTerminator, 0},
                    // Longer than the buffer: the host writes its first 32,768 bytes.
                    HomeBufferCase{"whole_buffer_without_a_terminator",
                                   devhost::EBufferFill::kWithoutTerminator, 32771},
                    HomeBufferCase{"terminator_at_the_last_byte", devhost::EBufferFill::kTerminated,
                                   32767}),
    [](const auto& info) { return std::string(info.param.pszName); });

class PageWithoutSettings : public PluginSession {
protected:
    PageWithoutSettings() : PluginSession("Tarvimo.dll", false) {}
};

TEST_F(PageWithoutSettings, MissingSettingsFolderIsNeitherCreatedNorReported) {
    void* pPage = CreatePage();
    ASSERT_NE(pPage, nullptr);
    ReleasePage(pPage);
    EXPECT_FALSE(m_home.Exists(m_home.Directory() + "Settings"));
}

} // namespace
