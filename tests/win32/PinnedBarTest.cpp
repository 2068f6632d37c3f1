// A bar pinned to compare the cursor bar with, through the page's command as the host runs
// it: what a paint then draws, where, and what it asks of the host. Tests of the layout:
// they compare every record.
#include "PageCommandIds.h"
#include "PageSession.h"
#include "TestChartWindow.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using Records = std::vector<std::string>;
using Entries = std::vector<std::string>;

const std::string kUnresolved = "指标不存在";

class PinnedBar : public PageSession {
protected:
    void SetUp() override {
        PageSession::SetUp();
        m_services.window.hWnd = m_chart.hWnd;
        m_services.lineIndex.lines = {{"MA.MA1", 3}, {"KDJ.K", 7}};
    }

    void Pin(void* pPage) {
        devhost::CHostCommandItem item(m_log, kPinBarId);
        CallSlot<void>(Query(pPage, 3), slot::kExecuteCommandItem, &item);
        m_log.Clear();
    }

    // The value of line nLine at bar nBar, as the host answers it: a 32-bit value, not the
    // wider one the x87 register holds until it is stored.
    float Value(int nBar, int nLine) const {
        const volatile float fValue = m_services.bars.value(nBar, nLine);
        return fValue;
    }

    static std::string Format(const char* pszFormat, double dValue) {
        char sz[64];
        _snprintf(sz, sizeof sz, pszFormat, dValue);
        return sz;
    }

    // The difference of line nLine between the bars, as "%+.3f" prints it, one gap after
    // the value's whole text.
    static std::string Text(int x, int y, const std::string& text) {
        return PageSession::Text(x, y, text);
    }
    std::string Difference(int xValue, int y, const std::string& value, int nBar, int nPinned,
                           int nLine) const {
        return Text(xValue + devhost::TextWidth(value) + page_layout::kValueGap, y,
                    Format("%+.3f", static_cast<double>(Value(nBar, nLine)) -
                                        static_cast<double>(Value(nPinned, nLine))));
    }

    std::string Stamp(int nBar) const {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%08u %08u", m_services.bars.date(nBar),
                      m_services.bars.time(nBar));
        return sz;
    }

    // The paint of the three lines with the cursor at bar 120, with bar nPinned pinned or
    // none (-1).
    Records Expected(int nPinned) const {
        Records records = Background();
        records.push_back(Text(kLeft + 10, kTop + 10,
                               nPinned < 0 ? Stamp(120) : Stamp(120) + "  对比 " + Stamp(nPinned)));
        const std::string first = Format("%.3f", Value(120, 3));
        const std::string second = Format("%.3f", Value(119, 7)) + "   OK";
        records.push_back(Text(kLeft + 10, RowY(0), "MA.MA1"));
        records.push_back(Text(ValueX("MA.MA1"), RowY(0), first));
        if (nPinned >= 0)
            records.push_back(Difference(ValueX("MA.MA1"), RowY(0), first, 120, nPinned, 3));
        records.push_back(Text(kLeft + 10, RowY(1), "KDJ.K[1]>=50"));
        records.push_back(Text(ValueX("KDJ.K[1]>=50"), RowY(1), second));
        if (nPinned >= 0)
            records.push_back(
                Difference(ValueX("KDJ.K[1]>=50"), RowY(1), second, 119, nPinned - 1, 7));
        records.push_back(Text(kLeft + 10, RowY(2), "UNKNOWN<=1"));
        records.push_back(Text(ValueX("UNKNOWN<=1"), RowY(2), kUnresolved));
        return records;
    }

    void* OpenPinnedPage(int nPinned) {
        void* pPage = OpenPage("MA.MA1\r\nKDJ.K[1]>=50\r\nUNKNOWN<=1\r\n");
        Paint(pPage); // parses: the next paints only draw
        m_services.cursor.nBar = nPinned;
        Pin(pPage);
        m_services.cursor.nBar = 120;
        return pPage;
    }

    CChartWindow m_chart;
};

TEST_F(PinnedBar, EachValueIsFollowedByItsDifferenceAndTheHeaderByThePinnedBar) {
    for (const int nPinned : {100, 130}) {
        SCOPED_TRACE("pinned at " + std::to_string(nPinned));
        void* pPage = OpenPinnedPage(nPinned);
        EXPECT_EQ(EveryRecord(pPage), Expected(nPinned));
        const std::string pinned = std::to_string(nPinned);
        const std::string before = std::to_string(nPinned - 1);
        EXPECT_EQ(
            m_log.Entries(),
            (Entries{"IColorScheme::GetColor(1)", "IColorScheme::GetColor(0)",
                     "IChartCursor::GetCursorBar", "IBarSeries::GetBarDate(120)",
                     "IBarSeries::GetBarTime(120)", "IBarSeries::GetBarDate(" + pinned + ")",
                     "IBarSeries::GetBarTime(" + pinned + ")", "IBarSeries::GetLineValue(120, 3)",
                     "IBarSeries::GetLineValue(" + pinned + ", 3)",
                     "IBarSeries::GetLineValue(119, 7)",
                     "IBarSeries::GetLineValue(" + before + ", 7)"}));
        ReleasePage(pPage);
    }
}

// The command again unpins; a paint is then what it was before the pin, call for call.
TEST_F(PinnedBar, SecondCommandUnpins) {
    void* pPage = OpenPinnedPage(100);
    Pin(pPage);
    EXPECT_EQ(EveryRecord(pPage), Expected(-1));
    EXPECT_EQ(m_log.Entries(),
              (Entries{"IColorScheme::GetColor(1)", "IColorScheme::GetColor(0)",
                       "IChartCursor::GetCursorBar", "IBarSeries::GetBarDate(120)",
                       "IBarSeries::GetBarTime(120)", "IBarSeries::GetLineValue(120, 3)",
                       "IBarSeries::GetLineValue(119, 7)"}));
    ReleasePage(pPage);
}

// The host changed the symbol or the period: the pinned bar's date or time is another, and
// the pin is dropped for good, even when the old stamp comes back.
TEST_F(PinnedBar, PinIsDroppedWhenItsBarsStampChanges) {
    for (const bool bDate : {true, false}) {
        SCOPED_TRACE(bDate ? "date" : "time");
        const auto date = m_services.bars.date;
        const auto time = m_services.bars.time;
        void* pPage = OpenPinnedPage(100);
        if (bDate)
            m_services.bars.date = [date](int nBar) { return date(nBar) + 1; };
        else
            m_services.bars.time = [time](int nBar) { return time(nBar) + 1; };
        const Records dropped = Expected(-1);
        EXPECT_EQ(EveryRecord(pPage), dropped);
        m_services.bars.date = date;
        m_services.bars.time = time;
        EXPECT_EQ(EveryRecord(pPage), Expected(-1));
        ReleasePage(pPage);
    }
}

// A host that gives no bar series, chart view, cursor or chart window for a while: the page
// paints what it can without them, keeps the pin it cannot check, and compares again once
// they are back. A pin asked for then pins nothing.
TEST_F(PinnedBar, HostLackingBarsOrCursorKeepsThePageAndThePin) {
    enum : std::size_t { kBarSeries = 8, kPageWindow = 16, kChartView = 24 };
    const struct {
        const char* pszName;
        std::function<void*(devhost::CPageServices&)> lackOne;
        bool bPaintsPinned;
    } cases[] = {
        {"no bar series", [](auto& s) { return s.ContextWithout(kBarSeries); }, false},
        {"no chart view", [](auto& s) { return s.ContextWithout(kChartView); }, false},
        {"no cursor", [](auto& s) { return s.ContextWithoutCursor(); }, false},
        {"no chart window", [](auto& s) { return s.ContextWithout(kPageWindow); }, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.pszName);
        void* pPage = OpenPinnedPage(100);
        CallSlot<void>(pPage, slot::kSetContext, test.lackOne(m_services));
        Records lacking = Background();
        for (int i = 0; i < 3; ++i)
            lacking.push_back(Expected(-1)[5 + 2 * i]);
        lacking.push_back(Expected(-1).back());
        EXPECT_EQ(EveryRecord(pPage), test.bPaintsPinned ? Expected(100) : lacking);
        CallSlot<void>(pPage, slot::kSetContext, m_services.Context());
        EXPECT_EQ(EveryRecord(pPage), Expected(100));
        Pin(pPage); // unpinned
        CallSlot<void>(pPage, slot::kSetContext, test.lackOne(m_services));
        Pin(pPage);
        CallSlot<void>(pPage, slot::kSetContext, m_services.Context());
        EXPECT_EQ(EveryRecord(pPage), Expected(-1));
        ReleasePage(pPage);
    }
}

} // namespace
