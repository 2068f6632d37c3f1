// The copy command as the host runs it: the page's rows on the real clipboard, as Unicode
// text and as text of the code page, against the rows this test writes out itself.
#include "PageCommandIds.h"
#include "PageSession.h"
#include "TestChartWindow.h"
#include "classlib/Win32Handles.h"
#include "devhost/BoundedWait.h"
#include "devhost/Clipboard.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

const std::string kUnresolved = "指标不存在";

// The clipboard's text in both formats, empty for a format it does not hold, and its
// formats in the order enumerated: those put there first, those the system makes of them
// after.
struct SClipboard {
    std::wstring unicode;
    std::string narrow;
    std::vector<UINT> formats;
};

SClipboard ReadClipboard() {
    SClipboard read;
    if (!devhost::OpenClipboardWithin(nullptr)) {
        ADD_FAILURE() << "the clipboard stayed held: " << devhost::ClipboardHolder();
        return read;
    }
    for (UINT nFormat = 0; (nFormat = ::EnumClipboardFormats(nFormat)) != 0;)
        read.formats.push_back(nFormat);
    if (HANDLE hData = ::GetClipboardData(CF_UNICODETEXT)) {
        const CGlobalLock lock(hData);
        if (lock.Data())
            read.unicode = static_cast<const wchar_t*>(lock.Data());
    }
    if (HANDLE hData = ::GetClipboardData(CF_TEXT)) {
        const CGlobalLock lock(hData);
        if (lock.Data())
            read.narrow = static_cast<const char*>(lock.Data());
    }
    ::CloseClipboard();
    return read;
}

std::wstring Widen(const std::string& text) {
    std::wstring wide(text.size(), L'\0');
    wide.resize(static_cast<size_t>(::MultiByteToWideChar(936, 0, text.data(),
                                                          static_cast<int>(text.size()), &wide[0],
                                                          static_cast<int>(wide.size()))));
    return wide;
}

// The clipboard held open by another thread, as by another program, for the object's life.
class CClipboardHeldElsewhere {
public:
    CClipboardHeldElsewhere()
        : m_thread([this] {
              m_bHeld = devhost::OpenClipboardWithin(nullptr);
              ::SetEvent(m_opened.Get());
              ::WaitForSingleObject(m_done.Get(), devhost::kWaitBoundMs);
              if (m_bHeld)
                  ::CloseClipboard();
          }) {
        ::WaitForSingleObject(m_opened.Get(), devhost::kWaitBoundMs);
        EXPECT_TRUE(m_bHeld) << devhost::ClipboardHolder();
    }
    ~CClipboardHeldElsewhere() {
        ::SetEvent(m_done.Get());
        EXPECT_TRUE(m_thread.Join());
    }
    CClipboardHeldElsewhere(const CClipboardHeldElsewhere&) = delete;
    CClipboardHeldElsewhere& operator=(const CClipboardHeldElsewhere&) = delete;

private:
    CKernelHandle m_opened{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    CKernelHandle m_done{::CreateEventA(nullptr, TRUE, FALSE, nullptr)};
    bool m_bHeld = false;
    devhost::CBoundedThread m_thread;
};

class CopyCommand : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
        m_services.lineIndex.lines = {{"MA.MA1", 3}, {"KDJ.K", 7}};
    }

    void Choose(void* pPage, int nCommand) {
        devhost::CHostCommandItem item(m_log, nCommand);
        CallSlot<void>(Query(pPage, 3), slot::kExecuteCommandItem, &item);
    }

    std::string Value(int nBar, int nLine) const {
        char sz[64];
        _snprintf(sz, sizeof sz, "%.3f", static_cast<double>(m_services.bars.value(nBar, nLine)));
        return sz;
    }
    // Of the two 32-bit values, not the wider ones the x87 register holds until stored.
    std::string Difference(int nBar, int nPinned, int nLine) const {
        const volatile float fValue = m_services.bars.value(nBar, nLine);
        const volatile float fPinned = m_services.bars.value(nPinned, nLine);
        char sz[64];
        _snprintf(sz, sizeof sz, "%+.3f",
                  static_cast<double>(fValue) - static_cast<double>(fPinned));
        return sz;
    }
    std::string Stamp(int nBar) const {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%08u %08u", m_services.bars.date(nBar),
                      m_services.bars.time(nBar));
        return sz;
    }

    CChartWindow m_chart;
};

const char kFile[] = "MA.MA1\r\nKDJ.K[1]>=50\r\nUNKNOWN<=1\r\n";

// Every row, those below the page's rectangle too: this page is one row high.
TEST_F(CopyCommand, PutsEveryRowOnTheClipboardInBothFormats) {
    for (const int nPinned : {-1, 100}) {
        SCOPED_TRACE(nPinned < 0 ? "no bar pinned" : "bar 100 pinned");
        devhost::SetClipboardText(L"before");
        void* pPage = OpenPage(kFile);
        CallSlot<void>(pPage, slot::kSetRect, kLeft, kTop, kRight, kTop + 40);
        std::string expected;
        if (nPinned < 0) {
            expected = Stamp(120) + "\r\n" + "MA.MA1\t" + Value(120, 3) + "\t\r\n" +
                       "KDJ.K[1]>=50\t" + Value(119, 7) + "\tOK\r\n" + "UNKNOWN<=1\t" +
                       kUnresolved + "\t\r\n";
        } else {
            m_services.cursor.nBar = nPinned;
            Choose(pPage, kPinBarId);
            m_services.cursor.nBar = 120;
            expected = Stamp(120) + "  对比 " + Stamp(nPinned) + "\r\n" + "MA.MA1\t" +
                       Value(120, 3) + "\t\t" + Value(nPinned, 3) + "\t" +
                       Difference(120, nPinned, 3) + "\r\n" + "KDJ.K[1]>=50\t" + Value(119, 7) +
                       "\tOK\t" + Value(nPinned - 1, 7) + "\t" + Difference(119, nPinned - 1, 7) +
                       "\r\n" + "UNKNOWN<=1\t" + kUnresolved + "\t\t\t\r\n";
        }
        Choose(pPage, kCopyValuesId);
        const SClipboard clipboard = ReadClipboard();
        EXPECT_EQ(clipboard.narrow, expected);
        EXPECT_EQ(clipboard.unicode, Widen(expected));
        // Both put there, the code page's text not left for the system to make from the
        // Unicode in the code page of whatever keyboard layout is chosen.
        ASSERT_GE(clipboard.formats.size(), 2u);
        EXPECT_EQ(std::vector<UINT>(clipboard.formats.begin(), clipboard.formats.begin() + 2),
                  (std::vector<UINT>{CF_UNICODETEXT, CF_TEXT}));
        ReleasePage(pPage);
    }
}

TEST_F(CopyCommand, EmptyListCopiesTheEmptyListMessage) {
    void* pPage = OpenPage("");
    Choose(pPage, kCopyValuesId);
    EXPECT_EQ(ReadClipboard().narrow, "这个插件是我tvr用来显示指标数值调试定式的\r\n");
    ReleasePage(pPage);
}

// The values as drawn, in their lines' formats from the format file, the pinned bar's and
// the difference too.
TEST_F(CopyCommand, CopiesTheValuesInTheirLinesFormats) {
    m_home.Write(m_home.Settings() + "observers-format.txt", "MA.MA1=万\r\n*=1\r\n");
    // Exact in a float: MA.MA1 is 333,990 at bar 120 and 278,325 at bar 100, 55,665 apart;
    // KDJ.K's values are halfway at one decimal, 20 apart.
    m_services.bars.value = [](int nBar, int nLine) {
        return nLine == 3 ? 2783.25f * static_cast<float>(nBar) : static_cast<float>(nBar) + 0.25f;
    };
    void* pPage = OpenPage(kFile);
    Choose(pPage, kCopyValuesId);
    EXPECT_EQ(ReadClipboard().narrow, Stamp(120) + "\r\n" + "MA.MA1\t33.40万\t\r\n" +
                                          "KDJ.K[1]>=50\t119.3\tOK\r\n" + "UNKNOWN<=1\t" +
                                          kUnresolved + "\t\r\n");
    m_services.cursor.nBar = 100;
    Choose(pPage, kPinBarId);
    m_services.cursor.nBar = 120;
    Choose(pPage, kCopyValuesId);
    EXPECT_EQ(ReadClipboard().narrow, Stamp(120) + "  对比 " + Stamp(100) + "\r\n" +
                                          "MA.MA1\t33.40万\t\t27.83万\t+5.57万\r\n" +
                                          "KDJ.K[1]>=50\t119.3\tOK\t99.3\t+20.0\r\n" +
                                          "UNKNOWN<=1\t" + kUnresolved + "\t\t\t\r\n");
    ReleasePage(pPage);
}

// Held by another program, or no chart window to own it: the clipboard keeps what it held,
// and the host carries on.
TEST_F(CopyCommand, ClipboardThatCannotBeWrittenKeepsWhatItHeld) {
    for (const bool bHeld : {true, false}) {
        SCOPED_TRACE(bHeld ? "held elsewhere" : "no chart window");
        devhost::SetClipboardText(L"before");
        void* pPage = OpenPage(kFile);
        m_services.window.hWnd = bHeld ? m_chart.hWnd : nullptr;
        {
            std::optional<CClipboardHeldElsewhere> held;
            if (bHeld)
                held.emplace();
            Choose(pPage, kCopyValuesId);
        }
        const SClipboard clipboard = ReadClipboard();
        EXPECT_EQ(clipboard.unicode, L"before");
        ReleasePage(pPage);
    }
}

} // namespace
