// The page's menu and command, and the observer list editor, driven as a user would: the
// real modal loop, list box and clipboard under Wine.
#include "DialogDriver.h"
#include "EditorCommand.h"
#include "EditorControls.h"
#include "devhost/Clipboard.h"
#include "PageSession.h"
#include "TestChartWindow.h"
#include "classlib/Win32Handles.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Records = std::vector<std::string>;
using Entries = std::vector<std::string>;

// The fixture for the editor's tests. A test opens a page on given file bytes, drives the modal
// editor with a script, and judges the outcome by the page's painting, the chart's update region,
// the call log or the file left after the page's release.
class Editor : public PageSession {
protected:
    // The base sets up first. The page's window service is then given a real window, so that the
    // editor has an owner and a repaint leaves an update region to read.
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
        // The number ties the two tables together: a look-up of "MA.MA1" gives 4, and the
        // catalog's name for 4 is "MA 均线". A, B and C have a number but no display name here.
        m_services.lineIndex.lines = {{"A", 1}, {"B", 2}, {"C", 3}, {"MA.MA1", 4}};
        m_services.catalog.displayNames = {{4, "MA 均线"}};
    }

    // The page is released before the file is read, so that whatever it wrote up to its end is in
    // the bytes. pPage must not be used afterwards, so this comes last in a test.
    std::string SavedFile(void* pPage) {
        ReleasePage(pPage);
        return m_home.Read(m_home.ObserverFile());
    }

    // The window that owns the editor and takes the page's repaints. TakeUpdate hands over the
    // pending update region and leaves none behind, so each reading covers only what came after
    // the one before.
    CChartWindow m_chart;
};

TEST_F(Editor, MenuHoldsThePagesCommandsAndIsDestroyedAfterTheHostShowedIt) {
    void* pPage = OpenPage("A\r\n");
    // The 77 must reach the host unchanged, as nValue below; the 5 is not followed any further.
    const int nResult = CallSlot<int>(pPage, slot::kOnContextMenu, 77, 5);
    EXPECT_NE(nResult, 0) << "the result of DestroyMenu";
    // Fatal on failure, since the next line reads the first record.
    ASSERT_EQ(m_host.menus.size(), 1u);
    // A reference into the host's records: it is read only before the loop below has more menus
    // recorded, as growth could move them.
    const devhost::STrackPageMenuCall& call = m_host.menus[0];
    EXPECT_EQ(call.nValue, 77);
    EXPECT_EQ(call.hInstance, m_module.Handle());
    EXPECT_EQ(call.nZero1, 0);
    EXPECT_EQ(call.nZero2, 0);
    // The host is handed the page's own command interface, the one through which the chosen item
    // is later executed.
    EXPECT_EQ(call.pItems, Query(pPage, 3));
    // Reduces a recorded menu to its ids and texts for comparison, and checks on the way that no
    // item carries a state flag.
    const auto items = [](const devhost::STrackPageMenuCall& shown) {
        std::vector<std::pair<UINT, std::string>> idsAndTexts;
        for (const devhost::SMenuItem& item : shown.items) {
            EXPECT_EQ(item.nState, 0u) << "enabled, unchecked, a string: " << item.strText;
            idsAndTexts.emplace_back(item.nId, item.strText);
        }
        return idsAndTexts;
    };
    using Items = std::vector<std::pair<UINT, std::string>>;
    EXPECT_EQ(items(call),
              (Items{{32771, "编辑显示的指标"}, {32772, "复制数值"}, {32773, "设为对比K线"}}));
    EXPECT_FALSE(::IsMenu(call.hMenu)) << "destroyed once the host is done with it";

    // With a bar pinned, the pin's item says it unpins; once unpinned, it pins again.
    for (const char* pszPinText : {"取消对比K线", "设为对比K线"}) {
        // The command toggles. The first round pins a bar, so the next menu offers to unpin it;
        // the second round unpins it, and the first text is back.
        devhost::CHostCommandItem pin(m_log, kPinBarId);
        CallSlot<void>(Query(pPage, 3), slot::kExecuteCommandItem, &pin);
        CallSlot<int>(pPage, slot::kOnContextMenu, 77, 5);
        // Each call adds a record, so the menu just shown is the last one.
        EXPECT_EQ(items(m_host.menus.back()),
                  (Items{{32771, "编辑显示的指标"}, {32772, "复制数值"}, {32773, pszPinText}}));
    }
    ReleasePage(pPage);
}

TEST_F(Editor, ChosenCommandOpensTheEditorOnThePagesLinesOwnedByTheChart) {
    void* pPage = OpenPage("MA.MA1\r\nB[1]>=2\r\nA\r\n");
    // The command is run from inside the host's menu call, as when a user picks the item while the
    // menu is up. That is why TrackPageMenu comes first in the log below.
    m_host.onTrackPageMenu = [&](void* pItems) {
        devhost::CHostCommandItem item(m_log, kEditObserversId);
        // The driver has to exist before the command is executed: the command does not return
        // until the modal editor closes, and only the script can close it.
        CDialogDriver driver(kEditorCaption, [&](HWND hDlg) {
            EXPECT_EQ(::GetWindow(hDlg, GW_OWNER), m_chart.hWnd);
            EXPECT_EQ(ListBoxLines(hDlg), (Lines{"MA.MA1", "B[1]>=2", "A"}));
            // The focus is asked of the dialog's own thread, because GetFocus reports only on the
            // calling thread. cbSize must be set first or the call fails.
            GUITHREADINFO info{};
            info.cbSize = sizeof info;
            ::GetGUIThreadInfo(::GetWindowThreadProcessId(hDlg, nullptr), &info);
            EXPECT_EQ(::GetDlgCtrlID(info.hwndFocus), kOk) << "the first tab stop has the focus";
            Click(hDlg, kCancel);
        });
        CallSlot<void>(pItems, slot::kExecuteCommandItem, &item);
    };
    // From here the log holds just what the menu and the command cause, not what opening the page
    // did.
    m_log.Clear();
    CallSlot<int>(pPage, slot::kOnContextMenu, 0, 0);
    // The log ends at the formula manager that the editor needs. A parse would add GetLineIndex,
    // and a repaint a second GetHwnd, as they do after an OK with changes.
    EXPECT_EQ(m_log.Entries(),
              (Entries{"IPluginHost::TrackPageMenu", "IHostCommandItem::GetCommandId",
                       "IPageWindow::GetHwnd", "IFormulaContext::GetFormulaManager"}));
    bool bErase = false;
    const RECT rcUpdate = m_chart.TakeUpdate(bErase);
    EXPECT_TRUE(::IsRectEmpty(&rcUpdate)) << "Cancel repaints nothing";
    EXPECT_EQ(SavedFile(pPage), "MA.MA1\r\nB[1]>=2\r\nA\r\n");
}

// An id that is not the editor's: the page asks the item for its id and stops there, without
// asking for a window or the formula manager.
TEST_F(Editor, OtherCommandIdsDoNothing) {
    void* pPage = OpenPage("A\r\n");
    devhost::CHostCommandItem item(m_log, kEditObserversId - 1);
    CallSlot<void>(Query(pPage, 3), slot::kExecuteCommandItem, &item);
    EXPECT_EQ(m_log.Entries(), Entries{"IHostCommandItem::GetCommandId"});
    EXPECT_EQ(OwnDialog(), nullptr);
    ReleasePage(pPage);
}

TEST_F(Editor, OkAfterReplacingALineReparsesAndRepaintsThePage) {
    void* pPage = OpenPage("A\r\nB\r\n");
    // Painted before the edit, so that the page already has a table for the old lines, which the
    // command must then bring up to date.
    const Records before = Paint(pPage);
    m_services.manager.picks = {"C"};
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        // Index 1 is "B". It goes, and the picked "C" is added at the end, so the page has two
        // lines before and after and a changed count cannot give the edit away.
        SelectLines(hDlg, {1});
        Click(hDlg, kDelete);
        Click(hDlg, kAdd);
        EXPECT_EQ(ListBoxLines(hDlg), (Lines{"A", "C"}));
        Click(hDlg, kOk);
    });
    bool bErase = false;
    const RECT rcUpdate = m_chart.TakeUpdate(bErase);
    // The update region is exactly the page's rectangle, not the whole chart, and its background
    // is to be erased.
    EXPECT_TRUE(::EqualRect(&rcUpdate, &kPageRect));
    EXPECT_TRUE(bErase);
    // Same number of lines: only the command's parse brings the table up to date.
    EXPECT_EQ(before, BackgroundThen({Header(), Text(50, 90, "A"), Text(ValueX("A"), 90, "120.100"),
                                      Text(50, 110, "B"), Text(ValueX("B"), 110, "120.200")}));
    EXPECT_EQ(Paint(pPage),
              BackgroundThen({Header(), Text(50, 90, "A"), Text(ValueX("A"), 90, "120.100"),
                              Text(50, 110, "C"), Text(ValueX("C"), 110, "120.300")}));
    EXPECT_EQ(SavedFile(pPage), "A\r\nC\r\n");
}

TEST_F(Editor, OkAfterDeletingEveryLineShowsTheEmptyListMessage) {
    void* pPage = OpenPage("A\r\nB\r\nC\r\n");
    Paint(pPage);
    // Drops the calls made by opening and painting, so that the list below is the command's alone.
    m_log.Clear();
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        SelectLines(hDlg, {0, 1, 2});
        Click(hDlg, kDelete);
        EXPECT_EQ(ListBoxLines(hDlg), Lines{});
        Click(hDlg, kOk);
    });
    // The parse of an empty list still asks for the formula objects, and looks nothing up.
    EXPECT_EQ(m_log.Entries(),
              (Entries{"IHostCommandItem::GetCommandId", "IPageWindow::GetHwnd",
                       "IFormulaContext::GetFormulaManager", "IFormulaContext::GetFormulaManager",
                       "IFormulaManager::GetLineIndex", "IPageWindow::GetHwnd"}));
    // With no lines left the page draws the message alone, without the header that goes above the
    // rows.
    EXPECT_EQ(Paint(pPage), BackgroundThen({Text(50, 70, kEmptyListText)}));
    // An emptied list is saved as an empty file; the old lines must not come back at the next
    // opening.
    EXPECT_EQ(SavedFile(pPage), "");
}

TEST_F(Editor, CancelAfterAddDeleteAndPasteChangesNothing) {
    void* pPage = OpenPage("A\r\nB\r\n");
    const Records before =
        BackgroundThen({Header(), Text(50, 90, "A"), Text(ValueX("A"), 90, "120.100"),
                        Text(50, 110, "B"), Text(ValueX("B"), 110, "120.200")});
    EXPECT_EQ(Paint(pPage), before);
    m_services.manager.picks = {"C"};
    // The ampersand separates two pieces, so this one line of text gives two lines in the box.
    devhost::SetClipboardText(L"X&Y");
    m_log.Clear();
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        // The box goes from A, B to A, B, C, then to B, C once index 0 is deleted, and the paste
        // makes it B, C, X, Y. All three kinds of edit are therefore pending when Cancel drops
        // them.
        Click(hDlg, kAdd);
        SelectLines(hDlg, {0});
        Click(hDlg, kDelete);
        Click(hDlg, kPaste);
        EXPECT_EQ(ListBoxLines(hDlg), (Lines{"B", "C", "X", "Y"}));
        Click(hDlg, kCancel);
    });
    bool bErase = false;
    const RECT rcUpdate = m_chart.TakeUpdate(bErase);
    EXPECT_TRUE(::IsRectEmpty(&rcUpdate));
    EXPECT_EQ(Paint(pPage), before);
    EXPECT_EQ(SavedFile(pPage), "A\r\nB\r\n");
}

TEST_F(Editor, EscapeAndTheCloseBoxCancel) {
    void* pPage = OpenPage("A\r\n");
    // The two ways out besides the Cancel button. Escape is posted rather than sent, since the
    // dialog's modal loop turns the key into a Cancel as it takes it from the queue; a sent
    // message would go straight to the list box.
    for (const auto& close : std::vector<std::function<void(HWND)>>{
             [](HWND hDlg) { ::SendMessageA(hDlg, WM_CLOSE, 0, 0); },
             [](HWND hDlg) {
                 ::PostMessageA(::GetDlgItem(hDlg, kLines), WM_KEYDOWN, VK_ESCAPE, 0);
             }}) {
        // Both rounds use the same page. The second finds "A" again to select only because the
        // first deletion was dropped.
        RunEditor(pPage, m_log, [&](HWND hDlg) {
            SelectLines(hDlg, {0});
            Click(hDlg, kDelete);
            close(hDlg);
        });
    }
    EXPECT_EQ(SavedFile(pPage), "A\r\n");
}

TEST_F(Editor, DeleteRemovesEverySelectedLineAndKeepsTheOthersOrder) {
    void* pPage = OpenPage("A\r\nB\r\nC\r\nD\r\nE\r\n");
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        Click(hDlg, kDelete); // nothing selected: nothing changes
        EXPECT_EQ(ListBoxLines(hDlg), (Lines{"A", "B", "C", "D", "E"}));
        // B and D. Once index 1 is gone D stands at 2 and E at 3, so a deletion working upwards
        // with the old indices would take E instead of D.
        SelectLines(hDlg, {1, 3});
        Click(hDlg, kDelete);
        Click(hDlg, kOk);
    });
    EXPECT_EQ(SavedFile(pPage), "A\r\nC\r\nE\r\n");
}

TEST_F(Editor, AddingTheSameIndicatorTwiceGivesTwoLines) {
    void* pPage = OpenPage("A\r\n");
    // One pick is used up per Add, so the third Add finds none, which stands for a cancelled
    // picker. The blanks show that the text is not trimmed on its way to the file.
    m_services.manager.picks = {" KDJ.K ", " KDJ.K "};
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        Click(hDlg, kAdd);
        Click(hDlg, kAdd);
        Click(hDlg, kAdd); // the picker cancelled: nothing added
        // The picker is owned by the editor and not by the chart, so that the editor stays behind
        // it and disabled while it is open.
        EXPECT_EQ(m_services.manager.pickOwners, (std::vector<HWND>{hDlg, hDlg, hDlg}));
        Click(hDlg, kOk);
    });
    EXPECT_EQ(SavedFile(pPage), "A\r\n KDJ.K \r\n KDJ.K \r\n") << "as the host wrote them";
}

TEST_F(Editor, LocateLooksUpTheWholeEditText) {
    void* pPage = OpenPage("MA.MA1[2]>=5\r\n");
    // The key has its blanks, so a look-up of trimmed text would miss this entry and find the
    // plain "MA.MA1" from SetUp instead, which the call records below would show.
    m_services.lineIndex.lines[" MA.MA1 "] = 4;
    m_services.manager.picks = {" MA.MA1 "}; // the picker's text is added untrimmed
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        Click(hDlg, kAdd);
        MakeCurrent(hDlg, 1);
        EXPECT_EQ(ControlText(hDlg, kName), " MA.MA1 ");
        const SMessageBox found = ReadAndCloseMessageBox(ClickExpectingMessageBox(hDlg, kLocate));
        EXPECT_EQ(found.strText, "MA 均线");
        EXPECT_EQ(found.strCaption, "Tarvimo") << "no caption: the module's name";

        MakeCurrent(hDlg, 0);
        // The name in front of the condition is known to the index, but Locate passes the text
        // whole, and "MA.MA1[2]>=5" is no key.
        EXPECT_EQ(ControlText(hDlg, kName), "MA.MA1[2]>=5");
        const SMessageBox missing = ReadAndCloseMessageBox(ClickExpectingMessageBox(hDlg, kLocate));
        EXPECT_EQ(missing.strText, "找不到这个指标");
        EXPECT_EQ(missing.strCaption, "Tarvimo");
        EXPECT_EQ(missing.nIconStyle, 0u);

        ::SetDlgItemTextA(hDlg, kName, "typed");
        // OK is pressed with the typed text still in the edit control; the list must be taken from
        // the box's lines alone.
        Click(hDlg, kOk);
    });
    // The two looked up, then the parse after OK of the two lines' names.
    const auto& calls = m_services.lineIndex.calls;
    // Fatal on failure, since the loop indexes the four expected names by the calls' count.
    ASSERT_EQ(calls.size(), 4u);
    // Locate passes the text as it stands, while the parse cuts blanks and condition off, so both
    // lines are looked up as "MA.MA1" in the end.
    const char* const names[] = {" MA.MA1 ", "MA.MA1[2]>=5", "MA.MA1", "MA.MA1"};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].strName, names[i]) << i;
        // The index variable is -1 going into each look-up, so a result left over from an earlier
        // one cannot pass for a hit.
        EXPECT_EQ(calls[i].nLineIndexAtCall, -1) << i;
        EXPECT_EQ(calls[i].nFlags, 2) << i;
    }
    EXPECT_EQ(SavedFile(pPage), "MA.MA1[2]>=5\r\n MA.MA1 \r\n")
        << "typed text never reaches the list";
}

// Lines the list box cannot show as they are: a NUL inside (the box shows "KDJ.K"), a
// lead byte that ends the line, and bytes that have no UTF-16 form in code page 936.
const std::string kNulLine("KDJ.K\0>=5", 9);
const std::string kLoneLead = "MA.MA1\x81";
// The literal is in two parts because B is a hex digit: written together, it would be read as part
// of the \xFF escape.
const std::string kNoUtf16 = "\x81\x7F\xFF"
                             "B";

// Joins the lines in the form the page saves, CR LF after each. Appending std::string objects
// keeps a NUL inside a line, where a C string would end at it.
std::string FileOf(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// One edit and the bytes it must leave. The box shows some of these lines altered, so the saved
// bytes cannot come from the box's text: the editor has to keep each line's own bytes in step with
// its row.
struct KeptLinesCase {
    const char* pszName;
    std::function<void(HWND)> edit; // run on the box of kNulLine, "A", kLoneLead, kNoUtf16
    Lines saved;                    // the page's lines after OK
};

class EditorKeepsLines : public Editor, public testing::WithParamInterface<KeptLinesCase> {};

TEST_P(EditorKeepsLines, LinesNotTouchedComeBackByteForByte) {
    void* pPage = OpenPage(FileOf({kNulLine, "A", kLoneLead, kNoUtf16}));
    m_services.manager.picks = {"D"};
    // "E" is new; "kdj.k" is there to meet the box's text of kNulLine, which ends at the NUL.
    devhost::SetClipboardText(L"E&kdj.k");
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        GetParam().edit(hDlg);
        Click(hDlg, kOk);
    });
    EXPECT_EQ(SavedFile(pPage), FileOf(GetParam().saved));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorKeepsLines,
    testing::Values(KeptLinesCase{"untouched", [](HWND) {}, {kNulLine, "A", kLoneLead, kNoUtf16}},
                    KeptLinesCase{"deleted_around",
                                  [](HWND hDlg) {
                                      // Takes "A" and kNoUtf16 out around kLoneLead, which moves
                                      // from row 2 to row 1 and must keep its own bytes.
                                      SelectLines(hDlg, {1, 3});
                                      Click(hDlg, kDelete);
                                  },
                                  {kNulLine, kLoneLead}},
                    // The paste's duplicate test is the box's own: it holds "KDJ.K", so
                    // "kdj.k" is taken for a line already there.
                    KeptLinesCase{"added_and_pasted_after",
                                  [](HWND hDlg) {
                                      // Add puts "D" in row 4 and the paste puts "E" in row 5,
                                      // behind the four lines from the file.
                                      Click(hDlg, kAdd);
                                      Click(hDlg, kPaste);
                                  },
                                  {kNulLine, "A", kLoneLead, kNoUtf16, "D", "E"}},
                    KeptLinesCase{"deleted_after_adding",
                                  [](HWND hDlg) {
                                      Click(hDlg, kAdd);
                                      Click(hDlg, kPaste);
                                      // The rows are now kNulLine, "A", kLoneLead, kNoUtf16, "D",
                                      // "E". Deleting 0, 1 and 4 mixes old lines with an added one
                                      // and leaves rows 2, 3 and 5.
                                      SelectLines(hDlg, {0, 1, 4});
                                      Click(hDlg, kDelete);
                                  },
                                  {kLoneLead, kNoUtf16, "E"}}),
    [](const auto& info) { return std::string(info.param.pszName); });

// What the host writes and what must come of it. One byte of each buffer is kept for the
// terminator, so at most 255 bytes of a pick and 511 of a display name are taken.
struct HostBufferCase {
    const char* pszName;
    devhost::EBufferFill fill;
    std::string picked;      // what the picker writes into its 256 bytes
    std::string displayName; // what the catalog writes into its 512 bytes
    std::string added;       // the line the editor adds
    std::string shown;       // the text Locate shows
};

class EditorHostBuffer : public Editor, public testing::WithParamInterface<HostBufferCase> {};

// However the host fills the editor's buffers, the editor takes what the host wrote and
// never reads past it: each buffer is first filled whole with other bytes by a pick and a
// look-up of their own, as a host's earlier answers would leave the memory.
TEST_P(EditorHostBuffer, TakesWhatTheHostWroteAndNoMore) {
    const HostBufferCase& c = GetParam();
    // Longer than either buffer, so that it fills both to the last byte.
    const std::string other(600, 'x');
    void* pPage = OpenPage("A\r\nMA.MA1\r\n");
    m_services.manager.picks = {other, c.picked};
    m_services.catalog.displayNames = {{4, other}};
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        m_services.manager.pickFill = devhost::EBufferFill::kWithoutTerminator;
        Click(hDlg, kAdd);
        m_services.manager.pickFill = c.fill;
        // The second pick lands where the first left its x bytes. A short text without a
        // terminator, "KDJ.K", would run on into them if the editor did not see to the buffer
        // before the call.
        Click(hDlg, kAdd);
        EXPECT_EQ(ListBoxLines(hDlg), (Lines{"A", "MA.MA1", std::string(255, 'x'), c.added}));

        // Both look-ups of the one line, with nothing between them, so that the second
        // finds the buffer's memory as the first left it.
        m_services.catalog.nameFill = devhost::EBufferFill::kWithoutTerminator;
        // Row 1 is "MA.MA1", whose number 4 leads to the display names set here.
        MakeCurrent(hDlg, 1);
        EXPECT_EQ(ReadAndCloseMessageBox(ClickExpectingMessageBox(hDlg, kLocate)).strText,
                  std::string(511, 'x'));
        m_services.catalog.nameFill = c.fill;
        // The catalog's answer is changed between the two clicks while the edit text stays the
        // same, so only the host's writing differs between the look-ups.
        m_services.catalog.displayNames = {{4, c.displayName}};
        EXPECT_EQ(ReadAndCloseMessageBox(ClickExpectingMessageBox(hDlg, kLocate)).strText, c.shown);
        Click(hDlg, kOk);
    });
    EXPECT_EQ(SavedFile(pPage),
              "A\r\nMA.MA1\r\n" + std::string(255, 'x') + "\r\n" + c.added + "\r\n");
}

// The cases are a short text, texts longer than the buffers (300 and 600 bytes, cut to 255 and
// 511), and texts that fit exactly with the terminator in the last byte, which must lose nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorHostBuffer,
    testing::Values(
        HostBufferCase{"short_texts_without_a_terminator", devhost::EBufferFill::kWithoutTerminator,
                       "KDJ.K", "MA 均线", "KDJ.K", "MA 均线"},
        HostBufferCase{"whole_buffers_without_a_terminator",
                       devhost::EBufferFill::kWithoutTerminator, std::string(300, 'P'),
                       std::string(600, 'N'), std::string(255, 'P'), std::string(511, 'N')},
        HostBufferCase{"terminators_at_the_last_byte", devhost::EBufferFill::kTerminated,
                       std::string(255, 'P'), std::string(511, 'N'), std::string(255, 'P'),
                       std::string(511, 'N')}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(Editor, RefreshInvalidatesExactlyThePageWithErasing) {
    void* pPage = OpenPage("A\r\n");
    bool bErase = false;
    // Empties the region of whatever is pending from the window's creation or the page's opening,
    // so that the next reading shows Refresh's work alone.
    m_chart.TakeUpdate(bErase);
    // The arguments are arbitrary: the area expected below is the page's rectangle regardless of
    // them.
    CallSlot<void>(Query(pPage, 61), slot::kRefresh, 123, -4);
    const RECT rcUpdate = m_chart.TakeUpdate(bErase);
    EXPECT_TRUE(::EqualRect(&rcUpdate, &kPageRect));
    EXPECT_TRUE(bErase);
    EXPECT_EQ(CallSlot<int>(Query(pPage, 61), slot::kOnControlMessage, 1, 2, 3, 4, 5), 0);
    EXPECT_EQ(CallSlot<int>(Query(pPage, 61), slot::kOnControlQuery, 1, 2, 3), 0);
    CallSlot<void>(Query(pPage, 3), slot::kPrepareCommandItems, 9);
    CallSlot<void>(Query(pPage, 3), slot::kUpdateCommandItem, 9);
    const RECT rcAfter = m_chart.TakeUpdate(bErase);
    EXPECT_TRUE(::IsRectEmpty(&rcAfter)) << "the other hooks repaint nothing";
    ReleasePage(pPage);
}

// 10,000 pieces of ten distinct names: each is searched for, ten are added.
std::wstring TenThousandPieces() {
    std::wstring text;
    // A hundred pieces to a line: i = 98 gives "P8&" and i = 99 ends the line with "P9" and CR LF.
    // That makes a hundred lines, with both separators at work.
    for (int i = 0; i < 10000; ++i)
        text += L"P" + std::to_wstring(i % 10) + (i % 100 == 99 ? L"\r\n" : L"&");
    return text;
}

// A thousand distinct lines, two pieces to a line, and the list box they give in order.
std::wstring ThousandDistinctPieces() {
    std::wstring text;
    // Even numbers are followed by " & " and odd ones by CR LF, so "D.0 & D.1" is the first line.
    // The blanks must be trimmed off for the result to match ThousandDistinctLines.
    for (int i = 0; i < 1000; ++i)
        text += L"D." + std::to_wstring(i) + (i % 2 == 0 ? L" & " : L"\r\n");
    return text;
}

Lines ThousandDistinctLines() {
    Lines lines;
    for (int i = 0; i < 1000; ++i)
        lines.push_back("D." + std::to_string(i));
    return lines;
}

// The message belongs to text in which no piece is found at all. Pieces that are all present
// already, or a clipboard without text, leave the box as it was and show none.
struct PasteCase {
    const char* pszName;
    std::string file;                      // the page's lines before the editor opens
    std::optional<std::wstring> clipboard; // none: the clipboard holds no text
    Lines lines;                           // the list box after the paste
    bool bMessage;                         // "nothing to paste" shown
};

class EditorPaste : public Editor, public testing::WithParamInterface<PasteCase> {};

TEST_P(EditorPaste, AddsTheNewPiecesInOrder) {
    const PasteCase& c = GetParam();
    // An empty string still puts text on the clipboard, if of no length, while no value leaves it
    // without text. The two cases differ in whether the message shows.
    if (c.clipboard)
        devhost::SetClipboardText(*c.clipboard);
    else
        devhost::EmptyTheClipboard();
    void* pPage = OpenPage(c.file);
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        if (c.bMessage) {
            // The message is modal to the editor, so it is read and closed before the box is
            // looked at.
            const SMessageBox box = ReadAndCloseMessageBox(ClickExpectingMessageBox(hDlg, kPaste));
            EXPECT_EQ(box.strText, "可粘贴的内容中没有合法的指标，可能内容不正确");
            EXPECT_EQ(box.strCaption, "提示");
            EXPECT_EQ(box.nIconStyle, static_cast<UINT>(MB_ICONINFORMATION));
        } else {
            Click(hDlg, kPaste);
        }
        EXPECT_EQ(ListBoxLines(hDlg), c.lines);
        EXPECT_EQ(::GetOpenClipboardWindow(), nullptr) << "the clipboard is closed again";
        Click(hDlg, kCancel);
    });
    ReleasePage(pPage);
}

// Pieces end at an ampersand or CR LF, lose the blanks around them and are skipped when empty. The
// duplicate test ignores case, and the first spelling stays: "M" then "m" gives "M". A lone line
// feed separates nothing. In the last case the length 7 keeps the NUL in the string, and the paste
// stops there after A and B.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorPaste,
    testing::Values(
        PasteCase{"pieces_and_lines", "", L"A>=1 & B<=2\r\nC", {"A>=1", "B<=2", "C"}, false},
        PasteCase{"pieces_without_spaces", "", L"A>=1&B<=2", {"A>=1", "B<=2"}, false},
        PasteCase{"empty_piece_skipped", "", L"X & & Y", {"X", "Y"}, false},
        PasteCase{"case_insensitive_duplicate", "", L"M\r\n\r\nm", {"M"}, false},
        PasteCase{"duplicate_line", "", L"P\r\nP", {"P"}, false},
        PasteCase{"lone_line_feed_kept", "", L"A\nB", {"A\nB"}, false},
        PasteCase{"white_space_only", "", L" \t\r\n \r\n", {}, true},
        PasteCase{"ampersand_alone", "", L"&", {}, true},
        PasteCase{"empty_text", "", L"", {}, true},
        PasteCase{"all_already_present_any_case",
                  "KDJ.K\r\nma.ma1\r\n",
                  L"kdj.k&MA.MA1",
                  {"KDJ.K", "ma.ma1"},
                  false},
        PasteCase{"after_the_existing_lines",
                  "A\r\n",
                  L"一分钟线本股票KDJ.K在20至80之间&A",
                  {"A", "一分钟线本股票KDJ.K在20至80之间"},
                  false},
        PasteCase{"not_in_the_code_page_becomes_the_default_character",
                  "",
                  L"\u0e01x\u0e02",
                  {"?x?"},
                  false},
        PasteCase{"no_text_on_the_clipboard", "A\r\n", std::nullopt, {"A"}, false},
        PasteCase{"a_megabyte_of_text",
                  "",
                  std::wstring(1 << 20, L'W'),
                  {std::string(1 << 20, 'W')},
                  false},
        PasteCase{"ten_thousand_pieces",
                  "",
                  TenThousandPieces(),
                  {"P0", "P1", "P2", "P3", "P4", "P5", "P6", "P7", "P8", "P9"},
                  false},
        PasteCase{"a_thousand_distinct_pieces", "", ThousandDistinctPieces(),
                  ThousandDistinctLines(), false},
        PasteCase{"unpaired_surrogates",
                  "",
                  std::wstring(L"A\xD800"
                               L"B\xDC00"
                               L"C"),
                  {"A?B?C"},
                  false},
        PasteCase{"nul_ends_the_text", "", std::wstring(L"A&B\0C&D", 7), {"A", "B"}, false}),
    [](const auto& info) { return std::string(info.param.pszName); });

// How far the list box's scroll bar reaches: a box kept from redrawing leaves it where it
// was before lines were added or deleted.
int ScrollMax(HWND hList) {
    // Only the range is asked for. Its upper end is the index of the last line, so a box of 60
    // lines gives 59.
    SCROLLINFO info = {sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
    EXPECT_TRUE(::GetScrollInfo(hList, SB_VERT, &info));
    return info.nMax;
}

// The colours the list box paints over its first line when asked to paint its client area
// into a memory DC: a box kept from redrawing paints nothing there.
int ColoursOfFirstLine(HWND hList) {
    RECT rcItem = {};
    // The rectangle is filled in through a pointer, which works from another thread because the
    // box is in the same process.
    devhost::SendWithin(hList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcItem));
    RECT rcClient = {};
    ::GetClientRect(hList, &rcClient);
    // The negative height makes the bitmap top-down, and 32 bits a pixel leaves no padding between
    // rows, so the pixel at x, y is simply element y * width + x.
    BITMAPINFO info = {};
    info.bmiHeader = {
        sizeof(BITMAPINFOHEADER), rcClient.right, -rcClient.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* pBits = nullptr;
    const CDcHandle dc = CreateMemoryDC();
    const CGdiObject<HBITMAP> bitmap(
        ::CreateDIBSection(dc.Get(), &info, DIB_RGB_COLORS, &pBits, nullptr, 0));
    // Declared after the DC and the bitmap, so destroyed before them: a bitmap cannot be deleted
    // while it is selected into a DC.
    const CSelectObject selected(dc.Get(), bitmap.Get());
    constexpr uint32_t kUnpainted = 0x00123456;
    auto* pPixels = static_cast<uint32_t*>(pBits);
    // Every pixel starts as the marker colour, so whatever differs from it afterwards was painted
    // by the box.
    std::fill(pPixels, pPixels + rcClient.right * rcClient.bottom, kUnpainted);
    devhost::SendWithin(hList, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.Get()),
                        PRF_CLIENT | PRF_ERASEBKGND);
    std::set<uint32_t> colours;
    // Bounded by the client area as well as by the line's rectangle, since the bitmap is only as
    // large as the client area and a read beyond it would leave its memory.
    for (int y = rcItem.top; y < rcItem.bottom && y < rcClient.bottom; ++y) {
        for (int x = rcItem.left; x < rcItem.right && x < rcClient.right; ++x) {
            if (pPixels[y * rcClient.right + x] != kUnpainted)
                colours.insert(pPixels[y * rcClient.right + x]);
        }
    }
    // Zero means that nothing was painted and one that only a background was; text over a
    // background gives at least two.
    return static_cast<int>(colours.size());
}

// Paste and delete hold off the box's redrawing while they add or remove many lines; after
// each the box paints again and its scroll bar covers exactly the lines it holds.
TEST_F(Editor, PasteAndDeleteOfManyLinesLeaveTheBoxShowingThem) {
    std::wstring text;
    // Enough lines that the scroll range is well above what is left after the deletion, so a range
    // that was not updated stands out.
    for (int i = 0; i < 60; ++i)
        text += L"LINE." + std::to_wstring(i) + L"\r\n";
    devhost::SetClipboardText(text);
    void* pPage = OpenPage("");
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        HWND hList = ::GetDlgItem(hDlg, kLines);
        Click(hDlg, kPaste);
        ASSERT_EQ(ListBoxLines(hDlg).size(), 60u);
        EXPECT_EQ(ScrollMax(hList), 59);
        EXPECT_GE(ColoursOfFirstLine(hList), 2) << "its background and its text";
        // Rows 0 to 55. Four lines remain, "LINE.56" to "LINE.59", so the range must drop from 59
        // to 3.
        std::vector<int> all(56);
        std::iota(all.begin(), all.end(), 0);
        SelectLines(hDlg, all);
        Click(hDlg, kDelete);
        EXPECT_EQ(ListBoxLines(hDlg), (Lines{"LINE.56", "LINE.57", "LINE.58", "LINE.59"}));
        EXPECT_EQ(ScrollMax(hList), 3);
        EXPECT_GE(ColoursOfFirstLine(hList), 2) << "its background and its text";
        Click(hDlg, kCancel);
    });
    ReleasePage(pPage);
}

TEST_F(Editor, PasteWhileAnotherWindowHoldsTheClipboardChangesNothing) {
    // There is text to be had, so an "X" in the box would show that the paste got at the clipboard
    // after all.
    devhost::SetClipboardText(L"X");
    void* pPage = OpenPage("A\r\n");
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        // Held by another window of another thread.
        ASSERT_TRUE(devhost::OpenClipboardWithin(m_chart.hWnd)) << devhost::ClipboardHolder();
        // The paste cannot open the clipboard while the chart's window has it, and must leave the
        // list as it is. The clipboard is released only after the click.
        Click(hDlg, kPaste);
        ::CloseClipboard();
        EXPECT_EQ(ListBoxLines(hDlg), Lines{"A"});
        Click(hDlg, kCancel);
    });
    ReleasePage(pPage);
}

} // namespace
