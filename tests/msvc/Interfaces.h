// The interfaces between the host and a plug-in, declared as the host's developer declares
// them for Microsoft's compiler: pure virtual __stdcall operations in their positions, the
// compiler making every table and every call. Positions the host serves but this host has
// no use for are named ReservedN, N being the position.
#pragma once

#include "Win32.h"

// Declared here with the standard 16-byte layout, 4 + 2 + 2 + 8, so a comparison of bytes meets no
// padding.
struct GUID {
    DWORD Data1;
    unsigned short Data2;
    unsigned short Data3;
    BYTE Data4[8];
};

// The base of the interfaces, holding table position 0. An operation's position times 4 is its
// byte offset in the table, so position 26 lies at byte 104. The ids are plain numbers, and a null
// answer means that the object lacks the interface.
struct IGeneric {
    virtual void* __stdcall QueryInterface(int nInterfaceId) = 0; // 0
};

// The plug-in's side.

struct SPluginDescriptor {
    // The code whose notification makes the module register its provider.
    int nNotifyCode;
    int nParam;
    int(__stdcall* pfnCallback)();
};

struct IPluginHost;

// Ids 0 and 1 of the plug-in object. The calls come in order: Initialize with the host, then
// OnNotify with the descriptor's code, and Release last.
struct IPlugin : IGeneric {
    // A list of DLL names ended by a null pointer; each call must give the same address.
    virtual const char* const* __stdcall GetDependencies() = 0;     // 1
    virtual const SPluginDescriptor* __stdcall GetDescriptor() = 0; // 2
    virtual int __stdcall Initialize(IPluginHost* pHost) = 0;       // 3
    virtual void __stdcall OnNotify(int nCode) = 0;                 // 4
    virtual void __stdcall Release() = 0;                           // 5
};

// Id 91 of the plug-in object. It has no Release, so its user must end the object through IPlugin.
struct IPluginRegularDLL : IGeneric {
    virtual BOOL __stdcall PreTranslateMessage(MSG* pMsg) = 0; // 1
    virtual BOOL __stdcall OnIdle(long nCount) = 0;            // 2
};

// Id 85 of the plug-in object, likewise without a Release.
struct IPluginNeedLoginNotify : IGeneric {
    virtual int __stdcall WantsLoginNotify() = 0; // 1
    virtual void __stdcall OnLoginNotify() = 0;   // 2
};

struct IGoodsCornerPageProviderOld : IGeneric {
    virtual const char* __stdcall GetName(int nUnused) = 0;                // 1
    // 2018 gives a page as IGoodsCornerPage, 1 gives null. The void* must hold exactly the
    // interface asked for, since the caller casts it back without any adjustment.
    virtual void* __stdcall CreatePage(int nInterfaceId) = 0;              // 2
    virtual void __stdcall Release() = 0;                                  // 3
    virtual int __stdcall QueryPageOption(int nUnused1, int nUnused2) = 0; // 4
    // Sixteen bytes do not fit the return registers, so the caller passes a hidden pointer to the
    // result; both sides must agree on that extra argument.
    virtual GUID __stdcall GetClassId() = 0;                               // 5
    virtual int __stdcall IsPageAvailable() = 0;                           // 6
};

// Id 151 of the provider. Single inheritance appends to the base's table, so positions 0 to 6 stay
// where they were and the new operation takes 7.
struct IGoodsCornerPageProvider : IGoodsCornerPageProviderOld {
    virtual int __stdcall SupportsClass(int nUnused, const GUID* pClass) = 0; // 7
};

// Id 84 of the provider, a sub-object with a table of its own.
struct IGenericProperty : IGeneric {
    virtual int __stdcall GetProperty(int nPropertyId) = 0; // 1
};

struct SCornerPageContext;

// Ids 0 and 2018 of the page. SetContext and SetRect come before the first Draw, and Release ends
// the page.
struct IGoodsCornerPage : IGeneric {
    virtual void __stdcall SetContext(SCornerPageContext* pContext) = 0; // 1
    // The rectangle travels by value, four longs on the stack, which the callee removes under
    // __stdcall.
    virtual void __stdcall SetRect(RECT rcPage) = 0;                     // 2
    virtual void __stdcall Draw(HDC hDC) = 0;                            // 3
    virtual void __stdcall Release() = 0;                                // 4
    virtual int __stdcall OnContextMenu(int nValue, int nUnused) = 0;    // 5
    virtual void __stdcall Update() = 0;                                 // 6
    virtual void __stdcall Reset() = 0;                                  // 7
};

// Id 61 of the page.
struct IWindowlessControl : IGeneric {
    virtual int __stdcall OnControlMessage(int n1, int n2, int n3, int n4, int n5) = 0; // 1
    // Asks the page window for its HWND and invalidates the page's rectangle there.
    virtual void __stdcall Refresh(int n1, int n2) = 0;                                 // 2
    virtual int __stdcall OnControlQuery(int n1, int n2, int n3) = 0;                   // 3
};

struct IHostCommandItem;

// Id 3 of the page. TrackPageMenu receives it and reports the user's choice through
// ExecuteCommandItem.
struct ICommandItemProvider : IGeneric {
    virtual void __stdcall PrepareCommandItems(int nValue) = 0;             // 1
    virtual void __stdcall UpdateCommandItem(int nValue) = 0;               // 2
    // The page reads the id from the item and does nothing more for a command that is not its own.
    virtual void __stdcall ExecuteCommandItem(IHostCommandItem* pItem) = 0; // 3
};

// The host's side.

struct ICornerPageSite : IGeneric {
    // The reserved operations share one form, void without arguments, so that a single ReservedN
    // in CHostObject overrides that name in each base; another return type here would not compile
    // there.
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual int __stdcall RegisterProvider(IGoodsCornerPageProvider* pProvider) = 0; // 3
};

struct IHostServices : IGeneric {
    // The module asks with 27 and 2023 when its notification arrives, then registers its provider
    // at the site it gets.
    virtual ICornerPageSite* __stdcall GetExtensionSite(int nKind, int nId) = 0; // 1
};

struct IPluginHost : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    // pItems must stay valid throughout, as the chosen command is carried out before this returns.
    // The result is the chosen id, or 0 for none.
    virtual int __stdcall TrackPageMenu(int nValue, HINSTANCE hInstance, HMENU hMenu, int nZero1,
                                        int nZero2, ICommandItemProvider* pItems) = 0; // 5
    virtual void __stdcall Reserved6() = 0;
    virtual int __stdcall GetHomeDirectory(char* pszBuffer, int nMax) = 0; // 7
    virtual void __stdcall Reserved8() = 0;
    // The service comes back as a bare pointer, so it must already point at the right interface;
    // the module asks for id 100 and uses the answer as IHostServices.
    virtual int __stdcall QueryService(int nServiceId, void** ppService) = 0; // 9
};

struct IFormulaLineIndex : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual void __stdcall Reserved5() = 0;
    virtual void __stdcall Reserved6() = 0;
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    // Gives null for an unknown name, otherwise an opaque handle, with the line's index for
    // GetLineValue in *pnLineIndex.
    virtual void* __stdcall FindLine(const char* pszName, int* pnLineIndex, int nFlags) = 0; // 10
};

struct IFormulaCatalog : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual void __stdcall Reserved5() = 0;
    virtual void __stdcall Reserved6() = 0;
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    virtual void __stdcall Reserved10() = 0;
    virtual void __stdcall Reserved11() = 0;
    virtual void __stdcall Reserved12() = 0;
    virtual void __stdcall Reserved13() = 0;
    virtual void __stdcall Reserved14() = 0;
    virtual void __stdcall Reserved15() = 0;
    virtual void __stdcall Reserved16() = 0;
    virtual void __stdcall Reserved17() = 0;
    virtual void __stdcall Reserved18() = 0;
    virtual void __stdcall Reserved19() = 0;
    virtual void __stdcall Reserved20() = 0;
    virtual void __stdcall Reserved21() = 0;
    virtual void __stdcall Reserved22() = 0;
    virtual void __stdcall Reserved23() = 0;
    virtual void __stdcall Reserved24() = 0;
    virtual void __stdcall Reserved25() = 0;
    // Dropping one reserved line above would move this to position 25, byte 100, while the module
    // went on calling byte 104, past the end of the table.
    virtual int __stdcall GetFormulaName(void* hFormula, char* pszBuffer) = 0; // 26
};

// Reached from the page's context through IFormulaContext; it leads on to the line index and the
// catalog.
struct IFormulaManager : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual IFormulaLineIndex* __stdcall GetLineIndex() = 0; // 5
    virtual IFormulaCatalog* __stdcall GetCatalog() = 0;     // 6
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    virtual void __stdcall Reserved10() = 0;
    virtual int __stdcall PickIndicator(HWND hOwner, char* pszBuffer) = 0; // 11
};

struct IFormulaContext : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual void __stdcall Reserved5() = 0;
    virtual IFormulaManager* __stdcall GetFormulaManager() = 0; // 6
};

struct IBarSeries : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual unsigned __stdcall GetBarDate(int nBar) = 0; // 3
    virtual unsigned __stdcall GetBarTime(int nBar) = 0; // 4
    virtual void __stdcall Reserved5() = 0;
    virtual void __stdcall Reserved6() = 0;
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    virtual void __stdcall Reserved10() = 0;
    virtual void __stdcall Reserved11() = 0;
    // Takes the index that FindLine gave. On x86 a double returns on the floating-point stack, not
    // in the integer registers.
    virtual double __stdcall GetLineValue(int nBar, int nLineIndex) = 0; // 12
};

// Role 1 is the background; this host answers other roles with its text colour.
struct IColorScheme : IGeneric {
    virtual COLORREF __stdcall GetColor(int nRole) = 0; // 1
};

struct IPageWindow : IGeneric {
    virtual HWND __stdcall GetHwnd() = 0; // 1
};

// Found through SChartView's pCursor, not directly from the context.
struct IChartCursor : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual void __stdcall Reserved5() = 0;
    virtual void __stdcall Reserved6() = 0;
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    virtual void __stdcall Reserved10() = 0;
    virtual void __stdcall Reserved11() = 0;
    virtual int __stdcall GetCursorBar() = 0; // 12
};

// Handed to ExecuteCommandItem; its one served operation comes after all 25 reserved ones.
struct IHostCommandItem : IGeneric {
    virtual void __stdcall Reserved1() = 0;
    virtual void __stdcall Reserved2() = 0;
    virtual void __stdcall Reserved3() = 0;
    virtual void __stdcall Reserved4() = 0;
    virtual void __stdcall Reserved5() = 0;
    virtual void __stdcall Reserved6() = 0;
    virtual void __stdcall Reserved7() = 0;
    virtual void __stdcall Reserved8() = 0;
    virtual void __stdcall Reserved9() = 0;
    virtual void __stdcall Reserved10() = 0;
    virtual void __stdcall Reserved11() = 0;
    virtual void __stdcall Reserved12() = 0;
    virtual void __stdcall Reserved13() = 0;
    virtual void __stdcall Reserved14() = 0;
    virtual void __stdcall Reserved15() = 0;
    virtual void __stdcall Reserved16() = 0;
    virtual void __stdcall Reserved17() = 0;
    virtual void __stdcall Reserved18() = 0;
    virtual void __stdcall Reserved19() = 0;
    virtual void __stdcall Reserved20() = 0;
    virtual void __stdcall Reserved21() = 0;
    virtual void __stdcall Reserved22() = 0;
    virtual void __stdcall Reserved23() = 0;
    virtual void __stdcall Reserved24() = 0;
    virtual void __stdcall Reserved25() = 0;
    virtual int __stdcall GetCommandId() = 0; // 26
};

// The host's record of the objects that serve one page.
struct SCornerPageContext {
    // The numbers count bytes, four per pointer. The module reads these fields by offset, so none
    // may be inserted, dropped or moved.
    void* pReserved0;
    IFormulaContext* pFormulaContext; // 4
    IBarSeries* pBarSeries;           // 8
    IColorScheme* pColorScheme;       // 12
    IPageWindow* pPageWindow;         // 16
    void* pReserved20;
    void* pChartView; // 24: an SChartView
    void* pReserved28[4];
};

// The part of the host's chart view that a page reaches: its cursor, at byte 72.
struct SChartView {
    // 18 pointers of 4 bytes put pCursor at 72.
    void* pReserved[18];
    IChartCursor* pCursor;
};

// The offsets here and in the tables assume 4-byte pointers; a 64-bit build stops here instead of
// failing at run time.
static_assert(sizeof(void*) == 4, "the host is 32-bit");
static_assert(sizeof(GUID) == 16);
// The builtin gives the offset without needing a standard header.
static_assert(__builtin_offsetof(SCornerPageContext, pChartView) == 24);
static_assert(__builtin_offsetof(SChartView, pCursor) == 72);
