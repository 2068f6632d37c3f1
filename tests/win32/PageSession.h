// A page created through the provider, with host objects to serve it and a rectangle.
#pragma once

#include "PageLayout.h"
#include "PluginSession.h"
#include "devhost/EmfRecords.h"
#include "classlib/Win32Handles.h"
#include "devhost/PageHostObjects.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

// Measures texts in one font, as a paint measures them, and gives the font's metrics.
class CRuler {
public:
    explicit CRuler(HFONT hFont) : m_font(m_dc.Get(), hFont) {
        ::GetTextMetricsA(m_dc.Get(), &m_tm);
    }

    int Width(const std::string& text) const {
        SIZE size = {0, 0};
        ::GetTextExtentPoint32A(m_dc.Get(), text.data(), static_cast<int>(text.size()), &size);
        return size.cx;
    }
    const TEXTMETRICA& Metrics() const { return m_tm; }

private:
    CDcHandle m_dc = CreateMemoryDC();
    CSelectObject m_font;
    TEXTMETRICA m_tm = {};
};

class PageSession : public PluginSession {
protected:
    explicit PageSession(const char* pszModule = "Tarvimo.dll") : PluginSession(pszModule) {}

    static constexpr int kLeft = 40;
    static constexpr int kTop = 60;
    static constexpr int kRight = 400;
    static constexpr int kBottom = 300;
    static constexpr RECT kPageRect = {kLeft, kTop, kRight, kBottom};
    // Where the header, the lines and the empty-list message start.
    static constexpr int kTextLeft = kLeft + page_layout::kMargin;
    static constexpr int kHeaderY = kTop + page_layout::kMargin;

    void SetUp() override {
        PluginSession::SetUp();
        if (HasFatalFailure())
            return;
        m_services.cursor.nBar = 120;
        m_services.bars.date = [](int nBar) { return 20240000u + static_cast<unsigned>(nBar); };
        m_services.bars.time = [](int nBar) { return static_cast<unsigned>(nBar) * 100u; };
        m_services.bars.value = [](int nBar, int nLine) { return nBar + nLine / 10.0f; };
    }

    // A page that reads these lines from the observer file, given its context and rectangle.
    void* OpenPage(const std::string& fileBytes) {
        m_home.Write(m_home.ObserverFile(), fileBytes);
        return CreateReadyPage();
    }

    // A page on whatever the Settings folder holds now, given its context and rectangle.
    void* CreateReadyPage() {
        void* pPage = CreatePage(2018);
        CallSlot<void>(pPage, slot::kSetContext, m_services.Context());
        CallSlot<void>(pPage, slot::kSetRect, kLeft, kTop, kRight, kBottom);
        m_log.Clear();
        return pPage;
    }

    // The paint's records at the layout's places (see PageLayout.h): what a test of another
    // subject than the layout compares.
    std::vector<std::string> Paint(void* pPage) {
        return page_layout::AtLayoutPlaces(EveryRecord(pPage), kLeft);
    }

    // Every record of the paint, for the layout's own tests.
    std::vector<std::string> EveryRecord(void* pPage) {
        return devhost::RecordPaint([&](HDC hDC) { CallSlot<void>(pPage, slot::kDraw, hDC); });
    }

    // The records every paint begins with.
    std::vector<std::string> Background() const {
        return {"bkcolor 101820", "fill 40,60,400,300", "bkmode 1", "textcolor DCC828"};
    }

    // A paint of these texts: the background, then the texts.
    std::vector<std::string> BackgroundThen(const std::vector<std::string>& texts) const {
        std::vector<std::string> records = Background();
        records.insert(records.end(), texts.begin(), texts.end());
        return records;
    }

    static std::string Text(int x, int y, const std::string& text) {
        return "text " + std::to_string(x) + "," + std::to_string(y) + " " + text;
    }

    // Where a row's value starts, after that line in the page font.
    static int ValueX(const std::string& line) {
        return kTextLeft + page_layout::ValueOffset(devhost::TextWidth(line));
    }

    static int RowY(size_t nRow) {
        return kTop + page_layout::kFirstRow + page_layout::kRowPitch * static_cast<int>(nRow);
    }

    // The cursor bar's date and time as the host answers them.
    std::string Header() const {
        const int nBar = m_services.cursor.nBar;
        char sz[32];
        std::snprintf(sz, sizeof sz, "%08u %08u", m_services.bars.date(nBar),
                      m_services.bars.time(nBar));
        return Text(kTextLeft, kHeaderY, sz);
    }

    // What a paint shows for these lines when no name resolves: the background, then the
    // empty-list message alone, or the header and every row with its text and value, each
    // at its place, also the rows below the rectangle.
    std::vector<std::string> UnresolvedPaint(const std::vector<std::string>& lines) const {
        std::vector<std::string> records = Background();
        if (lines.empty()) {
            records.push_back(Text(kTextLeft, kHeaderY, kEmptyListText));
            return records;
        }
        records.push_back(Header());
        for (size_t i = 0; i < lines.size(); ++i) {
            records.push_back(Text(kTextLeft, RowY(i), lines[i]));
            records.push_back(Text(ValueX(lines[i]), RowY(i), kUnresolvedText));
        }
        return records;
    }

    // Equal records, or where they first differ: a paint of many rows is too long to print.
    static testing::AssertionResult SameRecords(const std::vector<std::string>& actual,
                                                const std::vector<std::string>& expected) {
        const size_t nCommon = std::min(actual.size(), expected.size());
        for (size_t i = 0; i < nCommon; ++i) {
            if (actual[i] != expected[i])
                return testing::AssertionFailure()
                       << "record " << i << " is \"" << actual[i].substr(0, 200)
                       << "\", expected \"" << expected[i].substr(0, 200) << "\"";
        }
        if (actual.size() != expected.size())
            return testing::AssertionFailure()
                   << actual.size() << " records, expected " << expected.size();
        return testing::AssertionSuccess();
    }

    static inline const std::string kEmptyListText = "这个插件是我tvr用来显示指标数值调试定式的";
    static inline const std::string kUnresolvedText = "指标不存在";

    devhost::CPageServices m_services{m_log};
};
