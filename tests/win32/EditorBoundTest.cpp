// The editor on lists its box cannot take whole, driven through the page's command as the
// host runs it: it opens on every line of the list or not at all, and then leaves the list
// and its file as they were.
#include "DialogDriver.h"
#include "EditorControls.h"
#include "PageSession.h"
#include "SameBytes.h"
#include "TestChartWindow.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using Entries = std::vector<std::string>;

// The most lines the editor opens on.
constexpr int kBound = 100000;

const std::string kTooManyLines = "显示的指标太多，列表中放不下，最多只能编辑100000个";

// Every free range of the process's address space reserved for the object's life, so that
// no heap can grow: what a list that fills the address space leaves the list box. The box
// then runs out of room within its first few thousand lines, where running it out with
// lines alone takes well over a million of them and minutes under Wine.
class CAddressSpaceTaken {
public:
    CAddressSpaceTaken() {
        m_regions.reserve(kMaxRegions); // no allocation once the taking begins
        for (SIZE_T nSize = SIZE_T(1) << 30; nSize >= kGranularity; nSize /= 2) {
            while (m_regions.size() < kMaxRegions) {
                void* pRegion = ::VirtualAlloc(nullptr, nSize, MEM_RESERVE, PAGE_NOACCESS);
                if (!pRegion)
                    break;
                m_regions.push_back(pRegion);
            }
        }
    }
    ~CAddressSpaceTaken() {
        for (void* pRegion : m_regions)
            ::VirtualFree(pRegion, 0, MEM_RELEASE);
    }
    CAddressSpaceTaken(const CAddressSpaceTaken&) = delete;
    CAddressSpaceTaken& operator=(const CAddressSpaceTaken&) = delete;

private:
    static constexpr SIZE_T kGranularity = 64 * 1024;
    static constexpr size_t kMaxRegions = 65536; // 4 GB in the smallest pieces

    std::vector<void*> m_regions;
};

// The address space taken until a window of this thread is next activated: the command's
// message box, or the editor when it opens. So room is short while the editor fills its
// box, and the test has room to report a failure once a window is up (the test framework
// starts a thread on a helper thread's first failure).
class CRoomTakenUntilAWindowShows {
public:
    CRoomTakenUntilAWindowShows()
        : m_hHook(::SetWindowsHookExA(WH_CBT, &OnCbt, nullptr, ::GetCurrentThreadId())) {
        EXPECT_NE(m_hHook, nullptr);
        s_taken.emplace();
    }
    ~CRoomTakenUntilAWindowShows() {
        s_taken.reset();
        ::UnhookWindowsHookEx(m_hHook);
    }
    CRoomTakenUntilAWindowShows(const CRoomTakenUntilAWindowShows&) = delete;
    CRoomTakenUntilAWindowShows& operator=(const CRoomTakenUntilAWindowShows&) = delete;

private:
    static LRESULT CALLBACK OnCbt(int nCode, WPARAM wParam, LPARAM lParam) {
        if (nCode == HCBT_ACTIVATE)
            s_taken.reset();
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    static inline std::optional<CAddressSpaceTaken> s_taken;
    HHOOK m_hHook;
};

// Distinct lines, so that a line dropped or moved shows.
std::vector<std::string> NumberedLines(int nCount, size_t nLength) {
    std::vector<std::string> lines;
    lines.reserve(static_cast<size_t>(nCount));
    for (int i = 0; i < nCount; ++i) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "L%06d", i);
        lines.push_back(sz + std::string(nLength > 7 ? nLength - 7 : 0, 'x'));
    }
    return lines;
}

int LineCount(HWND hDlg) {
    LRESULT nCount = -1;
    EXPECT_TRUE(devhost::SendWithin(::GetDlgItem(hDlg, kLines), LB_GETCOUNT, 0, 0, &nCount));
    return static_cast<int>(nCount);
}

std::string Joined(const std::vector<std::string>& lines, const char* pszEnd, size_t nFrom = 0) {
    std::string bytes;
    for (size_t i = nFrom; i < lines.size(); ++i)
        bytes += lines[i] + pszEnd;
    return bytes;
}

// A file the page never writes in this form (its saves end lines in CR LF, with no 0x1A
// after them), so that equal bytes after the page's release show that it wrote nothing.
std::string UnsavedForm(const std::vector<std::string>& lines) {
    return Joined(lines, "\n") + '\x1A';
}

class EditorBound : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
    }

    void RunCommand(void* pPage) {
        devhost::CHostCommandItem item(m_log, 32771);
        CallSlot<void>(Query(pPage, 3), slot::kExecuteCommandItem, &item);
    }

    // Runs the command expecting the editor's refusal, read from its message box, while the
    // editor itself never shows; the address space is taken for the command when asked.
    SMessageBox Refusal(void* pPage, bool bWithoutRoom) {
        SMessageBox box = {};
        CDialogDriver driver(L"提示", [&](HWND hBox) {
            EXPECT_EQ(OwnDialog(kEditorCaption), nullptr) << "the editor never shows";
            box = ReadAndCloseMessageBox(hBox);
        });
        {
            std::optional<CRoomTakenUntilAWindowShows> taken;
            if (bWithoutRoom)
                taken.emplace();
            RunCommand(pPage);
        }
        return box;
    }

    void ExpectTheRefusal(const SMessageBox& box) {
        EXPECT_EQ(box.strText, kTooManyLines);
        EXPECT_EQ(box.strCaption, "提示");
        EXPECT_EQ(box.nIconStyle, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(OwnDialog(), nullptr);
        // The page took it for a Cancel: no parse, no repaint.
        EXPECT_EQ(m_log.Entries(),
                  (Entries{"IHostCommandItem::GetCommandId", "IPageWindow::GetHwnd",
                           "IFormulaContext::GetFormulaManager"}));
        bool bErase = false;
        const RECT rcUpdate = m_chart.TakeUpdate(bErase);
        EXPECT_TRUE(::IsRectEmpty(&rcUpdate));
    }

    std::string SavedFile(void* pPage) {
        ReleasePage(pPage);
        return m_home.Read(m_home.ObserverFile());
    }

    CChartWindow m_chart;
};

TEST_F(EditorBound, ListOverTheBoundIsRefusedAndKeptAsItIs) {
    const std::string file = UnsavedForm(NumberedLines(kBound + 1, 7));
    void* pPage = OpenPage(file);
    ExpectTheRefusal(Refusal(pPage, false));
    EXPECT_TRUE(SameBytes(SavedFile(pPage), file));
}

// A list at the bound, so that only the box running out of room refuses it: lines of 200
// bytes, some 40 MB in the box, more than a heap that cannot grow holds.
TEST_F(EditorBound, BoxOutOfRoomIsRefusedAndTheListOpensWholeOnceThereIsRoom) {
    const std::vector<std::string> lines = NumberedLines(kBound, 200);
    const std::string file = UnsavedForm(lines);
    void* pPage = OpenPage(file);
    ExpectTheRefusal(Refusal(pPage, true));
    // The page's list is the file's still: every line opens, and OK without a change writes
    // nothing.
    CDialogDriver driver(kEditorCaption, [&](HWND hDlg) {
        EXPECT_EQ(LineCount(hDlg), kBound);
        Click(hDlg, kOk);
    });
    RunCommand(pPage);
    EXPECT_TRUE(SameBytes(SavedFile(pPage), file));
}

TEST_F(EditorBound, ListAtTheBoundOpensWithEveryLine) {
    const std::vector<std::string> lines = NumberedLines(kBound, 7);
    void* pPage = OpenPage(UnsavedForm(lines));
    CDialogDriver driver(kEditorCaption, [&](HWND hDlg) {
        EXPECT_EQ(LineCount(hDlg), kBound);
        SelectLines(hDlg, {0});
        Click(hDlg, kDelete);
        Click(hDlg, kOk);
    });
    RunCommand(pPage);
    EXPECT_TRUE(SameBytes(SavedFile(pPage), Joined(lines, "\r\n", 1)))
        << "every line but the one deleted";
}

} // namespace
