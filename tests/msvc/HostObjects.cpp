/*
 * Plays the host for the module under test: answers are fixed data, and the interface operations
 * log their call before answering, so that a test can compare the exact sequence. The plug-in host
 * records the menu and the provider it is given, picks the editor's item and runs its command
 * before the menu call returns. The chart serves formulas, bars, colours and cursor from one
 * object through several interfaces, with its context record pointing back into it. FindLine turns
 * a line's name into an index, and GetLineValue turns that index and a bar into a number.
 */
#include "HostObjects.h"

#include "MenuChoice.h"

namespace {

// What the module must not read of the context and the chart view: a wrong offset makes
// the page use this as an object and fail.
void* const kNotForThePage = reinterpret_cast<void*>(0x0BADF00D);

struct SLine {
    const char* pszName;
    int nIndex;
};

// A line's index is also its place in kValueAtBar0, so the two tables must grow together. FindLine
// hands out the addresses of these records as line handles.
constexpr SLine kLines[] = {
    {"MA.MA1", 0}, {"MA.MA2", 1}, {"KDJ.K", 2}, {"RSI.RSI1", 3}, {"KDJ.D", 4},
};

// Each line's value at bar 0; the value grows by a quarter per bar.
constexpr double kValueAtBar0[] = {8.5, 100, -4, -4.25, 11};

bool SameText(const char* p1, const char* p2) {
    const int nLength = LengthOf(p1);
    return nLength == LengthOf(p2) && SameBytes(p1, p2, nLength);
}

} // namespace

CPluginHost::CPluginHost(CCallLog& log, const CText& homeDirectory, HWND hChart)
    : CHostObject(log), m_homeDirectory(homeDirectory), m_hChart(hChart) {}

// Finds the editor's item, records the call, then has the item chosen and its command run before
// returning. The record is filled before the choice because the caller destroys the menu
// afterwards. Without an editor item it holds -1, state 0 and an empty text, and 0 is returned
// with no command run.
int __stdcall CPluginHost::TrackPageMenu(int nValue, HINSTANCE hInstance, HMENU hMenu, int nZero1,
                                         int nZero2, ICommandItemProvider* pItems) {
    m_log.Add(CText("TrackPageMenu"));
    int nEditorItem = -1;
    int nChoice = 0; // the editor item's place among the items the keys can reach
    const int nItems = GetMenuItemCount(hMenu);
    for (int nItem = 0; nItem < nItems && nEditorItem < 0; ++nItem) {
        if (GetMenuItemID(hMenu, nItem) == kEditCommand)
            nEditorItem = nItem;
        else if ((GetMenuState(hMenu, static_cast<UINT>(nItem), win32::kMfByPosition) &
                  win32::kMfSeparator) == 0)
            ++nChoice;
    }
    char szText[256] = {};
    const UINT nPlace = static_cast<UINT>(nEditorItem);
    if (nEditorItem >= 0)
        GetMenuStringA(hMenu, nPlace, szText, sizeof szText, win32::kMfByPosition);
    lastMenu = {
        nValue,       hInstance,
        hMenu,        nZero1,
        nZero2,       pItems,
        nEditorItem,  nEditorItem >= 0 ? GetMenuState(hMenu, nPlace, win32::kMfByPosition) : 0,
        CText(szText)};
    const UINT nChosen = nEditorItem >= 0 ? ChooseItem(hMenu, m_hChart, nChoice) : 0;
    if (nChosen != 0) {
        // Lives on this stack frame, so the module may use it only during ExecuteCommandItem.
        CCommandItem item(m_log, static_cast<int>(nChosen));
        pItems->ExecuteCommandItem(&item);
    }
    return static_cast<int>(nChosen);
}

// nMax leaves out the terminator: with nMax 3 and a longer directory, bytes 0 to 2 are text and
// byte 3 is the null, so the buffer must hold nMax + 1 bytes. The result is the length copied.
int __stdcall CPluginHost::GetHomeDirectory(char* pszBuffer, int nMax) {
    m_log.Add(CText("GetHomeDirectory ").AppendInt(nMax));
    int n = 0;
    for (; n < m_homeDirectory.Length() && n < nMax; ++n)
        pszBuffer[n] = m_homeDirectory.Get()[n];
    pszBuffer[n] = '\0';
    return n;
}

// Any id gets the services. The cast picks the IHostServices sub-object; storing the bare object
// pointer through void would lose that adjustment.
int __stdcall CPluginHost::QueryService(int nServiceId, void** ppService) {
    m_log.Add(CText("QueryService ").AppendInt(nServiceId));
    *ppService = static_cast<IHostServices*>(this);
    return 1;
}

ICornerPageSite* __stdcall CPluginHost::GetExtensionSite(int nKind, int nId) {
    m_log.Add(CText("GetExtensionSite ").AppendInt(nKind).Append(",").AppendInt(nId));
    return this;
}

// A provider beyond the fourth is not stored, though the answer is still 1.
int __stdcall CPluginHost::RegisterProvider(IGoodsCornerPageProvider* pProvider) {
    m_log.Add(CText("RegisterProvider"));
    if (nProviders < kMaxProviders)
        providers[nProviders++] = pProvider;
    return 1;
}

CChart::CChart(CCallLog& log, HWND hWnd) : CHostObject(log), m_hWnd(hWnd) {
    for (void*& pWord : m_view.pReserved)
        pWord = kNotForThePage;
    m_view.pCursor = this;
    m_context.pReserved0 = kNotForThePage;
    m_context.pFormulaContext = this;
    m_context.pBarSeries = this;
    m_context.pColorScheme = this;
    m_context.pPageWindow = this;
    m_context.pReserved20 = kNotForThePage;
    m_context.pChartView = &m_view;
    for (void*& pWord : m_context.pReserved28)
        pWord = kNotForThePage;
}

// An index outside the table gives 0. At cursor bar 36 the growth is 9, so KDJ.K is -4 + 9 = 5,
// RSI.RSI1 is 4.75 and KDJ.D is 20. Quarters are exact in binary, which lets a test sit right on a
// bound.
double CChart::LineValue(int nBar, int nLineIndex) {
    if (nLineIndex < 0 || nLineIndex >= static_cast<int>(sizeof kLines / sizeof kLines[0]))
        return 0;
    return kValueAtBar0[nLineIndex] + nBar * 0.25;
}

IFormulaManager* __stdcall CChart::GetFormulaManager() {
    m_log.Add(CText("GetFormulaManager"));
    return this;
}

IFormulaLineIndex* __stdcall CChart::GetLineIndex() {
    m_log.Add(CText("GetLineIndex"));
    return this;
}

IFormulaCatalog* __stdcall CChart::GetCatalog() {
    m_log.Add(CText("GetCatalog"));
    return this;
}

int __stdcall CChart::PickIndicator(HWND, char*) {
    m_log.Add(CText("PickIndicator"));
    return 0;
}

// Logs the index as the caller passed it, before a match overwrites it, so the caller must
// initialise it. An unknown name gives null and leaves the index alone.
void* __stdcall CChart::FindLine(const char* pszName, int* pnLineIndex, int nFlags) {
    m_log.Add(CText("FindLine ")
                  .Append(pszName)
                  .Append(" ")
                  .AppendInt(*pnLineIndex)
                  .Append(" ")
                  .AppendInt(nFlags));
    for (const SLine& line : kLines) {
        if (SameText(line.pszName, pszName)) {
            *pnLineIndex = line.nIndex;
            return const_cast<SLine*>(&line);
        }
    }
    return nullptr;
}

int __stdcall CChart::GetFormulaName(void*, char* pszBuffer) {
    m_log.Add(CText("GetFormulaName"));
    pszBuffer[0] = '\0';
    return 0;
}

unsigned __stdcall CChart::GetBarDate(int nBar) {
    m_log.Add(CText("GetBarDate ").AppendInt(nBar));
    return BarDate(nBar);
}

unsigned __stdcall CChart::GetBarTime(int nBar) {
    m_log.Add(CText("GetBarTime ").AppendInt(nBar));
    return BarTime(nBar);
}

double __stdcall CChart::GetLineValue(int nBar, int nLineIndex) {
    m_log.Add(CText("GetLineValue ").AppendInt(nBar).Append(",").AppendInt(nLineIndex));
    return LineValue(nBar, nLineIndex);
}

COLORREF __stdcall CChart::GetColor(int nRole) {
    m_log.Add(CText("GetColor ").AppendInt(nRole));
    return nRole == 1 ? kBackground : kText;
}

HWND __stdcall CChart::GetHwnd() {
    m_log.Add(CText("GetHwnd"));
    return m_hWnd;
}

int __stdcall CChart::GetCursorBar() {
    m_log.Add(CText("GetCursorBar"));
    return kCursorBar;
}

int __stdcall CCommandItem::GetCommandId() {
    m_log.Add(CText("GetCommandId"));
    return m_nCommandId;
}
