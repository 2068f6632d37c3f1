// The corner page: the observer list read from the observer file at construction and
// written back at destruction, the item table parsed from it, the rectangle and context
// the host gave.
#pragma once

#include "ArgLineItem.h"
#include "FormatRules.h"
#include "ObserverFile.h"
#include "PageRows.h"
#include "classlib/String.h"
#include "classlib/StringList.h"
#include "host/CornerPageInterfaces.h"
#include "host/HostServices.h"

class CTarvimoCornerPage : public IGoodsCornerPage,
                           public IWindowlessControl,
                           public ICommandItemProvider {
public:
    // The host the plug-in holds at each moment, asked each time: a further Initialize
    // replaces it for pages already made.
    using PluginHostAccessor = IPluginHost* (*)();
    explicit CTarvimoCornerPage(PluginHostAccessor pfnHost);
    virtual ~CTarvimoCornerPage();

    // IGoodsCornerPage
    void* __stdcall QueryInterface(int nInterfaceId) override;
    void __stdcall SetContext(SCornerPageContext* pContext) override;
    void __stdcall SetRect(int nLeft, int nTop, int nRight, int nBottom) override;
    void __stdcall Draw(HDC hDC) override;
    void __stdcall Release() override;
    int __stdcall OnContextMenu(int nValue, int nUnused) override;
    void __stdcall Update() override;
    void __stdcall Reset() override;

    // IWindowlessControl
    int __stdcall OnControlMessage(int n1, int n2, int n3, int n4, int n5) override;
    void __stdcall Refresh(int n1, int n2) override;
    int __stdcall OnControlQuery(int n1, int n2, int n3) override;

    // ICommandItemProvider
    void __stdcall PrepareCommandItems(int nValue) override;
    void __stdcall UpdateCommandItem(int nValue) override;
    void __stdcall ExecuteCommandItem(IHostCommandItem* pItem) override;

private:
    void* FindInterface(int nInterfaceId);
    // Rebuilds the item table from the observer list, resolving every name through the host,
    // and each line's format from the format rules.
    void ParseArgLines();
    // The format rules from the format file beside the observer file.
    void ReadFormatFile();
    // The lines' formats, or null when the table is out of step with the list.
    const CValueFormatArray* LineFormats() const;
    // Has the host repaint the page: invalidates its rectangle on the chart window.
    void InvalidatePage();
    // A command of the page's menu, on a page whose host gave a chart window.
    using CommandHandler = void (CTarvimoCornerPage::*)(HWND hChart);
    // The handler of the command with the id, or null for an id the page has no command of.
    static CommandHandler FindCommand(int nId);
    // The editor command.
    void EditObservers(HWND hChart);
    // Reads the list again if the page could not read it; false, with a message, when it
    // still cannot be read.
    bool ReadUnreadList(HWND hChart);
    // False, with a message, when the list's file is one the editor would spoil.
    bool ListInCodePage(HWND hChart);

    class CEditorRun;

    // The cursor bar as the host gives it now; false without bars or cursor.
    bool ReadCursor(IBarSeries* pBars, SPageCursor& cursor) const;
    // The pinned bar, or null when none is pinned, or when its bar no longer has its date
    // and time (the host changed the symbol or the period), which unpins it.
    const SPageCursor* PinnedBar(IBarSeries* pBars);
    // What a paint and a copy read of the chart, once each: the bar series, the cursor bar
    // and the pinned bar, each as far as the host gives them.
    struct SChartReading {
        IBarSeries* pBars = nullptr;
        bool bCursor = false;
        SPageCursor cursor = {};
        const SPageCursor* pPinned = nullptr;
    };
    SChartReading ReadChart();
    // The item table, or null when a parse that could not reach the host's line index left
    // it out of step, so that no row has its item.
    const CArgLineItemArray* ItemsInStep() const;
    void CopyRows(HWND hChart);
    void TogglePinnedBar(HWND hChart);

    CString m_strObserverFile;
    CStringList m_listObservers{10};
    CArgLineItemArray m_arrItems;
    SFormatRules m_formatRules;     // read at construction and after the editor's OK
    CValueFormatArray m_arrFormats; // element i line i's format, resolved by the parse
    RECT m_rcPage = {0, 0, 0, 0};
    SCornerPageContext* m_pContext = nullptr;
    PluginHostAccessor m_pfnHost;
    // The file is saved at release only when the list differs from it: the editor changed
    // the list, or a cut-short save's whole copy was taken and the file is still as it was
    // read. A file that was missing is made if it is still missing; one that was read, or
    // could not be read, is left as it is.
    ObserverLoad m_eLoaded = ObserverLoad::Missing;
    ObserverVersion m_readVersion; // what the load saw of the file
    bool m_bListChanged = false;   // by the editor
    // While the editor runs, a second editor command does nothing and a release is held
    // until the editor has ended.
    bool m_bEditorRunning = false;
    bool m_bReleaseHeld = false;
    // The bar the cursor bar is compared with, while m_bBarPinned; never saved.
    SPageCursor m_pinnedBar = {};
    bool m_bBarPinned = false;
};
