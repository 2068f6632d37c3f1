#include "PageHostObjects.h"

#include "SlotTable.h"

#include <cstring>

namespace devhost {

namespace {

struct LineIndexTag {
    static constexpr const char* kName = "IFormulaLineIndex";
};
struct ManagerTag {
    static constexpr const char* kName = "IFormulaManager";
};
struct FormulaContextTag {
    static constexpr const char* kName = "IFormulaContext";
};
struct BarsTag {
    static constexpr const char* kName = "IBarSeries";
};
struct ColorsTag {
    static constexpr const char* kName = "IColorScheme";
};
struct WindowTag {
    static constexpr const char* kName = "IPageWindow";
};
struct CursorTag {
    static constexpr const char* kName = "IChartCursor";
};

// A word no host object lives at: reading it as a pointer and calling through it fails.
void* const kMarker = reinterpret_cast<void*>(0xDEAD0000);

void* __stdcall FindLine(CFormulaLineIndex* pSelf, const char* pszName, int* pnLineIndex,
                         int nFlags) {
    pSelf->log.Add(
        [&] { return std::string("IFormulaLineIndex::FindLine(" + std::string(pszName) + ")"); });
    pSelf->calls.push_back({pszName, pnLineIndex, *pnLineIndex, nFlags});
    const auto it = pSelf->lines.find(pszName);
    if (it == pSelf->lines.end())
        return nullptr;
    *pnLineIndex = it->second;
    return reinterpret_cast<void*>(static_cast<intptr_t>(0x1000 + it->second));
}

void* __stdcall GetLineIndex(CFormulaManager* pSelf) {
    pSelf->log.Add([&] { return std::string("IFormulaManager::GetLineIndex"); });
    return &pSelf->lineIndex;
}

void* __stdcall GetFormulaManager(CFormulaContext* pSelf) {
    pSelf->log.Add([&] { return std::string("IFormulaContext::GetFormulaManager"); });
    return &pSelf->manager;
}

unsigned __stdcall GetBarDate(CBarSeries* pSelf, int nBar) {
    pSelf->log.Add(
        [&] { return std::string("IBarSeries::GetBarDate(" + std::to_string(nBar) + ")"); });
    return pSelf->date ? pSelf->date(nBar) : 0;
}

unsigned __stdcall GetBarTime(CBarSeries* pSelf, int nBar) {
    pSelf->log.Add(
        [&] { return std::string("IBarSeries::GetBarTime(" + std::to_string(nBar) + ")"); });
    return pSelf->time ? pSelf->time(nBar) : 0;
}

float __stdcall GetLineValue(CBarSeries* pSelf, int nBar, int nLineIndex) {
    pSelf->log.Add([&] {
        return std::string("IBarSeries::GetLineValue(" + std::to_string(nBar) + ", " +
                           std::to_string(nLineIndex) + ")");
    });
    return pSelf->value ? pSelf->value(nBar, nLineIndex) : 0.0f;
}

COLORREF __stdcall GetColor(CColorScheme* pSelf, int nRole) {
    pSelf->log.Add(
        [&] { return std::string("IColorScheme::GetColor(" + std::to_string(nRole) + ")"); });
    return nRole == 1 ? pSelf->background : nRole == 0 ? pSelf->text : RGB(255, 0, 255);
}

HWND __stdcall GetHwnd(CPageWindow* pSelf) {
    pSelf->log.Add([&] { return std::string("IPageWindow::GetHwnd"); });
    return pSelf->hWnd;
}

int __stdcall GetCursorBar(CChartCursor* pSelf) {
    pSelf->log.Add([&] { return std::string("IChartCursor::GetCursorBar"); });
    return pSelf->nBar;
}

template <class Tag, std::size_t N, class Fn>
const void* const* TableWith(std::size_t nPosition, Fn* pfn) {
    static const auto table = CSlotTable<Tag, N>().Set(nPosition, pfn);
    return table.Data();
}

const void* const* ManagerTable() {
    static const auto table = CSlotTable<ManagerTag, 12>().Set(5, &GetLineIndex);
    return table.Data();
}

const void* const* BarsTable() {
    static const auto table =
        CSlotTable<BarsTag, 13>().Set(3, &GetBarDate).Set(4, &GetBarTime).Set(12, &GetLineValue);
    return table.Data();
}

} // namespace

CFormulaLineIndex::CFormulaLineIndex(CCallLog& log)
    : pTable(TableWith<LineIndexTag, 11>(10, &FindLine)), log(log) {}

CFormulaManager::CFormulaManager(CCallLog& log, CFormulaLineIndex& lineIndex)
    : pTable(ManagerTable()), log(log), lineIndex(lineIndex) {}

CFormulaContext::CFormulaContext(CCallLog& log, CFormulaManager& manager)
    : pTable(TableWith<FormulaContextTag, 7>(6, &GetFormulaManager)), log(log), manager(manager) {}

CBarSeries::CBarSeries(CCallLog& log) : pTable(BarsTable()), log(log) {}

CColorScheme::CColorScheme(CCallLog& log)
    : pTable(TableWith<ColorsTag, 2>(1, &GetColor)), log(log) {}

CPageWindow::CPageWindow(CCallLog& log) : pTable(TableWith<WindowTag, 2>(1, &GetHwnd)), log(log) {}

CChartCursor::CChartCursor(CCallLog& log)
    : pTable(TableWith<CursorTag, 13>(12, &GetCursorBar)), log(log) {}

CPageServices::CPageServices(CCallLog& log)
    : lineIndex(log), manager(log, lineIndex), formulas(log, manager), bars(log), colors(log),
      window(log), cursor(log) {
    m_chartView.fill(0xEE);
    void* pCursor = &cursor;
    std::memcpy(m_chartView.data() + 72, &pCursor, sizeof pCursor);
    m_context = {kMarker, &formulas, &bars, &colors, &window, kMarker, m_chartView.data(), kMarker};
}

} // namespace devhost
