// Corner pages created through the provider: their interfaces, and the observer file they
// read at construction and write at release.
#include "PluginSession.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

const std::string kHomeCall = "IPluginHost::GetHomeDirectory(255)";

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

TEST_F(PageContract, UnsupportedIdReadsTheFileOnceAndWritesItBackOnce) {
    m_home.Write(m_home.ObserverFile(), "MA.MA1\n  KDJ.K \n");
    EXPECT_EQ(CreatePage(1), nullptr);
    EXPECT_EQ(HomeCalls(m_log), 1);
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), "MA.MA1\r\nKDJ.K\r\n");
    EXPECT_FALSE(m_home.Exists(m_home.ObserverFile() + ".new"));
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

struct FileCase {
    const char* pszName;
    std::string before; // the file's bytes when the page is created
    std::string after;  // the file's bytes once it is released
};

class PageFileRoundTrip : public PageContract, public testing::WithParamInterface<FileCase> {};

TEST_P(PageFileRoundTrip, ReleaseWritesTheLinesItRead) {
    m_home.Write(m_home.ObserverFile(), GetParam().before);
    ReleasePage(CreatePage());
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), GetParam().after);
}

const std::string k255(255, 'x');
const std::string k4000 = std::string(3999, 'y') + "z";

INSTANTIATE_TEST_SUITE_P(
    Cases, PageFileRoundTrip,
    testing::Values(
        FileCase{"mixed_endings", "MA.MA1\n  KDJ.K\t\r\n\nRSI", "MA.MA1\r\nKDJ.K\r\n\r\nRSI\r\n"},
        FileCase{"exact_bytes_of_two_lines", "\x41\x0D\x0A\x42\x0D\x0A",
                 "\x41\x0D\x0A\x42\x0D\x0A"},
        FileCase{"full_width_space_kept", "\xA1\xA1RSI\xA1\xA1\n", "\xA1\xA1RSI\xA1\xA1\r\n"},
        FileCase{"line_of_255_bytes", k255 + "\r\n", k255 + "\r\n"},
        FileCase{"line_of_4000_bytes", k4000 + "\nB", k4000 + "\r\nB\r\n"},
        FileCase{"eof_mark_inside",
                 "A\x1A"
                 "B\r\nC\r\n",
                 "A\x1A"
                 "B\r\nC\r\n"},
        FileCase{"eof_mark_at_end", "A\r\nB\r\n\x1A", "A\r\nB\r\n"}, FileCase{"empty_file", "", ""},
        FileCase{"percent_signs", "%s%n\r\n", "%s%n\r\n"}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(PageContract, MissingFileGivesAnEmptyFileAtRelease) {
    ASSERT_FALSE(m_home.Exists(m_home.ObserverFile()));
    ReleasePage(CreatePage());
    ASSERT_TRUE(m_home.Exists(m_home.ObserverFile()));
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), "");
}

TEST_F(PageContract, ThePageReleasedLastWins) {
    m_home.Write(m_home.ObserverFile(), "FIRST\r\n");
    void* pFirst = CreatePage();
    m_home.Write(m_home.ObserverFile(), "SECOND\r\n");
    void* pSecond = CreatePage();
    ReleasePage(pSecond);
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), "SECOND\r\n");
    ReleasePage(pFirst);
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), "FIRST\r\n");
}

TEST_F(PageContract, ReadOnlyFileStaysAsItWas) {
    const std::string path = m_home.ObserverFile();
    void* pPage = CreatePage();
    m_home.Write(path, "KEEP\r\n");
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(path), "KEEP\r\n");
    EXPECT_FALSE(m_home.Exists(path + ".new"));
}

TEST_F(PageContract, FileHeldOpenByAnotherProgramIsWrittenInPlace) {
    const std::string path = m_home.ObserverFile();
    m_home.Write(path, "A\r\n");
    void* pPage = CreatePage();
    m_home.Write(path, "CHANGED ELSEWHERE\r\n");
    // Shared for reading and writing but not for deletion: it cannot be replaced.
    HANDLE hHolder = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHolder, INVALID_HANDLE_VALUE);
    ReleasePage(pPage);
    ::CloseHandle(hHolder);
    EXPECT_EQ(m_home.Read(path), "A\r\n");
    EXPECT_FALSE(m_home.Exists(path + ".new"));
}

TEST_F(PageContract, FileHeldExclusivelyStaysAsItWas) {
    const std::string path = m_home.ObserverFile();
    void* pPage = CreatePage();
    m_home.Write(path, "HELD\r\n");
    HANDLE hHolder = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(hHolder, INVALID_HANDLE_VALUE);
    ReleasePage(pPage);
    ::CloseHandle(hHolder);
    EXPECT_EQ(m_home.Read(path), "HELD\r\n");
    EXPECT_FALSE(m_home.Exists(path + ".new"));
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
    m_home.Write(m_home.ObserverFile(), "STILL\n");
    ReleasePage(CreatePage());
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), "STILL\r\n");
}

TEST_F(PageContract, HostThatFillsTheWholeBufferCannotOverrunIt) {
    m_host.bFillWholeBuffer = true;
    void* pPage = CreatePage();
    ASSERT_NE(pPage, nullptr);
    ReleasePage(pPage);
}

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
