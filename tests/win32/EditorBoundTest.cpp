// The editor on lists its box cannot take whole, driven through the page's command as the
// host runs it: it opens on every line of the list or not at all, and then leaves the list
// and its file as they were.
#include "DialogDriver.h"
#include "EditorControls.h"
#include "PageSession.h"
#include "devhost/Clipboard.h"
#include "EditorCommand.h"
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
const std::string kPastedUpToTheBound = kTooManyLines + "，其余的没有粘贴";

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
        devhost::CHostCommandItem item(m_log, kEditObserversId);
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

struct BoundPasteCase {
    const char* pszName;
    int nLines;     // the page's lines, NumberedLines of them
    Entries pieces; // the clipboard's lines
    size_t nAdded;  // how many of the pieces' first lines not yet in the list it keeps
    bool bMessage;  // the paste is told it stopped at the bound
};

class EditorBoundPaste : public EditorBound, public testing::WithParamInterface<BoundPasteCase> {};

// New lines, and lines the list holds in another letter case, which need no room.
const Entries kNewLines = {"N01", "N02", "N03", "N04", "N05", "N06", "N07", "N08", "N09", "N10",
                           "N11", "N12", "N13", "N14", "N15", "N16", "N17", "N18", "N19", "N20"};
const Entries kPresent = {"l000000", "L000005", "l099989"};

Entries Concat(Entries a, const Entries& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A paste adds lines only up to the bound, so that the list always opens again; what it
// could not add it says.
TEST_P(EditorBoundPaste, StopsAtTheBoundAndTheListOpensAgain) {
    const BoundPasteCase& c = GetParam();
    const std::vector<std::string> lines = NumberedLines(c.nLines, 7);
    std::wstring text;
    for (const std::string& piece : c.pieces)
        text += std::wstring(piece.begin(), piece.end()) + L"\r\n";
    devhost::SetClipboardText(text);
    const std::string file = UnsavedForm(lines);
    void* pPage = OpenPage(file);
    Entries expected = lines;
    for (const std::string& piece : c.pieces) {
        if (piece[0] == 'N' && expected.size() < lines.size() + c.nAdded)
            expected.push_back(piece);
    }
    ASSERT_EQ(expected.size(), lines.size() + c.nAdded) << "the case's own count";
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        if (c.bMessage) {
            const SMessageBox box = ReadAndCloseMessageBox(ClickExpectingMessageBox(hDlg, kPaste));
            EXPECT_EQ(box.strText, kPastedUpToTheBound);
            EXPECT_EQ(box.strCaption, "提示");
            EXPECT_EQ(box.nIconStyle, static_cast<UINT>(MB_ICONINFORMATION));
        } else {
            Click(hDlg, kPaste);
        }
        // The lines themselves are read from the file OK writes: read from this thread, one
        // message each, 100,000 take minutes.
        EXPECT_EQ(LineCount(hDlg), static_cast<int>(expected.size()));
        Click(hDlg, kOk);
    });
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        EXPECT_EQ(LineCount(hDlg), static_cast<int>(expected.size())) << "the editor opens";
        Click(hDlg, kCancel);
    });
    const std::string saved = SavedFile(pPage);
    EXPECT_TRUE(SameBytes(saved, c.nAdded == 0 ? file : Joined(expected, "\r\n")));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorBoundPaste,
    testing::Values(
        // 99,990 lines and 20 new ones: the first ten fill the list.
        BoundPasteCase{"reaches_the_bound", kBound - 10, Concat(kPresent, kNewLines), 10, true},
        BoundPasteCase{"fills_it_exactly", kBound - 10,
                       Concat(Entries(kNewLines.begin(), kNewLines.begin() + 10), kPresent), 10,
                       false},
        BoundPasteCase{"at_the_bound_present_lines_need_no_room", kBound, kPresent, 0, false},
        BoundPasteCase{"at_the_bound_a_new_line_is_not_added", kBound, Concat(kPresent, {"N01"}), 0,
                       true}),
    [](const auto& info) { return std::string(info.param.pszName); });

// Add too stops at the bound, before the host's picker opens.
TEST_F(EditorBound, AddStopsAtTheBoundBeforeThePickerOpens) {
    const std::vector<std::string> lines = NumberedLines(kBound - 1, 7);
    void* pPage = OpenPage(UnsavedForm(lines));
    m_services.manager.picks = {"N1", "N2"};
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        Click(hDlg, kAdd);
        const SMessageBox box = ReadAndCloseMessageBox(ClickExpectingMessageBox(hDlg, kAdd));
        EXPECT_EQ(box.strText, kTooManyLines);
        EXPECT_EQ(box.strCaption, "提示");
        EXPECT_EQ(box.nIconStyle, static_cast<UINT>(MB_ICONINFORMATION));
        EXPECT_EQ(LineCount(hDlg), kBound);
        Click(hDlg, kOk);
    });
    EXPECT_EQ(m_services.manager.pickOwners.size(), 1u) << "the picker opened once";
    std::vector<std::string> expected = lines;
    expected.push_back("N1");
    EXPECT_TRUE(SameBytes(SavedFile(pPage), Joined(expected, "\r\n")));
}

} // namespace
