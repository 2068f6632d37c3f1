/*
 * Implements the host side of a page as records whose tables hold plain __stdcall functions taking
 * the object as their first argument. A caller starts from the context words of CPageServices: the
 * formula context leads to the manager, and the manager to the line index and the catalog.
 * FindLine turns a name into a line index and a handle; the catalog turns that handle back into a
 * display name, and the bar series takes the index for values. The functions log each call, then
 * answer from public fields that the owner of CPageServices may set.
 */
#include "PageHostObjects.h"

#include "SlotTable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace devhost {

namespace {

// The tag types that follow keep the tables apart: each gives TableWith or CSlotTable a type of
// its own, even where two tables have the same size.
struct LineIndexTag {
    static constexpr const char* kName = "IFormulaLineIndex";
};
struct CatalogTag {
    static constexpr const char* kName = "IFormulaCatalog";
};
struct CommandItemTag {
    static constexpr const char* kName = "IHostCommandItem";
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

constexpr std::size_t kChartViewWord = 6; // byte 24 of the context
// The view's 96 bytes must have room for a pointer from here on.
constexpr std::size_t kCursorByte = 72;   // of the chart view

// A word no host object lives at: reading it as a pointer and calling through it fails.
void* const kMarker = reinterpret_cast<void*>(0xDEAD0000);

void* __stdcall FindLine(CFormulaLineIndex* pSelf, const char* pszName, int* pnLineIndex,
                         int nFlags) {
    pSelf->log.Add(
        [&] { return std::string("IFormulaLineIndex::FindLine(" + std::string(pszName) + ")"); });
    // Recorded before the lookup, so that failed lookups are kept too and nLineIndexAtCall holds
    // what the caller had put there, not the answer.
    if (pSelf->bRecordCalls)
        pSelf->calls.push_back({pszName, pnLineIndex, *pnLineIndex, nFlags});
    const auto it = pSelf->lines.find(pszName);
    if (it == pSelf->lines.end() && !pSelf->bResolveEverything)
        return nullptr;
    *pnLineIndex = it == pSelf->lines.end() ? 0 : it->second;
    // Unsigned, so that any index, INT_MAX included, makes a handle.
    return reinterpret_cast<void*>(0x1000u + static_cast<unsigned>(*pnLineIndex));
}

void* __stdcall GetCatalog(CFormulaManager* pSelf) {
    pSelf->log.Add([&] { return std::string("IFormulaManager::GetCatalog"); });
    return pSelf->bNoCatalog ? nullptr : &pSelf->catalog;
}

// Answers 1 with a name in the buffer, or 0 with the buffer untouched when the pick is cancelled.
// The owner window is noted in both cases. When onPick is set it alone decides, and picks isn't
// consumed.
int __stdcall PickIndicator(CFormulaManager* pSelf, HWND hOwner, char* pszBuffer) {
    pSelf->log.Add([&] { return std::string("IFormulaManager::PickIndicator"); });
    pSelf->pickOwners.push_back(hOwner);
    std::string name;
    if (pSelf->onPick) {
        if (!pSelf->onPick(hOwner, name))
            return 0;
    } else {
        if (pSelf->picks.empty())
            return 0;
        name = pSelf->picks.front();
        pSelf->picks.erase(pSelf->picks.begin());
    }
    FillBuffer(pszBuffer, 256, name, pSelf->pickFill);
    return 1;
}

int __stdcall GetCommandId(CHostCommandItem* pSelf) {
    pSelf->log.Add([&] { return std::string("IHostCommandItem::GetCommandId"); });
    return pSelf->nCommandId;
}

void* __stdcall GetLineIndex(CFormulaManager* pSelf) {
    pSelf->log.Add([&] { return std::string("IFormulaManager::GetLineIndex"); });
    return pSelf->bNoLineIndex ? nullptr : &pSelf->lineIndex;
}

void* __stdcall GetFormulaManager(CFormulaContext* pSelf) {
    pSelf->log.Add([&] { return std::string("IFormulaContext::GetFormulaManager"); });
    return pSelf->bNoManager ? nullptr : &pSelf->manager;
}

// FindLine's handles are 0x1000 plus the line index.
int __stdcall GetFormulaName(CFormulaCatalog* pSelf, void* hFormula, char* pszBuffer) {
    const int nLineIndex = static_cast<int>(reinterpret_cast<uintptr_t>(hFormula) - 0x1000u);
    pSelf->log.Add(
        [&] { return "IFormulaCatalog::GetFormulaName(" + std::to_string(nLineIndex) + ")"; });
    // A line without a display name still counts as success and yields "?".
    const auto it = pSelf->displayNames.find(nLineIndex);
    FillBuffer(pszBuffer, 512, it == pSelf->displayNames.end() ? "?" : it->second, pSelf->nameFill);
    return 1;
}

unsigned __stdcall GetBarDate(CBarSeries* pSelf, int nBar) {
    pSelf->log.Add(
        [&] { return std::string("IBarSeries::GetBarDate(" + std::to_string(nBar) + ")"); });
    // Calling an empty std::function would throw into the caller, so a series without this
    // function answers 0.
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
    // Role 1 is the background and role 0 the text; other roles get magenta, which differs from
    // both default colours.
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

// Builds a table with a single operation. The static belongs to the combination of Tag, N and Fn,
// not to the arguments: a second call with the same three but another position or function would
// get the first table back. Each tag is therefore used for one table only.
template <class Tag, std::size_t N, class Fn>
const void* const* TableWith(std::size_t nPosition, Fn* pfn) {
    static const auto table = CSlotTable<Tag, N>().Set(nPosition, pfn);
    return table.Data();
}

// Has its own function because TableWith fills one position. As in the other tables, the size is
// one more than the highest position used.
const void* const* ManagerTable() {
    static const auto table = CSlotTable<ManagerTag, 12>()
                                  .Set(5, &GetLineIndex)
                                  .Set(6, &GetCatalog)
                                  .Set(11, &PickIndicator);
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

CFormulaCatalog::CFormulaCatalog(CCallLog& log)
    : pTable(TableWith<CatalogTag, 27>(26, &GetFormulaName)), log(log) {}

CFormulaManager::CFormulaManager(CCallLog& log, CFormulaLineIndex& lineIndex,
                                 CFormulaCatalog& catalog)
    : pTable(ManagerTable()), log(log), lineIndex(lineIndex), catalog(catalog) {}

CHostCommandItem::CHostCommandItem(CCallLog& log, int nCommandId)
    : pTable(TableWith<CommandItemTag, 27>(26, &GetCommandId)), log(log), nCommandId(nCommandId) {}

CFormulaContext::CFormulaContext(CCallLog& log, CFormulaManager& manager)
    : pTable(TableWith<FormulaContextTag, 7>(6, &GetFormulaManager)), log(log), manager(manager) {}

CBarSeries::CBarSeries(CCallLog& log) : pTable(BarsTable()), log(log) {}

CColorScheme::CColorScheme(CCallLog& log)
    : pTable(TableWith<ColorsTag, 2>(1, &GetColor)), log(log) {}

CPageWindow::CPageWindow(CCallLog& log) : pTable(TableWith<WindowTag, 2>(1, &GetHwnd)), log(log) {}

CChartCursor::CChartCursor(CCallLog& log)
    : pTable(TableWith<CursorTag, 13>(12, &GetCursorBar)), log(log) {}

// Members are built in the order the class declares them, which must keep lineIndex and catalog
// before manager, and manager before formulas, as the later ones hold references to the earlier.
// The context stores addresses of members, so it is valid only while this object lives.
CPageServices::CPageServices(CCallLog& log)
    : lineIndex(log), catalog(log), manager(log, lineIndex, catalog), formulas(log, manager),
      bars(log), colors(log), window(log), cursor(log) {
    // Bytes other than the cursor's address stay 0xEE, so a pointer read from a wrong offset is no
    // null that could pass for an absent cursor.
    m_chartView.fill(0xEE);
    void* pCursor = &cursor;
    // Copied as bytes because an unsigned char array isn't guaranteed to be aligned for a pointer.
    std::memcpy(m_chartView.data() + kCursorByte, &pCursor, sizeof pCursor);
    // With 4-byte pointers the formulas stand at byte 4, the bars at 8, the colours at 12, the
    // window at 16 and the chart view at 24.
    m_context = {kMarker, &formulas, &bars, &colors, &window, kMarker, m_chartView.data(), kMarker};
}

// Edits a copy, so Context() keeps all its words. With 4-byte pointers offset 8 is word 2, which
// removes the bars; an offset past the eight words makes at() throw. The copy is shared with
// ContextWithoutCursor, so the next call of either changes what an earlier returned pointer shows.
void* CPageServices::ContextWithout(std::size_t nByteOffset) {
    m_partialContext = m_context;
    m_partialContext.at(nByteOffset / sizeof(void*)) = nullptr;
    return m_partialContext.data();
}

void* CPageServices::ContextWithoutCursor() {
    // The view is copied as well, since the full context still points to the original and needs
    // its cursor.
    m_chartViewWithoutCursor = m_chartView;
    std::memset(m_chartViewWithoutCursor.data() + kCursorByte, 0, sizeof(void*));
    m_partialContext = m_context;
    m_partialContext[kChartViewWord] = m_chartViewWithoutCursor.data();
    return m_partialContext.data();
}

} // namespace devhost
