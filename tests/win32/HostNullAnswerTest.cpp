// A host that hands over or answers with a null pointer, through the real module: the
// host process lives on, the operation does what it can without that object, and the next
// call with every answer given works in full.
#include "DialogDriver.h"
#include "EditorCommand.h"
#include "EditorControls.h"
#include "PageSession.h"
#include "devhost/Clipboard.h"
#include "TestChartWindow.h"

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Records = std::vector<std::string>;
using Entries = std::vector<std::string>;

// Byte offsets of the context's words.
enum : std::size_t {
    kFormulaContext = 4,
    kBarSeries = 8,
    kColorScheme = 12,
    kPageWindow = 16,
    kChartView = 24,
};

// Clicks a button through the dialog's own message loop, as a user's click arrives: the
// clicks of one script are handled in the order they were posted.
void PostClick(HWND hDlg, int nId) {
    ::PostMessageA(::GetDlgItem(hDlg, nId), BM_CLICK, 0, 0);
}

// Refuses every dialog that this thread would create, and counts them: a command that must
// not open the editor then cannot hold the test in a modal loop.
class CDialogRefusal {
public:
    CDialogRefusal()
        : m_hHook(::SetWindowsHookExA(WH_CBT, &Proc, nullptr, ::GetCurrentThreadId())) {
        s_nRefused = 0;
    }
    ~CDialogRefusal() { ::UnhookWindowsHookEx(m_hHook); }
    CDialogRefusal(const CDialogRefusal&) = delete;
    CDialogRefusal& operator=(const CDialogRefusal&) = delete;

    int Refused() const { return s_nRefused; }

private:
    static LRESULT CALLBACK Proc(int nCode, WPARAM wParam, LPARAM lParam) {
        if (nCode == HCBT_CREATEWND) {
            char szClass[16] = {};
            ::GetClassNameA(reinterpret_cast<HWND>(wParam), szClass, sizeof szClass);
            if (std::strcmp(szClass, "#32770") == 0) {
                ++s_nRefused;
                return 1;
            }
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    static inline int s_nRefused = 0;
    HHOOK m_hHook;
};

// What a paint of "A" (line 1) and "B[1]>=100" (line 2) at cursor bar 120 draws: the
// header and values need the bar series and the cursor, the fill and the text colour
// need the colour scheme, and the values need the names resolved.
struct SDrawn {
    bool bColours;
    bool bCursorBar;
    bool bResolved;
};

const std::string kPageLines = "A\r\nB[1]>=100\r\n";

class HostNullAnswer : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
        m_services.lineIndex.lines = {{"A", 1}, {"B", 2}};
        m_services.catalog.displayNames = {{1, "A 公式"}};
    }

    // Every object answered again, and the page given the whole context.
    void AnswerEverything(void* pPage) {
        m_services.formulas.bNoManager = false;
        m_services.manager.bNoLineIndex = false;
        m_services.manager.bNoCatalog = false;
        m_services.window.hWnd = m_chart.hWnd;
        CallSlot<void>(pPage, slot::kSetContext, m_services.Context());
    }

    void Command(void* pPage, void* pItem) {
        CallSlot<void>(Query(pPage, 3), slot::kExecuteCommandItem, pItem);
    }
    bool Invalidated() {
        bool bErase = false;
        const RECT rcUpdate = m_chart.TakeUpdate(bErase);
        return ::EqualRect(&rcUpdate, &kPageRect) && bErase;
    }

    std::string SavedFile(void* pPage) {
        ReleasePage(pPage);
        return m_home.Read(m_home.ObserverFile());
    }

    static Records ExpectedPaint(const SDrawn& drawn) {
        Records records;
        if (drawn.bColours)
            records = {"bkcolor 101820", "fill 40,60,400,300"};
        records.push_back("bkmode 1");
        if (drawn.bColours)
            records.push_back("textcolor DCC828");
        if (drawn.bCursorBar)
            records.push_back(Text(50, 70, "20240120 00012000"));
        const struct {
            std::string line;
            std::string value;
        } rows[] = {{"A", "120.100"}, {"B[1]>=100", "119.200   OK"}};
        int y = 90;
        for (const auto& row : rows) {
            records.push_back(Text(50, y, row.line));
            if (!drawn.bResolved)
                records.push_back(Text(ValueX(row.line), y, kUnresolvedText));
            else if (drawn.bCursorBar)
                records.push_back(Text(ValueX(row.line), y, row.value));
            y += 20;
        }
        return records;
    }

    CChartWindow m_chart;
};

const SDrawn kEverything = {true, true, true};

struct PaintCase {
    const char* pszName;
    // Makes the host lack one object; returns the context to hand over.
    std::function<void*(devhost::CPageServices&)> lackOne;
    SDrawn drawn;
};

class NullAnswerPaint : public HostNullAnswer, public testing::WithParamInterface<PaintCase> {};

TEST_P(NullAnswerPaint, PaintsWhatItCanThenInFull) {
    void* pPage = OpenPage(kPageLines);
    CallSlot<void>(pPage, slot::kSetContext, GetParam().lackOne(m_services));
    EXPECT_EQ(Paint(pPage), ExpectedPaint(GetParam().drawn));
    // A parse that could not ask for the names is made again by the next paint.
    AnswerEverything(pPage);
    EXPECT_EQ(Paint(pPage), ExpectedPaint(kEverything));
    EXPECT_EQ(SavedFile(pPage), kPageLines);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NullAnswerPaint,
    testing::Values(
        PaintCase{"no_colour_scheme",
                  [](auto& s) { return s.ContextWithout(kColorScheme); },
                  {false, true, true}},
        PaintCase{"no_bar_series",
                  [](auto& s) { return s.ContextWithout(kBarSeries); },
                  {true, false, true}},
        PaintCase{"no_chart_view",
                  [](auto& s) { return s.ContextWithout(kChartView); },
                  {true, false, true}},
        PaintCase{
            "no_cursor", [](auto& s) { return s.ContextWithoutCursor(); }, {true, false, true}},
        PaintCase{"no_formula_context",
                  [](auto& s) { return s.ContextWithout(kFormulaContext); },
                  {true, true, false}},
        PaintCase{"no_formula_manager",
                  [](auto& s) {
                      s.formulas.bNoManager = true;
                      return s.Context();
                  },
                  {true, true, false}},
        PaintCase{"no_line_index",
                  [](auto& s) {
                      s.manager.bNoLineIndex = true;
                      return s.Context();
                  },
                  {true, true, false}},
        PaintCase{"no_context", [](auto&) -> void* { return nullptr; }, {false, false, false}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(HostNullAnswer, PaintIntoNoDeviceContextDoesNothing) {
    void* pPage = OpenPage(kPageLines);
    CallSlot<void>(pPage, slot::kDraw, static_cast<HDC>(nullptr));
    EXPECT_EQ(m_log.Entries(), Entries{});
    EXPECT_EQ(Paint(pPage), ExpectedPaint(kEverything));
    ReleasePage(pPage);
}

TEST_F(HostNullAnswer, WithoutTheChartWindowNothingIsInvalidatedAndNoEditorOpens) {
    void* pPage = OpenPage(kPageLines);
    struct Case {
        const char* pszName;
        std::function<void*()> lackWindow;
    };
    for (const Case& c :
         {Case{"no page window", [&] { return m_services.ContextWithout(kPageWindow); }},
          Case{"no window handle", [&] {
                   m_services.window.hWnd = nullptr;
                   return m_services.Context();
               }}}) {
        SCOPED_TRACE(c.pszName);
        CallSlot<void>(pPage, slot::kSetContext, c.lackWindow());
        Invalidated(); // whatever was pending before
        CallSlot<void>(Query(pPage, 61), slot::kRefresh, 0, 0);
        EXPECT_FALSE(Invalidated());
        // The editor is modal to the chart window: without it the chart would stay live
        // under the editor.
        CDialogRefusal refusal;
        devhost::CHostCommandItem item(m_log, kEditObserversId);
        Command(pPage, &item);
        EXPECT_EQ(refusal.Refused(), 0);
        AnswerEverything(pPage);
    }
    CallSlot<void>(Query(pPage, 61), slot::kRefresh, 0, 0);
    EXPECT_TRUE(Invalidated());
    RunEditor(pPage, m_log, [](HWND hDlg) { Click(hDlg, kCancel); });
    ReleasePage(pPage);
}

TEST_F(HostNullAnswer, NoCommandItemDoesNothing) {
    void* pPage = OpenPage(kPageLines);
    CDialogRefusal refusal;
    Command(pPage, nullptr);
    EXPECT_EQ(refusal.Refused(), 0);
    EXPECT_EQ(m_log.Entries(), Entries{});
    ReleasePage(pPage);
}

// Without the formula manager the editor still deletes and pastes, and OK still reparses
// and repaints; Add and Locate, which need the host's formulas, do nothing. The parse that
// could not look the names up leaves no item of the old lines behind: the edit kept the
// number of lines, and the next paint still parses them.
TEST_F(HostNullAnswer, EditorWithoutTheFormulaManagerEditsWhatItCan) {
    m_services.lineIndex.lines["C"] = 3;
    void* pPage = OpenPage("A\r\nX\r\nB[1]>=100\r\n");
    Paint(pPage);
    m_services.formulas.bNoManager = true;
    m_services.manager.picks = {"D"};
    devhost::SetClipboardText(L"C");
    m_services.lineIndex.calls.clear();
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        SelectLines(hDlg, {1});
        Click(hDlg, kDelete);
        Click(hDlg, kPaste);
        PostClick(hDlg, kAdd);
        PostClick(hDlg, kLocate);
        PostClick(hDlg, kOk);
    });
    EXPECT_EQ(m_services.manager.pickOwners, std::vector<HWND>{});
    EXPECT_EQ(m_services.lineIndex.calls.size(), 0u);
    EXPECT_TRUE(Invalidated());
    AnswerEverything(pPage);
    Records expected = ExpectedPaint(kEverything);
    expected.push_back(Text(50, 130, "C"));
    expected.push_back(Text(ValueX("C"), 130, "120.300"));
    EXPECT_EQ(Paint(pPage), expected);
    EXPECT_EQ(SavedFile(pPage), kPageLines + "C\r\n");
}

TEST_F(HostNullAnswer, LocateWithoutTheLineIndexOrCatalogShowsNothing) {
    void* pPage = OpenPage("A\r\n");
    for (bool bNoLineIndex : {true, false}) {
        m_services.manager.bNoLineIndex = bNoLineIndex;
        m_services.manager.bNoCatalog = !bNoLineIndex;
        RunEditor(pPage, m_log, [&](HWND hDlg) {
            MakeCurrent(hDlg, 0);
            PostClick(hDlg, kLocate);
            PostClick(hDlg, kCancel); // a message box of Locate's would keep the dialog open
        });
    }
    m_services.manager.bNoCatalog = false;
    RunEditor(pPage, m_log, [&](HWND hDlg) {
        MakeCurrent(hDlg, 0);
        EXPECT_EQ(ReadAndCloseMessageBox(ClickExpectingMessageBox(hDlg, kLocate)).strText,
                  "A 公式");
        Click(hDlg, kCancel);
    });
    ReleasePage(pPage);
}

TEST_F(HostNullAnswer, ContextMenuWithoutTheHostShowsNothing) {
    void* pPage = OpenPage(kPageLines);
    EXPECT_EQ(CallSlot<int>(m_pPlugin, slot::kInitialize, static_cast<void*>(nullptr)), 1);
    EXPECT_EQ(CallSlot<int>(pPage, slot::kOnContextMenu, 0, 0), 0);
    EXPECT_EQ(m_host.menus.size(), 0u);
    ASSERT_EQ(CallSlot<int>(m_pPlugin, slot::kInitialize, &m_host), 1);
    EXPECT_NE(CallSlot<int>(pPage, slot::kOnContextMenu, 0, 0), 0);
    EXPECT_EQ(m_host.menus.size(), 1u);
    ReleasePage(pPage);
}

// FindLine may write any index: the page passes it to GetLineValue as it came, and only
// -1 means the name did not resolve.
TEST_F(HostNullAnswer, AnyLineIndexFindLineWritesIsPassedOnUnchanged) {
    m_services.lineIndex.lines = {{"A", -5}, {"B", INT_MAX}, {"C", INT_MIN}, {"D", -1}};
    m_services.bars.value = [](int, int) { return 1.5f; };
    void* pPage = OpenPage("A\r\nB\r\nC\r\nD\r\n");
    EXPECT_EQ(Paint(pPage), (Records{"bkcolor 101820", "fill 40,60,400,300", "bkmode 1",
                                     "textcolor DCC828", Text(50, 70, "20240120 00012000"),
                                     Text(50, 90, "A"), Text(ValueX("A"), 90, "1.500"),
                                     Text(50, 110, "B"), Text(ValueX("B"), 110, "1.500"),
                                     Text(50, 130, "C"), Text(ValueX("C"), 130, "1.500"),
                                     Text(50, 150, "D"), Text(ValueX("D"), 150, kUnresolvedText)}));
    EXPECT_EQ(m_log.Entries(),
              (Entries{"IColorScheme::GetColor(1)", "IFormulaContext::GetFormulaManager",
                       "IFormulaManager::GetLineIndex", "IFormulaLineIndex::FindLine(A)",
                       "IFormulaLineIndex::FindLine(B)", "IFormulaLineIndex::FindLine(C)",
                       "IFormulaLineIndex::FindLine(D)", "IColorScheme::GetColor(0)",
                       "IChartCursor::GetCursorBar", "IBarSeries::GetBarDate(120)",
                       "IBarSeries::GetBarTime(120)", "IBarSeries::GetLineValue(120, -5)",
                       "IBarSeries::GetLineValue(120, 2147483647)",
                       "IBarSeries::GetLineValue(120, -2147483648)"}));
    ReleasePage(pPage);
}

struct HandshakeCase {
    const char* pszName;
    // Makes the host answer null; true to hand Initialize a null host.
    std::function<bool(devhost::CPluginHost&, devhost::CHostServices&)> answerNull;
    Entries calls; // what Initialize and notification 26000 ask of the host
};

class NullAnswerHandshake : public PluginSession,
                            public testing::WithParamInterface<HandshakeCase> {};

TEST_P(NullAnswerHandshake, RegistersNoProviderThenRegistersOne) {
    const bool bNullHost = GetParam().answerNull(m_host, m_services);
    EXPECT_EQ(CallSlot<int>(m_pPlugin, slot::kInitialize, bNullHost ? nullptr : &m_host), 1);
    CallSlot<void>(m_pPlugin, slot::kOnNotify, 26000);
    EXPECT_EQ(m_log.Entries(), GetParam().calls);
    EXPECT_EQ(m_site.providers.size(), 1u) << "the one of the set-up only";

    m_host.serviceAnswer = devhost::EServiceAnswer::kServices;
    m_services.bNoSite = false;
    ASSERT_EQ(CallSlot<int>(m_pPlugin, slot::kInitialize, &m_host), 1);
    CallSlot<void>(m_pPlugin, slot::kOnNotify, 26000);
    ASSERT_EQ(m_site.providers.size(), 2u);
    m_pProvider = m_site.providers.back();
    void* pPage = CreatePage(2018);
    EXPECT_NE(pPage, nullptr);
    ReleasePage(pPage);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NullAnswerHandshake,
    testing::Values(HandshakeCase{"null_host", [](auto&, auto&) { return true; }, {}},
                    HandshakeCase{"query_service_writes_nothing",
                                  [](auto& host, auto&) {
                                      host.serviceAnswer = devhost::EServiceAnswer::kWritesNothing;
                                      return false;
                                  },
                                  {"IPluginHost::QueryService(100)"}},
                    HandshakeCase{"query_service_writes_null",
                                  [](auto& host, auto&) {
                                      host.serviceAnswer = devhost::EServiceAnswer::kWritesNull;
                                      return false;
                                  },
                                  {"IPluginHost::QueryService(100)"}},
                    HandshakeCase{"no_extension_site",
                                  [](auto&, auto& services) {
                                      services.bNoSite = true;
                                      return false;
                                  },
                                  {"IPluginHost::QueryService(100)",
                                   "IHostServices::GetExtensionSite(27, 2023)"}}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(HostNullAnswer, ProviderGivenNoStorageOrNoClassWritesAndMatchesNothing) {
    EXPECT_EQ(CallSlot<void*>(m_pProvider, slot::kGetClassId, static_cast<void*>(nullptr)),
              nullptr);
    EXPECT_EQ(CallSlot<int>(m_pProvider, slot::kSupportsClass, 0, static_cast<void*>(nullptr)), 0);
    GUID classId = {};
    EXPECT_EQ(CallSlot<void*>(m_pProvider, slot::kGetClassId, &classId), &classId);
    const GUID kAccepted = {
        0x120F552E, 0x59CE, 0x4D86, {0x8E, 0x8E, 0x73, 0x55, 0x47, 0x28, 0x37, 0x83}};
    EXPECT_EQ(CallSlot<int>(m_pProvider, slot::kSupportsClass, 0, &kAccepted), 1);
}

} // namespace
