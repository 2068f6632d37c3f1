// The host's objects as the module meets them: the plug-in host with its services and the
// chart's page site; the chart with its formulas, bars, colours, window and cursor, and the
// context record that points to them; and the command item a user chooses from a menu.
#pragma once

#include "HostObject.h"
#include "Interfaces.h"

// The id of the editor's item in the page's menu: the item this host's user chooses.
constexpr UINT kEditCommand = 32771;

// What one TrackPageMenu call received, and the editor's item as it was during the call.
struct SMenuCall {
    int nValue;
    HINSTANCE hInstance;
    HMENU hMenu;
    int nZero1;
    int nZero2;
    ICommandItemProvider* pItems;
    int nEditorItem; // its position; -1 when the menu has no such item
    UINT nEditorState;
    CText editorText;
};

class CPluginHost : public CHostObject<IPluginHost, IHostServices, ICornerPageSite> {
public:
    CPluginHost(CCallLog& log, const CText& homeDirectory, HWND hChart);

    int __stdcall TrackPageMenu(int nValue, HINSTANCE hInstance, HMENU hMenu, int nZero1,
                                int nZero2, ICommandItemProvider* pItems) override;
    int __stdcall GetHomeDirectory(char* pszBuffer, int nMax) override;
    int __stdcall QueryService(int nServiceId, void** ppService) override;
    ICornerPageSite* __stdcall GetExtensionSite(int nKind, int nId) override;
    int __stdcall RegisterProvider(IGoodsCornerPageProvider* pProvider) override;

    static constexpr int kMaxProviders = 4;
    IGoodsCornerPageProvider* providers[kMaxProviders] = {};
    int nProviders = 0;
    SMenuCall lastMenu = {};

private:
    CText m_homeDirectory;
    HWND m_hChart;
};

class CChart
    : public CHostObject<IFormulaContext, IFormulaManager, IFormulaLineIndex, IFormulaCatalog,
                         IBarSeries, IColorScheme, IPageWindow, IChartCursor> {
public:
    static constexpr COLORREF kBackground = 0x00201810;
    static constexpr COLORREF kText = 0x0028C8DC;
    static constexpr int kCursorBar = 36;

    CChart(CCallLog& log, HWND hWnd);

    // The value the chart answers for that bar of that line.
    static double LineValue(int nBar, int nLineIndex);
    static unsigned BarDate(int nBar) { return 20240101u + static_cast<unsigned>(nBar); }
    static unsigned BarTime(int nBar) { return 930u + static_cast<unsigned>(nBar); }

    SCornerPageContext* Context() { return &m_context; }

    IFormulaManager* __stdcall GetFormulaManager() override;
    IFormulaLineIndex* __stdcall GetLineIndex() override;
    IFormulaCatalog* __stdcall GetCatalog() override;
    int __stdcall PickIndicator(HWND hOwner, char* pszBuffer) override;
    void* __stdcall FindLine(const char* pszName, int* pnLineIndex, int nFlags) override;
    int __stdcall GetFormulaName(void* hFormula, char* pszBuffer) override;
    unsigned __stdcall GetBarDate(int nBar) override;
    unsigned __stdcall GetBarTime(int nBar) override;
    double __stdcall GetLineValue(int nBar, int nLineIndex) override;
    COLORREF __stdcall GetColor(int nRole) override;
    HWND __stdcall GetHwnd() override;
    int __stdcall GetCursorBar() override;

private:
    HWND m_hWnd;
    SChartView m_view;
    SCornerPageContext m_context;
};

class CCommandItem : public CHostObject<IHostCommandItem> {
public:
    CCommandItem(CCallLog& log, int nCommandId) : CHostObject(log), m_nCommandId(nCommandId) {}

    int __stdcall GetCommandId() override;

private:
    int m_nCommandId;
};
