// The observer file as pages read and write it through the DLL: a page leaves the file as
// it is unless its list differs from it, and no save, whole or cut short, loses a list.
#include "EditorCommand.h"
#include "PageSession.h"
#include "TestChartWindow.h"
#include "tests/support/ObserverTextRule.h"
#include "tests/support/WholeCopyName.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

const char kPartCopy[] = ".tarvimo-0000000000000001-00000001-0001.part";

class PageFile : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
    }

    std::string Observers() const { return m_home.ObserverFile(); }

    // A whole copy beside the observer file as it stands, as an in-place write that began at
    // nStarted would have left it; its name.
    std::string PutWholeCopy(std::uint64_t nStarted, const std::string& bytes) const {
        const std::string name =
            "observers.txt" + whole_copy::Tail(nStarted, bytes, m_home.Identity(Observers()));
        m_home.Write(m_home.Settings() + name, bytes);
        return name;
    }

    Names SettingsNames() const { return m_home.Names(m_home.Settings()); }

    void DeleteFirstLine(void* pPage) { ::DeleteFirstLine(pPage, m_log); }

    // The user adds one line through the host's picker and presses OK.
    void AddLine(void* pPage, const std::string& line) {
        m_services.manager.picks = {line};
        RunEditor(pPage, m_log, [](HWND hDlg) {
            Click(hDlg, kAdd);
            Click(hDlg, kOk);
        });
    }

    CChartWindow m_chart;
};

// A handle held by "another program" for the length of a test step.
class CHeldFile {
public:
    CHeldFile(const std::string& path, DWORD dwShare)
        : m_h(::CreateFileA(path.c_str(), GENERIC_READ, dwShare, nullptr, OPEN_EXISTING, 0,
                            nullptr)) {}
    ~CHeldFile() { Release(); }
    CHeldFile(const CHeldFile&) = delete;
    CHeldFile& operator=(const CHeldFile&) = delete;

    bool IsHeld() const { return m_h != INVALID_HANDLE_VALUE; }
    void Release() {
        if (IsHeld())
            ::CloseHandle(m_h);
        m_h = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_h;
};

struct UntouchedCase {
    const char* pszName;
    std::string bytes;
};

class UneditedPage : public PageFile, public testing::WithParamInterface<UntouchedCase> {};

TEST_P(UneditedPage, LeavesTheFileByteForByte) {
    m_home.Write(Observers(), GetParam().bytes);
    void* pPage = CreateReadyPage();
    Paint(pPage);
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()), GetParam().bytes);
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UneditedPage,
    testing::Values(UntouchedCase{"utf16_with_bom",
                                  std::string("\xFF\xFEM\0A\0\r\0\n\0K\0\n\0", 14)},
                    UntouchedCase{"cr_only", "MA.MA1\rKDJ.K\r"},
                    UntouchedCase{"trailing_white_space", "MA.MA1  \r\n\t\r\n"},
                    UntouchedCase{"eof_mark_at_end", "A\r\nB\r\n\x1A"},
                    UntouchedCase{"line_feeds_only", "A\nB\n"}, UntouchedCase{"empty_file", ""},
                    UntouchedCase{"no_line_end", "RSI"}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(PageFile, OkWithoutAChangeLeavesTheFileByteForByte) {
    // Bytes an OK would write otherwise; UTF-16 without its mark, which the editor opens on.
    const std::string bytes = std::string("M\0A\0\r\0\n\0", 8) + "  KDJ.K \r\x1A";
    m_home.Write(Observers(), bytes);
    void* pPage = CreateReadyPage();
    RunEditor(pPage, m_log, [](HWND hDlg) { Click(hDlg, kOk); });
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()), bytes);
}

TEST_F(PageFile, PageReadsEveryLineOfTheFile) {
    m_home.Write(Observers(), "MA.MA1\n  KDJ.K\t\r\n\nRSI");
    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"MA.MA1", "KDJ.K", "", "RSI"}));
    ReleasePage(pPage);
}

TEST_F(PageFile, MissingFileIsCreatedEmptyAtRelease) {
    ReleasePage(CreateReadyPage());
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
    EXPECT_EQ(m_home.Read(Observers()), "");
}

TEST_F(PageFile, EditedListIsWrittenInTheFilesForm) {
    m_home.Write(Observers(), "OLD\nMA.MA1\n  KDJ.K\t\r\n\nRSI\n%s%n\n\xA1\xA1X\xA1\xA1");
    void* pPage = CreateReadyPage();
    DeleteFirstLine(pPage);
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()),
              "MA.MA1\r\nKDJ.K\r\n\r\nRSI\r\n%s%n\r\n\xA1\xA1X\xA1\xA1\r\n");
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
}

TEST_F(PageFile, FileThatCouldNotBeReadIsLeftAloneUnlessTheUserSavesAList) {
    const std::string bytes(133, 'k');
    m_home.Write(Observers(), bytes);
    for (const bool bEdit : {false, true}) {
        CHeldFile held(Observers(), 0);
        ASSERT_TRUE(held.IsHeld());
        void* pPage = CreateReadyPage();
        held.Release();
        EXPECT_EQ(Paint(pPage), UnresolvedPaint({})) << "the page starts empty";
        if (bEdit)
            AddLine(pPage, "MA.MA1");
        ReleasePage(pPage);
        // Let go by then, the file is read when the editor opens: the edit is of its list.
        EXPECT_EQ(m_home.Read(Observers()), bEdit ? bytes + "\r\nMA.MA1\r\n" : bytes);
    }
}

TEST_F(PageFile, UneditedPageDoesNotUndoWhatAnotherPageSaved) {
    m_home.Write(Observers(), "FIRST\r\nSECOND\r\n");
    void* pEarlier = CreateReadyPage();
    void* pEdited = CreateReadyPage();
    DeleteFirstLine(pEdited);
    ReleasePage(pEdited);
    ReleasePage(pEarlier);
    EXPECT_EQ(m_home.Read(Observers()), "SECOND\r\n");
}

TEST_F(PageFile, PageOnAMissingFileDoesNotEmptyWhatAnotherPageSaved) {
    void* pEarlier = CreateReadyPage();
    void* pEdited = CreateReadyPage();
    AddLine(pEdited, "MA.MA1");
    ReleasePage(pEdited);
    ReleasePage(pEarlier);
    EXPECT_EQ(m_home.Read(Observers()), "MA.MA1\r\n");
}

TEST_F(PageFile, OfTwoEditedPagesTheOneReleasedLastWins) {
    m_home.Write(Observers(), "A\r\nB\r\nC\r\n");
    void* pFirst = CreateReadyPage();
    void* pSecond = CreateReadyPage();
    DeleteFirstLine(pFirst);
    DeleteFirstLine(pSecond);
    DeleteFirstLine(pSecond);
    ReleasePage(pSecond);
    EXPECT_EQ(m_home.Read(Observers()), "C\r\n");
    ReleasePage(pFirst);
    EXPECT_EQ(m_home.Read(Observers()), "B\r\nC\r\n");
}

TEST_F(PageFile, SavesThatCannotReplaceTheFileLeaveItAsItWas) {
    struct Case {
        const char* pszName;
        DWORD dwAttributes;
        DWORD dwHolderShare; // 0: not held
    };
    for (const Case& c : {Case{"read_only", FILE_ATTRIBUTE_READONLY, 0},
                          Case{"held_exclusively", 0, FILE_SHARE_READ}}) {
        m_home.Write(Observers(), "A\r\nB\r\n");
        void* pPage = CreateReadyPage();
        DeleteFirstLine(pPage);
        if (c.dwAttributes)
            ::SetFileAttributesA(Observers().c_str(), c.dwAttributes);
        std::optional<CHeldFile> held;
        if (c.dwHolderShare) {
            held.emplace(Observers(), c.dwHolderShare);
            ASSERT_TRUE(held->IsHeld()) << c.pszName;
        }
        ReleasePage(pPage);
        held.reset();
        ::SetFileAttributesA(Observers().c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(m_home.Read(Observers()), "A\r\nB\r\n") << c.pszName;
        EXPECT_EQ(SettingsNames(), Names{"observers.txt"}) << c.pszName;
    }
}

TEST_F(PageFile, FileThatCannotBeReplacedButIsSharedIsWrittenInPlace) {
    m_home.Write(Observers(), "A\r\nB\r\n");
    void* pPage = CreateReadyPage();
    DeleteFirstLine(pPage);
    // Shared for reading and writing but not for deletion: it cannot be replaced.
    CHeldFile held(Observers(), FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_TRUE(held.IsHeld());
    ReleasePage(pPage);
    held.Release();
    EXPECT_EQ(m_home.Read(Observers()), "B\r\n");
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
}

TEST_F(PageFile, UsersOwnFilesBesideAreNeitherTouchedNorInTheWay) {
    m_home.Write(Observers(), "A\r\nB\r\n");
    m_home.Write(Observers() + ".new", "the user's own\r\n");
    ASSERT_TRUE(::CreateDirectoryA((Observers() + ".bak").c_str(), nullptr));
    void* pPage = CreateReadyPage();
    DeleteFirstLine(pPage);
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()), "B\r\n");
    EXPECT_EQ(m_home.Read(Observers() + ".new"), "the user's own\r\n");
    EXPECT_EQ(SettingsNames(), (Names{"observers.txt", "observers.txt.bak", "observers.txt.new"}));
    ::RemoveDirectoryA((Observers() + ".bak").c_str());
}

TEST_F(PageFile, PartWrittenFileOfACutShortSaveIsRemovedWhenAPageIsCreated) {
    m_home.Write(Observers(), "A\r\n");
    m_home.Write(Observers() + kPartCopy, "A\r\nB\r\nC");
    void* pPage = CreateReadyPage();
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"A"}));
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()), "A\r\n");
}

TEST_F(PageFile, WholeCopyOfACutShortInPlaceWriteIsTakenAndPutInPlace) {
    for (const bool bHeld : {false, true}) {
        m_home.Write(Observers(), "A\r\nB"); // cut short
        PutWholeCopy(1, "OLDER\r\n");
        PutWholeCopy(2, "A\r\nB\r\nC\r\n");
        void* pPage = CreateReadyPage();
        EXPECT_EQ(Paint(pPage), UnresolvedPaint({"A", "B", "C"})) << bHeld;
        std::optional<CHeldFile> held;
        if (bHeld)
            held.emplace(Observers(), FILE_SHARE_READ | FILE_SHARE_WRITE);
        ReleasePage(pPage);
        held.reset();
        EXPECT_EQ(m_home.Read(Observers()), "A\r\nB\r\nC\r\n") << bHeld;
        EXPECT_EQ(SettingsNames(), Names{"observers.txt"}) << bHeld;
    }
}

TEST_F(PageFile, WholeCopyStaysWhileTheFileCannotBeWritten) {
    m_home.Write(Observers(), "A\r\nB");
    const std::string copy = PutWholeCopy(2, "A\r\nB\r\nC\r\n");
    void* pPage = CreateReadyPage();
    ::SetFileAttributesA(Observers().c_str(), FILE_ATTRIBUTE_READONLY);
    ReleasePage(pPage);
    ::SetFileAttributesA(Observers().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(m_home.Read(Observers()), "A\r\nB");
    EXPECT_EQ(m_home.Read(m_home.Settings() + copy), "A\r\nB\r\nC\r\n");
    void* pNext = CreateReadyPage();
    EXPECT_EQ(Paint(pNext), UnresolvedPaint({"A", "B", "C"})) << "the next page takes it";
    ReleasePage(pNext);
    EXPECT_EQ(m_home.Read(Observers()), "A\r\nB\r\nC\r\n");
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
}

// Copies the module must not take: the file beside them reads, and stays as it is.
struct UntrustedCopyCase {
    const char* pszName;
    std::string copyBytes;
    std::string markedBytes; // what the copy's name says it holds
    bool bForTheFile;        // named with the file's identity, not another file's
    bool bRemoved;           // gone after the load; otherwise left for a later page
    bool bHeld;              // another program holds it, denying all sharing
};

class UntrustedCopy : public PageFile, public testing::WithParamInterface<UntrustedCopyCase> {};

TEST_P(UntrustedCopy, NeverReplacesAFileThatReads) {
    const UntrustedCopyCase& c = GetParam();
    // Written by someone after the copy's save began, and no start of it.
    const std::string fileBytes = "WRITTEN\r\nLATER\r\n";
    m_home.Write(Observers(), fileBytes);
    const std::string identity = c.bForTheFile ? m_home.Identity(Observers()) : "0123456789ABCDEF";
    const std::string copy = "observers.txt" + whole_copy::Tail(1, c.markedBytes, identity);
    m_home.Write(m_home.Settings() + copy, c.copyBytes);
    std::optional<CHeldFile> held;
    if (c.bHeld)
        held.emplace(m_home.Settings() + copy, 0);
    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage),
              UnresolvedPaint(c.bHeld ? std::vector<std::string>{}
                                      : std::vector<std::string>{"WRITTEN", "LATER"}));
    ReleasePage(pPage);
    held.reset();
    EXPECT_EQ(m_home.Read(Observers()), fileBytes);
    Names expected{"observers.txt"};
    if (!c.bRemoved)
        expected.insert(copy);
    EXPECT_EQ(SettingsNames(), expected);
}

const std::string kCopied = "A\r\nB\r\nC\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, UntrustedCopy,
    testing::Values(UntrustedCopyCase{"older_than_the_file", kCopied, kCopied, true, true, false},
                    UntrustedCopyCase{"empty", "", kCopied, true, true, false},
                    UntrustedCopyCase{"cut_short", kCopied.substr(0, 5), kCopied, true, true,
                                      false},
                    UntrustedCopyCase{"damaged", "A\r\nX\r\nC\r\n", kCopied, true, true, false},
                    UntrustedCopyCase{"written_for_a_file_since_replaced", kCopied, kCopied, false,
                                      true, false},
                    UntrustedCopyCase{"unreadable", kCopied, kCopied, true, false, true}),
    [](const auto& info) { return std::string(info.param.pszName); });

// What the user does in the editor, one session at a time.
enum class EditorStep { OkWithAChange, OkWithoutAChange, Cancel };

// Every order of up to three editor sessions on one page, on a file read as it is or on
// a cut-short save's whole copy, released with the save going through or failing. The
// model: the list the user last accepted, and whether it differs from the file.
TEST_F(PageFile, ReleaseWritesTheLastListTheUserAcceptedAndNothingElse) {
    const std::vector<std::string> fileLines = {"F1", "F2", "F3", "F4"};
    const std::vector<std::string> copyLines = {"C1", "C2", "C3", "C4", "C5"};
    std::vector<std::vector<EditorStep>> orders = {{}};
    for (size_t nFrom = 0; nFrom < orders.size() && orders[nFrom].size() < 3; ++nFrom) {
        for (const EditorStep step :
             {EditorStep::OkWithAChange, EditorStep::OkWithoutAChange, EditorStep::Cancel}) {
            std::vector<EditorStep> longer = orders[nFrom];
            longer.push_back(step);
            orders.push_back(longer);
        }
    }
    for (const bool bRecovered : {false, true}) {
        for (const bool bSaveFails : {false, true}) {
            for (const std::vector<EditorStep>& order : orders) {
                std::string trace = bRecovered ? "recovered" : "read";
                trace += bSaveFails ? ", save fails:" : ":";
                for (const EditorStep step : order)
                    trace += step == EditorStep::OkWithAChange      ? " ok+change"
                             : step == EditorStep::OkWithoutAChange ? " ok"
                                                                    : " cancel";
                SCOPED_TRACE(trace);
                // A file that no save would write, so that any write shows.
                const std::string fileBytes = "F1\nF2\nF3\nF4";
                m_home.Write(Observers(), fileBytes);
                std::string copy;
                if (bRecovered)
                    copy = PutWholeCopy(~0ull >> 4, observer_rule::Bytes(copyLines));
                std::vector<std::string> accepted = bRecovered ? copyLines : fileLines;
                bool bDiffers = bRecovered;

                void* pPage = CreateReadyPage();
                for (const EditorStep step : order) {
                    RunEditor(pPage, m_log, [step](HWND hDlg) {
                        if (step == EditorStep::OkWithAChange) {
                            SelectLines(hDlg, {0});
                            Click(hDlg, kDelete);
                        }
                        Click(hDlg, step == EditorStep::Cancel ? kCancel : kOk);
                    });
                    if (step == EditorStep::OkWithAChange) {
                        accepted.erase(accepted.begin());
                        bDiffers = true;
                    }
                }
                EXPECT_EQ(Paint(pPage), UnresolvedPaint(accepted));
                if (bSaveFails)
                    ::SetFileAttributesA(Observers().c_str(), FILE_ATTRIBUTE_READONLY);
                ReleasePage(pPage);
                ::SetFileAttributesA(Observers().c_str(), FILE_ATTRIBUTE_NORMAL);

                Names expectedNames{"observers.txt"};
                if (bSaveFails && bRecovered)
                    expectedNames.insert(copy); // for the next page to take
                EXPECT_EQ(m_home.Read(Observers()),
                          bDiffers && !bSaveFails ? observer_rule::Bytes(accepted) : fileBytes);
                EXPECT_EQ(SettingsNames(), expectedNames);
                for (const std::string& name : SettingsNames()) {
                    if (name != "observers.txt")
                        ::DeleteFileA((m_home.Settings() + name).c_str());
                }
            }
        }
    }
}

struct HomeCase {
    const char* pszName;
    std::vector<std::string> folders; // made below the test's home directory, in order;
                                      // the last is the host's home
    std::string strGiven;             // what the host gives, after the test's home directory
};

class HomeDirectory : public PageFile, public testing::WithParamInterface<HomeCase> {};

TEST_P(HomeDirectory, FileIsReadAndWrittenInsideTheHome) {
    const HomeCase& c = GetParam();
    for (const std::string& folder : c.folders)
        ASSERT_TRUE(m_home.MakeFolder(m_home.Directory() + folder)) << folder;
    const std::string observers =
        m_home.Directory() + c.folders.back() + "\\Settings\\observers.txt";
    ASSERT_TRUE(m_home.MakeFolder(m_home.Directory() + c.folders.back() + "\\Settings"));
    m_home.Write(observers, "DROP\r\nMA.MA1\r\n");
    m_host.strHomeDirectory = m_home.Directory() + c.strGiven;

    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"DROP", "MA.MA1"}));
    DeleteFirstLine(pPage);
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(observers), "MA.MA1\r\n");
}

// Five folders of 60 bytes: a home of more than 300 bytes.
std::vector<std::string> LongFolders() {
    std::vector<std::string> folders;
    std::string folder;
    for (const char ch : {'l', 'o', 'n', 'g', 'h'}) {
        folder += (folder.empty() ? "" : "\\") + std::string(60, ch);
        folders.push_back(folder);
    }
    return folders;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HomeDirectory,
    testing::Values(
        HomeCase{"ending_in_a_backslash", {"h"}, "h\\"}, HomeCase{"ending_in_a_slash", {"h"}, "h/"},
        HomeCase{"without_a_separator", {"h"}, "h"},
        // The second byte of this double-byte character is a backslash's byte.
        HomeCase{"ending_in_a_character_whose_second_byte_is_5C", {"h\x81\x5C"}, "h\x81\x5C"},
        HomeCase{"longer_than_the_old_path_limit", LongFolders(), LongFolders().back() + "\\"}),
    [](const auto& info) { return std::string(info.param.pszName); });

} // namespace
