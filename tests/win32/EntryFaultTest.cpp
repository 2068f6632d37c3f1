// Allocation failures injected into the module's entry points: each fails quietly with
// nothing left behind, no exception reaches the caller, and the next call works.
#include "AllocationFaults.h"
#include "DialogDriver.h"
#include "EditorCommand.h"
#include "EditorControls.h"
#include "LiveObjects.h"
#include "PageLayout.h"
#include "PluginSession.h"
#include "devhost/EmfRecords.h"
#include "devhost/PageHostObjects.h"
#include "tests/support/WholeCopyName.h"

#include <algorithm>
#include <functional>
#include <atomic>
#include <set>
#include <string>

namespace {

class EntryFaults : public PluginSession {
protected:
    EntryFaults() : PluginSession("TarvimoFaults.dll") {}

    // Runs the operation with its first, second, ... allocation failing, until it runs
    // without meeting the failure. After each failed run nothing is left allocated; the
    // operation succeeds exactly when it met no failure, and `check` sees what it gave
    // back. Returns how many allocations it made.
    int ForEachAllocation(const std::function<bool()>& operation,
                          const std::function<void(bool bSucceeded)>& check) {
        for (int nFailAt = 0; nFailAt < 1000; ++nFailAt) {
            const long nLive = m_faults.LiveBlocks();
            bool bSucceeded = false;
            const bool bFailureMet =
                m_faults.RunFailingAt(nFailAt, [&] { bSucceeded = operation(); });
            EXPECT_NE(bSucceeded, bFailureMet) << "allocation " << nFailAt;
            check(bSucceeded);
            if (!bFailureMet)
                return nFailAt;
            EXPECT_EQ(m_faults.LiveBlocks(), nLive) << "left behind after allocation " << nFailAt;
        }
        ADD_FAILURE() << "the operation never got through";
        return 0;
    }

    const CAllocationFaults m_faults{m_module};
};

TEST_F(EntryFaults, ExportFailsQuietlyAtEveryAllocation) {
    void* pPlugin = nullptr;
    const int nAllocations =
        ForEachAllocation([&] { return (pPlugin = m_pfnGetObject(1, 1)) != nullptr; },
                          [&](bool bSucceeded) {
                              if (bSucceeded)
                                  CallSlot<void>(pPlugin, slot::kPluginRelease);
                          });
    EXPECT_GE(nAllocations, 1);
}

TEST_F(EntryFaults, UnsupportedRequestsLeaveNothingBehind) {
    const long nLive = m_faults.LiveBlocks();
    const long nAttempts = m_faults.Attempts();
    EXPECT_EQ(m_pfnGetObject(2, 1), nullptr);
    EXPECT_EQ(m_pfnGetObject(0, 0), nullptr);
    EXPECT_EQ(m_faults.Attempts(), nAttempts) << "a kind other than 1 creates nothing";
    EXPECT_EQ(m_pfnGetObject(1, 2), nullptr);
    EXPECT_EQ(m_pfnGetObject(1, 151), nullptr);
    EXPECT_EQ(CreatePage(1), nullptr);
    EXPECT_EQ(m_faults.LiveBlocks(), nLive);
}

TEST_F(EntryFaults, NotificationRegistersNothingWhenTheProviderCannotBeMade) {
    ForEachAllocation(
        [&] {
            const size_t nBefore = m_site.providers.size();
            CallSlot<void>(m_pPlugin, slot::kOnNotify, 26000);
            return m_site.providers.size() > nBefore;
        },
        [&](bool bSucceeded) {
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
                          [&](bool bSucceeded) {
                              if (bSucceeded)
                                  ReleasePage(pPage);
                              EXPECT_EQ(m_home.Read(m_home.ObserverFile()), before);
                          });
    EXPECT_GE(nAllocations, 3) << "the page, its path and its lines";
}

// A page that took a cut-short save's whole copy must put it in place at release. The
// load keeps the file's bytes beside it.
TEST_F(EntryFaults, ReleaseThatMeetsAFailureLosesNoList) {
    using Names = std::set<std::string>;
    const std::string path = m_home.ObserverFile();
    const std::string kept = "observers.txt.tarvimo-replaced.txt";
    for (int nFailAt = 0;; ++nFailAt) {
        ASSERT_LT(nFailAt, 1000) << "the release never got through";
        m_home.Write(path, "OLD\r\n");
        // Begun after the file was written: its in-place write never reached the file.
        const std::string copy = whole_copy::Tail(~0ull >> 4, "NEW\r\n", m_home.Identity(path));
        m_home.Write(m_home.Settings() + "observers.txt" + copy, "NEW\r\n");
        const long nLive = m_faults.LiveBlocks();
        void* pPage = CreatePage(2018);
        ASSERT_NE(pPage, nullptr);
        const bool bFailureMet = m_faults.RunFailingAt(nFailAt, [&] { ReleasePage(pPage); });
        EXPECT_EQ(m_faults.LiveBlocks(), nLive) << "the page is freed whatever happened";
        // A new file that could not even be removed for want of memory is the next
        // page's to remove: the last round, without a failure, shows that it does.
        Names names;
        for (const std::string& name : m_home.Names(m_home.Settings())) {
            if (name != kept &&
                (!bFailureMet || name.size() < 5 || name.compare(name.size() - 5, 5, ".part") != 0))
                names.insert(name);
        }
        EXPECT_EQ(m_home.Read(m_home.Settings() + kept), "OLD\r\n") << nFailAt;
        ::DeleteFileA((m_home.Settings() + kept).c_str());
        if (!bFailureMet) {
            EXPECT_EQ(m_home.Read(path), "NEW\r\n");
            EXPECT_EQ(names, Names{"observers.txt"});
            break;
        }
        // The file holds the new list, or the copy stays for the next page to take.
        const std::string after = m_home.Read(path);
        if (names == Names{"observers.txt"}) {
            EXPECT_EQ(after, "NEW\r\n") << nFailAt;
        } else {
            EXPECT_EQ(names, (Names{"observers.txt", "observers.txt" + copy})) << nFailAt;
            EXPECT_TRUE(after == "OLD\r\n" || after == "NEW\r\n") << nFailAt << after;
            EXPECT_EQ(m_home.Read(m_home.Settings() + "observers.txt" + copy), "NEW\r\n")
                << nFailAt;
        }
    }
}

} // namespace

namespace {

TEST_F(EntryFaults, OrdinaryPaintAllocatesNothingPerRow) {
    // Lines longer than a string keeps without storage of its own, so that a copy of one
    // would allocate.
    const std::string kName = "AN.INDICATOR_NAME_LONGER_THAN_A_SHORT_STRING";
    devhost::CPageServices services(m_log);
    services.lineIndex.lines = {{kName, 1}};
    services.bars.value = [](int, int) { return 3.4e38f; }; // the longest value text
    HDC hDC = ::CreateCompatibleDC(nullptr);
    const auto allocationsOfSecondPaint = [&](int nRows) {
        std::string file;
        for (int i = 0; i < nRows; ++i)
            file += kName + ">=1\r\n";
        m_home.Write(m_home.ObserverFile(), file);
        void* pPage = CreatePage(2018);
        CallSlot<void>(pPage, slot::kSetContext, services.Context());
        CallSlot<void>(pPage, slot::kSetRect, 0, 0, 300, 200);
        CallSlot<void>(pPage, slot::kDraw, hDC); // parses
        const long nBefore = m_faults.Attempts();
        CallSlot<void>(pPage, slot::kDraw, hDC);
        const long nAllocations = m_faults.Attempts() - nBefore;
        ReleasePage(pPage);
        return nAllocations;
    };
    const long nOneRow = allocationsOfSecondPaint(1);
    EXPECT_EQ(allocationsOfSecondPaint(50), nOneRow);
    EXPECT_EQ(nOneRow, 0) << "the device context's wrapper is made once, on the first paint";
    ::DeleteDC(hDC);
}

} // namespace

namespace {

// The paint of the page of the next test, every row at its place.
std::vector<std::string> FullPaint() {
    const std::string kLong(300, 'L');
    const auto valueX = [](const std::string& line) {
        return std::to_string(page_layout::kMargin +
                              page_layout::ValueOffset(devhost::TextWidth(line)));
    };
    return {"bkcolor 101820",
            "fill 0,0,300,200",
            "bkmode 1",
            "textcolor DCC828",
            "text 10,10 00000000 00000000",
            "text 10,30 A>=1",
            "text " + valueX("A>=1") + ",30 0.000",
            "text 10,50 " + kLong,
            "text " + valueX(kLong) + ",50 指标不存在",
            "text 10,70 A[1]",
            "text " + valueX("A[1]") + ",70 0.000"};
}

// Every page operation that allocates, with its n-th allocation failing in turn: it fails
// quietly, the page still works afterwards, and once the page is released and the idle
// time has freed the temporary wrappers nothing is left.
TEST_F(EntryFaults, PageOperationsFailQuietlyAtEveryAllocation) {
    devhost::CPageServices services(m_log);
    services.lineIndex.lines = {{"A", 1}};
    m_home.Write(m_home.ObserverFile(), "A>=1\r\n" + std::string(300, 'L') + "\r\nA[1]\r\n");
    const long nLiveBefore = m_faults.LiveBlocks();
    void* pPage = CreatePage(2018);
    ASSERT_NE(pPage, nullptr);
    CallSlot<void>(pPage, slot::kSetContext, services.Context());
    CallSlot<void>(pPage, slot::kSetRect, 0, 0, 300, 200);

    struct Operation {
        const char* pszName;
        std::function<void(HDC)> run;
    };
    const Operation operations[] = {
        {"first paint, with its parse",
         [&](HDC hDC) {
             CallSlot<void>(pPage, slot::kReset);
             CallSlot<void>(pPage, slot::kDraw, hDC);
         }},
        {"context menu", [&](HDC) { CallSlot<int>(pPage, slot::kOnContextMenu, 0, 0); }},
        {"refresh", [&](HDC) { CallSlot<void>(Query(pPage, 61), slot::kRefresh, 0, 0); }},
        {"query interface", [&](HDC) { Query(pPage, 3); }},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.pszName);
        for (int nFailAt = 0;; ++nFailAt) {
            ASSERT_LT(nFailAt, 1000) << "never got through";
            HDC hDC = ::CreateCompatibleDC(nullptr); // a new DC: the paint needs a new wrapper
            const bool bFailureMet = m_faults.RunFailingAt(nFailAt, [&] { operation.run(hDC); });
            ::DeleteDC(hDC);
            if (!bFailureMet)
                break;
        }
        // Whatever failed, the page paints in full afterwards (this host gives no dates,
        // times or values: 0).
        EXPECT_EQ(page_layout::AtLayoutPlaces(devhost::RecordPaint([&](HDC hMeta) {
                                                  CallSlot<void>(pPage, slot::kDraw, hMeta);
                                              }),
                                              0),
                  FullPaint());
    }
    ReleasePage(pPage);
    void* pRegular = Query(m_pPlugin, 91);
    for (LONG nCount = 0; CallSlot<BOOL>(pRegular, slot::kOnIdle, nCount); ++nCount) {
    }
    EXPECT_EQ(m_faults.LiveBlocks(), nLiveBefore);
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()),
              "A>=1\r\n" + std::string(300, 'L') + "\r\nA[1]\r\n");
}

// Many lives of every object the host gets, each page painted and its menu shown: nothing
// of the module's memory, and no GDI object, menu or window, is left over.
TEST_F(EntryFaults, ThousandsOfCyclesLeaveNothingBehind) {
    devhost::CPageServices services(m_log);
    services.lineIndex.lines = {{"A", 1}};
    m_log.SetRecording(false);
    services.lineIndex.bRecordCalls = false;
    m_home.Write(m_home.ObserverFile(), "A\r\nA>=1\r\nB\r\n");
    HDC hDC = ::CreateCompatibleDC(nullptr);
    const auto cycle = [&] {
        void* pPlugin = m_pfnGetObject(1, 1);
        CallSlot<int>(pPlugin, slot::kInitialize, &m_host);
        CallSlot<void>(pPlugin, slot::kOnNotify, 26000);
        void* pProvider = m_site.providers.back();
        m_site.providers.pop_back();
        void* pPage = CallSlot<void*>(pProvider, slot::kCreatePage, 2018);
        CallSlot<void>(pPage, slot::kSetContext, services.Context());
        CallSlot<void>(pPage, slot::kSetRect, 0, 0, 300, 200);
        CallSlot<void>(pPage, slot::kDraw, hDC);
        CallSlot<int>(pPage, slot::kOnContextMenu, 0, 0);
        m_host.menus.clear();
        CallSlot<void>(pPage, slot::kPageRelease);
        CallSlot<void>(pProvider, slot::kProviderRelease);
        CallSlot<void>(pPlugin, slot::kPluginRelease);
    };
    cycle(); // the first makes what lives as long as the module: the DC's wrapper

    // The counts see one more of each kind while the test holds one (a window for
    // messages only: the first top-level window of a thread brings a window of the
    // system's along).
    const SLiveObjects before = CountLiveObjects();
    {
        HBRUSH hBrush = ::CreateSolidBrush(RGB(1, 2, 3));
        HMENU hMenu = ::CreateMenu();
        HWND hWnd = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                                      nullptr, nullptr);
        SLiveObjects expected = before;
        ++expected.nGdi;
        ++expected.nMenus;
        ++expected.nWindows;
        EXPECT_EQ(CountLiveObjects(), expected) << "the counts cannot see a leak here";
        ::DestroyWindow(hWnd);
        ::DestroyMenu(hMenu);
        ::DeleteObject(hBrush);
        ASSERT_EQ(CountLiveObjects(), before);
    }
    const long nLive = m_faults.LiveBlocks();
    for (int i = 0; i < 10000; ++i)
        cycle();
    EXPECT_EQ(m_faults.LiveBlocks(), nLive);
    EXPECT_EQ(CountLiveObjects(), before);
    EXPECT_EQ(m_home.Read(m_home.ObserverFile()), "A\r\nA>=1\r\nB\r\n");
    ::DeleteDC(hDC);
}

} // namespace

namespace {

// The editor's command with its n-th allocation failing in turn, the user adding a line
// and pressing OK: the command ends quietly with the dialog gone, and the page's list is
// either the old one or the new one, never a part of either.
TEST_F(EntryFaults, EditorCommandFailsQuietlyAtEveryAllocation) {
    devhost::CPageServices services(m_log);
    HWND hChart = ::CreateWindowExA(0, "STATIC", "chart", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300,
                                    nullptr, nullptr, nullptr, nullptr);
    services.window.hWnd = hChart;
    const std::string before = "A\r\nB\r\n";
    for (int nFailAt = 0;; ++nFailAt) {
        ASSERT_LT(nFailAt, 200) << "the command never got through";
        m_home.Write(m_home.ObserverFile(), before);
        void* pPage = CreatePage(2018);
        CallSlot<void>(pPage, slot::kSetContext, services.Context());
        services.manager.picks = {"NEW"};
        devhost::CHostCommandItem item(m_log, kEditObserversId);
        std::atomic<bool> bDone{false};
        // Acts on the editor whenever it is up, until the command has returned.
        devhost::CBoundedThread user([&] {
            bool bClicked = false;
            while (!bDone) {
                HWND hDlg = OwnDialog(kEditorCaption);
                if (hDlg && !bClicked) {
                    devhost::SendWithin(::GetDlgItem(hDlg, kAdd), BM_CLICK, 0, 0);
                    devhost::SendWithin(::GetDlgItem(hDlg, kOk), BM_CLICK, 0, 0);
                    bClicked = true;
                } else if (hDlg) {
                    ::PostMessageA(hDlg, WM_COMMAND, IDCANCEL, 0); // left open by a failure
                }
                ::Sleep(10);
            }
        });
        const bool bFailureMet = m_faults.RunFailingAt(
            nFailAt, [&] { CallSlot<void>(Query(pPage, 3), slot::kExecuteCommandItem, &item); });
        bDone = true;
        EXPECT_TRUE(user.Join()) << nFailAt << ": the user's thread did not end";
        EXPECT_EQ(OwnDialog(kEditorCaption), nullptr) << nFailAt;
        ReleasePage(pPage);
        const std::string after = m_home.Read(m_home.ObserverFile());
        if (!bFailureMet) {
            EXPECT_EQ(after, "A\r\nB\r\nNEW\r\n");
            break;
        }
        EXPECT_TRUE(after == before || after == "A\r\nB\r\nNEW\r\n") << nFailAt << ": " << after;
    }
    ::DestroyWindow(hChart);
}

} // namespace
