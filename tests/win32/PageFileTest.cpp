// The observer file as pages read and write it through the DLL: a page leaves the file as
// it is unless its list differs from it, and no save, whole or cut short, loses a list.
#include "EditorCommand.h"
#include "LoadedModule.h"
#include "PageSession.h"
#include "TestChartWindow.h"
#include "classlib/Win32Handles.h"
#include "devhost/BoundedWait.h"
#include "tests/support/ObserverTextRule.h"
#include "tests/support/WholeCopyName.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Names = std::set<std::string>;

// Where the module keeps the bytes it put out of place, as the user guide names it.
const char kReplaced[] = "observers.txt.tarvimo-replaced.txt";

// Fixture for the tests on the observer file: it gives the host services a real window for the
// editor and adds helpers that plant files, list the Settings folder and make the usual edits.
class PageFile : public PageSession {
protected:
    // The window handle goes in before a test creates a page, because CreateReadyPage hands the
    // context of m_services to the page.
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
    }

    std::string Observers() const { return m_home.ObserverFile(); }

    // A whole copy beside the observer file as it stands, as an in-place write that began at
    // nStarted would have left it; its name.
    std::string PutWholeCopy(std::uint64_t nStarted, const std::string& bytes) const {
        // The name carries the start, a mark of the bytes and the identity of the observer file,
        // so that file must be written before this call for the copy to count as its own.
        const std::string name =
            "observers.txt" + whole_copy::Tail(nStarted, bytes, m_home.Identity(Observers()));
        m_home.Write(m_home.Settings() + name, bytes);
        return name;
    }

    // A set, so comparing it with the expected names checks the whole folder: a leftover copy or a
    // missing file fails the test, whatever order the names come in.
    Names SettingsNames() const { return m_home.Names(m_home.Settings()); }

    // The leading :: is needed: this member hides the free function of the same name, and an
    // unqualified call would find the one-parameter member alone.
    void DeleteFirstLine(void* pPage) { ::DeleteFirstLine(pPage, m_log); }

    // The user adds one line through the host's picker and presses OK.
    void AddLine(void* pPage, const std::string& line) {
        // Must be set before the editor runs, since the click on kAdd opens the picker that
        // answers with these lines.
        m_services.manager.picks = {line};
        RunEditor(pPage, m_log, [](HWND hDlg) {
            Click(hDlg, kAdd);
            Click(hDlg, kOk);
        });
    }

    // Built with the fixture, before SetUp, and destroyed after TearDown, so its handle outlives
    // the body of the test.
    CChartWindow m_chart;
};

// A handle held by "another program" for the length of a test step.
class CHeldFile {
public:
    // dwShare says what others may still do while the handle is open: 0 denies them everything,
    // FILE_SHARE_READ lets them read but not write or replace the file, and adding
    // FILE_SHARE_WRITE lets them write into it but still not delete or rename it. The file must
    // exist, or nothing is held.
    CHeldFile(const std::string& path, DWORD dwShare)
        : m_h(::CreateFileA(path.c_str(), GENERIC_READ, dwShare, nullptr, OPEN_EXISTING, 0,
                            nullptr)) {}
    ~CHeldFile() { Release(); }
    // A copy would close the same handle a second time.
    CHeldFile(const CHeldFile&) = delete;
    CHeldFile& operator=(const CHeldFile&) = delete;

    // CreateFileA reports failure with INVALID_HANDLE_VALUE, not with null. Tests assert this
    // where an open that failed would let them pass without the obstacle.
    bool IsHeld() const { return m_h != INVALID_HANDLE_VALUE; }
    void Release() {
        if (IsHeld())
            ::CloseHandle(m_h);
        // Marks the handle as closed, so the destructor does nothing after an early Release.
        m_h = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_h;
};

struct UntouchedCase {
    // Becomes the end of the test's name, so it may hold just letters, digits and underscores.
    const char* pszName;
    // A std::string, because the bytes may include zeros.
    std::string bytes;
};

class UneditedPage : public PageFile, public testing::WithParamInterface<UntouchedCase> {};

TEST_P(UneditedPage, LeavesTheFileByteForByte) {
    m_home.Write(Observers(), GetParam().bytes);
    void* pPage = CreateReadyPage();
    // Drawing the lines must not count as a change to them either.
    Paint(pPage);
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()), GetParam().bytes);
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
}

// A save writes trimmed lines that each end in CR LF, so a needless one would show: "A\nB\n" would
// become "A\r\nB\r\n", and "RSI" would gain a line end. The UTF-16 case gives its length, 14,
// because its zeros would otherwise end the literal early.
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
    // Four lines: LF and CR LF both end a line, blanks and tabs around the text are dropped, an
    // empty line keeps its row, and the last line counts without a line end.
    m_home.Write(Observers(), "MA.MA1\n  KDJ.K\t\r\n\nRSI");
    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"MA.MA1", "KDJ.K", "", "RSI"}));
    ReleasePage(pPage);
}

TEST_F(PageFile, MissingFileIsCreatedEmptyAtRelease) {
    // The page has an empty list and no edit, yet its release creates the file.
    // PageOnAMissingFileDoesNotEmptyWhatAnotherPageSaved sets the limit to this: a file that has
    // appeared meanwhile is kept.
    ReleasePage(CreateReadyPage());
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
    EXPECT_EQ(m_home.Read(Observers()), "");
}

TEST_F(PageFile, EditedListIsWrittenInTheFilesForm) {
    // Deleting OLD forces a save of the rest. The mixed line ends all become CR LF, the empty line
    // stays, %s%n comes through as plain text, and the A1 A1 pairs around X are not trimmed as
    // white space.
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
    // This page still lists FIRST and SECOND. Writing that list now would bring back the line the
    // other page deleted.
    ReleasePage(pEarlier);
    EXPECT_EQ(m_home.Read(Observers()), "SECOND\r\n");
}

TEST_F(PageFile, PageOnAMissingFileDoesNotEmptyWhatAnotherPageSaved) {
    void* pEarlier = CreateReadyPage();
    void* pEdited = CreateReadyPage();
    AddLine(pEdited, "MA.MA1");
    ReleasePage(pEdited);
    // This page found no file and would create an empty one, but by now the other page's file is
    // there.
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
    // The first page writes its whole list, B and C, over the C just saved. Lists are not merged,
    // and the order of release decides, not the order of creation or of the edits.
    ReleasePage(pFirst);
    EXPECT_EQ(m_home.Read(Observers()), "B\r\nC\r\n");
}

TEST_F(PageFile, SavesThatCannotReplaceTheFileLeaveItAsItWas) {
    struct Case {
        const char* pszName;
        DWORD dwAttributes;
        DWORD dwHolderShare; // 0: not held
    };
    // Either obstacle stops both ways of saving, replacing the file and writing into it. Each is
    // put up after the edit, so it is the save alone that meets it.
    for (const Case& c : {Case{"read_only", FILE_ATTRIBUTE_READONLY, 0},
                          Case{"held_exclusively", 0, FILE_SHARE_READ}}) {
        m_home.Write(Observers(), "A\r\nB\r\n");
        void* pPage = CreateReadyPage();
        DeleteFirstLine(pPage);
        if (c.dwAttributes)
            ::SetFileAttributesA(Observers().c_str(), c.dwAttributes);
        // Optional, since the read-only case needs no holder, and reset() can end the hold before
        // the checks.
        std::optional<CHeldFile> held;
        if (c.dwHolderShare) {
            held.emplace(Observers(), c.dwHolderShare);
            ASSERT_TRUE(held->IsHeld()) << c.pszName;
        }
        ReleasePage(pPage);
        held.reset();
        ::SetFileAttributesA(Observers().c_str(), FILE_ATTRIBUTE_NORMAL);
        EXPECT_EQ(m_home.Read(Observers()), "A\r\nB\r\n") << c.pszName;
        // A failed save also clears away whatever it had put beside the file.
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
    // The save cannot put a new file in the old one's place, so it writes into the existing file,
    // which the holder's sharing allows.
    ReleasePage(pPage);
    held.Release();
    EXPECT_EQ(m_home.Read(Observers()), "B\r\n");
    // The whole copy that guards an in-place write is gone once the write has succeeded.
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
}

// The file is a hard link to a list kept elsewhere: the edited page's save writes the list
// through it, and both names stay one file.
TEST_F(PageFile, EditedListIsWrittenThroughAHardLink) {
    const std::string list = m_home.Directory() + "kept elsewhere.txt";
    m_home.Write(list, "A\r\nB\r\n");
    ASSERT_TRUE(::CreateHardLinkA(Observers().c_str(), list.c_str(), nullptr));
    void* pPage = CreateReadyPage();
    DeleteFirstLine(pPage);
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(list), "B\r\n");
    EXPECT_EQ(m_home.Identity(Observers()), m_home.Identity(list)) << "the link was replaced";
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
}

// Files beside that are the user's, whatever their names: a folder, names that only begin
// like the module's own, one the ANSI code page cannot spell; and a link named as a leftover
// part, pointing outside Settings, whose target stays whole. (Wine shows such a link as a
// plain file, so here the link itself may go; Windows marks it a reparse point, which the
// load leaves alone, as the native test shows of a POSIX link.)
TEST_F(PageFile, UsersOwnFilesBesideAreNeitherTouchedNorInTheWay) {
    m_home.Write(Observers(), "A\r\nB\r\n");
    const Names users = {"observers.txt.new", "observers.txt.tarvimo-my notes.part",
                         "observers.txt.tarvimo-\xB1\xB8\xB7\xDD.whole",
                         "observers.txt" + whole_copy::PartTail(1) + ".bak"};
    for (const std::string& name : users)
        m_home.Write(m_home.Settings() + name, "the user's own\r\n");
    ASSERT_TRUE(::CreateDirectoryA((Observers() + ".bak").c_str(), nullptr));
    // A Thai letter: no character of code page 936.
    const std::string settings = m_home.Settings();
    const std::wstring wideSettings(settings.begin(), settings.end());
    const std::wstring unspelt = wideSettings + L"observers.txt.tarvimo-\x0E01.whole";
    CKernelHandle written(::CreateFileW(unspelt.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(written.IsValid());
    written.Reset();
    const std::string outside = m_home.Directory() + "elsewhere.txt";
    m_home.Write(outside, "elsewhere\r\n");
    const std::string link = Observers() + whole_copy::PartTail(2);
    ASSERT_TRUE(::CreateSymbolicLinkA(link.c_str(), outside.c_str(), 0)) << ::GetLastError();

    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"A", "B"})) << "the page reads its file";
    DeleteFirstLine(pPage);
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()), "B\r\n");
    for (const std::string& name : users)
        EXPECT_EQ(m_home.Read(m_home.Settings() + name), "the user's own\r\n") << name;
    EXPECT_EQ(m_home.Read(outside), "elsewhere\r\n");
    EXPECT_NE(::GetFileAttributesW(unspelt.c_str()), INVALID_FILE_ATTRIBUTES);
    ::DeleteFileW(unspelt.c_str());
    ::RemoveDirectoryA((Observers() + ".bak").c_str());
}

TEST_F(PageFile, PartWrittenFileOfACutShortSaveIsRemovedWhenAPageIsCreated) {
    m_home.Write(Observers(), "A\r\n");
    m_home.Write(Observers() + whole_copy::PartTail(1), "A\r\nB\r\nC");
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
        // Another program's write may look like a start of the copy: it is kept.
        EXPECT_EQ(m_home.Read(m_home.Settings() + kReplaced), "A\r\nB") << bHeld;
        EXPECT_EQ(SettingsNames(), (Names{"observers.txt", kReplaced})) << bHeld;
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
    EXPECT_EQ(m_home.Read(m_home.Settings() + kReplaced), "A\r\nB");
    EXPECT_EQ(SettingsNames(), (Names{"observers.txt", kReplaced}));
}

// Another program (Notepad, say) saves the file while an edited page is open: the page's
// release puts the user's edit in place and keeps that program's bytes beside it, under the
// one name the user guide gives, the newer kept in place of the older, which no load
// removes. Replacing the file and writing it in place alike.
TEST_F(PageFile, EditedPageKeepsWhatWasWrittenSinceItReadTheFile) {
    for (const bool bHeld : {false, true}) {
        SCOPED_TRACE(bHeld ? "written in place" : "replaced");
        m_home.Write(Observers(), "A\r\nB\r\nC\r\n");
        for (const std::string written : {"NOTEPAD\r\n", "NOTEPAD AGAIN\r\n"}) {
            void* pPage = CreateReadyPage();
            DeleteFirstLine(pPage);
            const std::vector<std::string> lines = observer_rule::Lines(m_home.Read(Observers()));
            m_home.Write(Observers(), written);
            std::optional<CHeldFile> held;
            if (bHeld)
                held.emplace(Observers(), FILE_SHARE_READ | FILE_SHARE_WRITE);
            ReleasePage(pPage);
            held.reset();
            EXPECT_EQ(m_home.Read(Observers()), observer_rule::Bytes(std::vector<std::string>(
                                                    lines.begin() + 1, lines.end())));
            EXPECT_EQ(m_home.Read(m_home.Settings() + kReplaced), written);
            m_home.Write(Observers(), observer_rule::Bytes(lines));
        }
        ReleasePage(CreateReadyPage());
        EXPECT_EQ(SettingsNames(), (Names{"observers.txt", kReplaced}));
        ::DeleteFileA((m_home.Settings() + kReplaced).c_str());
    }
}

// A page that recovered a cut-short save's copy but was never edited writes nothing once
// the file has changed since its load: not over the edit of another page that recovered
// the same copy and was released first, nor over another program's write.
TEST_F(PageFile, UneditedRecoveredPageGivesWayToAWriteMadeSinceItsLoad) {
    m_home.Write(Observers(), "A\r\nB"); // cut short
    PutWholeCopy(1, "A\r\nB\r\nC\r\n");
    void* pEdited = CreateReadyPage();
    void* pUnedited = CreateReadyPage();
    EXPECT_EQ(Paint(pUnedited), UnresolvedPaint({"A", "B", "C"}));
    DeleteFirstLine(pEdited);
    ReleasePage(pEdited);
    ReleasePage(pUnedited);
    EXPECT_EQ(m_home.Read(Observers()), "B\r\nC\r\n");

    m_home.Write(Observers(), "A\r\nB");
    const std::string copy = PutWholeCopy(2, "A\r\nB\r\nC\r\n");
    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"A", "B", "C"}));
    m_home.Write(Observers(), "NOTEPAD\r\n");
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()), "NOTEPAD\r\n");
    void* pNext = CreateReadyPage();
    EXPECT_EQ(Paint(pNext), UnresolvedPaint({"NOTEPAD"})) << "the copy is older than the file";
    ReleasePage(pNext);
    EXPECT_EQ(m_home.Read(Observers()), "NOTEPAD\r\n");
    EXPECT_EQ(SettingsNames(), (Names{"observers.txt", kReplaced}));
}

// The file's last-write time, in the file system's 100-nanosecond steps, and setting it: a
// test puts the disk's times where a case needs them.
std::uint64_t LastWrite(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data);
    return (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

bool SetLastWrite(const std::string& path, std::uint64_t nTime) {
    CKernelHandle file(::CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, 0, nullptr));
    const FILETIME time = {static_cast<DWORD>(nTime), static_cast<DWORD>(nTime >> 32)};
    return file.IsValid() && ::SetFileTime(file.Get(), nullptr, nullptr, &time);
}

std::uint64_t Now() {
    FILETIME now = {};
    ::GetSystemTimeAsFileTime(&now);
    return (static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
}

constexpr std::uint64_t kSecond = 10000000;

// Part files stamped with the number of a process that runs (here one held suspended): the
// one stamped after it started is its save in flight and stays; the one stamped before it
// started was another process's of the same number, since ended, and goes.
TEST_F(PageFile, PartFileStaysWhileItsWriterRuns) {
    m_home.Write(Observers(), "A\r\n");
    std::string command = "\"" + TestProgramFolder() + "save_child.exe\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(::CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, CREATE_SUSPENDED,
                                 nullptr, nullptr, &startup, &process));
    CKernelHandle hProcess(process.hProcess);
    CKernelHandle hThread(process.hThread);
    const std::string number = whole_copy::Hex(process.dwProcessId, 8);
    const std::string live = "observers.txt" + whole_copy::PartTail(Now(), number);
    const std::string ended = "observers.txt" + whole_copy::PartTail(1, number);
    m_home.Write(m_home.Settings() + live, "A\r\nB");
    m_home.Write(m_home.Settings() + ended, "A\r\nB");
    ReleasePage(CreateReadyPage());
    EXPECT_EQ(SettingsNames(), (Names{"observers.txt", live}));
    ::TerminateProcess(hProcess.Get(), 0);
    ASSERT_EQ(::WaitForSingleObject(hProcess.Get(), 30000), WAIT_OBJECT_0);
    ReleasePage(CreateReadyPage());
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"}) << "its writer has ended";
}

// Copies the module must not take, each beside a file over which it would be taken but for
// the one thing the case gets wrong: the file beside them reads, and stays as it is.
struct UntrustedCopyCase {
    const char* pszName;
    std::string copyBytes;
    std::string markedBytes; // what the copy's name says it holds
    bool bForTheFile;        // named with the file's identity, not another file's
    std::string fileBytes;
    bool bFileLater;          // the file last written after the copy, on the disk's clock
    std::int64_t nStampAhead; // how far the computer's clock, which stamps the name, ran ahead
    bool bRemoved;            // gone after the load; otherwise left for a later page
    bool bHeld;               // another program holds it, denying all sharing
};

class UntrustedCopy : public PageFile, public testing::WithParamInterface<UntrustedCopyCase> {};

TEST_P(UntrustedCopy, NeverReplacesAFileThatReads) {
    const UntrustedCopyCase& c = GetParam();
    m_home.Write(Observers(), c.fileBytes);
    const std::string identity = c.bForTheFile ? m_home.Identity(Observers()) : "0123456789ABCDEF";
    const std::uint64_t nCopyTime = LastWrite(Observers());
    const std::string copy =
        "observers.txt" + whole_copy::Tail(nCopyTime + c.nStampAhead, c.markedBytes, identity);
    m_home.Write(m_home.Settings() + copy, c.copyBytes);
    ASSERT_TRUE(SetLastWrite(m_home.Settings() + copy, nCopyTime));
    ASSERT_TRUE(SetLastWrite(Observers(),
                             c.bFileLater ? nCopyTime + 10 * kSecond : nCopyTime - 10 * kSecond));
    std::optional<CHeldFile> held;
    if (c.bHeld)
        held.emplace(m_home.Settings() + copy, 0);
    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint(c.bHeld ? std::vector<std::string>{}
                                                    : observer_rule::Lines(c.fileBytes)));
    ReleasePage(pPage);
    held.reset();
    EXPECT_EQ(m_home.Read(Observers()), c.fileBytes);
    Names expected{"observers.txt"};
    if (!c.bRemoved)
        expected.insert(copy);
    EXPECT_EQ(SettingsNames(), expected);
}

const std::string kCopied = "A\r\nB\r\nC\r\n";
// What the copy's own cut-short write can have left: a start of it.
const std::string kStartOfCopy = "A\r\nB";
// Another list, written by someone after the copy's save began, and no start of it.
const std::string kWrittenLater = "WRITTEN\r\nLATER\r\n";
constexpr std::int64_t kTenMinutes = 600 * static_cast<std::int64_t>(kSecond);

INSTANTIATE_TEST_SUITE_P(
    Cases, UntrustedCopy,
    testing::Values(
        UntrustedCopyCase{"older_than_the_file", kCopied, kCopied, true, kWrittenLater, true, 0,
                          true, false},
        UntrustedCopyCase{"older_than_the_file_stamped_by_a_clock_running_fast", kCopied, kCopied,
                          true, kWrittenLater, true, kTenMinutes, true, false},
        UntrustedCopyCase{"empty", "", kCopied, true, kWrittenLater, false, 0, true, false},
        UntrustedCopyCase{"cut_short", kCopied.substr(0, 5), kCopied, true, kWrittenLater, false, 0,
                          true, false},
        UntrustedCopyCase{"longer_than_its_mark", kCopied + "D\r\n", kCopied, true, kWrittenLater,
                          false, 0, true, false},
        UntrustedCopyCase{"damaged", "A\r\nX\r\nC\r\n", kCopied, true, kWrittenLater, false, 0,
                          true, false},
        UntrustedCopyCase{"written_for_a_file_since_replaced", kCopied, kCopied, false,
                          kStartOfCopy, false, 0, true, false},
        UntrustedCopyCase{"unreadable", kCopied, kCopied, true, kWrittenLater, false, 0, false,
                          true}),
    [](const auto& info) { return std::string(info.param.pszName); });

// The disk's clock, on a share the server's, runs a minute ahead of the computer's, which
// stamped the copy's name: the file, untouched since the copy was made, is still older than
// the copy, and the copy is the list the user last accepted.
TEST_F(PageFile, WholeCopyIsJudgedByTheDisksClock) {
    m_home.Write(Observers(), kWrittenLater);
    const std::uint64_t nStamp = LastWrite(Observers());
    ASSERT_TRUE(SetLastWrite(Observers(), nStamp + 60 * kSecond));
    const std::string copy = PutWholeCopy(nStamp, kCopied);
    ASSERT_TRUE(SetLastWrite(m_home.Settings() + copy, nStamp + 61 * kSecond));
    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"A", "B", "C"}));
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()), kCopied);
}

// A whole copy of an older module, its name without a mark: nothing tells it complete, so it
// is never taken, and it is no name of this module's own, so it stays for the user.
TEST_F(PageFile, UnmarkedCopyOfAnOlderModuleIsNeitherTakenNorRemoved) {
    m_home.Write(Observers(), kStartOfCopy);
    const std::string copy = "observers.txt.tarvimo-0000000000000001-7FFFFFF1-0001.whole";
    m_home.Write(m_home.Settings() + copy, kCopied);
    ASSERT_TRUE(SetLastWrite(Observers(), LastWrite(m_home.Settings() + copy) - 10 * kSecond));
    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"A", "B"}));
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()), kStartOfCopy);
    EXPECT_EQ(m_home.Read(m_home.Settings() + copy), kCopied);
}

// A file of 1.5 GB named as a whole copy of a few bytes: the load drops it by its size, never
// reading it, and the page reads its file.
TEST_F(PageFile, HugeFileNamedAsAWholeCopyIsDroppedUnread) {
    m_home.Write(Observers(), kWrittenLater);
    const std::string copy = PutWholeCopy(LastWrite(Observers()) + 1, kCopied);
    {
        CKernelHandle file(::CreateFileA((m_home.Settings() + copy).c_str(), GENERIC_WRITE, 0,
                                         nullptr, OPEN_EXISTING, 0, nullptr));
        LARGE_INTEGER size = {};
        size.QuadPart = 1536LL << 20;
        ASSERT_TRUE(::SetFilePointerEx(file.Get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(::SetEndOfFile(file.Get()));
    }
    ASSERT_TRUE(SetLastWrite(Observers(), LastWrite(m_home.Settings() + copy) - 10 * kSecond));
    void* pPage = CreatePage(2018);
    ASSERT_NE(pPage, nullptr);
    CallSlot<void>(pPage, slot::kSetContext, m_services.Context());
    CallSlot<void>(pPage, slot::kSetRect, kLeft, kTop, kRight, kBottom);
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"WRITTEN", "LATER"}));
    ReleasePage(pPage);
    EXPECT_EQ(SettingsNames(), Names{"observers.txt"});
}

// Copies whose length is not their mark's are dropped unread, and only the newest few are
// judged at all: copies another program holds so that they cannot be read, but can be
// removed, show it, as a read of any of them would leave the page without its list.
TEST_F(PageFile, CopiesAreJudgedUnreadByTheirLengthAndOnlyTheNewestFew) {
    constexpr int kJudged = 4;
    m_home.Write(Observers(), kWrittenLater);
    const std::uint64_t nFileTime = LastWrite(Observers());
    std::vector<std::unique_ptr<CHeldFile>> held;
    Names expected{"observers.txt"};
    for (int i = 0; i < kJudged + 6; ++i) {
        // The newest ones marked with a length other than theirs; the older ones whole
        // copies that would be taken over the untouched file.
        const bool bNewest = i >= 6;
        const std::string path = m_home.Settings() + "observers.txt" +
                                 whole_copy::Tail(nFileTime + static_cast<std::uint64_t>(i),
                                                  kCopied, m_home.Identity(Observers()));
        m_home.Write(path, bNewest ? kCopied + "D\r\n" : kCopied);
        if (!bNewest)
            expected.insert(path.substr(m_home.Settings().size()));
        held.push_back(std::make_unique<CHeldFile>(path, FILE_SHARE_DELETE));
        ASSERT_TRUE(held.back()->IsHeld());
    }
    ASSERT_TRUE(SetLastWrite(Observers(), nFileTime - 10 * kSecond));
    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"WRITTEN", "LATER"}));
    held.clear();
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(Observers()), kWrittenLater);
    EXPECT_EQ(SettingsNames(), expected);
}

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
                if (bRecovered) {
                    expectedNames.insert(kReplaced);
                    EXPECT_EQ(m_home.Read(m_home.Settings() + kReplaced), fileBytes);
                }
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

// Another program rewrites the file in place, over and over, while pages load it: a page
// shows one of its lists whole, or none where the file never held still, never a mixture.
TEST_F(PageFile, FileRewrittenInPlaceWhileItIsReadGivesOneWholeList) {
    std::vector<std::string> lists[2];
    for (int i = 0; i < 200; ++i) {
        lists[0].push_back("A" + std::to_string(i) + std::string(800, 'a'));
        lists[1].push_back("B" + std::to_string(i) + std::string(800, 'b'));
    }
    const std::string bytes[2] = {observer_rule::Bytes(lists[0]), observer_rule::Bytes(lists[1])};
    const std::vector<std::string> paints[2] = {UnresolvedPaint(lists[0]),
                                                UnresolvedPaint(lists[1])};
    m_home.Write(Observers(), bytes[0]);
    std::atomic<bool> bStop{false};
    std::atomic<int> nWritten{0};
    devhost::CBoundedThread writer([&] {
        for (int n = 1; !bStop; ++n) {
            CKernelHandle file(::CreateFileA(Observers().c_str(), GENERIC_WRITE,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             OPEN_EXISTING, 0, nullptr));
            const std::string& next = bytes[n % 2];
            for (size_t nAt = 0; file.IsValid() && nAt < next.size(); nAt += 1024) {
                DWORD dwWritten = 0;
                ::WriteFile(file.Get(), next.data() + nAt,
                            static_cast<DWORD>(std::min<size_t>(1024, next.size() - nAt)),
                            &dwWritten, nullptr);
            }
            ::SetEndOfFile(file.Get());
            file.Reset();
            nWritten = n;
            ::Sleep(2);
        }
    });
    int nShown = 0;
    for (int nLoad = 0; nLoad < 25 && !HasFailure(); ++nLoad) {
        void* pPage = CreateReadyPage();
        const std::vector<std::string> shown = Paint(pPage);
        ReleasePage(pPage);
        nShown += shown == paints[0] || shown == paints[1];
        EXPECT_TRUE(shown == paints[0] || shown == paints[1] || shown == UnresolvedPaint({}))
            << "load " << nLoad << " shows " << shown.size() << " records, not one whole list";
    }
    bStop = true;
    ASSERT_TRUE(writer.Join());
    EXPECT_GT(nShown, 0) << "no load showed a list";
    EXPECT_EQ(m_home.Read(Observers()), bytes[nWritten % 2]) << "a page wrote the file";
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
    // Parents come before children in the list, so each folder's parent exists when it is made.
    for (const std::string& folder : c.folders)
        ASSERT_TRUE(m_home.MakeFolder(m_home.Directory() + folder)) << folder;
    // Built from the folder really made, not from strGiven, so a wrongly joined home leads the
    // page to another path and the test fails.
    const std::string observers =
        m_home.Directory() + c.folders.back() + "\\Settings\\observers.txt";
    ASSERT_TRUE(m_home.MakeFolder(m_home.Directory() + c.folders.back() + "\\Settings"));
    m_home.Write(observers, "DROP\r\nMA.MA1\r\n");
    // Set before the page is created, as creating it already reads the file.
    m_host.strHomeDirectory = m_home.Directory() + c.strGiven;

    void* pPage = CreateReadyPage();
    EXPECT_EQ(Paint(pPage), UnresolvedPaint({"DROP", "MA.MA1"}));
    // Makes the list differ, so that the release has to write to the same path that was read.
    DeleteFirstLine(pPage);
    ReleasePage(pPage);
    EXPECT_EQ(m_home.Read(observers), "MA.MA1\r\n");
}

// Five folders of 60 bytes: a home of more than 300 bytes.
std::vector<std::string> LongFolders() {
    std::vector<std::string> folders;
    std::string folder;
    for (const char ch : {'l', 'o', 'n', 'g', 'h'}) {
        // Each entry is the whole path so far: 60 bytes, then 121, 182, 243 and 304 with the
        // separators, which takes the last beyond the 260 characters of MAX_PATH.
        folder += (folder.empty() ? "" : "\\") + std::string(60, ch);
        folders.push_back(folder);
    }
    return folders;
}

// The first three cases name the same folder, with and without a separator at the end. In the 5C
// case, a join that looked at the last byte alone would take it for a separator, add none and look
// for a folder whose name runs on into "Settings".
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
